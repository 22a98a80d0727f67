/*
 * Hands lambdas to hooks that the check, the merge report and the two-person choice call when they
 * need the person editor or its person choice. Page codes of findings are mapped to start pages of
 * the editor, with no page as the fallback. Installing sets five links, and releasing empties the
 * same five, so a link added to one belongs in the other too.
 */
#include "tools/ToolEditorLinks.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/PersSuche3Form.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/MainForm.h"
#include "tools/GVAuswahlForm.h"
#include "tools/PlausiCheck.h"
#include "tools/PlausiRun.h"
#include "tools/VerschmelzerForm.h"

#include <QGroupBox>

namespace
{

TMainForm *mainWindow()
{
    // The cast gives null when the main window does not exist or is of another class.
    return qobject_cast<TMainForm *>(MainForm());
}

} // namespace

int EditorStartPageOfFinding(int pageCode)
{
    switch (pageCode) {
    case PlausiPage::Main:
        return StartPageBasics;
    case PlausiPage::Parents:
        return StartPageParents;
    case PlausiPage::Partners:
        return StartPagePartners;
    case PlausiPage::Media:
        return StartPageMedia;
    default:
        return StartPageNone;
    }
}

void InstallToolEditorLinks()
{
    PlausiOpenEditorHook() = [](TPerson *person, TMyData *node, int pageCode) {
        EditPersonCommand(mainWindow(), person, EditorStartPageOfFinding(pageCode), node);
    };
    SetEntryPlausibilityCheck([](TPerson *person) { return CheckPersonWhileStoring(person); });
    OpenPersonEditorHook() = [](TPerson *person) { EditPersonCommand(mainWindow(), person, StartPageNone); };
    ChoosePersonHook() = [](const QString &caption, const QString &groupCaption) -> TPerson * {
        TPersSuche3Form &choice = PersSuche3Form();
        choice.SetMode(0);
        choice.setWindowTitle(caption);
        if (choice.PersonGroupBox)
            choice.PersonGroupBox->setTitle(groupCaption);
        return choice.exec() == QDialog::Accepted ? choice.ChosenPerson : nullptr;
    };
    // The file properties choose their fixed start person in the same person choice.
    TEigenschaftenForm::SetPersonChooser([]() -> TPerson * {
        // The hook is looked up at each call, so a chooser replaced later takes effect here too;
        // an emptied one yields null, meaning no person.
        const auto &choose = ChoosePersonHook();
        return choose ? choose(GetLangText("SelectStartPerson"), QString()) : nullptr;
    });
}

void ReleaseToolEditorLinks()
{
    PlausiOpenEditorHook() = nullptr;
    SetEntryPlausibilityCheck(nullptr);
    OpenPersonEditorHook() = nullptr;
    ChoosePersonHook() = nullptr;
    TEigenschaftenForm::SetPersonChooser(nullptr);
}
