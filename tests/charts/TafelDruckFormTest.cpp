// The chart dialog offscreen, by object name: options from the settings file, the data items'
// order over showings, what OK writes, the variant lists, the frame styles and the chart menu.
#include "charts/TafelDruckForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include "charts/ChartOptions.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "platform/IniFile.h"

namespace
{
class TafelDruckFormTest : public ::testing::Test
{
protected:
    TafelDruckFormTest() : m_saved(Settings())
    {
        LoadLangConstants(QStringLiteral("English"));
        QFile::remove(GetSettingsFileName(true));
    }
    ~TafelDruckFormTest() override
    {
        Settings() = m_saved;
        ClearLangConstants();
        QFile::remove(GetSettingsFileName(true));
    }
    static void settingsFile(const char *text)
    {
        QFile file(GetSettingsFileName(true));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    /// Codes and ticks of the data list in its current order.
    static QList<std::pair<int, bool>> items(const TTafelDruckForm &form)
    {
        QList<std::pair<int, bool>> list;
        for (int i = 0; i < form.TafelDatenListe->count(); ++i)
            list.append({form.TafelDatenListe->item(i)->data(Qt::UserRole).toInt(),
                         form.TafelDatenListe->item(i)->checkState() == Qt::Checked});
        return list;
    }
    static QList<int> checkedCodes(const TTafelDruckForm &form)
    {
        QList<int> codes;
        for (auto [code, checked] : items(form))
            if (checked)
                codes.append(code);
        return codes;
    }
    TSettings m_saved;
};

TEST_F(TafelDruckFormTest, WithoutChartKeysTheDefaultsHold)
{
    TTafelDruckForm form;
    form.show();
    QList<int> order;
    for (auto [code, checked] : items(form))
        order.append(code);
    EXPECT_EQ(order, QList<int>(chartitems::DisplayCodes.begin(), chartitems::DisplayCodes.end()));
    EXPECT_EQ(checkedCodes(form), (QList<int>{102, 101, 103, 113, 109}));
    EXPECT_EQ(form.PageControl1->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    EXPECT_EQ(form.NaviList->count(), 10);
    EXPECT_EQ(form.StartPosVS->currentIndex(), 1);
    EXPECT_EQ(form.StartPosGV->currentIndex(), 0);
    EXPECT_EQ(form.RahmenBreite->value(), 40);
    EXPECT_TRUE(form.NurErsterVorname->isChecked());
    EXPECT_TRUE(form.UnbekanntesDatum->isChecked());
    EXPECT_FALSE(form.GeburtsnameZuerst->isChecked());
    EXPECT_FALSE(form.MaxAnzGen->isEnabled());
    form.reject();
}

TEST_F(TafelDruckFormTest, TheOldestSelectionKeyStillCounts)
{
    settingsFile("[Tafel]\nTafelDaten=10000000\n[Ahnentafel]\nTafelArt=0\n[VaterStamm]\nAlleEltern=1\n");
    TTafelDruckForm form;
    form.show();
    EXPECT_EQ(checkedCodes(form), (QList<int>{102, 109}));
    EXPECT_EQ(form.PageControl1->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    EXPECT_FALSE(form.PosterGroupBox->isVisibleTo(&form));
    EXPECT_TRUE(form.VSAlleElterncb->isChecked());
    form.reject();
}

TEST_F(TafelDruckFormTest, EveryTickStaysWithItsItemOverTwoShowings)
{
    settingsFile("[Tafel]\nTafelDaten3=1000010000001\n");
    TTafelDruckForm form;
    for (int showing = 0; showing < 2; ++showing) {
        form.show();
        EXPECT_EQ(checkedCodes(form), (QList<int>{172, 201, 202})) << showing;
        form.reject();
        // Closed, the list is in design order, each item with its own tick.
        const auto design = items(form);
        ASSERT_EQ(design.size(), chartitems::Count);
        for (int i = 0; i < chartitems::Count; ++i) {
            EXPECT_EQ(design[i].first, chartitems::DesignCodes[i]);
            EXPECT_EQ(design[i].second,
                      design[i].first == 172 || design[i].first == 201 || design[i].first == 202);
        }
    }
}

TEST_F(TafelDruckFormTest, OkWritesTheOptionsThatTheSettingsFileReadsBack)
{
    TScriptedMessageBoxes boxes;
    TTafelDruckForm form;
    form.show();
    form.SetActivePage(7); // Mutterstamm
    form.StartPosMS->setCurrentIndex(0);
    form.MSAlleGeschwistercb->setChecked(true);
    form.RahmenBreite->setValue(55);
    form.GeburtsnameZuerst->setChecked(true);
    form.HeaderColor = WinRGB(0xAB, 0x12, 0x03);
    form.TafelDatenListe->item(0)->setCheckState(Qt::Checked);
    form.OKClick();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.State.DataFieldCodes, (QList<int>{172, 102, 101, 103, 113, 109}));
    const TIniFile ini(GetSettingsFileName(false));
    EXPECT_EQ(ini.ReadString("Tafel", "TafelDaten3"), QByteArray("1110001010100"));
    EXPECT_EQ(ini.ReadString("Tafel", "HeaderColor"), QByteArray("0x0312ab"));
    EXPECT_EQ(ini.ReadInteger("Ahnentafel", "TafelArt", -5), 7);
    EXPECT_EQ(ini.ReadInteger("MutterStamm", "StartPos", -5), 0);
    EXPECT_TRUE(ini.ReadBool("MutterStamm", "AlleGeschwister", false));
    EXPECT_EQ(ini.ReadInteger("AhnenPoster", "RahmenBreite", 0), 55);
    EXPECT_TRUE(ini.ReadBool("Tafel", "GeburtsnameZuerst", false));
    EXPECT_EQ(form.LastChartPageIndex, 7);

    // A new dialog starts from what was written.
    TTafelDruckForm again;
    again.show();
    EXPECT_EQ(again.PageControl1->currentIndex(), 7);
    EXPECT_TRUE(again.MSAlleGeschwistercb->isChecked());
    EXPECT_EQ(again.HeaderColor, WinRGB(0xAB, 0x12, 0x03));
    again.reject();
}

TEST_F(TafelDruckFormTest, OkWithoutDataItemsAsksAndNoKeepsTheDialogOpen)
{
    TScriptedMessageBoxes boxes{IDNO};
    TTafelDruckForm form;
    form.show();
    for (int i = 0; i < form.TafelDatenListe->count(); ++i)
        form.TafelDatenListe->item(i)->setCheckState(Qt::Unchecked);
    form.OKClick();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), GetLangText("NoDataSelected"));
    EXPECT_TRUE(form.isVisible());
    form.reject();
}

TEST_F(TafelDruckFormTest, VariantListsGoInPairsAndTheKinshipVariantsTogether)
{
    Settings().Ahnenposter.ATStil = -1;
    TTafelDruckForm form;
    form.show();
    const QString own = GetLangText("UserDefined");
    EXPECT_EQ(form.ATStilCB->currentText(), own);
    EXPECT_EQ(form.SUATStilCB->count(), form.ATStilCB->count());
    form.SUATStilCB->setCurrentIndex(2);
    form.SUATStilCBChange();
    EXPECT_EQ(form.ATStilCB->currentIndex(), 2);
    EXPECT_EQ(form.ATStilCB->findText(own), -1);
    EXPECT_EQ(form.SUATStilCB->findText(own), -1);

    form.SetActivePage(0);
    form.ATStilCB->setCurrentIndex(8);
    form.ApplyChartStyles();
    EXPECT_EQ(form.STStilCB->currentIndex(), 5);
    EXPECT_EQ(Settings().Stammposter.STStil, 5);
    EXPECT_TRUE(Settings().Stammposter.STAllePersonen);
    form.ATStilCB->setCurrentIndex(6);
    form.STStilCB->setCurrentIndex(1);
    form.ApplyChartStyles();
    EXPECT_EQ(form.STStilCB->currentIndex(), 1);
    form.reject();
}

TEST_F(TafelDruckFormTest, TheShippedStandardStyleIsChosenWithItsPictures)
{
    TTafelDruckForm form;
    form.show();
    ASSERT_GE(form.Kastenwahl->count(), 1);
    EXPECT_EQ(form.Kastenwahl->currentText(), QStringLiteral("Standard"));
    EXPECT_TRUE(form.State.FrameFileMale.endsWith(QStringLiteral("Standard-Mann.png")));
    EXPECT_TRUE(form.State.FrameFileFemale.endsWith(QStringLiteral("Standard-Frau.png")));
    EXPECT_GT(form.State.BorderLeft, 0);
    EXPECT_TRUE(form.ImageM->isVisibleTo(&form));
    EXPECT_FALSE(form.NoFileTextM->isVisibleTo(&form));
    EXPECT_FALSE(form.PRLinks->isEnabled());
    form.PRLinksClick();
    EXPECT_EQ(form.Kastenwahl->currentIndex(), 0);
    form.reject();
}

TEST_F(TafelDruckFormTest, TheChartMenuCarriesPagePositionsAndFollowsTheCaptions)
{
    TTafelDruckForm form;
    QMenu menu;
    form.BuildChartMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 10);
    EXPECT_EQ(menu.actions()[3]->data().toInt(), 4);
    EXPECT_EQ(form.PageTag(3), 0);
    EXPECT_EQ(menu.actions()[6]->text(), form.PageControl1->tabText(6) + QStringLiteral("..."));
    form.PageControl1->setTabText(6, QStringLiteral("Male line"));
    form.BuildChartMenu(&menu);
    EXPECT_EQ(menu.actions().size(), 10);
    EXPECT_EQ(menu.actions()[6]->text(), QStringLiteral("Male line..."));
}
} // namespace
