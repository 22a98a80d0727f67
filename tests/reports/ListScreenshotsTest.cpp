// Pictures of the list dialog (every page), the ancestor-list options, the check-list choice
// and the print dialog in German and English, and of the list preview in the main window,
// for a look at what the user sees. Runs only when WZH_SCREENSHOT_DIR names a folder (under
// Xvfb with QT_QPA_PLATFORM=xcb).
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/FormTranslation.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PrinterHook.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "platform/ReferenceDevice.h"
#include "reports/ALOptionenForm.h"
#include "reports/ListCommands.h"
#include "reports/ListDispatch.h"
#include "reports/ListDruckForm.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListPreview.h"
#include "reports/PersonenAuswahlForm2.h"
#include "reports/PrintDialogForm.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"

#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

// Shows a window, lets its queued events run for ten rounds of 20 ms, about 200 ms in all, and
// saves what it then displays as a picture. The test below sends each dialog and then the main
// window through this step, once per language. The wait matters because layout and painting run
// from the event loop, so a grab straight after show() could miss them. A picture that cannot be
// written fails the test but does not stop it.
void Snap(QWidget &window, const QString &path)
{
    window.show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

TEST(ListScreenshots, DialogsAndPreview)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    const QString royal = wzhtest::gedcomDir() + QStringLiteral("/royal92/royal92.ged");
    // The printer directory is shared by the whole process, so a copy is kept here and put back at
    // the end for tests that run later.
    const TPrinterDirectory saved = PrinterDirectory();
    // With no installed printers and no system default, the pictures do not depend on the
    // machine's own printers.
    PrinterDirectory().installed = [] { return QStringList(); };
    PrinterDirectory().systemDefault = [] { return QString(); };
    WriteIniString("Druck", "Drucker", BuiltInPdfPrinterName().toUtf8());
    InstallQuietProgram();
    InstallPrinterCommands();
    InstallListCommands();
    {
        // The inner block destroys the main window before the commands and printer hooks are
        // released below.
        TMainForm form;
        form.SetStartArguments({QStringLiteral("wurzelhain")});
        form.resize(1100, 800);
        form.show();
        form.FormShow();
        form.TippTimer->stop();
        if (QFile::exists(royal)) {
            TScriptedMessageBoxes boxes{IDYES, IDNO};
            form.OpenFileByName(royal);
        }
        for (const char *language : {"German", "English"}) {
            const QString lang = QString::fromLatin1(language);
            LoadLangConstants(lang);
            TListDruckForm &list = ListDruckForm();
            TranslateFormWith(TLangFilePair(lang), &list);
            for (int kind = 0; kind < ListPageCount; ++kind) {
                list.show();
                // The page is set after FormShow, so the picture shows this kind whatever page
                // FormShow itself selects.
                list.FormShow();
                list.SetActiveKind(kind);
                // The kind is padded to two digits, so German kind 4 gives list-German-04.png and
                // the files sort in page order.
                Snap(list, dir + QStringLiteral("/list-%1-%2.png").arg(lang).arg(kind, 2, 10, QChar(u'0')));
            }
            list.hide();
            TALOptionenForm &options = ALOptionenForm();
            TranslateFormWith(TLangFilePair(lang), &options);
            Snap(options, dir + QStringLiteral("/aloptions-") + lang + QStringLiteral(".png"));
            options.hide();
            TPersonenAuswahlForm2 &choice = PersonenAuswahlForm2();
            TranslateFormWith(TLangFilePair(lang), &choice);
            choice.Fill();
            // Rows count from 0, so this unticks the second person.
            choice.Model().SetChecked(1, false);
            Snap(choice, dir + QStringLiteral("/checklist-") + lang + QStringLiteral(".png"));
            choice.hide();
            TPrintDialogForm &print = PrintDialogForm();
            TranslateFormWith(TLangFilePair(lang), &print);
            print.Prepare(12, true);
            Snap(print, dir + QStringLiteral("/print-") + lang + QStringLiteral(".png"));
            print.hide();
            TranslateFormWith(TLangFilePair(lang), &form);
            // The previews of an ancestor list of the first person and of the registers.
            SetListStartPerson(CurrentFamily().PersonChainHead);
            // Answers the person question without a dialog, always with the start person set just
            // above.
            SetListPersonChoice([](const QString &, int, bool &cancelled) {
                cancelled = false;
                return ListStartPerson();
            });
            Settings().Druck.VAFarben = true;
            for (const int kind : {0, 5, 6, 12, 19}) {
                // The timer below only clicks OK and picks no page, so the kind has to be preset
                // here.
                Settings().Druck.Liste = kind;
                // Queued before the trigger because the modal dialog holds up trigger() until it
                // closes; the timer fires inside the dialog's own event loop.
                QTimer::singleShot(0, &form, [] { ListDruckForm().OK->click(); });
                form.Item("TBListeDrucken")->trigger();
                Snap(form, dir + QStringLiteral("/preview-%1-%2.png").arg(lang).arg(kind));
                // Leaving the preview brings the navigator back, both for the next kind and for
                // the navigator picture after the loop.
                if (TListPreview *preview = ListPreviewOf(form))
                    preview->PPCloseClick();
            }
            Snap(form, dir + QStringLiteral("/navigator-") + lang + QStringLiteral(".png"));
        }
        ClearLangConstants();
        SetListPersonChoice(nullptr);
    }
    ReleaseListCommands();
    ReleaseQuietProgram();
    PrinterHooks().ensurePrinter = nullptr;
    SetListPagePrinter(nullptr);
    PrinterDirectory() = saved;
    WriteIniString("Druck", "Drucker", QByteArray());
}

} // namespace
