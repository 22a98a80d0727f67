// A chart saved as EMF and as WMF and opened by LibreOffice, which users open them with: the
// frames of the EMF show as they do in the WMF.
#include "ChartFixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "charts/ChartExport.h"
#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "charts/Posters.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"
#include "platform/SaveFiles.h"
#include "reports/SavePopupMenu.h"

using namespace charttest;

namespace
{
/// Pixels of the frames' blue border colour (texts and lines are black, the paper white).
int framePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qBlue(c) > qRed(c) + 40 ? 1 : 0;
        }
    return n;
}

class ChartLibreOfficeTest : public ChartTest
{
protected:
    ChartLibreOfficeTest()
    {
        SetReferenceDevice(TReferenceDevice::Fixed());
        LoadLangConstants(QStringLiteral("English"));
        Settings().Stammposter = TDescendantPosterSettings();
        Settings().Stammposter.STPartner = true;
        TChartSettings &t = Settings().Tafel;
        t.RahmenMitBilder = false;
        t.UseBackgroundColor = false;
        t.UseBackgroundPicture = false;
    }
    ~ChartLibreOfficeTest() override
    {
        ClearLangConstants();
        ResetReferenceDevice();
    }
};
} // namespace

TEST_F(ChartLibreOfficeTest, TheFramesOfAnEmfChartShowAsInTheWmf)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TPerson *vater = person("Vater"), *mutter = person("Mutter", "Muster", SexFemale);
    couple(vater, mutter, {person("Kind"), person("Tochter", "Muster", SexFemale)});
    TChartState state;
    state.FrameFileMale = GetProgramFilePath(QStringLiteral("Rahmen/Standard-Mann.png"));
    state.FrameFileFemale = GetProgramFilePath(QStringLiteral("Rahmen/Standard-Frau.png"));
    state.FrameFileUnknown = GetProgramFilePath(QStringLiteral("Rahmen/Standard-Unbekannt.png"));
    TMetafile chart;
    TChartBuilder builder(state, chart, TChartLook{});
    TPosterOptions options;
    options.Kind = PosterKind::Descendants;
    TScriptedMessageBoxes boxes;
    ASSERT_EQ(CreateDescendantPoster(builder, vater, options, false), 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString emf = dir.filePath(QStringLiteral("chart.emf")), wmf = dir.filePath(QStringLiteral("chart.wmf"));
    ASSERT_TRUE(WriteChartFile(chart, SaveEmf, QSize(), emf));
    ASSERT_TRUE(WriteChartFile(chart, SaveWmf, QSize(), wmf));
    // Each file converts to chart.png: one file at a time.
    const auto framesShownOf = [&](const QString &file) {
        QProcess office;
        office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                               QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("png"),
                               QStringLiteral("--outdir"), dir.path(), file});
        if (!office.waitForFinished(180000))
            return -1;
        const QString png = dir.filePath(QStringLiteral("chart.png"));
        const int n = framePixels(QImage(png));
        QFile::remove(png);
        return n;
    };
    const int emfFrames = framesShownOf(emf);
    const int wmfFrames = framesShownOf(wmf);
    ASSERT_GT(wmfFrames, 500) << "the WMF shows its frames";
    EXPECT_GT(emfFrames, wmfFrames / 2) << "EMF " << emfFrames << ", WMF " << wmfFrames;
}
