// A part of a recorded picture played through the picture's index (the poster page's way):
// the same pixels as playing every record, from a small share of the records.
#include "platform/EmfPaintDevice.h"
#include "platform/Metafile.h"
#include "platform/MetafileIndex.h"
#include "platform/MetafilePlayer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace
{
TEmfRecord stateRecord(quint32 type, std::initializer_list<float> floats, std::initializer_list<qint32> ints = {})
{
    TLeWriter w;
    for (const float f : floats)
        w.f32(f);
    for (const qint32 i : ints)
        w.i32(i);
    return TEmfRecord{type, w.bytes, QImage(), QRect()};
}

/// A chart of framed boxes with texts, turned labels, rounded and clipped frames, pictures and
/// lines across the whole chart, recorded as the charts are; then a saved state, a world
/// transform and a restore put between its records.
TMetafile framedChart()
{
    TEmfPaintDevice device(QSize(2400, 1600), TReferenceDevice::Fixed());
    {
        QPainter p(&device);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 7));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 24; ++column) {
                const QRectF box(column * 100 + 8, row * 100 + 8, 84, 60);
                const QColor colour = QColor::fromHsv((row * 24 + column) * 7 % 360, 160, 200);
                p.setPen(QPen(colour.darker(), (row + column) % 3 + 1));
                p.setBrush(column % 2 ? QBrush(colour.lighter()) : QBrush(Qt::NoBrush));
                if ((row + column) % 4 == 0) {
                    QPainterPath rounded;
                    rounded.addRoundedRect(box, 10, 10);
                    p.drawPath(rounded);
                } else {
                    p.drawRect(box);
                }
                p.setPen(column % 3 ? Qt::black : Qt::darkRed);
                p.save();
                if (column % 5 == 2)
                    p.setClipRect(box.adjusted(4, 4, -30, -20));
                p.drawText(box.adjusted(4, 4, -4, -4), QStringLiteral("Person %1/%2").arg(row).arg(column));
                p.restore();
                if (column % 4 == 1) {
                    p.save();
                    p.translate(box.center());
                    p.rotate(30 + column);
                    p.drawText(QPointF(-20, 0), QStringLiteral("gedreht"));
                    p.restore();
                }
                if (column % 6 == 3)
                    p.drawImage(QRectF(box.right() - 20, box.bottom() - 20, 16, 16), picture);
                p.drawLine(QPointF(box.center().x(), box.bottom()), QPointF(box.center().x(), box.bottom() + 40));
            }
        }
        p.setPen(QPen(Qt::gray, 3));
        p.drawLine(0, 0, 2400, 1600);
        p.drawEllipse(QRectF(300, 200, 1800, 1200));
    }
    TMetafile chart = device.metafile();
    // State the recorder never writes: the player keeps it for every page alike.
    const qsizetype third = chart.records.size() / 3;
    chart.records.insert(third, stateRecord(emr::SetWorldTransform, {1, 0, 0, 1, 0, 0}));
    chart.records.insert(third, stateRecord(emr::SaveDC, {}));
    chart.records.insert(2 * third, stateRecord(emr::RestoreDC, {}, {-1}));
    return chart;
}

QImage page(const TMetafile &chart, const QRect &part, const TMetafileIndex *index)
{
    QImage image(part.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(QPoint(0, 0), part.size()));
    PlayMetafileAt(painter, chart, -part.topLeft(), index);
    return image;
}
} // namespace

TEST(MetafileIndex, EveryPosterPageHasThePixelsOfTheWholePlay)
{
    const TMetafile chart = framedChart();
    ASSERT_TRUE(chart.exactBounds);
    const TMetafileIndex index(chart);
    ASSERT_TRUE(index.Usable());
    // Pages that overlap, as the poster's do, the last ones beyond the chart's edge.
    for (int top = -50; top < 1600; top += 430) {
        for (int left = -50; left < 2400; left += 560) {
            const QRect part(left, top, 600, 470);
            const QImage whole = page(chart, part, nullptr);
            const QImage indexed = page(chart, part, &index);
            ASSERT_TRUE(indexed == whole) << "page at " << left << ", " << top;
        }
    }
}

TEST(MetafileIndex, APageVisitsASmallShareOfTheRecords)
{
    const TMetafile chart = framedChart();
    const TMetafileIndex index(chart);
    const qsizetype all = chart.records.size();
    const std::vector<int> corner = index.RecordsFor(QRectF(0, 0, 300, 200));
    EXPECT_LT(qsizetype(corner.size()) * 10, all) << corner.size() << " of " << all;
    EXPECT_TRUE(std::is_sorted(corner.begin(), corner.end()));
    EXPECT_TRUE(index.RecordsFor(QRectF(5000, 5000, 10, 10)).size() < corner.size());
}

TEST(MetafileIndex, WithoutExactBoundsEveryRecordIsPlayed)
{
    TMetafile chart = framedChart();
    chart.exactBounds = false;
    const TMetafileIndex index(chart);
    EXPECT_FALSE(index.Usable());
    const QRect part(500, 400, 600, 470);
    EXPECT_TRUE(page(chart, part, &index) == page(chart, part, nullptr));
}
