// Thumbnails: pictures read scaled and upright, filled and cropped, covers of MP3 files and
// the fallback for other files.
#include "foundation/MediaThumbnails.h"
#include "foundation/AudioTags.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QTemporaryDir>

#include "common/MediaFixtures.h"

using namespace wzhtest;

namespace
{

bool reddish(QRgb c)
{
    return qRed(c) > 180 && qBlue(c) < 90;
}
bool bluish(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 90;
}

} // namespace

TEST(MediaThumbnails, PicturesFitTheBoxAndStandUpright)
{
    QTemporaryDir dir;
    // Stored 400 x 300, red left half; orientation 6 shows it turned right: red on top.
    const QString turned = dir.filePath("turned.jpg");
    ASSERT_TRUE(writeJpeg(turned, 400, 300, {.orientation = 6}));

    QImage picture;
    ASSERT_TRUE(LoadMediaThumbnailImage(picture, turned, 100, 100, false, Qt::white, true));
    EXPECT_EQ(picture.size(), QSize(75, 100));
    EXPECT_TRUE(reddish(picture.pixel(37, 10)));
    EXPECT_TRUE(bluish(picture.pixel(37, 90)));

    ASSERT_TRUE(LoadMediaThumbnailImage(picture, turned, 100, 100, false, Qt::white, false));
    EXPECT_EQ(picture.size(), QSize(100, 75));
    EXPECT_TRUE(reddish(picture.pixel(10, 37)));

    // Negative sizes mean the picture's own; small pictures are not enlarged.
    ASSERT_TRUE(LoadMediaThumbnailImage(picture, turned, -1, -1, false, Qt::white, true));
    EXPECT_EQ(picture.size(), QSize(300, 400));
    const QString png = dir.filePath("klein.png");
    ASSERT_TRUE(writePicture(png, twoHalvesImage(40, 20), "png"));
    ASSERT_TRUE(LoadMediaThumbnailImage(picture, png, 100, 100, false, Qt::white, true));
    EXPECT_EQ(picture.size(), QSize(40, 20));
    EXPECT_EQ(ReadPictureSize(turned, true), QSize(300, 400));
    EXPECT_EQ(ReadPictureSize(turned, false), QSize(400, 300));
}

TEST(MediaThumbnails, CropFillsTheBoxCentred)
{
    QTemporaryDir dir;
    // 600 x 300: a red square in the middle, blue strips left and right. Filling a square box
    // keeps exactly the red middle.
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(150, 0, 300, 300, Qt::red);
    const QString path = dir.filePath("breit.png");
    ASSERT_TRUE(writePicture(path, image, "png"));

    QImage picture;
    ASSERT_TRUE(LoadMediaThumbnailImage(picture, path, 60, 60, true, Qt::white, true));
    EXPECT_EQ(picture.size(), QSize(60, 60));
    for (const QPoint p : {QPoint(1, 1), QPoint(58, 1), QPoint(1, 58), QPoint(58, 58)})
        EXPECT_TRUE(reddish(picture.pixel(p))) << p.x() << "," << p.y();

    // A tall box cuts the sides of the same picture.
    ASSERT_TRUE(LoadMediaThumbnailImage(picture, path, 30, 90, true, Qt::white, true));
    EXPECT_EQ(picture.size(), QSize(30, 90));
    EXPECT_TRUE(reddish(picture.pixel(0, 45)));
}

TEST(MediaThumbnails, LargePhotosAreDecodedAtThumbnailSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gross.jpg");
    ASSERT_TRUE(writeJpeg(path, 4000, 3000));
    // The JPEG reader scales while decoding: the scaled read is what the thumbnail uses.
    QImageReader reader(path);
    EXPECT_TRUE(reader.supportsOption(QImageIOHandler::ScaledSize));
    const QImage small = ReadScaledPicture(path, QSize(100, 100), false, true);
    EXPECT_EQ(small.size(), QSize(100, 75));
    const QImage covering = ReadScaledPicture(path, QSize(100, 100), true, true);
    EXPECT_EQ(covering.size(), QSize(133, 100));
}

TEST(MediaThumbnails, CoversIconsAndEmptyPaths)
{
    QTemporaryDir dir;
    QImage picture;
    EXPECT_FALSE(LoadMediaThumbnailImage(picture, QString(), 50, 40, false, Qt::white, true));
    EXPECT_EQ(picture.size(), QSize(50, 40));
    EXPECT_EQ(QColor(picture.pixel(0, 0)), Light3DColor());

    const QString mp3 = dir.filePath("lied.mp3");
    ASSERT_TRUE(writeMp3(mp3, {.title = "Lied", .cover = jpegBytes(20, 10)}));
    ASSERT_TRUE(LoadMediaThumbnailImage(picture, mp3, 100, 100, false, Qt::white, true));
    EXPECT_EQ(picture.size(), QSize(20, 10));
    QByteArray cover;
    EXPECT_EQ(ReadMpegCoverPicture(mp3, cover), "image/jpeg");
    EXPECT_FALSE(cover.isEmpty());

    // Other files get the bitmap of the requested size (64 for a negative one) with the type
    // icon where the desktop has one.
    const QString pdf = dir.filePath("urkunde.pdf");
    ASSERT_TRUE(writePdf(pdf));
    ASSERT_TRUE(LoadMediaThumbnailImage(picture, pdf, 80, -1, false, Qt::yellow, true));
    EXPECT_EQ(picture.size(), QSize(80, 64));

    // A file that claims to be a picture but is not decodable ends the same way.
    const QString broken = dir.filePath("kaputt.jpg");
    ASSERT_TRUE(writeBytes(broken, QByteArray("\xFF\xD8\xFF\xE0 nothing more", 18)));
    ASSERT_TRUE(LoadMediaThumbnailImage(picture, broken, 30, 30, true, Qt::yellow, true));
    EXPECT_EQ(picture.size(), QSize(30, 30));
}
