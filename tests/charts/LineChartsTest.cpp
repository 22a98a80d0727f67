// The line charts on a small family (half siblings, an ancestor couple, a broken line): rows
// and links of the walks, the pipeline's recording and status texts, the text fitting, the
// title and the footer.
#include "ChartFixture.h"
#include "mainwindow/ProgramFamily.h"

#include <QPainter>

#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "foundation/AppFolders.h"
#include "localisation/LangTexts.h"
#include "model/PersonChain.h"
#include "platform/EmfPaintDevice.h"
#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"
#include "platform/ReferenceDevice.h"

using namespace charttest;

namespace
{
using LineChartsTest = MusterFamilyTest;
} // namespace

TEST_F(LineChartsTest, MaleLineRowsFollowTheOptions)
{
    const struct {
        bool siblings, parents;
        QStringList row1, row2, row3;
    } cases[] = {
        {false, false, {"Anna"}, {"Franz"}, {"Georg"}},
        // Siblings come from all the father's families without the mother: the half brother too.
        {true, false, {"Anna", "Berta", "Hans"}, {"Franz", "Ulrich"}, {"Georg"}},
        {false, true, {"Anna"}, {"Franz", "Maria"}, {"Georg", "Gerda"}},
        // With the mother only her children are siblings; later siblings stand right of the couple.
        {true, true, {"Anna", "Berta"}, {"Franz", "Maria", "Ulrich"}, {"Georg", "Gerda"}},
    };
    for (const auto &c : cases) {
        auto board = BuildMainLineBoard(anna, true, c.siblings, c.parents);
        ASSERT_EQ(board->RowCount(), 3);
        EXPECT_EQ(RowNames(*board, 1), c.row1) << c.siblings << c.parents;
        EXPECT_EQ(RowNames(*board, 2), c.row2) << c.siblings << c.parents;
        EXPECT_EQ(RowNames(*board, 3), c.row3) << c.siblings << c.parents;
    }
}

TEST_F(LineChartsTest, LinksOfAGenerationGoBothWays)
{
    auto board = BuildMainLineBoard(anna, true, true, true);
    TRahmenData *annaFrame = board->GetFrame(1, 0);
    TRahmenData *bertaFrame = board->GetFrame(1, 1);
    EXPECT_EQ(FrameNames(annaFrame->Parents), (QStringList{"Franz", "Maria"}));
    EXPECT_EQ(FrameNames(bertaFrame->Parents), (QStringList{"Franz", "Maria"}));
    TRahmenData *franzFrame = board->GetFrame(2, 0);
    EXPECT_EQ(FrameNames(franzFrame->Partners), QStringList{"Maria"});
    EXPECT_EQ(FrameNames(franzFrame->Children), (QStringList{"Anna", "Berta"}));
    EXPECT_TRUE(annaFrame->HasSibling(bertaFrame));
    // Every frame is counted on its person and left unplaced.
    EXPECT_EQ(anna->Mark, 1);
    EXPECT_EQ(annaFrame->X, 1);
    EXPECT_TRUE(board->GetFrame(3, 0)->Parents.empty());
}

TEST_F(LineChartsTest, FemaleLinePutsTheFatherLeftOfTheMother)
{
    auto board = BuildMainLineBoard(anna, false, false, true);
    ASSERT_EQ(board->RowCount(), 2);
    EXPECT_EQ(RowNames(*board, 2), (QStringList{"Franz", "Maria"}));
    // Maria has no recorded mother: the line ends with her.
    auto single = BuildMainLineBoard(maria, false, true, true);
    EXPECT_EQ(single->RowCount(), 1);
    EXPECT_EQ(RowNames(*single, 1), QStringList{"Maria"});
}

TEST_F(LineChartsTest, ALineThatReturnsToAPersonEnds)
{
    // Damaged data: Georg is recorded as a child of Anna.
    db.SetParentsOfChild(nullptr, anna, georg);
    auto board = BuildMainLineBoard(anna, true, false, false);
    EXPECT_EQ(board->RowCount(), 3);
    auto female = BuildMainLineBoard(georg, false, false, false);
    EXPECT_LE(female->RowCount(), 5);
}

TEST_F(LineChartsTest, OldestAncestorLineRunsDownToTheStartPerson)
{
    const QList<TPerson *> oldest = FindOldestAncestors(hans);
    EXPECT_EQ(oldest, (QList<TPerson *>{georg, gerda}));
    auto board = BuildOldestAncestorBoard(georg, false, true);
    ASSERT_EQ(board->RowCount(), 3);
    EXPECT_EQ(RowNames(*board, 3), (QStringList{"Georg", "Gerda"}));
    // The line child's other parent stands beside the line person.
    EXPECT_EQ(RowNames(*board, 2), (QStringList{"Franz", "Hilde"}));
    EXPECT_EQ(RowNames(*board, 1), QStringList{"Hans"});
    ClearAllPersonMarks(CurrentFamily());
    FindOldestAncestors(hans);
    auto all = BuildOldestAncestorBoard(georg, true, false);
    EXPECT_EQ(RowNames(*all, 2), (QStringList{"Franz", "Ulrich"}));
    EXPECT_EQ(RowNames(*all, 1), (QStringList{"Anna", "Berta", "Hans"}));
}

TEST_F(LineChartsTest, ThePipelineRecordsTheChartAndCountsPersonsAndFrames)
{
    TChartState state;
    state.DataFieldCodes = {102, 101, 103, 113, 109};
    TMetafile chart;
    TChartBuilder builder(state, chart, TChartLook{});
    TLineChartOptions options;
    options.AllSiblings = true;
    options.BothParents = true;
    ASSERT_EQ(builder.CreateMainLineChart(anna, true, options, false), 1);
    EXPECT_FALSE(chart.isEmpty());
    EXPECT_GT(state.MetafileWidth, state.ChartWidth);
    EXPECT_GT(state.MetafileHeight, state.ChartHeight);
    EXPECT_EQ(chart.deviceFrame().toRect().size(), QSize(state.MetafileWidth, state.MetafileHeight));
    EXPECT_EQ(builder.Status.PersonCount, 7);
    EXPECT_EQ(builder.Status.FrameCount, 7);
    EXPECT_EQ(builder.Status.Persons, FormatLangTextInt("XPersonsInBoard", 7));
    EXPECT_TRUE(builder.Status.Pages.startsWith(GetLangText("Pages") + QStringLiteral(": ")));
    EXPECT_TRUE(builder.Status.Size.endsWith(QStringLiteral(" mm")));
    EXPECT_EQ(state.ChartTitle, GetLangText("MainLine") + QStringLiteral(" Anna and Berta Muster"));
    // Every person shown is left with its frame count negated.
    EXPECT_EQ(anna->Mark, -1);
    // The recording replays: the frames stand on the background.
    const QImage image = RenderMetafile(chart, QSize(400, 400 * state.MetafileHeight / state.MetafileWidth));
    EXPECT_FALSE(image.isNull());
}

TEST_F(LineChartsTest, TextFittingShrinksShortensAndCentres)
{
    TChartState state;
    state.DataFieldCodes = {102, 101};
    TChartDrawing drawing(state, TChartLook{}, 600);
    drawing.ChartFontSize = 12;
    TEmfPaintDevice device(QSize(4000, 2000), TReferenceDevice::Fixed());
    QPainter canvas(&device);
    const struct {
        const char *text;
        int width;
        int height;
    } cases[] = {
        {"Short", 2000, 400},
        {"A rather long line of text that does not fit", 300, 400},
        {"Too wide even at two points, so it is shortened with an ellipsis at its end", 20, 400},
        {"Tall", 2000, 1},
        {"Nothing", 0, 0},
        {"Negative", -600, 200},
    };
    for (const auto &c : cases)
        drawing.DrawFittedTextLine(canvas, 1000, 100, c.width, c.height, 0, QString::fromLatin1(c.text),
                                   true);
    canvas.end();
    EXPECT_FALSE(device.metafile().isEmpty());
    // Frame fonts are measured on the persons with frames; without any text "Wurzelhain" decides.
    int lineHeight = 0;
    QPainter probe(&device);
    ClearAllPersonMarks(CurrentFamily());
    const int none = drawing.FitFrameFontSize(probe, 600, lineHeight);
    EXPECT_GE(none, 5);
    EXPECT_GT(lineHeight, 0);
    anna->Mark = 1;
    const int narrow = drawing.FitFrameFontSize(probe, 60, lineHeight);
    EXPECT_EQ(narrow, 5);
    const int wide = drawing.FitFrameFontSize(probe, 6000, lineHeight);
    EXPECT_GT(wide, none);
}

TEST_F(LineChartsTest, TitlesNameThePersonTheCoupleOrTheSiblings)
{
    TChartState state;
    TChartDrawing drawing(state, TChartLook{}, 600);
    const QString and_ = GetLangText("And");
    EXPECT_EQ(drawing.BuildChartTitle(QStringLiteral("T"), anna, false, false),
              QStringLiteral("T ") + anna->GetNameTextWithoutId(true));
    EXPECT_EQ(drawing.BuildChartTitle(QStringLiteral("T"), anna, true, false),
              QStringLiteral("T Anna ") + and_ + QStringLiteral(" Berta Muster"));
    // Two families: the person alone, also with partners asked for.
    EXPECT_EQ(drawing.BuildChartTitle(QStringLiteral("T"), franz, false, true),
              QStringLiteral("T ") + franz->GetNameTextWithoutId(true));
    EXPECT_EQ(drawing.BuildChartTitle(QStringLiteral("T"), georg, false, true),
              QStringLiteral("T ") + georg->GetNameTextWithoutId(true) + u' ' + and_ + u' ' +
                  gerda->GetNameTextWithoutId(true));
    EXPECT_EQ(drawing.BuildChartTitle(QStringLiteral("T"), georg, true, false),
              QStringLiteral("T Georg Muster"));
}

TEST_F(LineChartsTest, FooterJoinsTheChosenParts)
{
    TChartState state;
    TChartDrawing drawing(state, TChartLook{}, 600);
    TChartSettings &t = Settings().Tafel;
    t.FooterDate = false;
    t.FooterPersons = true;
    EXPECT_EQ(drawing.FooterText(1, 3, 1), GetLangText("1Person"));
    EXPECT_EQ(drawing.FooterText(25, 3, 27),
              FormatLangTextCount("xPersonen", 25) + QStringLiteral(" [27 ") + GetLangText("Frames") + u']');
    t.FooterGenerations = true;
    t.FooterAuthor = true; // no submitter: no part and no doubled separator
    EXPECT_EQ(drawing.FooterText(1, 3, 1),
              GetLangText("1Person") + QStringLiteral(" / ") + FormatLangTextInt("XGenerationen", 3));
}

TEST_F(LineChartsTest, MarriageTextsFollowTheChosenItems)
{
    TChartState state;
    TChartDrawing drawing(state, TChartLook{}, 600);
    const QString oo = Settings().Textbausteine.geheiratet;
    EXPECT_EQ(drawing.BuildMarriageText(QStringLiteral("1900"), QStringLiteral("Köln")), oo);
    state.DataFieldCodes = {109};
    EXPECT_EQ(drawing.BuildMarriageText(QString(), QString()), oo + QStringLiteral(" ..."));
    EXPECT_EQ(drawing.BuildMarriageText(QStringLiteral("1900"), QString()), oo + QStringLiteral(" 1900"));
    state.DataFieldCodes = {110};
    EXPECT_EQ(drawing.BuildMarriageText(QStringLiteral("1900"), QStringLiteral("Köln")),
              oo + QStringLiteral(" Köln"));
}

TEST(ChartBackground, GradientIsDrawnInBandsOfOneColour)
{
    TEmfPaintDevice device(QSize(100, 3000), TReferenceDevice::Fixed());
    QPainter canvas(&device);
    DrawBandGradient(canvas, QRect(0, 0, 100, 3000), Qt::white, QColor(255, 239, 175));
    canvas.end();
    // A few records per colour step (81 here), far from one per pixel row (3000).
    EXPECT_LT(device.metafile().records.size(), 81 * 5);
}

TEST(ChartShippedFiles, ProfilePicturesAndFrameStyleLoad)
{
    for (const char *name : {"ProfilePics/08-man-medaillon.emf", "ProfilePics/08-woman-medaillon.emf",
                             "TafelPics/AntiquePaper.jpg", "Rahmen/Standard-Mann.png"}) {
        TMyPicture picture;
        const QString file = GetProgramFilePath(QString::fromLatin1(name));
        try {
            picture.LoadFromFile(file);
        } catch (const std::exception &e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
        EXPECT_GT(picture.GetWidth(), 0) << name;
    }
    EXPECT_EQ(ExistingProfileFile(QStringLiteral("/nowhere/08-man-medaillon.emf")),
              GetProgramFilePath(QStringLiteral("ProfilePics/08-man-medaillon.emf")));
}
