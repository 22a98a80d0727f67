// The chart dialog's rules without a window: stored data items, poster variants, chart kinds,
// frame styles from INI files, and the preview's zoom steps.
#include "charts/ChartOptions.h"
#include "charts/ChartZoom.h"
#include "charts/FrameStyles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "localisation/Settings.h"
#include "platform/IniFile.h"

namespace
{
TIniFile iniOf(const char *text)
{
    TIniFile ini;
    ini.LoadFromBytes(QByteArray(text));
    return ini;
}

void write(const QString &path, const char *text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
} // namespace

TEST(ChartDataItems, StoredSelectionFallsBackThroughTheOlderKeys)
{
    const struct {
        const char *ini;
        const char *selection;
    } cases[] = {
        // No chart keys: given names, birth name, birth date, death date and marriage date.
        {"", "011000101010"},
        // Only the oldest key: given names and, from the appended "10", the marriage date.
        {"[Tafel]\nTafelDaten=10000000\n", "010000000010"},
        {"[Tafel]\nTafelDaten2=1111111111\n", "011110111111"},
        // Too short or too long older values are cut or filled to ten items first.
        {"[Tafel]\nTafelDaten2=11\n", "011000000000"},
        {"[Tafel]\nTafelDaten2=111111111111111\n", "011110111111"},
        {"[Tafel]\nTafelDaten3=1\nTafelDaten=00000000\n", "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadDataItemSelection(iniOf(c.ini)), QByteArray(c.selection)) << c.ini;
}

TEST(ChartDataItems, DisplayAndDesignOrderHoldTheSameCodes)
{
    auto sorted = [](auto codes) {
        std::sort(codes.begin(), codes.end());
        return codes;
    };
    EXPECT_EQ(sorted(chartitems::DisplayCodes), sorted(chartitems::DesignCodes));
    EXPECT_EQ(chartitems::DisplayCodes[0], 172);
    EXPECT_EQ(chartitems::DisplayCodes[5], 201);
    EXPECT_EQ(chartitems::DesignCodes[10], 172);
    EXPECT_EQ(chartitems::DesignCodes[11], 201);
}

TEST(ChartVariants, AncestorVariantsSetTheirRowAndLeaveTheRest)
{
    const struct {
        int index;
        bool nichtAlleGen;
        int maxAnzGen;
        bool geschwister, partner, probandPartner, allePersonen;
        int gwMax;
    } rows[] = {
        {0, false, 7, false, false, false, false, 5}, {1, false, 7, false, true, true, false, 1},
        {3, true, 3, true, false, false, false, 2},   {4, true, 4, true, false, false, false, 2},
        {8, false, 7, true, true, true, true, 5},
    };
    for (const auto &r : rows) {
        TSettings s;
        s.Ahnenposter.ATMaxAnzGen = 7;
        s.Ahnenposter.ATGwMaxAnzGen = 5;
        ApplyAncestorVariant(r.index, s);
        const TAncestorPosterSettings &a = s.Ahnenposter;
        EXPECT_EQ(a.ATNichtAlleGen, r.nichtAlleGen) << r.index;
        EXPECT_EQ(a.ATMaxAnzGen, r.maxAnzGen) << r.index;
        EXPECT_EQ(a.ATGeschwister, r.geschwister) << r.index;
        EXPECT_EQ(a.ATPartner, r.partner) << r.index;
        EXPECT_EQ(a.ATProbandPartnerVorfahren, r.probandPartner) << r.index;
        EXPECT_EQ(a.ATAllePersonen, r.allePersonen) << r.index;
        EXPECT_EQ(a.ATGwMaxAnzGen, r.gwMax) << r.index;
        EXPECT_EQ(a.SiblingDescendantGenerations, a.ATGwNichtAlleGen ? a.ATGwMaxAnzGen : -1);
    }
    TSettings own;
    own.Ahnenposter.ATPartner = true;
    ApplyAncestorVariant(-1, own);
    EXPECT_TRUE(own.Ahnenposter.ATPartner);
}

TEST(ChartVariants, DescendantVariantsKeepThePartnerLineOptionOfTheFirstTwo)
{
    for (int index : {0, 1, 2, 5}) {
        TSettings s;
        s.Stammposter.STPartnerNFL = true;
        s.Stammposter.STNichtAlleGen = true;
        ApplyDescendantVariant(index, s);
        EXPECT_EQ(s.Stammposter.STPartnerNFL, index < 2) << index;
        EXPECT_FALSE(s.Stammposter.STNichtAlleGen);
        EXPECT_EQ(s.Stammposter.ZuDruckendeNF, index == 0 ? 0 : 2);
        EXPECT_EQ(s.Stammposter.STAllePersonen, index == 5);
        EXPECT_EQ(s.Ahnenposter.STMehrNachkommen, index == 5);
    }
}

TEST(ChartVariants, StoredChartKindChoosesThePage)
{
    const int pages = 10;
    const struct {
        int kind, page;
    } cases[] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}, {4, 4}, {6, 6}, {9, 9}, {99, 9}, {10, 9}, {-1, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(ChartKindToPageIndex(c.kind, pages), c.page) << c.kind;
}

TEST(FrameStyles, KeysResolvePicturesMarginsAndNames)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("styles.ini"));
    write(file,
          "[both]\nMann=m.emf\nmale=m2.emf\nFrau=w.png\nRandOben=12\nborder.left=7\nRandLinks=3\n"
          "[english]\nname=Plain\nname.1031=Schlicht\nname.2055=Schlicht CH\nunknown=u.png\npicoverlap=25\n"
          "[german only]\nname.1031=Nur deutsch\n");
    const TIniFile ini(file);
    EXPECT_EQ(FrameStyleDisplayName(ini, "english", 1033), QStringLiteral("Plain"));
    EXPECT_EQ(FrameStyleDisplayName(ini, "english", 1031), QStringLiteral("Schlicht"));
    // Swiss German reads the German key first, then its own.
    EXPECT_EQ(FrameStyleDisplayName(ini, "english", 2055), QStringLiteral("Schlicht CH"));
    EXPECT_EQ(FrameStyleDisplayName(ini, "german only", 2055), QStringLiteral("Nur deutsch"));
    EXPECT_EQ(FrameStyleDisplayName(ini, "german only", 1033), QStringLiteral("german only"));

    const TFrameStyle both = LoadFrameStyle({QStringLiteral("both"), file, "both"});
    EXPECT_EQ(both.MaleFile, dir.filePath(QStringLiteral("m2.emf")));
    EXPECT_EQ(both.FemaleFile, dir.filePath(QStringLiteral("w.png")));
    // Without "unknown" persons of unknown sex get the men's picture.
    EXPECT_EQ(both.UnknownFile, both.MaleFile);
    EXPECT_EQ(both.BorderTop, 12);
    EXPECT_EQ(both.BorderLeft, 7);
    EXPECT_FLOAT_EQ(both.PictureOverlap, -1.0f);
    const TFrameStyle english = LoadFrameStyle({QStringLiteral("Plain"), file, "english"});
    EXPECT_TRUE(english.MaleFile.isEmpty());
    EXPECT_EQ(english.UnknownFile, dir.filePath(QStringLiteral("u.png")));
    EXPECT_FLOAT_EQ(english.PictureOverlap, 0.25f);
}

TEST(FrameStyles, StylesOfAllSourcesAreSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("folder"));
    write(dir.filePath(QStringLiteral("Rahmen.ini")), "[z]\nname=Zeta\n");
    write(dir.filePath(QStringLiteral("folder/a.ini")), "[b]\nname=Beta\nMann=b.png\n");
    write(dir.filePath(QStringLiteral("folder/b.ini")), "[a]\nname=alpha\n");
    const QList<TFrameStyleEntry> styles = CollectFrameStyles(
        dir.filePath(QStringLiteral("Rahmen.ini")),
        {dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("missing"))}, 1033);
    ASSERT_EQ(styles.size(), 3);
    EXPECT_EQ(styles[0].Name, QStringLiteral("alpha"));
    EXPECT_EQ(styles[1].Name, QStringLiteral("Beta"));
    EXPECT_EQ(styles[2].Name, QStringLiteral("Zeta"));
    EXPECT_EQ(LoadFrameStyle(styles[1]).MaleFile, dir.filePath(QStringLiteral("folder/b.png")));
}

TEST(ChartZoom, StepsGoToTheNeighbouringStep)
{
    const struct {
        float zoom, smaller, bigger;
    } cases[] = {{90, 77.4f, 100},   {33, 25, 33.3f}, {33.3f, 25, 50},    {1, 1, 6.25f},
                 {6400, 3200, 6400}, {0.5f, 0.5f, 1}, {7000, 7000, 6400}, {6.25f, 1, 12.5f}};
    for (const auto &c : cases) {
        EXPECT_FLOAT_EQ(ZoomStepDown(c.zoom), c.smaller) << c.zoom;
        EXPECT_FLOAT_EQ(ZoomStepUp(c.zoom), c.bigger) << c.zoom;
    }
    EXPECT_FLOAT_EQ(ClampZoom(0), 1);
    // The whole-page view: whole percents from 5 % up, below that as far as the chart needs
    // (37 m across 1,200 pixels at 96 dpi is about 0.86 %).
    EXPECT_DOUBLE_EQ(WholePageZoom(48.7, 60), 48);
    EXPECT_DOUBLE_EQ(WholePageZoom(9, 5.5), 5);
    EXPECT_DOUBLE_EQ(WholePageZoom(4.99, 30), 4.99);
    const double huge = FitZoom(1200, int(37000 / 25.4 * ChartUnitsPerInch), 96);
    EXPECT_DOUBLE_EQ(WholePageZoom(huge, 20), 0.85);
    EXPECT_DOUBLE_EQ(WholePageZoom(0.0001, 1), 0.01);
    EXPECT_FLOAT_EQ(ClampZoom(9999), 6400);
    // A chart of size 0 has nothing to fit.
    EXPECT_EQ(FitZoom(800, 0, 96), 0);
    // 100 % is the printed size: one inch of chart is one inch of screen.
    EXPECT_EQ(ChartToScreen(300, 96, 100), 96);
    EXPECT_EQ(ChartToScreen(300, 96, 50), 48);
}
