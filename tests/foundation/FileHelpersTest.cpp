// File-name cleaning, media-link parts, relative media paths, file kinds and
// comparison, and the line and CSV record readers.
#include "foundation/FileHelpers.h"
#include "foundation/FileReaders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"

using wzhtest::FolderSandbox;

TEST(FileHelpers, FileNamesFromFreeText)
{
    const struct {
        const char *text, *sanitized, *title, *web;
    } cases[] = {
        {"a:b?c", "a b c", "a b c", "a_b_c"},
        {"Anna Maria / Berlin", "Anna Maria Berlin", "Anna Maria Berlin", "Anna_Maria_Berlin"},
        {"Liste 1.2", "Liste 1.2", "Liste 1 2", "Liste_1.2"},
        {"  \"Zitat\"  \t", "Zitat", "Zitat", "Zitat"},
        {"x  <>|*  y", "x y", "x y", "x_y"},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SanitizeFileName(c.text), c.sanitized) << c.text;
        EXPECT_EQ(MakeFileTitle(c.text), c.title) << c.text;
        EXPECT_EQ(MakeWebFileName(c.text), c.web) << c.text;
    }
}

TEST(FileHelpers, NamePartsAndExtensions)
{
    const struct {
        const char *path, *folder, *name;
    } parts[] = {
        {"C:\\Bilder\\a.jpg", "C:\\Bilder\\", "a.jpg"},
        {"C:\\Bilder/a.jpg", "C:\\Bilder/", "a.jpg"},
        {"https://example.org/dir/bild.jpg", "https://example.org/dir/", "bild.jpg"},
        {"/home/anna/bild.jpg", "/home/anna/", "bild.jpg"},
        {"bild.jpg", "", "bild.jpg"},
        {"mailto:anna@example.org", "", "mailto:anna@example.org"},
    };
    for (const auto &p : parts) {
        EXPECT_EQ(ExtractFolderPart(p.path), p.folder) << p.path;
        EXPECT_EQ(ExtractNamePart(p.path), p.name) << p.path;
    }

    EXPECT_EQ(ExtractFileTitle("/a/b/Liste.2020.txt"), "Liste.2020");
    EXPECT_EQ(ExtractFileTitle("C:\\x\\.hidden"), "");
    EXPECT_EQ(ExtractFileTitle("C:name"), "name");

    const struct {
        const char *name, *ext;
    } exts[] = {{"a.jpg", ".jpg"},         {"b.JPEG", ".JPEG"}, {"c.php?x=1", ""},
                {"scan_19xx.t_f", ".t_f"}, {"noext", ""},       {"https://x.org/y/z", ""}};
    for (const auto &e : exts)
        EXPECT_EQ(GetValidFileExt(e.name), e.ext) << e.name;

    for (const char *yes : {"Foto.JPG", "/a/b.webp", "x.Tiff"})
        EXPECT_TRUE(IsPictureFile(yes)) << yes;
    for (const char *no : {"scan.jfif", "Bild", "jpg", "a.jpg.txt", "dir.jpg/file"})
        EXPECT_FALSE(IsPictureFile(no)) << no;
}

TEST(FileHelpers, RelativeMediaPaths)
{
    const struct {
        const char *base, *path, *expected;
    } cases[] = {
        {"C:\\Fam\\", "C:\\Fam\\Bilder\\a.jpg", ".\\Bilder\\a.jpg"},
        {"C:\\Fam\\", "D:\\x.jpg", "D:\\x.jpg"},
        {"C:\\Fam\\", "C:\\Other\\a.jpg", "..\\Other\\a.jpg"},
        {"c:\\fam\\familie.wzh", "C:\\FAM\\a.jpg", ".\\a.jpg"},
        {"/home/anna/Fam/", "/home/anna/Fam/Bilder/a.jpg", "./Bilder/a.jpg"},
        {"/home/anna/Fam/familie.wzh", "/home/anna/Other/a.jpg", "../Other/a.jpg"},
        {"/home/anna/Fam/", "/srv/pics/a.jpg", "../../../srv/pics/a.jpg"},
        {"/home/anna/Fam/", "/home/anna/fam/a.jpg", "../fam/a.jpg"},
        {"/home/anna/Fam/", "Bilder/a.jpg", "./Bilder/a.jpg"},
        {"/home/anna/Fam/", "https://example.org/a.jpg", "https://example.org/a.jpg"},
        {"/home/anna/Fam/", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeRelativeMediaPath(c.base, c.path), c.expected) << c.base << " | " << c.path;
}

TEST(FileHelpers, DiskFilesKindsAndComparison)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("Ahnen.WZH");
    FolderSandbox::write(a, "same bytes");
    FolderSandbox::write(dir.filePath("b.bin"), "same bytes");
    FolderSandbox::write(dir.filePath("c.bin"), "same bytez");
    FolderSandbox::write(dir.filePath("d.bin"), "same");

    EXPECT_EQ(GetDiskFileName(dir.filePath("ahnen.wzh")), a);
    EXPECT_EQ(GetDiskFileName(a), a);
    EXPECT_EQ(GetDiskFileName(dir.filePath("fehlt.wzh")), dir.filePath("fehlt.wzh"));

    EXPECT_TRUE(AreFilesIdentical(a, dir.filePath("b.bin")));
    EXPECT_FALSE(AreFilesIdentical(a, dir.filePath("c.bin")));
    EXPECT_FALSE(AreFilesIdentical(a, dir.filePath("d.bin")));
    EXPECT_FALSE(AreFilesIdentical(a, dir.filePath("missing")));

    // Content decides; an unknown content falls back to the extension.
    const QString png = dir.filePath("really-a-png.dat");
    QImage(4, 4, QImage::Format_RGB32).save(png, "PNG");
    FolderSandbox::write(dir.filePath("broken.jpg"), "not really a jpeg");
    FolderSandbox::write(dir.filePath("doc.pdf"), "%PDF-1.4\n");
    EXPECT_TRUE(IsLoadablePictureFile(png));
    EXPECT_TRUE(IsLoadablePictureFile(dir.filePath("broken.jpg")));
    EXPECT_FALSE(IsLoadablePictureFile(dir.filePath("doc.pdf")));
    EXPECT_FALSE(IsLoadablePictureFile(dir.filePath("gone.png")));
}

namespace
{

QList<QByteArray> allLines(const QByteArray &bytes, qsizetype maximum)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<QByteArray> lines;
    while (!buffer.atEnd())
        lines.append(ReadFileLineLimited(buffer, maximum));
    EXPECT_TRUE(ReadFileLineLimited(buffer, maximum).isEmpty()) << "at the end every call gives nothing";
    return lines;
}

} // namespace

TEST(FileReaders, LinesWithEveryLineEnd)
{
    EXPECT_EQ(allLines("a\nb\r\nc\rd\n\re\n\nf", -1), (QList<QByteArray>{"a", "b", "c", "d", "e", "", "f"}));
    EXPECT_EQ(allLines("abc\nabcd\nab", 3), (QList<QByteArray>{"abc", "", "abc", "d", "ab"}));
    EXPECT_EQ(allLines("x\xFFy\n", -1), (QList<QByteArray>{"x\xFFy"})) << "0xFF is a character, not the end";
    {
        QBuffer buffer;
        buffer.setData("one\r\n");
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(ReadFileLineLimited(buffer, 0), QByteArray());
        EXPECT_EQ(buffer.pos(), 0) << "maximum 0 reads nothing";
    }
}

TEST(FileReaders, LongGedcomLinesComeBackWhole)
{
    const QByteArray longValue(25000, 'x');
    const QByteArray file = "0 HEAD\r\n1 NOTE " + longValue + "\r\n0 TRLR\r\n";
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadFileLine(buffer), QByteArray("0 HEAD"));
    EXPECT_EQ(ReadFileLine(buffer), "1 NOTE " + longValue);
    EXPECT_EQ(ReadFileLine(buffer), QByteArray("0 TRLR"));
    EXPECT_TRUE(buffer.atEnd());

    // The limited form still splits at its maximum.
    EXPECT_EQ(allLines(longValue + "\n", 19999).size(), 2);
}

namespace
{

QList<QByteArray> csvRecords(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<QByteArray> records;
    while (!buffer.atEnd())
        records.append(ReadCsvRecordAnsi(buffer));
    return records;
}

QList<QString> wideRecords(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<QString> records;
    while (!buffer.atEnd())
        records.append(ReadCsvRecordWide(buffer));
    return records;
}

} // namespace

TEST(FileReaders, CsvRecordsKeepQuotedSeparatorsAndLineBreaks)
{
    // Fixture: quoted separators, a doubled quote and line breaks inside quotes.
    const QByteArray csv = "Name;Ort;Notiz\r\n"
                           "a;\"b\"\"c\";\"d\ne\"\n"
                           "f\r\n"
                           "\"M\xFC"
                           "ller; Hans\";\"Berlin\r\nMitte\";x\n"
                           "\n"
                           "letzte\r";
    EXPECT_EQ(csvRecords(csv),
              (QList<QByteArray>{"Name;Ort;Notiz", "a;\"b\"\"c\";\"d\ne\"", "f",
                                 "\"M\xFCller; Hans\";\"Berlin\r\nMitte\";x", "", "letzte"}));
    EXPECT_EQ(csvRecords("a;\"open\nquote\nto the end"), (QList<QByteArray>{"a;\"open\nquote\nto the end"}));
    // A record of more than 64 KiB is read on in one piece: the same records, its long stretch
    // inside quotes or not, with every kind of line end after it and a quote left open.
    const QByteArray pad(70000, 'x');
    EXPECT_EQ(csvRecords("\"" + pad + "\n" + pad + "\";" + pad + "\r\nb\n\r" + pad + "\r" + pad + "\n"),
              (QList<QByteArray>{"\"" + pad + "\n" + pad + "\";" + pad, "b", pad, pad}));
    EXPECT_EQ(csvRecords(pad + ";\"" + pad + "\nrest"), (QList<QByteArray>{pad + ";\"" + pad + "\nrest"}));

    const QList<QString> expected{QStringLiteral("a;\"b\nc\""), QStringLiteral("d\u20AC")};
    EXPECT_EQ(wideRecords(QStringLiteral("a;\"b\nc\"\nd\u20AC\n")), expected) << "LF-only UTF-16";
    EXPECT_EQ(wideRecords(QStringLiteral("a;\"b\nc\"\r\nd\u20AC\r\n")), expected) << "CR LF UTF-16";
}
