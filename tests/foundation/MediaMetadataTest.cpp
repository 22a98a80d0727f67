// EXIF fields, titles and dates of pictures, audio files and other files.
#include "foundation/MediaMetadata.h"
#include "foundation/AudioTags.h"
#include "foundation/Exif.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include "common/BadInputFiles.h"
#include "common/MediaFixtures.h"

#include <QFile>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace wzhtest;

TEST(Exif, FieldsOfAJpegWrittenByExiv2)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("foto.jpg");
    ASSERT_TRUE(writeJpeg(path, 40, 30,
                          {.description = "Hochzeit  ",
                           .model = "EOS 5D",
                           .xpTitle = QStringLiteral("Trauung in Köln"),
                           .dateTimeOriginal = "2001:05:06 12:34:56",
                           .orientation = 6,
                           .iptcCaption = QStringLiteral("Brautpaar"),
                           .exposure = true}));
    TExif exif;
    exif.ImageDescription = "left from before";
    ASSERT_TRUE(exif.ReadFromFile(path));
    EXPECT_TRUE(exif.Found);
    EXPECT_EQ(exif.ImageDescription, "Hochzeit"); // trailing blanks removed
    EXPECT_EQ(exif.Model, "EOS 5D");
    EXPECT_EQ(exif.Make, "Kamerawerk");
    EXPECT_EQ(exif.XPTitle, QStringLiteral("Trauung in Köln"));
    EXPECT_EQ(exif.DateTimeOriginal, "2001:05:06 12:34:56");
    EXPECT_EQ(exif.Orientation, 6);
    EXPECT_EQ(exif.OrientationText, "Rotated 90 right");
    EXPECT_EQ(exif.FNumber, "2.8");
    EXPECT_EQ(exif.ExposureTime, "1/250 seconds");
    EXPECT_EQ(exif.ShutterSpeedValue, "1/256 seconds");
    EXPECT_EQ(exif.FlashText, "Flash");
    EXPECT_NE(exif.ExifOffset, 0u);
    EXPECT_EQ(exif.IptcCaption, QStringLiteral("Brautpaar"));

    // A picture without EXIF clears what an earlier file left; a missing file changes nothing.
    const QString plain = dir.filePath("plain.jpg");
    ASSERT_TRUE(writePicture(plain, twoHalvesImage(10, 10), "jpeg"));
    exif.ReadFromFile(plain);
    EXPECT_FALSE(exif.Found);
    EXPECT_EQ(exif.ImageDescription, "");
    exif.Model = "kept";
    EXPECT_FALSE(exif.ReadFromFile(dir.filePath("missing.jpg")));
    EXPECT_EQ(exif.Model, "kept");

    // Garbage with a JPEG signature gives no exception, only nothing found.
    const QString broken = dir.filePath("broken.jpg");
    const char brokenBytes[] = "\xFF\xD8\xFF\xE1\x00\x40"
                               "Exif\0\0MM\0*\0\0\0\x08\xFF\xFF";
    ASSERT_TRUE(writeBytes(broken, QByteArray(brokenBytes, sizeof brokenBytes - 1)));
    EXPECT_NO_THROW(exif.ReadFromFile(broken));

    // A damaged video header (found by fuzzing a media file's header) is no picture: it is not
    // read at all, where the library's video reader looped for minutes.
    const QString video = dir.filePath("damaged.jpg");
    ASSERT_TRUE(writeBytes(video, QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6cffd8ffe1006962784566000049492a0008486f63687a656974203139323000ffffffffffffffffffffffffffff00ffffff870000260002000e0102000e000000004944330300000000006154495432000000050000004c69656454504500080000000100000000003431000000000000486f63687a656974203139323000ffffffffffffffffffffffffffff00ffffffffffffffffff02ffffffffffffffff0100030009")));
    EXPECT_FALSE(exif.ReadFromFile(video));
    EXPECT_FALSE(exif.Found);
}

// A file that begins like a TIFF file and goes on like a video ("ftyp"), under the names of every
// picture and audio kind the metadata readers take: each read returns at once, where the picture
// library's video reader never returned. A read that hangs fails the test after a few seconds.
TEST(Exif, AFileThatOnlyBeginsLikeAPictureReturnsAtOnce)
{
    const QString bad = badInputFile("media_exif_quicktime_hang.jpg");
    if (bad.isEmpty())
        GTEST_SKIP() << "no bad input files";
    QTemporaryDir dir;
    // .fla and .mac are names whose kind the audio library tells by the content.
    for (const char *name : {"hang.jpg", "hang.tif", "hang.mp3", "hang.m4a", "hang.fla", "hang.mac", "hang.mov"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(bad, path));
        auto finished = std::make_shared<std::promise<bool>>();
        std::future<bool> read = finished->get_future();
        std::thread([path, finished] {
            TExif exif;
            const bool found = exif.ReadFromFile(path);
            GetMediaFileTitleWith(path, {});
            GetMediaFileDateWith(path, false, TDateContext());
            QByteArray cover;
            ReadMpegCoverPicture(path, cover);
            finished->set_value(found);
        }).detach();
        ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the read hangs";
        EXPECT_FALSE(read.get());
    }
}

TEST(Exif, CodeTextsAndRatios)
{
    EXPECT_EQ(ExifOrientationText(3), "Rotated 180");
    EXPECT_EQ(ExifOrientationText(9), "Unknown");
    EXPECT_EQ(ExifExposureProgramText(8), "Landscape Mode");
    EXPECT_EQ(ExifMeteringModeText(5), "Pattern");
    EXPECT_EQ(ExifLightSourceText(2), "Flourescent");
    EXPECT_EQ(ExifLightSourceText(255), "Other");
    EXPECT_EQ(ExifLightSourceText(4), "Unknown");
    EXPECT_EQ(ExifFlashText(25), "Flash (Auto)");
    EXPECT_EQ(ExifFlashText(16), "No Flash");

    EXPECT_EQ(ExifRatioDecimalText(28, 10), "2.8");
    EXPECT_EQ(ExifRatioDecimalText(4, 1), "4.0");
    EXPECT_EQ(ExifRatioDecimalText(1, 3), "0.33");
    EXPECT_EQ(ExifRatioDecimalText(1, 0), "");
    EXPECT_EQ(ExifRatioFractionText(1, 60), "1/60");
    EXPECT_EQ(ExifRatioFractionText(5, 1000000), "0");
    EXPECT_EQ(ExifShutterSpeedText(65535), "1 seconds");
    EXPECT_EQ(ExifShutterSpeedText(5000), "");
}

TEST(MediaMetadata, PictureTitleRules)
{
    QTemporaryDir dir;
    const QStringList masks = {QStringLiteral("OLYMPUS DIGITAL*"), QStringLiteral("SONY DSC"),
                               QStringLiteral("CREATOR: gd-jpeg*")};
    const struct {
        const char *name;
        TPictureMeta meta;
        QString title;
    } cases[] = {
        {"IMG_0001.jpg", {.description = "Hochzeit", .model = "EOS"}, "Hochzeit"},
        // A description that repeats the camera model gives way to the Windows title ...
        {"IMG_0002.jpg", {.description = "EOS 5D", .model = "EOS 5D", .xpTitle = "Taufe Anna"}, "Taufe Anna"},
        // ... or the JPEG comment.
        {"IMG_0003.jpg", {.description = "EOS 5D", .model = "EOS 5D", .comment = " Oma 1950 "}, "Oma 1950"},
        // A camera's default text is no title; masks ignore case.
        {"IMG_0004.jpg", {.description = "olympus digital camera", .xpTitle = "Urlaub"}, "Urlaub"},
        {"IMG_0005.jpg", {.description = "SONY DSC", .comment = "CREATOR: gd-jpeg v1.0"}, ""},
        // An ANSI description (not UTF-8) keeps its umlaut; UTF-8 is read as UTF-8.
        {"IMG_0006.jpg", {.description = "K\xF6ln 1960"}, QStringLiteral("Köln 1960")},
        {"IMG_0007.jpg", {.description = "K\xC3\xB6ln 1961"}, QStringLiteral("Köln 1961")},
        // The IPTC caption stands in for missing EXIF texts.
        {"IMG_0008.jpg", {.iptcCaption = QStringLiteral("Konfirmation")}, "Konfirmation"},
        // Without any text the file name decides.
        {"Hochzeit_Anna.jpg", {}, "Hochzeit Anna"},
        {"IMG_1234.jpg", {}, ""},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(writeJpeg(path, 16, 16, c.meta)) << c.name;
        EXPECT_EQ(GetMediaFileTitleWith(path, masks), c.title) << c.name;
    }
    EXPECT_EQ(GetMediaFileTitleWith(dir.filePath("missing_file_name.jpg"), masks), "");
}

TEST(MediaMetadata, TitleFromTheFileName)
{
    const struct {
        const char *path, *title;
    } cases[] = {
        {"/a/Hochzeit_Anna.jpg", "Hochzeit Anna"},
        {"/a/Oma-und-Opa.png", "Oma und Opa"},
        {"/a/Anna_Maria-Berg.png", "Anna Maria-Berg"}, // "_" wins over "-"
        {"/a/Urlaub 2001_a.png", "Urlaub 2001_a"},     // a blank keeps the name as it is
        {"/a/Anna.png", "Anna"},                       // short, but letters only
        {"/a/IMG_1234.jpg", ""},
        {"/a/K\u00f6ln.png", ""}, // short with an umlaut
        {"/a/_Stammbaum_.pdf", "Stammbaum"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TitleFromFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

TEST(MediaMetadata, AudioTitles)
{
    const struct {
        TAudioTags tags;
        const char *title;
    } cases[] = {
        {{TAudioFileType::Mpeg, "Comedian Harmonists", "Veronika", "Die Besten", "1930"},
         "Comedian Harmonists - Veronika [Die Besten, 1930]"},
        {{TAudioFileType::Mpeg, "Comedian Harmonists", "Veronika", "Die Besten", "0"},
         "Comedian Harmonists - Veronika [Die Besten]"},
        {{TAudioFileType::Mpeg, " ", "Veronika", "", "0000"}, "Veronika"},
        {{TAudioFileType::Mpeg, "", "", "Die Besten", "1930"}, "Die Besten, 1930"},
        {{TAudioFileType::Mpeg, "", "", "", "1930"}, "1930"},
        {{TAudioFileType::Mpeg, "Opa", "", "", "1930-05-01"}, "Opa"}, // a date is no year number
    };
    for (const auto &c : cases)
        EXPECT_EQ(AudioTagsTitle(c.tags), QString::fromUtf8(c.title)) << c.title;

    QTemporaryDir dir;
    const QString mp3 = dir.filePath("lied.mp3");
    ASSERT_TRUE(writeMp3(
        mp3,
        {.artist = QStringLiteral("Großvater"), .title = "Erzählung", .album = "Band 1", .date = "1999"}));
    const TAudioTags tags = ReadAudioTags(mp3);
    EXPECT_EQ(tags.type, TAudioFileType::Mpeg);
    EXPECT_EQ(tags.artist, QStringLiteral("Großvater"));
    EXPECT_EQ(GetMediaFileTitleWith(mp3, {}), QStringLiteral("Großvater - Erzählung [Band 1, 1999]"));

    // A supported file without tags falls back to its name.
    const QString untagged = dir.filePath("Erzaehlung_Opa.mp3");
    ASSERT_TRUE(writeMp3(untagged, {}));
    EXPECT_EQ(GetMediaFileTitleWith(untagged, {}), "Erzaehlung Opa");

    EXPECT_EQ(AudioFileTypeOf("a.FLA"), TAudioFileType::Flac);
    EXPECT_EQ(AudioFileTypeOf("a.mp+"), TAudioFileType::Musepack);
    EXPECT_EQ(AudioFileTypeOf("a.pdf"), TAudioFileType::NotSupported);
}

TEST(MediaMetadata, DatesInTheDisplayForm)
{
    QTemporaryDir dir;
    TDateContext german; // dd.MM.yyyy
    TDateContext english;
    english.shortDateFormat = "MM/dd/yyyy";
    english.dateSeparator = u'/';

    const QString foto = dir.filePath("foto.jpg");
    ASSERT_TRUE(writeJpeg(foto, 8, 8, {.dateTimeOriginal = "2001:05:06 12:34:56"}));
    EXPECT_EQ(GetMediaFileDateWith(foto, false, german), "06.05.2001");
    EXPECT_EQ(GetMediaFileDateWith(foto, false, english), "05/06/2001");

    // The camera's "no date" stays as written, without its time.
    const QString unset = dir.filePath("unset.jpg");
    ASSERT_TRUE(writeJpeg(unset, 8, 8, {.dateTimeOriginal = "0000:00:00 00:00:00"}));
    EXPECT_EQ(GetMediaFileDateWith(unset, true, german), "0000:00:00");

    const QString fullDate = dir.filePath("datum.mp3");
    ASSERT_TRUE(writeMp3(fullDate, {.title = "x", .date = "2001-05-06T10:00"}));
    EXPECT_EQ(GetMediaFileDateWith(fullDate, false, german), "06.05.2001");
    const QString yearOnly = dir.filePath("jahr.mp3");
    ASSERT_TRUE(writeMp3(yearOnly, {.title = "x", .date = "1999"}));
    EXPECT_EQ(GetMediaFileDateWith(yearOnly, false, german), "1999");

    // Without a date of its own: nothing, or with the flag the date of the last change.
    const QString pdf = dir.filePath("urkunde.pdf");
    ASSERT_TRUE(writePdf(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime(QDate(2019, 12, 24), QTime(18, 0)), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(GetMediaFileDateWith(pdf, false, german), "");
    EXPECT_EQ(GetMediaFileDateWith(pdf, true, german), "24.12.2019");
    EXPECT_EQ(GetMediaFileDateWith(dir.filePath("missing.pdf"), true, german), "");
}
