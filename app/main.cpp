// Program entry of Wurzelhain.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "WzhVersion.h"
#include "foundation/ui/AppMessageBox.h"
#include "foundation/ui/WurzelhainApplication.h"
#include "localisation/FileTypeRegistration.h"

int main(int argc, char **argv)
{
    // "/wzhlink" and "/gedlink" register the file types and end before any window (or
    // connection to the display) exists.
    const QStringList arguments = CommandLineArguments(argc, argv);
    if (HasFileTypeSwitch(arguments)) {
        QCoreApplication core(argc, argv);
        return HandleFileTypeSwitches(arguments);
    }

    TWurzelhainApplication app(argc, argv);
    InstallAppMessageBoxHandler();
    QApplication::setApplicationName(QStringLiteral("Wurzelhain"));
    QApplication::setApplicationVersion(QStringLiteral(WZH_VERSION_STRING));

    // Until the main window is built, a plain window shows that the program runs.
    QMainWindow window;
    window.setObjectName(QStringLiteral("MainForm"));
    window.setWindowTitle(QStringLiteral("Wurzelhain"));
    auto *label = new QLabel(QStringLiteral("Wurzelhain " WZH_VERSION_STRING), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
