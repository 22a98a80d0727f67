// The chart command and the chart toolbar through the real main window on royal92: the person
// choice asks for the person each chart kind starts from, "Einrichten" changes the printer's
// orientation and makes the chart again, and "Speichern" as a family file writes the chart's
// persons with their links.
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>

#include "ChartWindowTest.h"

#include "common/TestSupport.h"
#include "fileformats/WzhReader.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FileDialogRows.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/ReferenceDevice.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"
#include "reports/SavePopupMenu.h"

namespace
{
class ChartToolbarProgramTest : public ChartWindowTest
{
protected:
    void SetUp() override
    {
        if (wzhtest::Royal92().isEmpty())
            GTEST_SKIP() << "royal92.ged is missing";
        keptSetup = PrinterSetupDialog();
        // The built-in PDF printer, so that no printer choice is asked.
        keptDirectory = PrinterDirectory();
        PrinterDirectory().installed = [] { return QStringList(); };
        PrinterDirectory().systemDefault = [] { return QString(); };
        WriteIniString("Druck", "Drucker", BuiltInPdfPrinterName().toUtf8());
        StartWindow(1100, 800);
        TScriptedMessageBoxes boxes{IDYES, IDNO}; // a file of no stated version; its dates kept
        ASSERT_TRUE(form->OpenFileByName(wzhtest::Royal92()));
    }
    void TearDown() override
    {
        if (MainChartPreview() && MainChartPreview()->isVisible())
            MainChartPreview()->PPCloseClick();
        PrinterSetupDialog() = keptSetup;
        SetProgramPrinterLandscape(false);
        PrinterDirectory() = keptDirectory;
        WriteIniString("Druck", "Drucker", QByteArray());
        SetProgramPrinterName(QString());
        SaveMenuHooks() = {};
        ChartWindowTest::TearDown();
    }
    QAction *saveEntry(const char *name)
    {
        QMenu *menu = posterAction("TBPPExport2")->menu();
        emit menu->aboutToShow();
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    }

    std::function<bool(QPrinter &)> keptSetup;
    TPrinterDirectory keptDirectory;
};
} // namespace

TEST_F(ChartToolbarProgramTest, EachChartKindAsksForItsOwnPerson)
{
    const struct {
        int kind;
        const char *caption; ///< a language key; null: the chart dialog's list line
        const char *group;
    } cases[] = {{PosterKind::PageAncestors, "CreateAhnentafelPage", "YoungestPerson"},
                 {PosterKind::Ancestors, "CreateAhnentafelPoster", "YoungestPerson"},
                 {PosterKind::Descendants, "CreateStammtafelPoster", "OldestPerson"},
                 {PosterKind::Hourglass, "CreateSanduhrPoster", "StartPerson"},
                 {6, nullptr, "YoungestPerson"},
                 {9, nullptr, "YoungestPerson"}};
    for (const auto &c : cases) {
        QAction *entry = chartMenuEntry(c.kind);
        ASSERT_TRUE(entry) << c.kind;
        QString listLine, caption, group;
        int mode = -1;
        wzhtest::WhenShown<TTafelDruckForm>([&](TTafelDruckForm *d) {
            listLine = d->NaviList->currentItem() ? d->NaviList->currentItem()->text() : QString();
            wzhtest::WhenShown<TPersSuche3Form>([&](TPersSuche3Form *choice) {
                caption = choice->windowTitle();
                group = choice->PersonGroupBox->title();
                mode = choice->Mode();
                choice->reject();
            });
            d->OKClick();
        });
        entry->trigger();
        EXPECT_EQ(caption, c.caption ? GetLangText(c.caption) : listLine) << c.kind;
        EXPECT_FALSE(caption.isEmpty()) << c.kind;
        EXPECT_EQ(group, GetLangText(c.group)) << c.kind;
        EXPECT_EQ(mode, c.kind == PosterKind::Descendants ? 2 : c.kind == PosterKind::Hourglass ? 3 : 1)
            << c.kind;
        EXPECT_FALSE(MainChartPreview()->isVisible()) << "the cancelled choice makes no chart";
    }
}

TEST_F(ChartToolbarProgramTest, EinrichtenTurnsThePageAndMakesTheChartAgain)
{
    makePoster(6);
    ASSERT_TRUE(MainChartPreview()->isVisible());
    QAction *setup = posterAction("TBPrintOptionen2");
    ASSERT_TRUE(setup->isEnabled());
    const QSize portrait = ChartDialog().ChartMetafile.deviceSize;
    ASSERT_LT(portrait.width(), portrait.height());

    // Cancelled: nothing changes.
    int shown = 0;
    PrinterSetupDialog() = [&shown](QPrinter &) { return ++shown, false; };
    setup->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ChartDialog().ChartMetafile.deviceSize, portrait);

    // Landscape confirmed: stored, and the chart is made again on the turned page.
    ChartDialog().ChartMetafile = TMetafile();
    PrinterSetupDialog() = [&shown](QPrinter &printer) {
        ++shown;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    setup->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Settings().Druck.Ausrichtung, 1);
    EXPECT_FALSE(ChartDialog().ChartMetafile.isEmpty()) << "the chart was made again";
    EXPECT_EQ(ChartDialog().ChartMetafile.deviceSize, portrait.transposed());
    EXPECT_TRUE(MainChartPreview()->isVisible());
}

TEST_F(ChartToolbarProgramTest, ThePercentBoxFollowsEveryZoomAfterAChoiceInIt)
{
    form->resize(1800, 800); // the whole bar in sight
    QApplication::processEvents();
    makePoster(PosterKind::Descendants);
    TChartPreview *preview = MainChartPreview();
    QComboBox *box = preview->ZoomList;
    QApplication::processEvents();
    // 75 % chosen in the box, which keeps the focus; then the zoom steps of the toolbar.
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    box->lineEdit()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(QApplication::activeWindow(), form.get()) << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    const int item = box->findText(QStringLiteral("75%"));
    ASSERT_GE(item, 0);
    box->setCurrentIndex(item);
    emit box->activated(item);
    ASSERT_TRUE(box->lineEdit()->hasFocus());
    EXPECT_EQ(box->currentText(), QStringLiteral("75%"));
    // Each zoom shows in the box as in the status bar's zoom panel.
    QLabel *shown = form->StatusPanel(4);
    for (const char *step : {"TBBigger2", "TBBigger2", "TBPPView5", "TBSmaller2", "TBPPView4"}) {
        posterAction(step)->trigger();
        EXPECT_EQ(box->currentText(), shown->text()) << step;
    }
    // A value being typed stays until Enter.
    box->lineEdit()->setText(QStringLiteral("3"));
    box->lineEdit()->setModified(true);
    posterAction("TBBigger2")->trigger();
    EXPECT_EQ(box->currentText(), QStringLiteral("3"));
    // Typed as a user types, into the widget with the focus: a number and Enter zoom, letters
    // and Enter leave the zoom and the box shows it again.
    QWidget *typing = QApplication::focusWidget();
    ASSERT_TRUE(typing == box || typing == box->lineEdit());
    for (const auto &[typed, zoom] : {std::pair{"60", "60%"}, std::pair{"abc", "60%"}}) {
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typing, QString::fromLatin1(typed));
        QTest::keyClick(typing, Qt::Key_Return);
        EXPECT_EQ(box->currentText(), QString::fromLatin1(zoom)) << typed;
        EXPECT_EQ(shown->text(), QString::fromLatin1(zoom)) << typed;
    }
}

TEST_F(ChartToolbarProgramTest, TheChartSavedAsFamilyFileHoldsItsPersonsAndTheirLinks)
{
    makePoster(PosterKind::Descendants);
    ASSERT_TRUE(MainChartPreview()->isVisible());
    const QList<TPerson *> shown = ChartDialog().State.ChartPersons();
    ASSERT_GT(shown.size(), 2);
    QStringList names;
    for (const TPerson *p : shown)
        names.append(p->GetFullNameSurnameFirst());

    QTemporaryDir dir;
    const QString wzh = dir.filePath(QStringLiteral("chart persons.wzh"));
    {
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{wzh};
        saveEntry("WzhItem")->trigger();
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    }
    EXPECT_EQ(ReadWzhFilePersonCount(wzh), shown.size());

    // Opened in the window, the file brings the chart's persons, children linked to parents.
    MainChartPreview()->PPCloseClick();
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->OpenFileByName(wzh)) << boxes.Texts().join(u'|').toStdString();
    QStringList read;
    int withParent = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        read.append(p->GetFullNameSurnameFirst());
        withParent += p->GetFather() || p->GetMother() ? 1 : 0;
    }
    read.sort();
    names.sort();
    EXPECT_EQ(read, names);
    EXPECT_GT(withParent, 0);
}
