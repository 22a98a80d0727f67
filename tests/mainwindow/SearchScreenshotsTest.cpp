// Pictures of the search dialog, the hit list, the data-file finder and the Tools menu with
// plug-ins, in German and English. Runs only when WZH_SCREENSHOT_DIR names a folder.
#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchFilesForm.h"
#include "mainwindow/SuchNachForm.h"
#include "mainwindow/SuchlisteForm.h"
#include "mainwindow/ToolsMenu.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/PersonChain.h"
#include "model/SearchRun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Drives one main window through the search dialog, the hit list, the file finder and the Tools
// menu, and saves a PNG of each instead of checking how it looks. Three plug-in files are written
// to a temporary folder and installed before the window exists, then a large GEDCOM file is opened
// once. The loop takes the same pictures for each language, hiding every window after its shot
// because the next round uses it again. The window lives in an inner block, so it is gone before
// the installed tools and commands are released.
TEST(SearchScreenshots, DialogsAndToolsMenu)
{
    const QString folder = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    const QString queen = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    if (folder.isEmpty() || !QFile::exists(queen))
        GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set or Queen.ged missing";
    QTemporaryDir plugins;
    // Puts the [plugin] section header in front, so the callers pass only the keys.
    auto write = [&](const char *name, const QByteArray &text) {
        QFile file(QDir(plugins.path()).filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("[plugin]\n" + text);
    };
    write("export.whp", "text=GEDCOM an Programm senden\ntext.1033=Send GEDCOM to a program\n"
                        "FileMustBeOpened=1\n1=$saveas(gedcom)\n2=python3\n");
    write("help.whp",
          "text=Karte der Orte\ntext.1033=Map of places\nhelp=https://example.org\n1=/bin/true\n");
    // MustExist.1 names a path that does not exist, so the menu is also pictured with a plug-in
    // whose condition is not met.
    write("missing.whp",
          "text=Fehlt etwas\ntext.1033=Something missing\nMustExist.1=/no/such/file\n1=/bin/true\n");
    InstallQuietProgram();
    InstallSearchCommands();
    InstallPluginTools({plugins.path()});
    {
        TMainForm form;
        form.SetStartArguments({QStringLiteral("wurzelhain")});
        form.resize(1100, 800);
        form.show();
        form.FormShow();
        form.TippTimer->stop();
        // Queues three "No" answers, so a message box raised in this block does not wait for a
        // user.
        TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
        ASSERT_TRUE(form.OpenFileByName(queen));
        form.UpdateMenuStates();
        SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
        // Keeps the translator in force before, which is put back after the last picture.
        const TFormTranslator previous = SetFormTranslator(TranslateForm);
        for (const char *language : {"German", "English"}) {
            ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
            const QString suffix =
                QStringLiteral("-") + QString::fromLatin1(language) + QStringLiteral(".png");
            // Runs the event loop and waits 100 ms so that the widget is laid out and painted
            // before it is grabbed. The name gets the language added, for example
            // search-dialog-German.png.
            auto save = [&](QWidget *w, const char *name) {
                QApplication::processEvents();
                QTest::qWait(100);
                w->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + suffix));
            };
            TSuchNachForm &dialog = SuchNachForm();
            dialog.Suchbegriff->setText(QStringLiteral("Windsor"));
            dialog.show();
            save(&dialog, "search-dialog");
            dialog.PageControl->setCurrentWidget(dialog.ErsetzSeite);
            save(&dialog, "search-replace");
            dialog.PageControl->setCurrentWidget(dialog.KennzeichenSeite);
            save(&dialog, "search-identifier");
            dialog.hide();

            // The term is set in the data directly, so the search does not depend on the dialog
            // pictured above.
            GetAllData()->SearchTerms = {{QStringLiteral("Windsor"), false}};
            RunSearch();
            TSuchlisteForm &list = SuchlisteForm();
            list.AllesErsetzen->setVisible(true);
            list.show();
            save(&list, "search-hitlist");
            list.hide();
            ClearPersonGroup();

            TSearchFilesForm &finder = SearchFilesForm();
            finder.show();
            finder.SearchRoots = {wzhtest::gedcomDir()};
            finder.StartClick();
            QElapsedTimer clock;
            clock.start();
            // The wait keeps the event loop running while the finder works. After 20 seconds the
            // picture is taken with whatever has been found by then.
            while (finder.Searching() && clock.elapsed() < 20000)
                QTest::qWait(20);
            save(&finder, "finder");
            finder.hide();

            QMenu *tools = form.Menu("Tools");
            // popup() returns at once, where exec() would block until the menu closes and leave
            // nothing to grab.
            tools->popup(form.mapToGlobal(QPoint(200, 30)));
            save(tools, "tools-menu");
            tools->hide();
        }
        SetFormTranslator(previous);
    }
    ReleasePluginTools();
    ReleaseSearchCommands();
    ClearWindowCommands();
    ReleaseQuietProgram();
}
