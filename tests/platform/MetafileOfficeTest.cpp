// Metafiles against other programs: files made by LibreOffice play here, and files written here
// open in LibreOffice with their texts and pictures; a replay into PDF keeps every word in place.
#include "MetafileSamples.h"

#include "common/TestSupport.h"
#include "platform/MetafilePlayer.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace metafiletest;

namespace
{

QString Fixture(const char *name)
{
    return wzhtest::sourceDir() + QStringLiteral("/tests/platform/fixtures/") + QLatin1String(name);
}

/// Runs a program to its end; its standard output, or a null array when it failed.
QByteArray RunProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0) {
        process.kill();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

QImage ReadPdfPage(const QString &pdf, int dpi)
{
    const QString base = pdf + QStringLiteral(".page");
    RunProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

/// The part of the picture that is drawn on (pixels darker than near-white).
QImage Content(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 235)
                box |= QRect(x, y, 1, 1);
    return image.copy(box).scaled(200, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool Writes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(MetafileOffice, FilesMadeByLibreOfficePlayWithShapesAndTextsInPlace)
{
    for (const char *name : {"office-drawing.emf", "office-drawing.wmf"}) {
        SCOPED_TRACE(name);
        const TMetafile m = TMetafile::FromFile(Fixture(name));
        // LibreOffice cut the 100 x 60 mm drawing to what is drawn on it: 93.7 x 53.7 mm.
        EXPECT_NEAR(m.sizeAt(254, 254).width(), 937, 3);
        EXPECT_NEAR(m.sizeAt(254, 254).height(), 537, 3);
        const QImage image = RenderMetafile(m, QSize(1000, 600));
        const auto near = [&](QPoint at, QColor colour) {
            const QColor c = image.pixelColor(at);
            return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                       std::abs(c.blue() - colour.blue()) <
                   60;
        };
        EXPECT_TRUE(near({180, 130}, Qt::red));
        EXPECT_TRUE(near({20, 130}, Qt::black)); // the rectangle's outline
        EXPECT_TRUE(near({700, 130}, Qt::blue));
        EXPECT_TRUE(near({520, 130}, Qt::blue));
        EXPECT_TRUE(near({450, 300}, Qt::white));
        EXPECT_TRUE(near({20, 575}, QColor(0, 128, 0))); // the curve's ends
        EXPECT_TRUE(near({975, 468}, QColor(0, 128, 0)));
        int dark = 0, darkOutside = 0;
        for (int y = 320; y < 440; ++y)
            for (int x = 0; x < 1000; ++x)
                (x >= 25 && x < 700 ? dark : darkOutside) += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 3000) << "the text is written";
        EXPECT_LT(darkOutside, 200) << "and nowhere else";
    }
}

TEST(MetafileOffice, SavedFilesOpenInLibreOfficeWithTextsAndPictures)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "needs soffice (libreoffice-draw-nogui) and pdftotext, pdftoppm (poppler-utils)";
    QTemporaryDir dir;
    const TMetafile m = RecordSample();
    ASSERT_TRUE(Writes(dir.filePath("sample-emf.emf"), m.toEmf()));
    ASSERT_TRUE(Writes(dir.filePath("sample-wmf.wmf"), m.toWmf()));
    // One start of LibreOffice converts both, with a profile and home of its own.
    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    office.setProcessEnvironment(env);
    office.setWorkingDirectory(dir.path());
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                  QStringLiteral("--outdir"), dir.path(), dir.filePath(QStringLiteral("sample-emf.emf")),
                  dir.filePath(QStringLiteral("sample-wmf.wmf"))});
    ASSERT_TRUE(office.waitForFinished(600000)) << "LibreOffice did not finish";
    const QImage ours = Content(RenderMetafile(m, QSize(425, 550)));
    for (const char *base : {"sample-emf", "sample-wmf"}) {
        SCOPED_TRACE(base);
        const QString pdf = dir.filePath(QLatin1String(base) + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf));
        const QString text =
            QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
        for (const QString &name : SampleNames())
            EXPECT_TRUE(text.contains(name)) << text.toStdString();
        const QImage page = ReadPdfPage(pdf, 50);
        ASSERT_FALSE(page.isNull());
        // LibreOffice places the picture on a page of its own: what is drawn, scaled to the same
        // size, differs little (it leaves out the magenta-keyed frame of the transparent blit).
        EXPECT_LT(MeanDifference(Content(page), ours), 12.0);
    }
}

TEST(MetafileOffice, ReplayIntoPdfPlacesEveryWordWhereItWasRecorded)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "needs pdftotext (poppler-utils)";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("replay.pdf"));
    const TMetafile m = RecordSample();
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        PlayMetafileAt(p, m, QPointF(0, 0));
    }
    const QString boxes = QString::fromUtf8(
        RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(SampleNames()[i].toStdString());
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">%1</word>")
                .arg(SampleNames()[i]));
        const QRegularExpressionMatch match = word.match(boxes);
        ASSERT_TRUE(match.hasMatch()) << boxes.toStdString();
        // Points of the PDF against pixels of the 600-dpi recording: within one pixel.
        const double x = match.captured(1).toDouble() * 600 / 72;
        EXPECT_NEAR(x, NamePosition(i).x(), 1.0);
        const double yMax = match.captured(4).toDouble() * 600 / 72,
                     yMin = match.captured(2).toDouble() * 600 / 72;
        EXPECT_LT(yMin, NamePosition(i).y());
        EXPECT_GT(yMax, NamePosition(i).y());
    }
}
