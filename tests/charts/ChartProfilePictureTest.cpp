// Default profile pictures of pixels follow the chart's picture colouring (colour, grey,
// sepia) as the persons' own photos do.
#include "ChartFixture.h"

#include <QImage>
#include <QTemporaryDir>

#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "charts/Posters.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"
#include "platform/ReferenceDevice.h"

using namespace charttest;

namespace
{
/// Pixels of the profile picture's pure red and of its grey and sepia forms.
struct TTints {
    int red = 0, grey = 0, sepia = 0;
};

TTints tintsOf(const QImage &image)
{
    TTints t;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            // Pure red has the mean (255 + 0 + 0) / 3 = 85, the grey looked for. Sepia is looked
            // for at 153, 119, 85. The margins of 5 take up rounding and are narrow enough that no
            // pixel counts for two tints.
            t.red += r > 200 && g < 40 && b < 40 ? 1 : 0;
            t.grey += std::abs(r - 85) < 6 && std::abs(g - 85) < 6 && std::abs(b - 85) < 6 ? 1 : 0;
            t.sepia += std::abs(r - 153) < 6 && std::abs(g - 119) < 6 && std::abs(b - 85) < 6 ? 1 : 0;
        }
    return t;
}

class ChartProfilePictureTest : public ChartTest
{
protected:
    // The reference device and the language texts are shared by the whole program, so the
    // destructor takes both back, in reverse order, before another test runs.
    ChartProfilePictureTest()
    {
        SetReferenceDevice(TReferenceDevice::Fixed());
        LoadLangConstants(QStringLiteral("English"));
    }
    ~ChartProfilePictureTest() override
    {
        ClearLangConstants();
        ResetReferenceDevice();
    }
};
} // namespace

TEST_F(ChartProfilePictureTest, DefaultPicturesOfPixelsAreTintedLikePhotos)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("man.png"));
    QImage red(60, 60, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(png));
    TChartSettings &t = Settings().Tafel;
    t.RahmenMitBilder = t.UseDefaultPic = true;
    t.DefPicBgTransparent = false;
    t.UseBackgroundColor = false;
    t.MaleProfileFile = png;
    Settings().Stammposter = TDescendantPosterSettings();
    TPerson *vater = person("Vater");
    couple(vater, nullptr, {person("Sohn")});
    TScriptedMessageBoxes boxes;
    // State, recording and builder are new for each tint, so nothing carries over from the chart
    // before. The chart is rendered at a quarter of its width and height, so the counts mean
    // something only when compared with each other.
    const auto chartWith = [&](int tint) {
        t.Tafelbilder = tint;
        TChartState state;
        TMetafile chart;
        TChartBuilder builder(state, chart, TChartLook{});
        TPosterOptions options;
        options.Kind = PosterKind::Descendants;
        EXPECT_EQ(CreateDescendantPoster(builder, vater, options, false), 1);
        return tintsOf(RenderMetafile(chart, QSize(state.MetafileWidth, state.MetafileHeight) / 4));
    };
    const TTints colour = chartWith(0), grey = chartWith(1), sepia = chartWith(2);
    // This proves that the picture is in the chart at all; without it the checks for no red would
    // also pass on an empty one. Half the red count is enough for the tinted forms, as pixels at
    // the edges may miss the narrow margins.
    EXPECT_GT(colour.red, 100);
    EXPECT_EQ(grey.red, 0);
    EXPECT_GT(grey.grey, colour.red / 2);
    EXPECT_EQ(sepia.red, 0);
    EXPECT_GT(sepia.sepia, colour.red / 2);
}
