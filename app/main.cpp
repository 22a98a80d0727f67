// Program entry of Wurzelhain.
#include <QApplication>

#include "WzhVersion.h"
#include "app/ProgramCommands.h"
#include "foundation/ui/AppMessageBox.h"
#include "foundation/ui/HelpFiles.h"
#include "foundation/ui/Splash.h"
#include "foundation/ui/WurzelhainApplication.h"
#include "localisation/FileTypeRegistration.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramServices.h"
#include "platform/HugePageHeap.h"

int main(int argc, char **argv)
{
    // "/wzhlink" and "/gedlink" register the file types and end before any window (or
    // connection to the display) exists.
    const QStringList arguments = CommandLineArguments(argc, argv);
    if (HasFileTypeSwitch(arguments)) {
        QCoreApplication core(argc, argv);
        return HandleFileTypeSwitches(arguments);
    }

    RestartWithHugePageHeap(argv); // before the family data fills the heap
    TWurzelhainApplication app(argc, argv);
    InstallAppMessageBoxHandler();
    InstallProgramServices();
    QApplication::setApplicationName(QStringLiteral("Wurzelhain"));
    QApplication::setApplicationVersion(QStringLiteral(WZH_VERSION_STRING));
    InstallProgramCommands();

    int result = 0;
    try {
        TMainForm mainForm;
        // The start screen shows itself (when the setting asks for it) while the rest starts.
        auto *splash = new TSplashForm();
        mainForm.SetSplashForm(splash);
        mainForm.show();
        result = app.exec();
    } catch (...) {
        TWurzelhainApplication::ReportException(std::current_exception());
    }
    ReleaseProgramCommands();
    ReleaseProgramServices();
    return result;
}
