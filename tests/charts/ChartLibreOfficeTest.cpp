// A chart saved as EMF and as WMF and opened by LibreOffice, which users open them with: the
// frames of the EMF show as they do in the WMF, and a chart of many frames stays small.
#include "ChartFixture.h"

#include <QFile>
#include <QFileInfo>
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
    /// The descendant poster of `root` with the standard frame pictures.
    void descendantChart(TPerson *root, TChartState &state, TMetafile &chart)
    {
        state.FrameFileMale = GetProgramFilePath(QStringLiteral("Rahmen/Standard-Mann.png"));
        state.FrameFileFemale = GetProgramFilePath(QStringLiteral("Rahmen/Standard-Frau.png"));
        state.FrameFileUnknown = GetProgramFilePath(QStringLiteral("Rahmen/Standard-Unbekannt.png"));
        TChartBuilder builder(state, chart, TChartLook{});
        TPosterOptions options;
        options.Kind = PosterKind::Descendants;
        TScriptedMessageBoxes boxes;
        ASSERT_EQ(CreateDescendantPoster(builder, root, options, false), 1);
    }
    /// The frame pixels of the picture LibreOffice converts the file to (-1 when it does not
    /// finish), one file at a time.
    static int framesShownBy(const QString &soffice, const QTemporaryDir &dir, const QString &file)
    {
        QProcess office;
        office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                   dir.filePath(QStringLiteral("profile")),
                               QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                               QStringLiteral("png"), QStringLiteral("--outdir"), dir.path(), file});
        if (!office.waitForFinished(300000))
            return -1;
        const QString png = dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".png"));
        const int n = framePixels(QImage(png));
        QFile::remove(png);
        return n;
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
    TMetafile chart;
    descendantChart(vater, state, chart);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString emf = dir.filePath(QStringLiteral("chart.emf")), wmf = dir.filePath(QStringLiteral("chart.wmf"));
    ASSERT_TRUE(WriteChartFile(chart, SaveEmf, QSize(), emf));
    ASSERT_TRUE(WriteChartFile(chart, SaveWmf, QSize(), wmf));
    const int emfFrames = framesShownBy(soffice, dir, emf);
    const int wmfFrames = framesShownBy(soffice, dir, wmf);
    ASSERT_GT(wmfFrames, 500) << "the WMF shows its frames";
    EXPECT_GT(emfFrames, wmfFrames / 2) << "EMF " << emfFrames << ", WMF " << wmfFrames;
}

TEST_F(ChartLibreOfficeTest, AChartOfManyFramesMakesSmallMetafilesThatLibreOfficeOpens)
{
    // Five generations of one couple, every frame drawn with the standard frame picture.
    TPerson *root = person("Stamm"), *rootWife = person("Ahnin", "Muster", SexFemale);
    QList<TPerson *> generation{root};
    QList<TPerson *> wives{rootWife};
    for (int depth = 0; depth < 4; ++depth) {
        QList<TPerson *> next, nextWives;
        for (qsizetype i = 0; i < generation.size(); ++i) {
            TPerson *first = person("Sohn"), *second = person("Bruder");
            couple(generation[i], wives[i], {first, second, person("Tochter", "Muster", SexFemale)});
            next << first << second;
            nextWives << person("Frau", "Kern", SexFemale) << person("Gattin", "Berg", SexFemale);
        }
        generation = next;
        wives = nextWives;
    }
    TChartState state;
    TMetafile chart;
    descendantChart(root, state, chart);
    const qsizetype frames = state.ChartPersons().size();
    ASSERT_GE(frames, 40);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString emf = dir.filePath(QStringLiteral("many.emf")),
                  wmf = dir.filePath(QStringLiteral("many.wmf"));
    ASSERT_TRUE(WriteChartFile(chart, SaveEmf, QSize(), emf));
    ASSERT_TRUE(WriteChartFile(chart, SaveWmf, QSize(), wmf));
    // The frame picture (400 x 260 pixels, 312 KB as a 24-bit bitmap) is not stored twice a frame
    // at its full size: each frame costs a few kilobytes.
    for (const QString &file : {emf, wmf})
        EXPECT_LT(QFileInfo(file).size() / frames, 40 * 1024)
            << file.toStdString() << ": " << QFileInfo(file).size() << " bytes";
    // The stored pictures read back.
    const TMetafile back = TMetafile::FromFile(emf);
    int pictures = 0;
    for (const TEmfRecord &rec : back.records)
        pictures += rec.type == emr::StretchDIBits && !rec.image.isNull() ? 1 : 0;
    EXPECT_GE(pictures, 2 * frames);

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const int emfFrames = framesShownBy(soffice, dir, emf);
    const int wmfFrames = framesShownBy(soffice, dir, wmf);
    ASSERT_GT(wmfFrames, 100) << "the WMF shows its frames";
    EXPECT_GT(emfFrames, wmfFrames / 2) << "EMF " << emfFrames << ", WMF " << wmfFrames;
}
