// The list dialog on every page, the ancestor-list options, the check-list choice, the HTML
// options, the style-sheet choice and the print dialog, and the list preview in the main
// window with lists of royal92 and two personal sheets.
#include "Screenshots.h"

#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/FormTranslation.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PrinterHook.h"
#include "mainwindow/ProgramTestSupport.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "platform/ReferenceDevice.h"
#include "reports/ALOptionenForm.h"
#include "reports/HTMLOptionenForm.h"
#include "reports/ListCommands.h"
#include "reports/ListDispatch.h"
#include "reports/ListDruckForm.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListPreview.h"
#include "reports/PersonenAuswahlForm2.h"
#include "reports/PrintDialogForm.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace
{

/// Two persons; the first has a tall main picture and two names.
QString writeFamily(const QTemporaryDir &dir)
{
    // A portrait picture, 300 by 400, with a lighter block in its middle third. The painter is a
    // temporary that ends with its statement, so the drawing is finished before the image is
    // saved.
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(QColor(120, 160, 200));
    QPainter(&picture).fillRect(100, 80, 100, 120, QColor(240, 220, 190));
    const QString png = dir.filePath(QStringLiteral("hans.png"));
    picture.save(png);
    const QString path = dir.filePath(QStringLiteral("sheets.ged"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The picture's absolute path takes the place of %1, and the bytes are written as UTF-8 to
    // match the CHAR line.
    file.write(QStringLiteral(
                   "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Hans /Huber/\n1 NAME Johann /Huber/\n1 SEX M\n"
                   "1 BIRT\n2 DATE 1 MAR 1900\n2 PLAC Wien\n1 OCCU Schmied\n1 OBJE\n2 FILE %1\n2 FORM png\n"
                   "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Maria /Bauer/\n1 SEX F\n1 BIRT\n2 DATE 1905\n"
                   "1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 10 OCT 1925\n"
                   "2 PLAC Linz\n0 TRLR\n")
                   .arg(png)
                   .toUtf8());
    // The file object closes on return, which puts the text on disk before the caller opens the
    // path. Both files last only as long as the caller's temporary directory.
    return path;
}

/// The main window with the list and printer commands, the PDF-file printer the only printer.
class ListScenes : public ::testing::Test
{
protected:
    // The printer directory is copied and then emptied before any command is installed, so no
    // printer of the machine running the test can appear in a dialog or alter a picture. The
    // commands are in place before the main window is built, and the window is shown before
    // FormShow is called.
    void SetUp() override
    {
        saved = PrinterDirectory();
        PrinterDirectory().installed = [] { return QStringList(); };
        PrinterDirectory().systemDefault = [] { return QString(); };
        WriteIniString("Druck", "Drucker", BuiltInPdfPrinterName().toUtf8());
        InstallQuietProgram();
        InstallPrinterCommands();
        InstallListCommands();
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->resize(1100, 800);
        form->show();
        form->FormShow();
        // Stopped after FormShow, so that it doesn't fire while pictures are being taken.
        form->TippTimer->stop();
    }
    void TearDown() override
    {
        // Runs after a failed assertion too, so everything the tests set globally is undone here
        // and not at their ends. The window is destroyed before the list commands and the quiet
        // program are released, the reverse of the order in which they were set up.
        ClearLangConstants();
        SetListPersonChoice(nullptr);
        form.reset();
        ReleaseListCommands();
        ReleaseQuietProgram();
        PrinterHooks().ensurePrinter = nullptr;
        SetListPagePrinter(nullptr);
        PrinterDirectory() = saved;
        WriteIniString("Druck", "Drucker", QByteArray());
    }
    // The scripted answers exist only while the file is being opened. The function returns void
    // because ASSERT_TRUE requires it.
    void open(const QString &file)
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(file)) << file.toStdString();
    }

    // The directory as it was before the test, put back in TearDown.
    TPrinterDirectory saved;
    // Destroyed explicitly in TearDown; left to the fixture's destructor, it would outlive the
    // commands and hooks released there.
    std::unique_ptr<TMainForm> form;
};

// For each language the dialogs are pictured first, one by one, and then the main window with its
// previews. The language constants are loaded before any form is translated, and each dialog is
// hidden before the next one is shown.
TEST_F(ListScenes, ListDialogOptionsCheckListPrintDialogAndPreviews)
{
    ASSERT_FALSE(wzhtest::Royal92().isEmpty()) << "royal92.ged is missing";
    open(wzhtest::Royal92());
    for (const QString &lang : shots::Languages()) {
        LoadLangConstants(lang);
        TListDruckForm &list = ListDruckForm();
        TranslateFormWith(TLangFilePair(lang), &list);
        for (int kind = 0; kind < ListPageCount; ++kind) {
            list.show();
            list.FormShow();
            list.SetActiveKind(kind);
            // The page number is padded to two digits, so page 3 in German gives list-German-03
            // and the pictures sort in page order.
            shots::ExpectSnap(list, QStringLiteral("list-%1-%2").arg(lang).arg(kind, 2, 10, QChar(u'0')));
        }
        list.hide();
        TALOptionenForm &options = ALOptionenForm();
        TranslateFormWith(TLangFilePair(lang), &options);
        shots::ExpectSnap(options, QStringLiteral("aloptions-") + lang);
        options.hide();
        TPersonenAuswahlForm2 &choice = PersonenAuswahlForm2();
        TranslateFormWith(TLangFilePair(lang), &choice);
        choice.Fill();
        // The list must be filled before an entry can be unchecked. Index 1 is the second entry.
        choice.Model().SetChecked(1, false);
        shots::ExpectSnap(choice, QStringLiteral("checklist-") + lang);
        choice.hide();
        TPrintDialogForm &print = PrintDialogForm();
        TranslateFormWith(TLangFilePair(lang), &print);
        print.Prepare(12, true);
        shots::ExpectSnap(print, QStringLiteral("print-") + lang);
        print.hide();
        TranslateFormWith(TLangFilePair(lang), form.get());
        // The previews of an ancestor list of the first person and of the registers.
        SetListStartPerson(CurrentFamily().PersonChainHead);
        // Stands in for asking the user: it ignores its first two arguments, reports that nothing
        // was cancelled and returns the start person set just before. TearDown removes it again.
        SetListPersonChoice([](const QString &, int, bool &cancelled) {
            cancelled = false;
            return ListStartPerson();
        });
        Settings().Druck.VAFarben = true;
        // The kind is stored in the settings before the command is triggered, and the list dialog
        // is then accepted with OK without choosing a page. These picture names are not padded:
        // kind 5 in German gives preview-German-5.
        for (const int kind : {0, 5, 6, 12, 19}) {
            Settings().Druck.Liste = kind;
            {
                // The expectation has to be in place before the trigger, because the command opens
                // its dialog during that call. The inner block ends the guard before the picture
                // is taken.
                wzhtest::TDialogGuard dialogs;
                dialogs.Expect<TListDruckForm>([](TListDruckForm *d) { d->OK->click(); });
                form->Item("TBListeDrucken")->trigger();
            }
            shots::ExpectSnap(*form, QStringLiteral("preview-%1-%2").arg(lang).arg(kind));
            TListPreview *preview = ListPreviewOf(*form);
            // The zoom is tried on one kind only. The preview may be null here, in which case the
            // picture above is still taken and the zoom and close steps are skipped.
            if (preview && kind == 0) {
                // 80 typed into the zoom box and Enter, as a user types it.
                QApplication::setActiveWindow(form.get());
                preview->ZoomList->setFocus();
                // Selecting everything first makes the typed 80 replace the old zoom value;
                // otherwise the digits would be added to it.
                QTest::keyClick(preview->ZoomList, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(preview->ZoomList, QStringLiteral("80"));
                QTest::keyClick(preview->ZoomList, Qt::Key_Return);
                shots::ExpectSnap(*form, QStringLiteral("preview-%1-zoom80").arg(lang));
            }
            // Each preview is closed before the next kind is requested, and the last one before
            // the navigator picture, which shows the main window without a preview.
            if (preview)
                preview->PPCloseClick();
        }
        shots::ExpectSnap(*form, QStringLiteral("navigator-") + lang);
    }
}

// The temporary directory is declared first and lives to the end of the test, because the opened
// family refers to a picture inside it.
TEST_F(ListScenes, HtmlOptionsStyleSheetPrintDialogAndTwoSheets)
{
    QTemporaryDir data;
    open(writeFamily(data));
    Settings().Druck.PbPrintPics = true;
    for (const QString &lang : shots::Languages()) {
        LoadLangConstants(lang);
        THTMLOptionenForm &html = HTMLOptionenForm();
        TranslateFormWith(TLangFilePair(lang), &html);
        // The title is taken from the loaded language constants, so it changes with each round.
        html.HTMLTitel->setText(GetLangText("PersonalSheets"));
        shots::ExpectSnap(html, QStringLiteral("htmloptions-") + lang);
        html.ShowBookOptions(true, true);
        shots::ExpectSnap(html, QStringLiteral("htmloptions-book-") + lang);
        // Both flags go back to false, so that the book options don't carry over into the next
        // round's first picture.
        html.ShowBookOptions(false, false);
        html.hide();
        TCSSSelectForm &css = CSSSelectForm();
        TranslateFormWith(TLangFilePair(lang), &css);
        // Cleared first, or the entries of the previous language would stay in the box. Index 1
        // selects familie.css; index 0 is the entry for no file, in angle brackets.
        css.cbCSSFile->clear();
        css.cbCSSFile->addItems({u'<' + GetLangText("NoCssFile") + u'>', QStringLiteral("familie.css")});
        css.cbCSSFile->setCurrentIndex(1);
        shots::ExpectSnap(css, QStringLiteral("css-") + lang);
        css.hide();
        TPrintDialogForm &print = PrintDialogForm();
        TranslateFormWith(TLangFilePair(lang), &print);
        print.Prepare(12, true);
        shots::ExpectSnap(print, QStringLiteral("printdialog-") + lang);
        print.hide();
        TranslateFormWith(TLangFilePair(lang), form.get());
        // The personal sheets of both persons from the list dialog.
        Settings().Druck.Liste = 4;
        {
            // The command leads through two dialogs here, the list dialog and then the choice of
            // persons, and both are accepted as they stand. Both expectations are registered
            // before the trigger.
            wzhtest::TDialogGuard dialogs;
            dialogs.Expect<TListDruckForm>([](TListDruckForm *d) { d->OK->click(); });
            dialogs.Expect<TPersonenAuswahlForm2>([](TPersonenAuswahlForm2 *d) { d->OK->click(); });
            form->Item("TBListeDrucken")->trigger();
        }
        TListPreview *preview = ListPreviewOf(*form);
        // Unlike in the other test, a missing preview ends this one, since every remaining step of
        // the round uses it.
        ASSERT_TRUE(preview);
        preview->PPView2Click();
        shots::ExpectSnap(*form, QStringLiteral("sheets-1-") + lang);
        // The second picture is of the same preview, one step on from the first. It is closed
        // afterwards, so the next language starts with a new one.
        preview->PPRightClick();
        shots::ExpectSnap(*form, QStringLiteral("sheets-2-") + lang);
        preview->PPCloseClick();
    }
}

} // namespace
