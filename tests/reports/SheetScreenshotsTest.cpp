// Pictures of the HTML options, the style-sheet choice and the print dialog in German and
// English, and of the preview of two personal sheets (the first with a main picture), for a
// look at what the user sees. Runs only when WZH_SCREENSHOT_DIR names a folder (under Xvfb
// with QT_QPA_PLATFORM=xcb).
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/FormTranslation.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PrinterHook.h"
#include "platform/ReferenceDevice.h"
#include "reports/HTMLOptionenForm.h"
#include "reports/ListCommands.h"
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
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

// Shows the window and grabs it into an image file. The window stays visible afterwards, so
// callers hide it themselves. A failed save, for example into a folder that does not exist, is
// reported with its path, and the run goes on to the next picture.
void snap(QWidget &window, const QString &path)
{
    window.show();
    // Ten rounds with 20 ms of sleep each give the window at least 200 ms to handle its queued
    // layout and paint events before the grab.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

/// Two persons; the first has a tall main picture and two names.
QString writeFamily(const QTemporaryDir &dir)
{
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(QColor(120, 160, 200));
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is saved.
    QPainter(&picture).fillRect(100, 80, 100, 120, QColor(240, 220, 190));
    const QString png = dir.filePath(QStringLiteral("hans.png"));
    picture.save(png);
    const QString path = dir.filePath(QStringLiteral("sheets.ged"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // %1 becomes the full path of the picture. The text goes out as UTF-8 to match its CHAR line,
    // and the file is flushed and closed when `file` goes out of scope on return.
    file.write(QStringLiteral(
                   "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Hans /Huber/\n1 NAME Johann /Huber/\n1 SEX M\n"
                   "1 BIRT\n2 DATE 1 MAR 1900\n2 PLAC Wien\n1 OCCU Schmied\n1 OBJE\n2 FILE %1\n2 FORM png\n"
                   "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Maria /Bauer/\n1 SEX F\n1 BIRT\n2 DATE 1905\n"
                   "1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 10 OCT 1925\n"
                   "2 PLAC Linz\n0 TRLR\n")
                   .arg(png)
                   .toUtf8());
    return path;
}

// Takes six pictures per language, twelve in all: four of dialogs and two of the preview in the
// main window.
TEST(SheetScreenshots, DialogsAndTwoSheets)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    // An unset and an empty variable both skip here, before any shared state has been changed.
    if (dir.isEmpty())
        GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
    QTemporaryDir data;
    const TPrinterDirectory saved = PrinterDirectory();
    // With no installed printer and no system default, the pictures do not depend on the machine's
    // printers. The stored choice below names the built-in PDF printer.
    PrinterDirectory().installed = [] { return QStringList(); };
    PrinterDirectory().systemDefault = [] { return QString(); };
    WriteIniString("Druck", "Drucker", BuiltInPdfPrinterName().toUtf8());
    InstallQuietProgram();
    InstallPrinterCommands();
    InstallListCommands();
    {
        // The inner block destroys the main window before the commands and the program are
        // released. `data` is declared outside it, so the family file and picture outlive the
        // window.
        TMainForm form;
        form.SetStartArguments({QStringLiteral("wurzelhain")});
        form.resize(1100, 800);
        form.show();
        form.FormShow();
        // snap() runs the event loop, where a running timer could fire between pictures.
        form.TippTimer->stop();
        {
            // The scripted answers apply only while the family opens; the block ends them before
            // the dialogs are shown.
            TScriptedMessageBoxes boxes{IDYES, IDNO};
            form.OpenFileByName(writeFamily(data));
        }
        Settings().Druck.PbPrintPics = true;
        for (const char *language : {"German", "English"}) {
            const QString lang = QString::fromLatin1(language);
            LoadLangConstants(lang);
            THTMLOptionenForm &html = HTMLOptionenForm();
            TranslateFormWith(TLangFilePair(lang), &html);
            html.HTMLTitel->setText(GetLangText("PersonalSheets"));
            snap(html, dir + QStringLiteral("/htmloptions-") + lang + QStringLiteral(".png"));
            html.ShowBookOptions(true, true);
            snap(html, dir + QStringLiteral("/htmloptions-book-") + lang + QStringLiteral(".png"));
            // Takes the book options back so that the next language's first picture starts without
            // them.
            html.ShowBookOptions(false, false);
            html.hide();
            TCSSSelectForm &css = CSSSelectForm();
            TranslateFormWith(TLangFilePair(lang), &css);
            // Emptying the box first leaves exactly two entries in either pass; index 1 is then
            // the file, not the bracketed entry for none.
            css.cbCSSFile->clear();
            css.cbCSSFile->addItems({u'<' + GetLangText("NoCssFile") + u'>', QStringLiteral("familie.css")});
            css.cbCSSFile->setCurrentIndex(1);
            snap(css, dir + QStringLiteral("/css-") + lang + QStringLiteral(".png"));
            css.hide();
            TPrintDialogForm &print = PrintDialogForm();
            TranslateFormWith(TLangFilePair(lang), &print);
            print.Prepare(12, true);
            snap(print, dir + QStringLiteral("/printdialog-") + lang + QStringLiteral(".png"));
            print.hide();
            TranslateFormWith(TLangFilePair(lang), &form);
            // The personal sheets of both persons from the list dialog.
            Settings().Druck.Liste = 4;
            // Must be queued before trigger(), which does not return while the dialogs wait. The
            // outer timer fires once the list dialog runs its event loop. It queues the inner one
            // before clicking OK, because that click leads on to the person choice, which the
            // inner timer then confirms.
            QTimer::singleShot(0, &form, [] {
                QTimer::singleShot(0, [] { PersonenAuswahlForm2().OK->click(); });
                ListDruckForm().OK->click();
            });
            form.Item("TBListeDrucken")->trigger();
            TListPreview *preview = ListPreviewOf(form);
            ASSERT_TRUE(preview);
            preview->PPView2Click();
            snap(form, dir + QStringLiteral("/sheets-1-") + lang + QStringLiteral(".png"));
            preview->PPRightClick();
            snap(form, dir + QStringLiteral("/sheets-2-") + lang + QStringLiteral(".png"));
            // Closes the preview so that the next language builds its own.
            preview->PPCloseClick();
        }
        ClearLangConstants();
    }
    ReleaseListCommands();
    ReleaseQuietProgram();
    SetListPagePrinter(nullptr);
    // The directory and the stored printer are shared by the whole process, so both are reset for
    // the tests that follow.
    PrinterDirectory() = saved;
    WriteIniString("Druck", "Drucker", QByteArray());
}

} // namespace
