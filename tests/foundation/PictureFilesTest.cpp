// Picture-file signatures, pixel sizes from headers, JPEG comments, creation-time texts and
// deleting into the trash.
#include "foundation/PictureFiles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/MediaFixtures.h"

using namespace wzhtest;

namespace
{

// Takes ints because values such as 0xFF do not fit a signed char in a braced list. Appending one
// by one also keeps zero bytes, where a C string would end.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int v : values)
        result.append(char(v));
    return result;
}

} // namespace

TEST(PictureFiles, SignaturesLookAtTheFirstBytesOnly)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray head;
        bool jpeg, png, tiff;
    } cases[] = {
        {"jfif.jpg", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}), true, false, false},
        {"exif.bin", bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 0x10}), true, false, false},
        // A JPEG whose first segment is a quantisation table is not taken for one.
        {"dqt.jpg", bytes({0xFF, 0xD8, 0xFF, 0xDB, 0, 0x43}), false, false, false},
        {"a.png", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), false, true, false},
        {"short.png", bytes({0x89, 'P', 'N', 'G'}), false, false, false},
        {"le.tif", bytes({'I', 'I', 0x2A, 0}), false, false, true},
        {"be.tif", bytes({'M', 'M', 0, 0x2A}), false, false, true},
        {"mixed.tif", bytes({'I', 'I', 0, 0x2A}), false, false, false},
    };
    // Each file goes through all three checks, so a signature must also be refused by the other
    // two. The extension does not count: "exif.bin" is a JPEG by content, and "mixed.tif" fails
    // because its little-endian mark "II" is followed by the big-endian order of 42.
    for (const auto &c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(writeBytes(path, c.head));
        EXPECT_EQ(IsJpegFile(path), c.jpeg) << c.name;
        EXPECT_EQ(IsPngFile(path), c.png) << c.name;
        EXPECT_EQ(IsTiffFile(path), c.tiff) << c.name;
    }
    EXPECT_FALSE(IsJpegFile(QString()));
    EXPECT_FALSE(IsPngFile(dir.filePath("missing.png")));
}

TEST(PictureFiles, JpegSizeFromTheFrameHeader)
{
    QTemporaryDir dir;
    std::uint16_t w = 1, h = 1;

    const QString baseline = dir.filePath("baseline.jpg");
    ASSERT_TRUE(writeJpeg(baseline, 123, 45, {.description = "x"})); // EXIF segment before the frame
    GetJPGSize(baseline, w, h);
    EXPECT_EQ(w, 123);
    EXPECT_EQ(h, 45);

    const QString progressive = dir.filePath("progressive.jpg");
    // A progressive JPEG has its frame header under marker 0xC2 instead of the baseline 0xC0, so
    // both must be recognised.
    ASSERT_TRUE(writePicture(progressive, twoHalvesImage(64, 80), "jpeg", true));
    GetJPGSize(progressive, w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 80);

    // Fill bytes before a marker and a restart marker without length are stepped over.
    const QString padded = dir.filePath("padded.jpg");
    // After the start marker come a fill byte 0xFF and the restart marker 0xD0, then a comment
    // whose length 4 counts its own two bytes and "hi". The frame 0xC0 follows with its precision
    // 8, then the height 0x012C = 300 before the width 0x0258 = 600; swapping the two would show
    // in the checks.
    ASSERT_TRUE(writeBytes(padded, bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xD0, 0xFF, 0xFE, 0,    4, 'h', 'i',  0xFF,
                                          0xC0, 0,    11,   8,    0x01, 0x2C, 0x02, 0x58, 1, 1,   0x11, 0})));
    GetJPGSize(padded, w, h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 300);

    const QString truncated = dir.filePath("truncated.jpg");
    // The segment announces 16 bytes but the file ends early. Both values still hold 600 and 300
    // from the call before, so the zeros show that a failed search resets them.
    ASSERT_TRUE(writeBytes(truncated, bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F'})));
    GetJPGSize(truncated, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(PictureFiles, PngSizeIsTheLowHalfOfTheHeaderFields)
{
    QTemporaryDir dir;
    const QString small = dir.filePath("small.png");
    ASSERT_TRUE(writePicture(small, twoHalvesImage(33, 21), "png"));
    std::uint16_t w = 0, h = 0;
    GetPNGSize(small, w, h);
    EXPECT_EQ(w, 33);
    EXPECT_EQ(h, 21);

    // 70,000 pixels wide: the low 16 bits of the width.
    QByteArray header = bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                               'I',  'H', 'D', 'R', 0x00, 0x01, 0x11, 0x70, 0, 0, 0, 10});
    const QString wide = dir.filePath("wide.png");
    ASSERT_TRUE(writeBytes(wide, header));
    // The file ends right after the height, at 24 bytes. The width field 0x00011170 is 70,000, and
    // its low half 0x1170 is 4464.
    GetPNGSize(wide, w, h);
    EXPECT_EQ(w, 70000 - 65536);
    EXPECT_EQ(h, 10);

    // Without the signature both values stay as they were.
    const QString other = dir.filePath("other.png");
    ASSERT_TRUE(writeBytes(other, "GIF89a and more bytes than needed"));
    // Values that no earlier step produced, to tell "left alone" from "set to zero", which is what
    // the JPEG and TIFF readers do on failure.
    w = 7;
    h = 8;
    GetPNGSize(other, w, h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
}

TEST(PictureFiles, TiffSizeInEitherByteOrder)
{
    QTemporaryDir dir;
    // Big-endian, width as SHORT 300 and height as LONG 70,000 (kept as its low 16 bits).
    const QString be = dir.filePath("be.tif");
    // The directory starts at offset 8 with three entries of 12 bytes. A SHORT fills only the
    // first two bytes of the four-byte value field, so 0x01 0x2C gives 300, while reading all four
    // bytes as a LONG would give 0x012C0000. The compression entry in front makes the reader go by
    // tag, not by position.
    ASSERT_TRUE(
        writeBytes(be, bytes({'M',  'M',  0, 0x2A, 0, 0, 0, 8, 0,    3,                    //
                              0x01, 0x03, 0, 3,    0, 0, 0, 1, 0,    1,    0,    0,        // compression
                              0x01, 0x00, 0, 3,    0, 0, 0, 1, 0x01, 0x2C, 0,    0,        // width SHORT
                              0x01, 0x01, 0, 4,    0, 0, 0, 1, 0,    1,    0x11, 0x70}))); // height LONG
    std::uint16_t w = 0, h = 0;
    GetTIFSize(be, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 70000 - 65536);

    const QString le = dir.filePath("le.tif");
    ASSERT_TRUE(writePicture(le, twoHalvesImage(17, 29), "tiff"));
    GetTIFSize(le, w, h);
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 29);

    const QString none = dir.filePath("none.tif");
    ASSERT_TRUE(writeBytes(none, "XX\0*\0\0\0\x08"));
    // Still holding 17 and 29 from the file before, both values must be reset to zero.
    GetTIFSize(none, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(PictureFiles, GifSizeOfTheFirstImage)
{
    QTemporaryDir dir;
    // Screen 10 x 20 with a two-entry colour table, then an extension whose data holds a ","
    // (0x2C), then the image descriptor of a 7 x 9 image.
    const QString gif = dir.filePath("a.gif");
    // Flag 0x80 announces the colour table, two entries of three bytes, which has to be skipped.
    // The extension is passed by its block length 4 and the closing 0; a plain search for 0x2C
    // would stop inside it and read a wrong size. Sizes are little-endian, so 7, 0 is 7.
    ASSERT_TRUE(
        writeBytes(gif, QByteArray("GIF89a") + bytes({10,   0,   20,   0,    0x80, 0,    0,    0, 0, 0, 255,
                                                      255,  255, 0x21, 0xF9, 4,    0x2C, 0x2C, 0, 0, 0, //
                                                      0x2C, 0,   0,    0,    0,    7,    0,    9, 0, 0})));
    std::uint16_t w = 0, h = 0;
    GetGIFSize(gif, w, h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
}

TEST(PictureFiles, JpegCommentBeforeThePictureData)
{
    QTemporaryDir dir;
    const QString withComment = dir.filePath("c.jpg");
    // The description is there to show that only the comment segment is returned, not the EXIF
    // text.
    ASSERT_TRUE(
        writeJpeg(withComment, 20, 20, {.description = "Beschreibung", .comment = "Familienfest 1970"}));
    EXPECT_EQ(ReadJpegComment(withComment), "Familienfest 1970");

    const QString plain = dir.filePath("p.jpg");
    ASSERT_TRUE(writePicture(plain, twoHalvesImage(20, 20), "jpeg"));
    EXPECT_EQ(ReadJpegComment(plain), "");
    // A comment after the start of the picture data is not one.
    const QString late = dir.filePath("late.jpg");
    // 0xFF 0xDA starts the picture data, and the search has to end there although a well-formed
    // comment with "no" follows.
    ASSERT_TRUE(writeBytes(late, bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xFE, 0, 4, 'n', 'o'})));
    EXPECT_EQ(ReadJpegComment(late), "");
    EXPECT_EQ(ReadJpegComment(dir.filePath("missing.jpg")), "");
}

TEST(PictureFiles, CreationTimeTextAndTrash)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("neu.txt");
    ASSERT_TRUE(writeBytes(path, "x"));
    const QString dashed = GetFileCreationTimeText(path, u'-');
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}$").match(dashed).hasMatch())
        << dashed.toStdString();
    // The text is in UTC. If midnight passes between writing the file and this line, the date of
    // two minutes ago still matches.
    const QString now = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd");
    EXPECT_TRUE(dashed.startsWith(now) ||
                dashed.startsWith(QDateTime::currentDateTimeUtc().addSecs(-120).toString("yyyy-MM-dd")));
    // A null separator leaves the parts joined: 4 + 2 + 2 + 2 + 2 = 12 digits.
    EXPECT_TRUE(QRegularExpression("^\\d{12}$").match(GetFileCreationTimeText(path, QChar(0))).hasMatch());
    EXPECT_EQ(GetFileCreationTimeText(dir.filePath("missing"), u'-'), "");

    // The file goes into the user's trash, never into a trash in the current folder.
    const QString previous = QDir::currentPath();
    // With the temporary folder as current folder, a trash made by relative path would show up as
    // "files" in it, which is checked below. The old folder is set again before the temporary one
    // is removed.
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(DeleteFileWithUndo(path));
    QDir::setCurrent(previous);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("files")));
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + "/.local/share/Trash/files/neu.txt"));
    // The file is already gone, so a second deletion reports failure.
    EXPECT_FALSE(DeleteFileWithUndo(path));
}
