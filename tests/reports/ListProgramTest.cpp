// Lists through the real main window: the toolbar's "Liste" and the "Liste" submenu lead
// through the list dialog and the start person to the preview with its page toolbar;
// pages, views, zoom box and steps; printing to the PDF-file printer; the list written
// into a file from the preview; "Schließen" back to the navigator; the navigator print-out.
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/PrinterHook.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/ReferenceDevice.h"
#include "reports/ListCommands.h"
#include "reports/ListDispatch.h"
#include "reports/ListDruckForm.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListPreview.h"
#include "reports/PagePrinter.h"
#include "reports/PersonenAuswahlForm2.h"
#include "reports/PrintDialogForm.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"

#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QSet>
#include <QtEndian>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

namespace
{

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The list dialog's page of the personal sheets.
constexpr int PersonalSheetsKind = 4;

/// The personal sheets' check list, expected `times` times: only `persons` are ticked.
void tickSheetPersons(wzhtest::TDialogGuard &dialogs, const std::vector<TPerson *> &persons, int times)
{
    dialogs.Expect<TPersonenAuswahlForm2>(
        [persons](TPersonenAuswahlForm2 *choice) {
            EXPECT_EQ(choice->windowTitle(), GetLangText("PersonalSheets"));
            TCheckListModel &list = choice->Model();
            list.SetAllChecked(false);
            for (TPerson *person : persons) {
                const auto &items = list.Items();
                const auto at = std::find_if(items.begin(), items.end(),
                                             [person](const auto &item) { return item.person == person; });
                ASSERT_NE(at, items.end()) << person->GetDisplayName().toStdString();
                list.SetChecked(int(at - items.begin()), true);
            }
            choice->OK->click();
        },
        times);
}

/// The text file holds one sheet for each of `persons`, and no other sheet.
void expectSheetsOf(const QString &path, const std::vector<TPerson *> &persons)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(text.count(QStringLiteral("Sex:")), int(persons.size())) << text.left(600).toStdString();
    for (TPerson *person : persons)
        EXPECT_TRUE(text.contains(person->GetGivenNames())) << person->GetGivenNames().toStdString();
}

// The text lines of a page as the preview draws them: the runs of its text records ordered by
// their line (reference y) and left to right.
QStringList pageLines(const TMetafile &page)
{
    std::map<int, std::map<int, QString>> lines;
    for (const TEmfRecord &rec : page.records) {
        if (rec.type != emr::ExtTextOutW || rec.data.size() < 44)
            continue;
        const auto u32 = [&](int at) { return qFromLittleEndian<qint32>(rec.data.constData() + at); };
        const int chars = u32(36), offString = u32(40) - 8;
        if (chars <= 0 || offString < 0 || offString + chars * 2 > rec.data.size())
            continue;
        lines[u32(32)][u32(28)] += QString::fromUtf16(
            reinterpret_cast<const char16_t *>(rec.data.constData() + offString), chars);
    }
    QStringList result;
    for (const auto &[y, runs] : lines) {
        QString line;
        for (const auto &[x, text] : runs)
            line += text;
        result << line;
    }
    return result;
}

class ListProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDirectory = PrinterDirectory();
        PrinterDirectory().installed = [] { return QStringList(); };
        PrinterDirectory().systemDefault = [] { return QString(); };
        WriteIniString("Druck", "Drucker", BuiltInPdfPrinterName().toUtf8());
        kept = Settings().Druck;
        InstallQuietProgram();
        InstallPrinterCommands();
        InstallListCommands();
        SetListPersonChoice([this](const QString &, int, bool &cancelled) {
            cancelled = chosen == nullptr;
            return chosen;
        });
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->show();
        form->FormShow();
        form->TippTimer->stop();
    }
    void TearDown() override
    {
        form.reset();
        SetListPersonChoice(nullptr);
        ReleaseListCommands();
        ReleaseQuietProgram();
        PrinterHooks().ensurePrinter = nullptr;
        SetListPagePrinter(nullptr);
        PrinterDirectory() = savedDirectory;
        WriteIniString("Druck", "Drucker", QByteArray());
        SetProgramPrinterName(QString());
        Settings().Druck = kept;
    }

    bool openRoyal()
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        return form->OpenFileByName(wzhtest::Royal92());
    }

    /// Runs the list command from `action` with the dialog on `kind`, answered with OK; the
    /// dialogs the list asks after it are the ones `dialogs` expects, any other fails.
    void runList(QAction *action, int kind, wzhtest::TDialogGuard &dialogs)
    {
        dialogs.Expect<TListDruckForm>([kind](TListDruckForm *dialog) {
            dialog->NaviList->setCurrentRow(kind);
            dialog->OK->click();
        });
        action->trigger();
    }
    void runList(QAction *action, int kind)
    {
        wzhtest::TDialogGuard dialogs;
        runList(action, kind, dialogs);
    }

    TListPreview &preview() { return *ListPreviewOf(*form); }

    /// The place list's "Speichern" menu holds the list formats without HTML, and PDF; the PDF
    /// file has a page for each page of the preview.
    void savePlaceListMenuAndPdf()
    {
        QMenu *menu = preview().SavePopupMenu;
        emit menu->aboutToShow();
        QStringList shown;
        for (QAction *a : menu->actions())
            if (a->isVisible())
                shown.append(a->objectName());
        // Textdatei, TeX/LaTeX, Microsoft Word, Rich Text Format and PDF-Datei.
        EXPECT_EQ(shown.join(u' '),
                  QStringLiteral("FileFormat3 FileFormat6 FileFormat7 FileFormat8 PDFItem"));
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            return;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("places.pdf"));
        TScriptedFileDialogs dialogs{pdf};
        TScriptedMessageBoxes boxes{IDNO}; // not opened
        menu->findChild<QAction *>(QStringLiteral("PDFItem"))->trigger();
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(60000);
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("Pages:\\s+") + QString::number(preview().PrintPreview().GetPageCount()) + u'\n')))
            << text.toStdString();
        // The document's title is the list's, as the pages' header shows it, not the file's name.
        const QString header = preview().PrintPreview().GetHeader().simplified();
        ASSERT_FALSE(header.isEmpty());
        EXPECT_TRUE(text.contains(
            QRegularExpression(QStringLiteral("Title:\\s+") + QRegularExpression::escape(header) + u'\n')))
            << "header " << header.toStdString() << "\n"
            << text.toStdString();
    }
    QString status(int panel) { return form->StatusPanel(panel)->text(); }

    std::unique_ptr<TMainForm> form;
    TPerson *chosen = nullptr;
    TPrinterDirectory savedDirectory;
    TPrintSettings kept;
};

TEST_F(ListProgramTest, AncestorListLinesBreakBetweenWordsNeverInsideASurname)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/gramps/sample.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no public GEDCOM samples";
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(sample));
    }
    chosen = CurrentFamily().Database->FindPerson(QByteArrayView("@I19@")); // Eric Lloyd Smith
    ASSERT_TRUE(chosen);
    runList(form->Item("TBListeDrucken"), 0);
    TPagePrinter &pages = preview().PrintPreview();
    ASSERT_GT(pages.GetPageCount(), 0);
    // Every surname of the family stands whole on some line; no line ends inside one.
    QStringList lines;
    for (int page = 1; page <= pages.GetPageCount(); ++page)
        lines += pageLines(pages.GetPages(page));
    ASSERT_GT(lines.size(), 10);
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Horne"))) << text.toStdString();
    QSet<QString> names;
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
        for (const QString &word : (p->GetGivenNames() + u' ' + p->GetSurname()).split(u' ', Qt::SkipEmptyParts))
            names.insert(word);
    const auto bare = [](QString word) { return word.remove(QRegularExpression(QStringLiteral("[^\\w]"))); };
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString lastWord = bare(lines[i].section(u' ', -1)), firstWord = bare(lines[i + 1].trimmed().section(u' ', 0, 0));
        if (lastWord.isEmpty() || firstWord.isEmpty() || names.contains(lastWord))
            continue;
        EXPECT_FALSE(names.contains(lastWord + firstWord))
            << "broken inside a name: \"" << lines[i].toStdString() << "\" / \"" << lines[i + 1].toStdString() << "\"";
    }
}

TEST_F(ListProgramTest, AncestorListOfRoyal92InThePreviewPrintedAndClosed)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    ASSERT_TRUE(openRoyal());
    chosen = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    ASSERT_TRUE(chosen);
    form->UpdateMenuStates();
    QAction *button = form->Item("TBListeDrucken");
    ASSERT_TRUE(button && button->isEnabled());
    runList(button, 0);

    TListPreview &p = preview();
    ASSERT_TRUE(p.IsShowing());
    EXPECT_TRUE(p.PageToolBar->isVisible());
    EXPECT_FALSE(form->MainToolBar->isVisible());
    EXPECT_FALSE(form->NavigatorPanel->isVisible());
    EXPECT_FALSE(form->Menu("Datei")->menuAction()->isEnabled());
    TPagePrinter &pages = p.PrintPreview();
    const int count = pages.GetPageCount();
    ASSERT_GT(count, 3);
    EXPECT_TRUE(p.TBPPView3->isChecked());
    EXPECT_FALSE(p.TBPPLeft->isEnabled());
    EXPECT_TRUE(p.TBPPRight->isEnabled());
    EXPECT_TRUE(status(1).contains(QString::number(count))) << status(1).toStdString();

    // Pages.
    p.TBPPRight->trigger();
    p.TBPPRight->trigger();
    EXPECT_EQ(pages.GetPageNumber(), 3);
    p.TBPPTRight->trigger();
    EXPECT_EQ(pages.GetPageNumber(), count);
    EXPECT_FALSE(p.TBPPRight->isEnabled() || p.TBPPTRight->isEnabled());
    p.TBPPRight->trigger();
    EXPECT_EQ(pages.GetPageNumber(), count);
    p.TBPPTLeft->trigger();
    EXPECT_EQ(pages.GetPageNumber(), 1);

    // Zoom box, typed as a user types: into the widget that has the focus after a click
    // into the box. Numbers with or without "%" zoom; letters leave the zoom and the box
    // shows it again.
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    QTest::mouseClick(p.ZoomList->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    QWidget *typing = QApplication::focusWidget();
    ASSERT_TRUE(typing == p.ZoomList || typing == p.ZoomList->lineEdit());
    struct Typed {
        const char *text;
        int zoom;
        const char *shown;
    };
    for (const Typed t : {Typed{"80", 80, "80%"}, Typed{"90%", 90, "90%"}, Typed{"abc", 90, "90%"}}) {
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typing, QString::fromLatin1(t.text));
        QTest::keyClick(typing, Qt::Key_Return);
        EXPECT_EQ(pages.GetZoomPercent(), t.zoom) << t.text;
        EXPECT_EQ(p.ZoomList->currentText(), QString::fromLatin1(t.shown)) << t.text;
        EXPECT_EQ(status(2), QString::fromLatin1(t.shown)) << t.text;
        EXPECT_FALSE(p.TBPPView1->isChecked() || p.TBPPView2->isChecked() || p.TBPPView3->isChecked())
            << t.text;
    }
    const QString zoomPanel = status(2);
    p.ZoomList->setCurrentIndex(p.ZoomList->count() - 1);
    emit p.ZoomList->activated(p.ZoomList->count() - 1);
    EXPECT_EQ(pages.GetZoomPercent(), 5);
    EXPECT_EQ(status(2), zoomPanel) << "a picked zoom leaves the status bar";
    EXPECT_FALSE(p.TBPPView1->isChecked() || p.TBPPView2->isChecked() || p.TBPPView3->isChecked());

    // Steps, and a resize that keeps "Originalgröße" down but releases the others.
    p.TBPPView1->trigger();
    EXPECT_EQ(pages.GetZoomPercent(), 100);
    p.TBSmaller->trigger();
    EXPECT_EQ(pages.GetZoomPercent(), 77);
    p.TBPPView1->trigger();
    form->resize(form->width() - 40, form->height() - 30);
    QApplication::processEvents();
    EXPECT_TRUE(p.TBPPView1->isChecked());
    p.TBPPView2->trigger();
    form->resize(form->width() + 40, form->height() + 30);
    QApplication::processEvents();
    EXPECT_FALSE(p.TBPPView2->isChecked());

    // Printing the current page 3, then everything, to the PDF-file printer.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return wzhtest::NoteUnchecked("pdftotext is not installed");
    QTemporaryDir dir;
    p.TBPPRight->trigger();
    p.TBPPRight->trigger();
    for (const bool currentPage : {true, false}) {
        const QString pdf =
            dir.filePath(currentPage ? QStringLiteral("page.pdf") : QStringLiteral("all.pdf"));
        TScriptedFileDialogs dialogs{pdf};
        QTimer::singleShot(0, form.get(), [currentPage] {
            TPrintDialogForm &dialog = PrintDialogForm();
            ASSERT_TRUE(dialog.isVisible());
            (currentPage ? dialog.PrintActPage : dialog.PrintAll)->setChecked(true);
            dialog.OK->click();
        });
        p.TBPPPrint->trigger();
        const QString text = pdfText(pdf);
        // The footer "- 3 -" (pdftotext may drop the blanks around one digit).
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("-\\s*3\\s*-"))))
            << text.left(400).toStdString();
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("-\\s*2\\s*-"))), !currentPage);
        EXPECT_TRUE(text.contains(QStringLiteral("Ahnenliste")) ||
                    text.contains(QStringLiteral("Ancestor list")));
    }

    // "Speichern": the same list as a text file, without asking for the person again.
    const QString saved = dir.filePath(QStringLiteral("ahnen.txt"));
    {
        TScriptedFileDialogs dialogs{saved};
        chosen = nullptr;
        form->findChild<QAction *>(QStringLiteral("FileFormat3"))->trigger();
    }
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 1000);

    p.TBPPClose->trigger();
    EXPECT_FALSE(p.IsShowing());
    EXPECT_TRUE(form->MainToolBar->isVisible());
    EXPECT_TRUE(form->NavigatorPanel->isVisible());
    EXPECT_TRUE(form->Menu("Datei")->menuAction()->isEnabled());
    EXPECT_TRUE(form->acceptDrops());
    EXPECT_TRUE(status(1).isEmpty());
    EXPECT_FALSE(CurrentFamily().DataChanged) << "a list changes nothing in the file";
}

TEST_F(ListProgramTest, SubmenuEntriesOpenTheirPageAndAOnePageListDisablesPaging)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    ASSERT_TRUE(openRoyal());
    form->UpdateMenuStates();
    QMenu *menu = form->Menu("Erstellen1");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), ListPageCount);
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_TRUE(menu->actions()[4]->isEnabled()) << "the personal sheets";
    EXPECT_TRUE(menu->menuAction()->isEnabled());

    // An entry opens the dialog on its own page, the religion list's on the last one.
    for (const int kind : {11, 20}) {
        EXPECT_TRUE(menu->actions()[kind]->isEnabled());
        Settings().Druck.Liste = 0;
        wzhtest::TDialogGuard dialogs;
        dialogs.Expect<TListDruckForm>([kind](TListDruckForm *dialog) {
            EXPECT_EQ(dialog->ActiveKind(), kind);
            dialog->Abbrechen->click();
        });
        menu->actions()[kind]->trigger();
        EXPECT_FALSE(preview().IsShowing());
    }

    // The male line of a person without parents is one page.
    TPerson *alone = nullptr;
    for (TPerson *person = GetFirstPersonInChain(CurrentFamily()); person && !alone;
         person = person->GetNext())
        if (!person->GetFather() && !person->GetMother())
            alone = person;
    ASSERT_TRUE(alone);
    chosen = alone;
    runList(menu->actions()[10], 10);
    ASSERT_TRUE(preview().IsShowing());
    EXPECT_EQ(preview().PrintPreview().GetPageCount(), 1);
    for (QAction *page : {preview().TBPPTLeft, preview().TBPPLeft, preview().TBPPRight, preview().TBPPTRight})
        EXPECT_FALSE(page->isEnabled());
    EXPECT_EQ(Settings().Druck.Linie, 1);

    // The window's close button first only leaves the preview.
    form->close();
    EXPECT_FALSE(preview().IsShowing());
    EXPECT_TRUE(form->isVisible());

    // A cancelled person choice leaves the navigator as it was.
    chosen = nullptr;
    runList(menu->actions()[0], 0);
    EXPECT_FALSE(preview().IsShowing());
}

TEST_F(ListProgramTest, NavigatorPrintGoesToTheProgramsPrinter)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(openRoyal());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("navigator.pdf"));
    const QPageLayout::Orientation before = GetProgramPrinter().pageLayout().orientation();
    TScriptedFileDialogs dialogs{pdf};
    form->Item("Navigatordrucken1")->trigger();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(GetProgramPrinter().pageLayout().orientation(), before);
}

} // namespace

TEST_F(ListProgramTest, NameAndPlaceListsOfRoyal92InThePreview)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    ASSERT_TRUE(openRoyal());
    form->UpdateMenuStates();
    QMenu *menu = form->Menu("Erstellen1");
    ASSERT_TRUE(menu);
    for (const int kind : {5, 6}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(menu->actions()[kind]->isEnabled());
        runList(menu->actions()[kind], kind);
        ASSERT_TRUE(preview().IsShowing());
        EXPECT_GT(preview().PrintPreview().GetPageCount(), 3);
        EXPECT_EQ(Settings().Druck.Liste, kind);
        if (kind == 5)
            savePlaceListMenuAndPdf();
        preview().PPCloseClick();
        EXPECT_FALSE(preview().IsShowing());
    }
}

TEST_F(ListProgramTest, GenerationTablesOfRoyal92InThePreview)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    ASSERT_TRUE(openRoyal());
    chosen = CurrentFamily().CurrentPerson;
    ASSERT_TRUE(chosen);
    form->UpdateMenuStates();
    QMenu *menu = form->Menu("Erstellen1");
    ASSERT_TRUE(menu);
    Settings().Druck.VAFarben = true;
    Settings().Druck.SNFarben = true;
    for (const int kind : {12, 19}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(menu->actions()[kind]->isEnabled());
        runList(menu->actions()[kind], kind);
        ASSERT_TRUE(preview().IsShowing());
        EXPECT_GE(preview().PrintPreview().GetPageCount(), 1);
        // The coloured header row is on the page as drawn.
        QApplication::processEvents();
        const QImage page = preview().PrintPreview().grab().toImage();
        bool header = false;
        for (int y = 0; y < page.height() && !header; ++y)
            for (int x = 0; x < page.width() && !header; ++x)
                header = page.pixelColor(x, y) == QColor(0xFE, 0xF5, 0xDA);
        EXPECT_TRUE(header);
        preview().PPCloseClick();
    }
}

// The navigator's box menu makes the personal sheet of the box's person, not of the
// centre person, and the list dialog opens on the sheets' page next time.
TEST_F(ListProgramTest, PersonalSheetFromTheNavigatorBoxMenu)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    ASSERT_TRUE(openRoyal());
    TNavigatorView *view = form->NavigatorPanel;
    TPerson *boxPerson = nullptr;
    QPoint where;
    for (int slot = 0; slot < 16 && !boxPerson; ++slot) {
        const TNaviBox *box = view->Box({TNavigatorView::TBoxKind::Slot, slot});
        if (box && box->shown && box->person && box->person != CurrentFamily().CurrentPerson) {
            boxPerson = box->person;
            where = box->rect.center();
        }
    }
    ASSERT_TRUE(boxPerson) << "the start person shows no relative";
    Settings().Druck.Liste = 0;
    view->OpenContextMenuAt(where, false);
    ASSERT_EQ(view->PopupPerson(), boxPerson);
    QAction *sheet = view->PersonPopupMenu()->findChild<QAction *>(QStringLiteral("Personenblattdrucken"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(sheet->isEnabled());
    sheet->trigger();
    ASSERT_TRUE(preview().IsShowing());
    EXPECT_EQ(Settings().Druck.Liste, 4);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("sheet.txt"));
    {
        TScriptedFileDialogs dialogs{saved};
        TScriptedMessageBoxes boxes{IDNO}; // not opened
        form->findChild<QAction *>(QStringLiteral("FileFormat3"))->trigger();
    }
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // One sheet, headed by the box's person.
    const QString heading = text.section(u'\n', 0, 3);
    EXPECT_TRUE(heading.contains(boxPerson->GetSurname())) << text.left(600).toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Sex:")), 1) << text.left(600).toStdString();
    preview().PPCloseClick();
}

// Every kind of the list dialog reaches the preview with royal92 and is then written as a
// text file from the preview's "Speichern" menu; a kind without entries says so instead. The
// personal sheets are made for the two persons ticked in their check list, no others.
TEST_F(ListProgramTest, EveryKindReachesThePreviewAndAFile)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    ASSERT_TRUE(openRoyal());
    chosen = CurrentFamily().CurrentPerson;
    ASSERT_TRUE(chosen);
    TPerson *father = chosen->GetFather();
    ASSERT_TRUE(father);
    const std::vector<TPerson *> sheetPersons{chosen, father};
    form->UpdateMenuStates();
    QMenu *menu = form->Menu("Erstellen1");
    ASSERT_TRUE(menu);
    QTemporaryDir dir;
    for (int kind = 0; kind < ListPageCount; ++kind) {
        SCOPED_TRACE(kind);
        TScriptedMessageBoxes boxes{IDOK};
        wzhtest::TDialogGuard dialogs;
        // The sheets' persons are asked once, for the preview: writing the file keeps the choice.
        if (kind == PersonalSheetsKind)
            tickSheetPersons(dialogs, sheetPersons, 1);
        runList(menu->actions()[kind], kind, dialogs);
        if (!preview().IsShowing()) {
            // Only an empty register may end without pages, and then with its message.
            EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
            continue;
        }
        EXPECT_GE(preview().PrintPreview().GetPageCount(), 1);
        const QString saved = dir.filePath(QStringLiteral("list%1.txt").arg(kind));
        {
            TScriptedFileDialogs files{saved};
            // The ancestor lines of royal92 report their repeated ancestors again first.
            TScriptedMessageBoxes notOpened;
            if (kind == 0 || kind == 9)
                notOpened.Answer(IDOK);
            notOpened.Answer(IDNO);
            form->findChild<QAction *>(QStringLiteral("FileFormat3"))->trigger();
            EXPECT_EQ(notOpened.Count(), kind == 0 || kind == 9 ? 2 : 1)
                << notOpened.Texts().join(u'|').toStdString();
        }
        EXPECT_GT(QFileInfo(saved).size(), 20);
        if (kind == PersonalSheetsKind)
            expectSheetsOf(saved, sheetPersons);
        preview().PPCloseClick();
    }
}

// royal92's Victoria and Albert hold "1 DIV N": a divorce that did not happen marks nothing, in
// the navigator's person text (short and long) nor in the ancestor and descendant lists, while
// "1 DIV Y" (Princess Margaret and the Earl of Snowdon) still marks the divorce.
TEST_F(ListProgramTest, ADivorceThatDidNotHappenMarksNothing)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    ASSERT_TRUE(openRoyal());
    TAllData *db = CurrentFamily().Database;
    TPerson *victoria = db->FindPerson(QByteArrayView("@I1@"));
    TPerson *divorcedOne = db->FindPerson(QByteArrayView("@I54@"));
    ASSERT_TRUE(victoria && divorcedOne);
    const QString divorced = Settings().Textbausteine.geschieden;
    const bool keptShort = Settings().Allgemein.NavigatorTextKurz;
    for (const bool shortText : {true, false}) {
        SCOPED_TRACE(shortText);
        Settings().Allgemein.NavigatorTextKurz = shortText;
        form->ShowPerson(divorcedOne);
        EXPECT_TRUE(form->NavigatorPanel->PersonInfoText().contains(divorced))
            << form->NavigatorPanel->PersonInfoText().toStdString();
        form->ShowPerson(victoria);
        EXPECT_FALSE(form->NavigatorPanel->PersonInfoText().contains(divorced))
            << form->NavigatorPanel->PersonInfoText().toStdString();
    }
    Settings().Allgemein.NavigatorTextKurz = keptShort;

    form->UpdateMenuStates();
    QMenu *menu = form->Menu("Erstellen1");
    ASSERT_TRUE(menu);
    QTemporaryDir dir;
    struct List {
        int kind;
        const char *xref;
    };
    for (const List list :
         {List{int(TListPage::Ahnenliste), "@I3@"}, List{int(TListPage::Stammliste), "@I1@"}}) {
        SCOPED_TRACE(list.kind);
        chosen = db->FindPerson(QByteArrayView(list.xref));
        TScriptedMessageBoxes boxes{IDOK};
        wzhtest::TDialogGuard dialogs;
        runList(menu->actions()[list.kind], list.kind, dialogs);
        ASSERT_TRUE(preview().IsShowing()) << boxes.Texts().join(u'|').toStdString();
        const QString saved = dir.filePath(QStringLiteral("list%1.txt").arg(list.kind));
        {
            TScriptedFileDialogs files{saved};
            TScriptedMessageBoxes notOpened; // the repeated ancestors are told first
            if (list.kind == int(TListPage::Ahnenliste))
                notOpened.Answer(IDOK);
            notOpened.Answer(IDNO);
            form->findChild<QAction *>(QStringLiteral("FileFormat3"))->trigger();
        }
        preview().PPCloseClick();
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        int albertLines = 0;
        for (const QString &line : text.split(u'\n')) {
            if (!line.contains(QStringLiteral("Albert Augustus")))
                continue;
            ++albertLines;
            EXPECT_FALSE(line.contains(divorced)) << line.toStdString();
        }
        EXPECT_GT(albertLines, 0) << text.left(2000).toStdString();
        EXPECT_FALSE(text.contains(divorced + QStringLiteral(" N"))) << text.toStdString();
    }
}
