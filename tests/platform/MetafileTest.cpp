// Recording, saving, reading and replaying metafiles.
#include "MetafileSamples.h"

#include "platform/EmfPaintDevice.h"
#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"
#include "platform/PageCanvas.h"

#include "common/BadInputFiles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

using namespace metafiletest;

namespace
{

const TEmfRecord *FindRecord(const TMetafile &m, quint32 type, int nth = 0)
{
    for (const TEmfRecord &rec : m.records)
        if (rec.type == type && nth-- == 0)
            return &rec;
    return nullptr;
}

QString TextOf(const TEmfRecord &rec, QList<int> *dx = nullptr)
{
    TLeReader r(rec.data);
    r.seek(16 + 12 + 8);
    const quint32 chars = r.u32(), offString = r.u32();
    r.skip(20);
    const quint32 offDx = r.u32();
    r.seek(offString - 8);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.here()), chars);
    if (dx) {
        r.seek(offDx - 8);
        for (quint32 i = 0; i < chars; ++i)
            dx->append(r.i32());
    }
    return text;
}

QImage Blank(int w, int h, int dpi)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

} // namespace

TEST(MetafileRecording, HeaderCarriesBoundsReferenceSizeAndResolution)
{
    const TReferenceDevice fixed = TReferenceDevice::Fixed();
    TEmfPaintDevice device(fixed.printableSize(), fixed);
    {
        QPainter p(&device);
        p.translate(100, 50); // transforms are applied before writing
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawRect(QRect(200, 300, 400, 100));
    }
    const TMetafile m = TMetafile::FromBytes(device.metafile().toEmf());
    EXPECT_EQ(m.deviceSize, QSize(5100, 6600));
    EXPECT_NEAR(m.dpiX(), 600, 0.01);
    EXPECT_NEAR(m.dpiY(), 600, 0.01);
    EXPECT_NEAR(m.deviceFrame().width(), 4800, 1);
    EXPECT_NEAR(m.deviceFrame().height(), 6300, 1);
    EXPECT_TRUE(m.exactBounds);
    EXPECT_EQ(m.bounds, QRect(QPoint(300, 350), QPoint(700, 450)));
    const TEmfRecord *rect = FindRecord(m, emr::Rectangle);
    ASSERT_NE(rect, nullptr);
    TLeReader r(rect->data);
    EXPECT_EQ(r.i32(), 300);
    EXPECT_EQ(r.i32(), 350);
}

TEST(MetafileRecording, TextKeepsWholeUnicodeAndReferenceAdvances)
{
    const TMetafile m = TMetafile::FromBytes(RecordSample().toEmf());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(kNamePixels);
    TEmfPaintDevice device(QSize(10, 10), TReferenceDevice::Fixed());
    const QFontMetricsF metrics(font, &device);
    for (int i = 0; i < 3; ++i) {
        const TEmfRecord *rec = FindRecord(m, emr::ExtTextOutW, i);
        ASSERT_NE(rec, nullptr);
        QList<int> dx;
        EXPECT_EQ(TextOf(*rec, &dx), SampleNames()[i]);
        int sum = 0;
        for (int d : dx)
            sum += d;
        EXPECT_NEAR(sum, metrics.horizontalAdvance(SampleNames()[i]), 1.0);
        TLeReader r(rec->data);
        r.seek(28);
        const int x = r.i32();
        EXPECT_EQ(QPointF(x, r.i32()), NamePosition(i));
    }
}

TEST(MetafileRecording, PicturesStaySharedUntilSaved)
{
    const TMetafile m = RecordSample();
    const TEmfRecord *photo = FindRecord(m, emr::StretchDIBits);
    const TEmfRecord *alpha = FindRecord(m, emr::AlphaBlend);
    const TEmfRecord *keyed = FindRecord(m, emr::TransparentBlt);
    ASSERT_TRUE(photo && alpha && keyed);
    EXPECT_EQ(photo->image.cacheKey(), Photo().cacheKey());
    EXPECT_EQ(keyed->image.cacheKey(), KeyedFrame().cacheKey());
    // Saved and read back, the bitmaps are the same pixels.
    const TMetafile back = TMetafile::FromBytes(m.toEmf());
    EXPECT_EQ(FindRecord(back, emr::StretchDIBits)->image.convertToFormat(QImage::Format_RGB32),
              Photo().convertToFormat(QImage::Format_RGB32));
}

TEST(MetafilePlayer, ReplayMatchesPaintingDirectly)
{
    const TMetafile m = RecordSample();
    const QImage replay = RenderMetafile(m, QSize(1275, 1650));
    QImage direct(1275, 1650, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::white);
    {
        QPainter p(&direct);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(0.25, 0.25);
        DrawSample(p);
    }
    EXPECT_LT(MeanDifference(replay, direct), 2.0);
}

TEST(MetafilePlayer, SavedEmfAndWmfPlayLikeTheRecording)
{
    const TMetafile m = RecordSample();
    const QImage original = RenderMetafile(m, QSize(850, 1100));
    const TMetafile emf = TMetafile::FromBytes(m.toEmf());
    const TMetafile wmf = TMetafile::FromBytes(m.toWmf());
    EXPECT_TRUE(wmf.fromWmf);
    EXPECT_NEAR(wmf.sizeAt(600, 600).width(), 5100, 2);
    EXPECT_LT(MeanDifference(RenderMetafile(emf, QSize(850, 1100)), original), 0.5);
    EXPECT_LT(MeanDifference(RenderMetafile(wmf, QSize(850, 1100)), original), 3.0);
}

TEST(MetafilePlayer, PlaysAtTheTargetsResolution)
{
    const TMetafile m = RecordSample();
    QImage image = Blank(2600, 3400, 300);
    {
        QPainter p(&image);
        PlayMetafileAt(p, m, QPointF(0, 0));
    }
    // The ellipse of 1600 x 1000 recorded pixels at 600 dpi spans 800 x 500 pixels at 300 dpi.
    const QRgb fill = qRgb(255, 220, 120);
    EXPECT_EQ(image.pixel(1700, 450), fill);
    EXPECT_EQ(image.pixel(1302 + 4, 450), fill);
    EXPECT_NE(image.pixel(2100 + 8, 450), fill);
    EXPECT_NE(image.pixel(1300 - 8, 450), fill);
}

TEST(MetafilePlayer, PosterPageEqualsItsPartOfTheWhole)
{
    // A page of a poster plays only what lies on it, with the same result.
    const TMetafile m = RecordSample();
    const QImage whole = RenderMetafile(m, QSize(1275, 1650));
    QImage page(400, 400, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        PlayMetafile(p, m, QRectF(-500, -1000, 1275, 1650));
    }
    EXPECT_LT(MeanDifference(page, whole.copy(500, 1000, 400, 400)), 0.5);
}

TEST(MetafilePlayer, KeyedAndHalfTransparentPicturesBlend)
{
    const TMetafile m = TMetafile::FromBytes(RecordSample().toEmf());
    QImage image(5100, 6600, QImage::Format_RGB32);
    image.fill(qRgb(200, 200, 200));
    {
        QPainter p(&image);
        PlayMetafile(p, m, QRectF(0, 0, 5100, 6600));
    }
    EXPECT_EQ(image.pixel(3900, 4600), qRgb(200, 200, 200)); // magenta left out
    EXPECT_EQ(image.pixel(3900, 4310), QColor(Qt::darkGreen).rgb());
    const QColor blended = image.pixelColor(2420, 4320); // half blue over grey
    EXPECT_NEAR(blended.blue(), 227, 3);
    EXPECT_NEAR(blended.red(), 100, 3);
}

TEST(MetafilePlayer, ImageAndWidgetPlaceTextAlike)
{
    const TMetafile m = RecordSample();
    const QImage image = RenderMetafile(m, QSize(850, 1100));
    struct TView : QWidget {
        const TMetafile *m = nullptr;
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.fillRect(rect(), Qt::white);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            PlayMetafile(p, *m, QRectF(0, 0, 850, 1100));
        }
    } view;
    view.m = &m;
    view.resize(850, 1100);
    const QImage grabbed = view.grab().toImage();
    EXPECT_LT(MeanDifference(grabbed.copy(0, 0, 850, 400), image.copy(0, 0, 850, 400)), 0.2);
}

TEST(MetafileReading, DamagedFilesThrowOrPlayWithoutHarm)
{
    const QByteArray good = RecordSample().toEmf();
    struct TCase {
        const char *name;
        QByteArray bytes;
        bool throws;
    };
    QByteArray sizeBeyond = good;
    sizeBeyond[good.size() - 20 + 4] = char(0x7F); // the end record claims more than is left
    QByteArray huge = good.left(good.size() - 20);
    TLeWriter poly;
    poly.u32(emr::Polyline);
    poly.u32(8 + 16 + 4 + 8);
    poly.rect(QRect(0, 0, 10, 10));
    poly.u32(0x40000000); // a count far beyond the record
    poly.i32(1);
    poly.i32(1);
    huge += poly.bytes;
    const TCase cases[] = {
        {"empty", QByteArray(), true},
        {"not a metafile", QByteArray(200, 'x'), true},
        {"cut header", good.left(60), true},
        {"record beyond the file", sizeBeyond, true},
        {"count beyond the record", huge, false},
        {"cut in the middle", good.left(good.size() / 2), true},
        {"WMF without records", QByteArray::fromHex("010009000003000000000000000000000000"), false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.throws) {
            EXPECT_THROW(TMetafile::FromBytes(c.bytes), EMetafileError);
        } else {
            TMetafile m;
            ASSERT_NO_THROW(m = TMetafile::FromBytes(c.bytes));
            RenderMetafile(m, QSize(50, 60));
        }
    }
}

// A header's size in millimetres, turned into micrometres, may leave the int range: the size is
// kept at its edge (the sanitizer build stops on the overflow), and the fuzzer-found file plays.
TEST(MetafileReading, AHeaderSizeBeyondTheIntRangeStaysAtItsEdge)
{
    const auto header = [](qint32 mmW, qint32 mmH) {
        TLeWriter w;
        w.u32(emr::Header);
        w.u32(88); // without the micrometre extension
        w.rect(QRect(0, 0, 100, 100));
        w.rect(QRect(0, 0, 2000, 2000));
        w.u32(0x464D4520);
        w.u32(0x10000);
        w.u32(88 + 20);
        w.u32(2);
        w.u16(1);
        w.u16(0);
        for (int i = 0; i < 3; ++i)
            w.u32(0); // description, palette
        w.i32(1000);
        w.i32(1000);
        w.i32(mmW);
        w.i32(mmH);
        for (const quint32 v : {quint32(emr::Eof), 20u, 0u, 16u, 20u})
            w.u32(v);
        return w.bytes;
    };
    const TMetafile wide = TMetafile::FromBytes(header(3000000, -3000000));
    EXPECT_EQ(wide.deviceMicrometres, QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
    EXPECT_EQ(TMetafile::FromBytes(header(300, 200)).deviceMicrometres, QSize(300000, 200000));
    RenderMetafile(wide, QSize(50, 60));

    const QString path = wzhtest::badInputFile("emf_header_mm_overflow.emf");
    if (path.isEmpty())
        return; // the bad input files are missing: the made header still ran
    TMetafile m;
    try {
        m = TMetafile::FromFile(path);
    } catch (const EMetafileError &) {
        return; // refused with its message: no harm either
    }
    RenderMetafile(m, QSize(50, 60));
}

// Text at a size or transform the font engine cannot draw is skipped, never handed on: two
// fuzzer-found files (EMF, and the same bytes through the WMF reader) play onto images of several
// sizes, and text of a huge or broken scale recorded here plays beside text that draws.
TEST(MetafilePlayer, TextTheFontEngineCannotDrawIsSkipped)
{
    for (const char *name : {"emf_exttextout_segv.emf", "wmf_text_segv.wmf"}) {
        SCOPED_TRACE(name);
        const QString path = wzhtest::badInputFile(name);
        if (path.isEmpty())
            continue; // the bad input files are missing: the recorded cases still run
        const TMetafile m = TMetafile::FromFile(path);
        for (const QSize size : {QSize(48, 48), QSize(600, 400), QSize(1, 3000)})
            RenderMetafile(m, size);
    }

    TEmfPaintDevice device(QSize(400, 200), TReferenceDevice::Fixed());
    {
        QPainter p(&device);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
        p.drawText(QPointF(10, 40), QStringLiteral("Hallo"));
    }
    const TMetafile small = device.metafile();
    const QImage drawn = RenderMetafile(small, QSize(400, 200));
    // The same text at a world scale of 10^7 and of 10^-30, and through a transform that folds
    // the plane into a line.
    for (const QTransform &world : {QTransform::fromScale(1e7, 1e7), QTransform::fromScale(1e-30, 1e-30),
                                    QTransform(1, 1, 1, 1, 0, 0)}) {
        TEmfPaintDevice scaled(QSize(400, 200), TReferenceDevice::Fixed());
        {
            QPainter p(&scaled);
            p.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
            p.drawText(QPointF(10, 40), QStringLiteral("Hallo"));
            p.setTransform(world);
            p.drawText(QPointF(10, 40), QStringLiteral("Riesig"));
        }
        const QImage played = RenderMetafile(scaled.metafile(), QSize(400, 200));
        RenderMetafile(scaled.metafile(), QSize(4000, 2000));
        if (world.m11() > 1)
            EXPECT_TRUE(played == drawn) << "the text that draws is drawn, the huge one left out";
    }
}

// Text the painter squeezes flat (a frame far wider than high played onto a square, or a square
// played onto a strip) is left out: the font engine's rasteriser overflows on such glyphs and
// the engine then reads a bitmap never made. A fuzzer-found file of that kind plays; ordinary
// text still draws, also stretched fourfold, and the flattened one leaves the strip blank.
TEST(MetafilePlayer, TextStretchedFlatIsSkipped)
{
    const QString found = wzhtest::sourceDir() + QLatin1String("/fuzz/corpus/emf/text-flat-stretch-glyph-run.emf");
    for (const QSize size : {QSize(48, 48), QSize(600, 400)})
        RenderMetafile(TMetafile::FromFile(found), size);

    TEmfPaintDevice device(QSize(400, 200), TReferenceDevice::Fixed());
    {
        QPainter p(&device);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
        p.drawText(QPointF(10, 40), QStringLiteral("Hallo"));
    }
    const TMetafile hallo = device.metafile();
    const auto inked = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(RenderMetafile(hallo, QSize(400, 200))));
    EXPECT_TRUE(inked(RenderMetafile(hallo, QSize(1600, 200)))) << "a fourfold stretch still draws";
    EXPECT_FALSE(inked(RenderMetafile(hallo, QSize(40000, 20)))) << "text flattened a thousandfold";
}

TEST(PageCanvas, TextByTopLeftOverSolidBrushWithEmSizeAndThinnestPen)
{
    TEmfPaintDevice device(QSize(2000, 1000), TReferenceDevice::Fixed());
    {
        QPainter p(&device);
        TPageCanvas canvas(p, 600);
        canvas.SetFont(QStringLiteral("Liberation Sans"), 12); // 12 points at 600 dpi: 100 pixels em
        EXPECT_EQ(canvas.FontPixelHeight(), 100);
        canvas.SetBrushColor(Qt::yellow);
        canvas.SetPen(Qt::black, 0);
        canvas.TextOut(100, 200, QStringLiteral("Anna"));
        p.drawLine(0, 0, 500, 0);
    }
    const TMetafile &m = device.metafile();
    const TEmfRecord *text = FindRecord(m, emr::ExtTextOutW);
    ASSERT_NE(text, nullptr);
    const QRect bounds = text->bounds;
    EXPECT_NEAR(bounds.top(), 200, 2); // the top of the text box is where it was placed
    EXPECT_NEAR(bounds.left(), 100, 2);
    const QImage page = RenderMetafile(m, QSize(2000, 1000));
    EXPECT_EQ(page.pixel(101, 201), QColor(Qt::yellow).rgb()); // the brush colour behind the text
    const TEmfRecord *font = FindRecord(m, emr::ExtCreateFontIndirectW);
    TLeReader f(font->data);
    f.u32();
    EXPECT_EQ(f.i32(), -100); // negative height: the em size
    bool thinnest = false;
    for (const TEmfRecord &rec : m.records)
        if (rec.type == emr::CreatePen) {
            TLeReader w(rec.data);
            w.u32();
            const quint32 style = w.u32();
            thinnest = thinnest || (style == 0 && w.i32() == 0); // a solid pen of width 0
        }
    EXPECT_TRUE(thinnest);
}

namespace
{
/// A white square of 400 recorded pixels with the records appended after it.
TMetafile WhiteSquareWith(const QList<TEmfRecord> &records)
{
    TEmfPaintDevice device(QSize(400, 400), TReferenceDevice::Fixed());
    QPainter p(&device);
    p.fillRect(QRect(0, 0, 400, 400), Qt::white);
    p.end();
    TMetafile m = device.metafile();
    m.records += records;
    return m;
}

TEmfRecord Record(quint32 type, const QByteArray &data, const QRect &bounds = QRect())
{
    TEmfRecord rec;
    rec.type = type;
    rec.data = data;
    rec.bounds = bounds;
    return rec;
}
} // namespace

TEST(MetafilePlayer, GradientTrianglesBlendTheirCornerColours)
{
    TLeWriter w;
    w.rect(QRect(0, 0, 400, 400));
    w.u32(3); // vertices
    w.u32(1); // one triangle
    w.u32(2); // GRADIENT_FILL_TRIANGLE
    const struct {
        int x, y;
        QColor c;
    } corners[] = {{0, 0, Qt::red}, {400, 0, Qt::green}, {0, 400, Qt::blue}};
    for (const auto &v : corners) {
        w.i32(v.x);
        w.i32(v.y);
        w.u16(quint16(v.c.red() << 8));
        w.u16(quint16(v.c.green() << 8));
        w.u16(quint16(v.c.blue() << 8));
        w.u16(0);
    }
    for (quint32 i : {0u, 1u, 2u})
        w.u32(i);
    const QImage image =
        RenderMetafile(WhiteSquareWith({Record(emr::GradientFill, w.bytes, QRect(0, 0, 400, 400))}), QSize(400, 400));
    // Near each corner its own colour, in the middle of the long side the mean of its two ends.
    const QColor nearRed = image.pixelColor(6, 6), nearGreen = image.pixelColor(380, 6),
                 nearBlue = image.pixelColor(6, 380), between = image.pixelColor(198, 198);
    EXPECT_GT(nearRed.red(), 220) << nearRed.name().toStdString();
    EXPECT_GT(nearGreen.green(), 200) << nearGreen.name().toStdString();
    EXPECT_GT(nearBlue.blue(), 200) << nearBlue.name().toStdString();
    EXPECT_LT(between.red(), 30);
    EXPECT_NEAR(between.green(), 128, 12);
    EXPECT_NEAR(between.blue(), 128, 12);
}

TEST(MetafilePlayer, PatternBrushesTileTheirBitmap)
{
    // A 2 x 2 checker of black and yellow as the brush of a rectangle without pen.
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.setPixel(0, 0, qRgb(0, 0, 0));
    checker.setPixel(1, 1, qRgb(0, 0, 0));
    checker.setPixel(1, 0, qRgb(255, 255, 0));
    checker.setPixel(0, 1, qRgb(255, 255, 0));
    QByteArray info, bits;
    EncodeDib(checker, false, info, bits);
    TLeWriter brush;
    brush.u32(1); // handle
    brush.u32(0); // DIB_RGB_COLORS
    brush.u32(32);
    brush.u32(quint32(info.size()));
    brush.u32(quint32(32 + info.size()));
    brush.u32(quint32(bits.size()));
    brush.bytes += info + bits;
    TLeWriter select, noPen, box;
    select.u32(1);
    noPen.u32(0x80000008); // NULL_PEN
    box.rect(QRect(QPoint(100, 100), QPoint(299, 299)));
    const TMetafile m = WhiteSquareWith({Record(emr::CreateDIBPatternBrushPt, brush.bytes),
                                         Record(emr::SelectObject, select.bytes),
                                         Record(emr::SelectObject, noPen.bytes),
                                         Record(emr::Rectangle, box.bytes, QRect(100, 100, 200, 200))});
    const QImage image = RenderMetafile(m, QSize(400, 400));
    // Black and yellow alternate (smoothed a little when the scale is not exactly 1).
    int black = 0, yellow = 0, other = 0;
    for (int y = 120; y < 280; ++y)
        for (int x = 120; x < 280; ++x) {
            const QRgb c = image.pixel(x, y);
            const bool dark = qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
            const bool light = qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60;
            black += dark ? 1 : 0;
            yellow += light ? 1 : 0;
            other += !dark && !light ? 1 : 0;
        }
    EXPECT_GT(black, 10000);
    EXPECT_GT(yellow, 10000);
    EXPECT_LT(other, 500);
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));
}

TEST(MetafilePlayer, MaskBlitsCopyTheSourceWhereTheMaskSays)
{
    // A red source through a mask whose left half is set: red on the left, white on the right.
    QImage source(100, 100, QImage::Format_RGB32), mask(100, 100, QImage::Format_RGB32);
    source.fill(Qt::red);
    mask.fill(Qt::black);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x)
            mask.setPixel(x, y, qRgb(255, 255, 255));
    QByteArray sourceInfo, sourceBits, maskInfo, maskBits;
    EncodeDib(source, false, sourceInfo, sourceBits);
    EncodeDib(mask, false, maskInfo, maskBits);
    TLeWriter w;
    w.rect(QRect(100, 100, 100, 100));
    for (int v : {100, 100, 100, 100})
        w.i32(v);
    w.u32(0xAACC0020); // copy where set, keep the destination where clear
    w.i32(0);
    w.i32(0);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        w.f32(f);
    w.u32(0);
    w.u32(0);
    const quint32 fixed = 8 + 120;
    w.u32(fixed);
    w.u32(quint32(sourceInfo.size()));
    w.u32(quint32(fixed + sourceInfo.size()));
    w.u32(quint32(sourceBits.size()));
    w.i32(0);
    w.i32(0);
    w.u32(0);
    const quint32 maskAt = quint32(fixed + sourceInfo.size() + sourceBits.size());
    w.u32(maskAt);
    w.u32(quint32(maskInfo.size()));
    w.u32(quint32(maskAt + maskInfo.size()));
    w.u32(quint32(maskBits.size()));
    ASSERT_EQ(w.bytes.size(), 120);
    w.bytes += sourceInfo + sourceBits + maskInfo + maskBits;
    const QImage image =
        RenderMetafile(WhiteSquareWith({Record(emr::MaskBlt, w.bytes, QRect(100, 100, 100, 100))}), QSize(400, 400));
    EXPECT_EQ(image.pixel(120, 150), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(180, 150), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 150), qRgb(255, 255, 255));
}

TEST(MetafileRecording, PortableEmfTurnsKeyedPicturesIntoMaskPairsThatPlayAlike)
{
    const TMetafile m = RecordSample();
    ASSERT_TRUE(FindRecord(m, emr::TransparentBlt));
    const TMetafile portable = TMetafile::FromBytes(m.toPortableEmf());
    EXPECT_FALSE(FindRecord(portable, emr::TransparentBlt));
    EXPECT_TRUE(FindRecord(portable, emr::StretchDIBits));
    EXPECT_LT(MeanDifference(RenderMetafile(portable, QSize(850, 1100)), RenderMetafile(m, QSize(850, 1100))), 0.5);
}

TEST(MetafileWriting, PicturesOfFewColoursAreStoredInRunsAndReadBackExactly)
{
    // A frame-like picture: a white field in a two-colour border with a diagonal line.
    QImage frame(400, 260, QImage::Format_RGB32);
    frame.fill(Qt::white);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 400; ++x)
            if (x < 12 || y < 12 || x >= 388 || y >= 248)
                frame.setPixel(x, y, (x + y) % 7 ? qRgb(150, 90, 30) : qRgb(40, 40, 160));
            else if (std::abs(x - y) < 2)
                frame.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray info, bits;
    EncodeDib(frame, false, info, bits);
    EXPECT_LT(info.size() + bits.size(), 400 * 260 / 4) << "a quarter of its 8-bit size at most";
    EXPECT_EQ(DecodeDib(info.constData(), info.size(), bits.constData(), bits.size())
                  .convertToFormat(QImage::Format_RGB32),
              frame);
    // Cut short, the runs end the picture early and read nothing beyond the bytes.
    const QImage cut = DecodeDib(info.constData(), info.size(), bits.constData(), bits.size() / 3);
    EXPECT_EQ(cut.size(), frame.size());
    // A photo keeps 24 bits; a picture of many colours split for a keyed blit keeps 256.
    const QImage photo = Photo();
    EncodeDib(photo, false, info, bits);
    EXPECT_EQ(DecodeDib(info.constData(), info.size(), bits.constData(), bits.size())
                  .convertToFormat(QImage::Format_RGB32),
              photo.convertToFormat(QImage::Format_RGB32));
    QImage mask, picture;
    SplitKeyedImage(photo, qRgb(255, 0, 255), mask, picture);
    EXPECT_LE(picture.colorCount(), 256);
}
