/*
 * Sets up and takes down the whole program around a test and gives tests the user's ways into it:
 * a shown main window, a GEDCOM file opened from text, and the editor reached through the
 * navigator. Everything works on the one main window in `form`, so ShowMainWindow has to run
 * before a file is opened or a person edited.
 */
#include "EditorProgramFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "EditorTestSupport.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "mainwindow/NavigatorView.h"
#include "fileformats/FamilyFileDispatch.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace editortest
{
void EditorProgram::SetUp()
{
    InstallQuietProgram();
    InstallEditor();
    kept = Settings();
}

void EditorProgram::TearDown()
{
    Settings() = kept;
    CancelWaiting();
    form.reset();
    ReleaseMore();
    ReleaseEditor();
    ReleaseQuietProgram();
    // AnswerSubmitter puts its hook in a place shared by the whole process, so it is cleared here
    // or it would answer in later tests too.
    FileDispatchHooks().EditFileProperties = nullptr;
}

void EditorProgram::ShowMainWindow()
{
    form = std::make_unique<TMainForm>();
    form->SetStartArguments({QStringLiteral("wurzelhain")});
    form->show();
    form->FormShow();
    form->TippTimer->stop();
    QApplication::setActiveWindow(form.get());
}

TPerson *EditorProgram::OpenGedcomText(const char *gedcom, const char *xref)
{
    const QString path = folder.filePath(QStringLiteral("family.ged"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(gedcom) < 0)
        return nullptr;
    // Closing writes out the buffered text before the program reads the same file.
    file.close();
    TScriptedMessageBoxes boxes{IDNO, IDNO}; // keep the file's dates as they are
    if (!form->OpenFileByName(path))
        return nullptr;
    return CurrentFamily().Database->FindPerson(QByteArrayView(xref));
}

void EditorProgram::EditFromNavigator(TPerson *person, int inputMode,
                                      const std::function<void(TEingabeForm *)> &act)
{
    form->ShowPerson(person);
    TGeneralSettings &s = Settings().Allgemein;
    s.InputmodeQuestion = true; // the input mode was chosen before
    s.InputMode = inputMode;
    bool seen = false;
    // The waiter has to stand before the click, because `seen` is checked as soon as the click
    // returns.
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        seen = true;
        e->activateWindow();
        QApplication::setActiveWindow(e); // the offscreen platform activates no window by itself
        act(e);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(edit && edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(seen);
}

void EditorProgram::AnswerSubmitter()
{
    FileDispatchHooks().EditFileProperties = [] {
        if (TAllData *db = CurrentFamily().Database)
            db->SetSubmitter(QStringLiteral("Tester"));
        return true;
    };
}
} // namespace editortest
