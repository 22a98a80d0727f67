// Making a chart through the real main window: Erstellen > Tafel > Stammlinie on a real family
// file, the chart dialog and the person choice, then the chart preview with its zoom steps,
// views, percentage dialog, drag scrolling, a dropped background picture and closing.
#include "charts/ChartPreview.h"
#include "charts/TafelDruckForm.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

#include "ChartWindowTest.h"

#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "editor/EditorCommands.h"
#include "editor/PersSuche3Form.h"
#include "fileformats/GedcomImport.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/ChartPreviewHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"

namespace
{
class ChartProgramTest : public ChartWindowTest
{
protected:
    // The window gets a fixed size, as the later checks on scrolling depend on how much of the
    // chart is visible.
    void SetUp() override { StartWindow(1100, 800); }
    /// Erstellen > Tafel > the entry of the chart kind, through the dialog and the person choice.
    void makeChart(int kind)
    {
        QAction *entry = chartMenuEntry(kind);
        ASSERT_TRUE(entry) << "no enabled chart entry of kind " << kind;
        bool dialogSeen = false, choiceSeen = false;
        // Both windows are modal, so what to do with them must be arranged before the menu entry
        // is triggered. The person choice is prepared inside the first handler, before the click
        // on OK that opens it. trigger() returns when both are closed, so the flags captured by
        // reference are still alive.
        wzhtest::WhenShown<TTafelDruckForm>([&](TTafelDruckForm *d) {
            dialogSeen = true;
            EXPECT_EQ(d->ActiveChartKind(), kind);
            wzhtest::WhenShown<TPersSuche3Form>([&](TPersSuche3Form *c) {
                choiceSeen = true;
                // Confirms the person the window already has selected.
                c->OKClick();
            });
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        entry->trigger();
        EXPECT_TRUE(dialogSeen);
        EXPECT_TRUE(choiceSeen);
    }
};
} // namespace

TEST_F(ChartProgramTest, MaleLineChartFromTheMenuToThePreviewAndBack)
{
    const QString file = wzhtest::Royal92();
    if (file.isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    // The answers are used in this order while the file is opened.
    TScriptedMessageBoxes boxes{IDYES, IDNO}; // a file of no stated version; its dates kept
    ASSERT_TRUE(form->OpenFileByName(file)) << boxes.Texts().join(u'|').toStdString();
    ASSERT_TRUE(form->Item("Tafel1")->isEnabled());
    ASSERT_TRUE(form->Item("TBTafelDrucken")->isEnabled());
    makeChart(6);
    TChartPreview *preview = MainChartPreview();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->isVisible());
    EXPECT_FALSE(form->NavigatorPanel->isVisible());
    EXPECT_FALSE(form->MainToolBar->isVisible());
    EXPECT_TRUE(preview->PosterToolBar->isVisible());
    EXPECT_FALSE(form->Menu("Datei")->menuAction()->isEnabled());
    for (const char *name : {"TBPPPrint2", "TBPPFormat", "TBPPExport2"})
        EXPECT_TRUE(posterAction(name)->isEnabled()) << name;
    EXPECT_FALSE(ChartDialog().ChartMetafile.isEmpty());
    EXPECT_FALSE(form->StatusPanel(2)->text().isEmpty());
    EXPECT_TRUE(form->StatusPanel(1)->text().startsWith(GetLangText("Pages")))
        << form->StatusPanel(1)->text().toStdString();
    EXPECT_FALSE(form->StatusPanel(3)->text().isEmpty());
    EXPECT_TRUE(posterAction("TBPPView5")->isChecked());

    // Zoom steps from a typed 90 %, views and the percentage dialog.
    preview->ZoomList->setEditText(QStringLiteral("90"));
    preview->ZoomList2Enter();
    EXPECT_FLOAT_EQ(preview->View->Zoom, 90);
    posterAction("TBSmaller2")->trigger();
    EXPECT_FLOAT_EQ(preview->View->Zoom, 77.4f);
    posterAction("TBBigger2")->trigger();
    EXPECT_FLOAT_EQ(preview->View->Zoom, 100);
    EXPECT_EQ(form->StatusPanel(4)->text(), QStringLiteral("100%"));
    posterAction("TBPPView4")->trigger();
    EXPECT_TRUE(posterAction("TBPPView4")->isChecked());
    EXPECT_FALSE(posterAction("TBPPView5")->isChecked());
    // The handler must be in place before the action opens the dialog. A value of 0 ends as 1 %,
    // the smallest zoom, where the button for smaller is disabled.
    wzhtest::WhenShown<TPercentageForm>([](TPercentageForm *p) {
        EXPECT_EQ(p->Value->value(), 100);
        p->Value->setValue(0);
        p->SBtnOKClick();
    });
    posterAction("TBPercent2")->trigger();
    EXPECT_FLOAT_EQ(preview->View->Zoom, 1);
    EXPECT_FALSE(posterAction("TBSmaller2")->isEnabled());

    // Dragging at 400 % moves the view with the mouse.
    preview->View->Zoom = 400;
    // The zoom was set directly on the view, so the preview has to be refreshed before the scroll
    // bar has its new range. Starting in the middle leaves room to move both ways.
    preview->Refresh();
    QScrollBar *bar = preview->View->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();
    QWidget *port = preview->View->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(port, QPoint(150, 200));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(150, 200));
    // The chart follows the mouse: 50 pixels to the left move the scroll bar 50 further to the
    // right.
    EXPECT_EQ(bar->value(), before + 50);

    // A picture dropped on the window becomes the chart's background.
    const QString paper = wzhtest::sourceDir() + QStringLiteral("/data/TafelPics/AntiquePaper.jpg");
    ASSERT_TRUE(ChartPreviewHooks().DropOnPreview(*form, paper));
    EXPECT_TRUE(Settings().Tafel.UseBackgroundPicture);
    EXPECT_FALSE(Settings().Tafel.UseBackgroundColor);
    EXPECT_EQ(Settings().Tafel.BackgroundPictureName, paper);

    posterAction("TBPPClose2")->trigger();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(form->MainToolBar->isVisible());
    EXPECT_TRUE(form->Menu("Datei")->menuAction()->isEnabled());
    // Closing the preview also empties the recording it showed.
    EXPECT_FALSE(ChartDialog().ChartMetafile.records.size() > 0);
    // Closed, a dropped picture goes to the normal open sequence again.
    EXPECT_FALSE(ChartPreviewHooks().DropOnPreview(*form, paper));
}

TEST_F(ChartProgramTest, TheFirstCloseOfTheWindowOnlyLeavesTheChartPreview)
{
    const QString file = wzhtest::Royal92();
    if (file.isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    {
        // This script ends with the block, so the count of the one set up below starts at zero and
        // covers only the closing of the window.
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(file));
    }
    makeChart(6);
    TChartPreview *preview = MainChartPreview();
    ASSERT_TRUE(preview && preview->isVisible());
    // With unsaved changes the save question is due, so a first close without any message box
    // shows that it did not get that far.
    SetFamilyDataChanged(true);
    TScriptedMessageBoxes boxes{IDCANCEL};
    form->close();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->MainToolBar->isVisible());
    // The second close asks the save question; Cancel keeps the window.
    form->close();
    ASSERT_EQ(boxes.Count(), 1);
    // The question names the file without its folder.
    EXPECT_EQ(boxes.LastText(), GetLangText("ChangedFile").replace(QLatin1String("%s"), QFileInfo(file).fileName()));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ChartProgramTest, OnlyTheBuiltChartKindsAreOfferedInTheMenu)
{
    QMenu *charts = form->Item("Tafel1")->menu();
    ASSERT_TRUE(charts);
    EXPECT_EQ(charts->actions().size(), 10);
    QStringList enabled;
    for (QAction *a : charts->actions())
        if (a->isEnabled())
            enabled << QString::number(ChartDialog().PageTag(a->data().toInt() - 1));
    EXPECT_EQ(enabled, (QStringList{"1", "2", "3", "0", "4", "5", "6", "7", "8", "9"}));
    // Without persons the chart command stays disabled.
    EXPECT_FALSE(form->Item("Tafel1")->isEnabled());
}

