/*
 * Ties the list preview and its commands to the main window. InstallListCommands registers two
 * window commands and fills the hook tables; the attach hook then gives a window its TListPreview
 * and its list menu, and both the toolbar command and the menu entries end in the preview's
 * ListeDruckenClick. ReleaseListCommands empties the hooks and removes the language step, whose
 * handle is kept here between the two calls.
 */
#include "reports/ListCommands.h"

#include "localisation/LanguageSwitchSteps.h"
#include "localisation/Settings.h"
#include "mainwindow/ListPreviewHook.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/PersonSummaryHook.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "reports/HTMLOptionenForm.h"
#include "reports/ListDispatch.h"
#include "reports/ListDruckForm.h"
#include "reports/ListOutput.h"
#include "reports/ListPreview.h"
#include "reports/ListWriterState.h"
#include "reports/PersonSummaryText.h"
#include "reports/PersonalSheets.h"

#include <QAction>
#include <QMenu>

namespace
{

// Handle of the registered language step; -1 means none is registered.
int g_languageStep = -1;

// Takes the entries from the list dialog, which is created here if it does not exist yet.
void fillListMenu(TMainForm &form)
{
    QMenu *menu = form.Menu("Erstellen1");
    if (!menu)
        return;
    ListDruckForm().BuildListMenu(menu);
}

// The connection is to the menu's own signal, not to single entries, so fillListMenu can replace
// the entries on a language change without connecting again.
void attach(TMainForm &form)
{
    auto *preview = new TListPreview(form);
    fillListMenu(form);
    if (QMenu *menu = form.Menu("Erstellen1"))
        QObject::connect(menu, &QMenu::triggered, preview,
                         [preview](QAction *action) { preview->ListeDruckenClick(action); });
}

} // namespace

void InstallListCommands()
{
    RegisterWindowCommand(QStringLiteral("TBListeDrucken"),
                          {[](TMainForm &form, QAction *) {
                               if (TListPreview *preview = ListPreviewOf(form))
                                   preview->ListeDruckenClick(nullptr);
                           },
                           {}});
    // Ansicht: the personal sheet of the current person in the preview.
    RegisterWindowCommand(QStringLiteral("Personenblattdrucken1"),
                          {[](TMainForm &form, QAction *action) {
                               // From the navigator's box menu the sheet is the box's person.
                               TPerson *person = CurrentFamily().CurrentPerson;
                               // Without a box person the current person chosen above stays.
                               if (action && action->objectName() == QLatin1String("Personenblattdrucken") &&
                                   form.NavigatorPanel && form.NavigatorPanel->PopupPerson())
                                   person = form.NavigatorPanel->PopupPerson();
                               TListPreview *preview = ListPreviewOf(form);
                               if (!person || !preview)
                                   return;
                               // The list dialog opens on the sheets' page (kind 4) next time.
                               Settings().Druck.Liste = 4;
                               // The person is captured by value because the builder outlives this
                               // scope as a stored callable; the output target and the person data
                               // are read when it runs, not here.
                               preview->BuildAndShow([person] {
                                   return CreatePersonalSheets(ListOutputTarget(), Settings().Druck.PersDaten,
                                                               {{person, true}});
                               });
                           },
                           [](const TMainForm &) { return CurrentFamily().CurrentPerson != nullptr; }});
    PersonSummaryTextHook() = GetPersonSummaryText;
    InstallHtmlListDialogs();
    TListPreviewHooks &hooks = ListPreviewHooks();
    hooks.attach = attach;
    hooks.isShowing = [](const TMainForm &form) {
        const TListPreview *preview = ListPreviewOf(form);
        return preview && preview->IsShowing();
    };
    hooks.close = [](TMainForm &form) {
        if (TListPreview *preview = ListPreviewOf(form))
            preview->PPCloseClick();
    };
    // A second install keeps the step already registered, so the menu is not refilled twice per
    // language change.
    if (g_languageStep < 0)
        g_languageStep = AddLanguageSwitchStep({nullptr, [](const QString &) {
                                                    if (TMainForm *form = MainWindow())
                                                        fillListMenu(*form);
                                                }});
}

void ReleaseListCommands()
{
    // Assigning a fresh table drops attach, isShowing and close together.
    ListPreviewHooks() = TListPreviewHooks();
    SetHtmlTitleDialog(nullptr);
    SetStyleSheetDialog(nullptr);
    PersonSummaryTextHook() = nullptr;
    if (g_languageStep >= 0) {
        RemoveLanguageSwitchStep(g_languageStep);
        g_languageStep = -1;
    }
}

void RunListCommandOn(TMainForm &form, int kind)
{
    // Set before the trigger, because trigger() runs the command at once. A missing action leaves
    // just the stored kind changed.
    Settings().Druck.Liste = kind;
    if (QAction *listCommand = form.Item("TBListeDrucken"))
        listCommand->trigger();
}
