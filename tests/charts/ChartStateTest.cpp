// Chart state and page metrics: millimetres, poster pages with and without a printer, the
// requested total size, and chart settings held within their ranges when read.
#include <QTemporaryDir>

#include "ChartFixture.h"
#include "charts/ChartState.h"
#include "localisation/SettingsSectionIo.h"
#include "platform/IniFile.h"

namespace
{

using charttest::ChartTest;

// Each test gets a fresh TChartState, sets its pixel sizes directly and compares the page counts
// or millimetres worked out from them with numbers calculated by hand.
class ChartStateTest : public ChartTest
{
protected:
    // The device provider is shared by the whole program, so the one a test installs is taken out
    // again before the next test runs.
    ~ChartStateTest() override { SetChartDeviceProvider({}); }
    TChartState state;
};

// Millimetres are pixels * 25.4 / dpi: 2362 pixels give 99.99, which the whole-number getter
// rounds up to 100. The other way, 20 mm are 472.4 pixels and become 472.
TEST_F(ChartStateTest, PixelsAndMillimetresAt600Dpi)
{
    state.MetafileWidth = 2362;
    state.MetafileHeight = 1181;
    EXPECT_EQ(state.GetChartWidthMm(), 100);
    EXPECT_EQ(state.GetChartHeightMm(), 50);
    EXPECT_NEAR(state.GetChartWidthMmExact(), 99.99, 0.01);
    EXPECT_EQ(state.MmToPixelsX(20), 472);
    EXPECT_EQ(state.MmToPixelsY(0), 0);
}

TEST_F(ChartStateTest, PosterPagesAcrossAndDown)
{
    // Letter at 600 dpi: 5100 x 6600, overlap 10 mm = 236 pixels, margins 20 mm = 472 each.
    state.ChartWidth = 5100 - 2 * 472;
    EXPECT_EQ(state.GetPageColumnsFor(true, 20, 1.0f), 1);
    state.ChartWidth += 1;
    EXPECT_EQ(state.GetPageColumnsFor(true, 20, 1.0f), 2);
    // Every page after the first adds 5100 - 236 = 4864 pixels. Two pages hold 9964 with the
    // margins, and this chart needs 9021 + 944 = 9965, one pixel too many.
    state.ChartWidth += 5100 - 236;
    EXPECT_EQ(state.GetPageColumnsFor(true, 20, 1.0f), 3);
    state.ChartWidth = 6000 - 2 * 472;
    EXPECT_EQ(state.GetPageColumnsFor(false, 20, 1.0f), 1) << "against the page height";
    state.ChartHeight = 6600 - 2 * 472;
    EXPECT_EQ(state.GetPageRowsFor(true, 20, 1.0f), 1);
    // The factor enlarges the chart but not its margins: 2 * 5656 + 944 = 12256 fits the 12964
    // pixels of two pages, while doubled margins would need 13200 and a third page.
    EXPECT_EQ(state.GetPageRowsFor(true, 20, 2.0f), 2);
}

TEST_F(ChartStateTest, WithoutAPrinterTheFallbackPageIsUsed)
{
    SetChartDeviceProvider([] {
        TChartDevice screen;
        screen.DpiX = screen.DpiY = 96;
        screen.HasPrinter = false;
        return screen;
    });
    state.ChartWidth = 1200;
    EXPECT_EQ(state.GetPageColumnsFor(true, 0, 1.0f), 1);
    state.ChartWidth = 1201;
    EXPECT_EQ(state.GetPageColumnsFor(true, 0, 1.0f), 2);
    state.ChartHeight = 1800;
    EXPECT_EQ(state.GetPageRowsFor(true, 0, 1.0f), 1);
    EXPECT_EQ(state.GetPageColumnsFor(false, 0, 1.0f), 1) << "1201 against the height of 1800";
    state.MetafileWidth = 96;
    // 96 pixels at 96 dpi are 25.4 mm, rounded down to 25.
    EXPECT_EQ(state.GetChartWidthMm(), 25);
}

TEST_F(ChartStateTest, TheRequestedSizeHoldsTheChartOrIsDropped)
{
    state.RequestedTotalWidth = 1000;
    EXPECT_EQ(state.TotalWidthFor(1000), 1000) << "even with less than two margins left";
    // One pixel over the request drops it: the size becomes chart plus two margins, 1945, and the
    // stored request is reset to 0, which counts as no request.
    EXPECT_EQ(state.TotalWidthFor(1001), 1001 + 2 * 472);
    EXPECT_EQ(state.RequestedTotalWidth, 0);
    state.RequestedTotalHeight = 0;
    EXPECT_EQ(state.TotalHeightFor(10), 10 + 2 * 472);
}

TEST_F(ChartStateTest, MarriageItems)
{
    EXPECT_FALSE(state.ShowsMarriageDate());
    state.DataFieldCodes = {172, 109};
    EXPECT_TRUE(state.ShowsMarriageDate());
    EXPECT_FALSE(state.ShowsMarriagePlace());
}

TEST_F(ChartStateTest, HandEditedChartSettingsAreHeldWithinTheirRanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Wurzelhain.ini"));
    {
        TIniFile ini(path);
        ini.WriteInteger("Tafel", "PlatzZwischenRahmen", 0);
        ini.WriteInteger("Tafel", "TextVerkleinerAnteil", 90);
        ini.WriteInteger("Tafel", "ChartLinesUserDefinedValue", 42);
        ini.WriteInteger("Tafel", "MindestRandAbstand", -5);
        ini.WriteInteger("Tafel", "GroesseUeberschrift", 0);
        ini.WriteInteger("Stammposter", "ZuDruckendeNF", 7);
        ini.WriteInteger("Stammposter", "STMaxAnzGen", 0);
        ini.WriteInteger("Ahnenposter", "ATGwMaxAnzGen", 0);
        // The values must be in the file before the second TIniFile below reads the same path.
        ini.UpdateFile();
    }
    TSettings s;
    ReadPrintAndChartSections(TIniFile(path), s);
    EXPECT_FLOAT_EQ(s.Tafel.PlatzZwischenRahmen, 0.25f);
    EXPECT_FLOAT_EQ(s.Tafel.TextVerkleinerAnteil, 0.5f);
    // Only a size above zero is required here; the exact lower bound is left open.
    EXPECT_GT(s.Tafel.GroesseUeberschrift, 0.0f);
    EXPECT_EQ(s.Tafel.ChartLinesUserDefinedValue, 9);
    EXPECT_EQ(s.Tafel.MindestRandAbstand, 0);
    EXPECT_EQ(s.Stammposter.ZuDruckendeNF, 2);
    EXPECT_EQ(s.Stammposter.STMaxAnzGen, 2);
    EXPECT_EQ(s.Ahnenposter.ATGwMaxAnzGen, 1);
}

} // namespace
