#include "EditorProgramFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "EditorTestSupport.h"

#include "editor/EditorCommands.h"
#include "fileformats/FamilyFileDispatch.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QApplication>
#include <QTimer>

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

void EditorProgram::AnswerSubmitter()
{
    FileDispatchHooks().EditFileProperties = [] {
        if (TAllData *db = CurrentFamily().Database)
            db->SetSubmitter(QStringLiteral("Tester"));
        return true;
    };
}
} // namespace editortest
