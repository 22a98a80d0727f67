// The chart picture: sizes with overrides, kinds, loading and the square and resize operations.
#include "charts/MyPicture.h"

#include "platform/EmfPaintDevice.h"

#include "common/BadInputFiles.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

/// A picture whose columns are coloured by x, so a cut shows in its first and last column.
QImage Columns(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            image.setPixel(x, y, qRgb(x % 256, 0, 0));
    return image;
}

QString Save(const QTemporaryDir &dir, const QString &name, const QImage &image, const char *format)
{
    const QString path = dir.filePath(name);
    image.save(path, format);
    return path;
}

} // namespace

TEST(MyPicture, NewPictureIsEmptyAndOfNoKind)
{
    TMyPicture picture;
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.Empty, 1);
    EXPECT_FALSE(picture.IsBitmap());
    EXPECT_FALSE(picture.IsMetafile());
}

TEST(MyPicture, SquareKeepsTheCentreAndSqueezes)
{
    struct TCase {
        QSize size;
        float scale;
        int heightOverride;
        QSize result;
        int firstColumn; // red of the first kept column, -1 when not checked
    };
    const TCase cases[] = {
        {{200, 100}, 1.0f, -1, {100, 100}, 45},  // landscape: 110 x 100 from x = 45
        {{105, 100}, 1.0f, -1, {100, 100}, 0},   // within 10 %: nothing cut
        {{400, 400}, 0.5f, -1, {200, 200}, -1},  // scaled to half
        {{300, 300}, 1.0f, 500, {300, 300}, -1}, // the override counts: 300 x 500 keeps 300 x 330
        {{100, 200}, 1.0f, -1, {100, 100}, 0},   // portrait: cut at top and bottom
        {{0, 100}, 1.0f, -1, {0, 0}, -1},        // nothing to draw
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " scale " << c.scale);
        TMyPicture picture;
        picture.Assign(Columns(c.size.width(), c.size.height()));
        picture.SetHeight(c.heightOverride);
        picture.Square(c.scale);
        EXPECT_EQ(picture.Bitmap().size(), c.result);
        EXPECT_TRUE(picture.IsBitmap() || c.result.isEmpty());
        if (c.firstColumn >= 0)
            EXPECT_NEAR(qRed(picture.Bitmap().pixel(0, c.result.height() / 2)), c.firstColumn, 2);
    }
}

TEST(MyPicture, OverridesOutliveResizeAndSquare)
{
    TMyPicture picture;
    picture.Assign(Columns(300, 300));
    picture.SetHeight(500);
    EXPECT_EQ(picture.GetHeight(), 500);
    picture.Resize(40, 30);
    EXPECT_EQ(picture.Bitmap().size(), QSize(40, 30));
    EXPECT_EQ(picture.GetHeight(), 500);
    EXPECT_EQ(picture.GetWidth(), 40);
    picture.SetHeight(-1);
    EXPECT_EQ(picture.GetHeight(), 30);
}

TEST(MyPicture, LoadsByExtensionAndTellsItsKind)
{
    QTemporaryDir dir;
    const QImage image = Columns(30, 20);
    struct TCase {
        QString path;
        bool bitmap;
        bool metafile;
    };
    TEmfPaintDevice device(QSize(600, 300), TReferenceDevice::Fixed());
    {
        QPainter p(&device);
        p.fillRect(QRect(0, 0, 600, 300), Qt::blue);
    }
    QFile emf(dir.filePath("frame.emf"));
    ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
    emf.write(device.metafile().toEmf());
    emf.close();
    QFile wmf(dir.filePath("frame.WMF"));
    ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
    wmf.write(device.metafile().toWmf());
    wmf.close();
    const TCase cases[] = {
        {Save(dir, "a.bmp", image, "BMP"), true, false},
        {Save(dir, "a.png", image, "PNG"), true, false},
        {Save(dir, "a.jpg", image, "JPEG"), false, false},
        {emf.fileName(), false, true},
        {wmf.fileName(), false, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TMyPicture picture;
        picture.LoadFromFile(c.path);
        EXPECT_EQ(picture.Empty, 0);
        EXPECT_EQ(picture.IsBitmap(), c.bitmap);
        EXPECT_EQ(picture.IsMetafile(), c.metafile);
        if (c.metafile) {
            // One inch by half an inch, reported in screen pixels; resizing draws it.
            EXPECT_EQ(picture.GetWidth(), 96);
            EXPECT_EQ(picture.GetHeight(), 48);
            picture.Square();
            EXPECT_EQ(picture.Bitmap().size(), QSize(48, 48));
            EXPECT_EQ(picture.Bitmap().pixel(24, 24), QColor(Qt::blue).rgb());
        } else {
            EXPECT_EQ(picture.GetWidth(), 30);
        }
    }
}

// Metafiles whose text the font engine cannot draw load as pictures (the text left out), as a
// chart background or a frame picture is loaded, and draw at other sizes.
TEST(MyPicture, MetafilesWithTextTheFontEngineCannotDrawLoad)
{
    int loaded = 0;
    for (const char *name : {"emf_exttextout_segv.emf", "wmf_text_segv.wmf"}) {
        SCOPED_TRACE(name);
        const QString path = wzhtest::badInputFile(name);
        if (path.isEmpty())
            continue;
        ++loaded;
        LoadPictureImage(path);
        TMyPicture picture;
        picture.LoadFromFile(path);
        EXPECT_TRUE(picture.IsMetafile());
        picture.ToImage(300, 200);
        picture.Square();
    }
    if (loaded == 0)
        GTEST_SKIP() << "no bad input files";
}

TEST(MyPicture, FailedLoadThrowsAndLeavesThePicture)
{
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG not really");
    broken.close();
    QFile brokenEmf(dir.filePath("broken.emf"));
    ASSERT_TRUE(brokenEmf.open(QIODevice::WriteOnly));
    brokenEmf.write(QByteArray(100, '\1'));
    brokenEmf.close();
    for (const QString &path :
         {broken.fileName(), brokenEmf.fileName(), dir.filePath("x.xyz"), dir.filePath("missing.bmp")}) {
        SCOPED_TRACE(path.toStdString());
        TMyPicture empty;
        EXPECT_THROW(empty.LoadFromFile(path), EInvalidGraphic);
        EXPECT_EQ(empty.Empty, 1);
        TMyPicture loaded;
        loaded.LoadFromFile(Save(dir, "ok.png", Columns(8, 4), "PNG"));
        EXPECT_THROW(loaded.LoadFromFile(path), EInvalidGraphic);
        EXPECT_EQ(loaded.Empty, 0);
        EXPECT_EQ(loaded.GetWidth(), 8);
    }
}
