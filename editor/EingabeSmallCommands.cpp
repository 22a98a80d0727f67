// Small commands of the person editor's bottom bar and options menu: the person's summary
// text on the clipboard, and the question whether added media are copied into the family
// file's media folder.
#include "editor/EingabeForm.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/Settings.h"
#include "localisation/ui/ClipboardNotice.h"
#include "mainwindow/PersonSummaryHook.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

void TEingabeForm::SBtnClipboardClick()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    // What the page shows goes into the data first; a refused fact keeps the user on it.
    if (!person || !PersonSummaryTextHook() || !StoreCurrentPage())
        return;
    CopyTextToClipboardWithNotice(PersonSummaryTextHook()(person));
}

void TEingabeForm::QuestionCopyToMediaDirClick()
{
    TGeneralSettings &s = Settings().Allgemein;
    if (!s.AskCopyToMediaDir) {
        s.AskCopyToMediaDir = true;
        UpdateOptionsMenuChecks();
        return;
    }
    // Switched off, the question needs a standing answer for every later file.
    const QString file = CurrentFamily().CurrentFileName;
    const QString folder =
        file.isEmpty() ? u'[' + GetLangText("notyetdetermined") + u']' : GetMediaFolder(file);
    const int answer = ShowAppMessageBox(FormatLangTextStr("CopyMediaStandardQuestion", folder),
                                         MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES || answer == IDNO) {
        s.CopyToMediaDir = answer == IDYES;
        s.AskCopyToMediaDir = false;
    }
    UpdateOptionsMenuChecks();
}
