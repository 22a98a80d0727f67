// Chart recordings replayed: a generated chart of 8,000 frames (a keyed frame picture, three
// lines of text and a connecting line each; a photo in every tenth frame) played whole onto a
// 4,000 x 3,000 image, and one A4 page of it at 1:1 and 600 dpi, which plays only what lies on it.
#include <benchmark/benchmark.h>

#include "platform/EmfPaintDevice.h"
#include "platform/MetafilePlayer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSet>

namespace
{

QGuiApplication &application()
{
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static
    // like the application itself.
    static int argc = 1;
    static char name[] = "bench_metafile";
    static char *argv[] = {name, nullptr};
    // The platform plugin is chosen when the application is constructed, so the variable must be
    // set before that. A value given from outside is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// The grid of 100 by 80 gives the 8,000 frames. The pitch leaves gaps of 60 units across and 240
// down, and the whole chart measures 66,000 by 48,000.
constexpr int kColumns = 100, kRows = 80;
constexpr int kFrameW = 600, kFrameH = 360, kPitchX = 660, kPitchY = 600;

QImage FramePicture()
{
    QImage image(200, 120, QImage::Format_RGB32);
    // The colour must equal the key passed to DrawKeyedImage, since it marks the corners outside
    // the rounded frame. The painter draws without antialiasing, so no edge pixel is mixed with
    // it.
    image.fill(qRgb(255, 0, 255));
    QPainter p(&image);
    p.setPen(QPen(QColor(40, 90, 40), 6));
    p.setBrush(QColor(230, 240, 220));
    p.drawRoundedRect(QRectF(4, 4, 192, 112), 20, 20);
    return image;
}

QList<QImage> Photos()
{
    QList<QImage> photos;
    for (int i = 0; i < 20; ++i) {
        QImage photo(160, 200, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 17 % 360, 120, 220));
        QPainter p(&photo);
        p.setBrush(QColor::fromHsv(i * 41 % 360, 200, 120));
        p.drawEllipse(30, 30, 100, 140);
        photos.append(photo);
    }
    return photos;
}

// Recorded once on first use and then shared, so that neither benchmark times the recording.
const TMetafile &Chart()
{
    static const TMetafile chart = [] {
        // Fonts and text need a living application, so it comes before any drawing.
        application();
        const QImage frame = FramePicture();
        const QList<QImage> photos = Photos();
        TEmfPaintDevice device(QSize(kColumns * kPitchX, kRows * kPitchY), TReferenceDevice::Fixed());
        QPainter p(&device);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(50);
        p.setFont(font);
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                const int n = row * kColumns + col;
                const QRect box(col * kPitchX, row * kPitchY, kFrameW, kFrameH);
                DrawKeyedImage(p, box, frame, qRgb(255, 0, 255));
                int textLeft = box.left() + 40;
                if (n % 10 == 0) {
                    // Frame n = 250 takes photo 25 % 20 = 5. The 800 photo frames thus share 20
                    // pictures, each used 40 times.
                    p.drawImage(QRect(box.left() + 30, box.top() + 40, 200, 250),
                                photos[(n / 10) % photos.size()]);
                    // The photo ends 230 units from the frame's left edge; the text then starts at
                    // 260 instead of 40.
                    textLeft += 220;
                }
                p.setPen(Qt::black);
                p.drawText(QPoint(textLeft, box.top() + 100), QStringLiteral("Person %1 Müller").arg(n));
                p.drawText(QPoint(textLeft, box.top() + 170), QStringLiteral("* 12.03.1850 Łódź"));
                p.drawText(QPoint(textLeft, box.top() + 240), QStringLiteral("† 01.11.1921 Wien"));
                p.setPen(QPen(Qt::darkGray, 4));
                // In the first row the line runs from y = 359 to 599, just above the next row at
                // 600. In the last row it ends at 47,999, still inside the device.
                p.drawLine(box.center().x(), box.bottom(), box.center().x(),
                           box.bottom() + kPitchY - kFrameH);
            }
        p.end();
        return device.metafile();
    }();
    return chart;
}

void BM_ReplayWholeChart(benchmark::State &state)
{
    const TMetafile &chart = Chart();
    QImage image(4000, 3000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        PlayMetafile(p, chart, QRectF(0, 0, 4000, 3000));
    }
    // Copies of an image that share their data have the same cache key, so the set counts the
    // pictures really held, not the records that use them.
    QSet<qint64> pictures;
    for (const TEmfRecord &rec : chart.records)
        if (!rec.image.isNull())
            pictures.insert(rec.image.cacheKey());
    state.counters["records"] = double(chart.records.size());
    state.counters["pictures held"] = double(pictures.size()); // 20 photos and one frame picture
}
BENCHMARK(BM_ReplayWholeChart)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReplayA4PageAt600Dpi(benchmark::State &state)
{
    const TMetafile &chart = Chart();
    // A4 is 210 by 297 mm, which at 600 dpi makes 4,961 by 7,016 pixels; 600 dots per inch are
    // 23,622 per metre.
    QImage page(4961, 7016, QImage::Format_ARGB32_Premultiplied);
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    for (auto _ : state) {
        state.PauseTiming();
        page.fill(Qt::white);
        state.ResumeTiming();
        QPainter p(&page);
        // A page from the middle of the poster.
        PlayMetafileAt(p, chart, QPointF(-30000, -20000));
    }
}
BENCHMARK(BM_ReplayA4PageAt600Dpi)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
