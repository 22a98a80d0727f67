#include "GedcomReadSupport.h"

#include "fileformats/GedcomLineReader.h"

#include <QBuffer>

#include <gtest/gtest.h>

using gedtest::readBytes;
using gedtest::Seen;

namespace
{

struct SplitCase {
    const char *Line;
    int Level;
    const char *Xref;
    const char *Tag;
    QString Value;
};

TEST(GedcomLineReader, SplitsLinesIntoLevelXrefTagAndValue)
{
    const SplitCase cases[] = {
        {"1 NAME John /Doe/", 1, "", "NAME", "John /Doe/"},
        {"2 CONC  two blanks", 2, "", "CONC", " two blanks"},
        {"2 CONT", 2, "", "CONT", ""},
        {"2 CONT ", 2, "", "CONT", ""},
        {"2 CONT  ", 2, "", "CONT", " "},
        {"1 NOTE   text ends in blanks  ", 1, "", "NOTE", "text ends in blanks  "},
        {"0 @I 12@ INDI", 0, "@I 12@", "INDI", ""},
        {"0 @i1@ indi", 0, "@i1@", "INDI", ""},
        {"0 @N1@ NOTE  a note  ", 0, "@N1@", "NOTE", " a note  "},
        {"0 @S1@   SOUR   ", 0, "@S1@", "SOUR", ""},
        {"1 EMAIL jm@@example.org", 1, "", "EMAIL", "jm@example.org"},
        {"1 NOTE @@ at the start", 1, "", "NOTE", "@ at the start"},
        // a single "@" (also at the end or before a doubled one) stays as it is
        {"1 NOTE a@b @ c@", 1, "", "NOTE", "a@b @ c@"},
        {"1 NOTE a@ b@@@ ends@@", 1, "", "NOTE", "a@ b@@ ends@"},
        {"1 FAMC @F1@   ", 1, "", "FAMC", "@F1@"},
        {"2 DATE @#DJULIAN@ 1700", 2, "", "DATE", "@#DJULIAN@ 1700"},
        {"1 name lower case", 1, "", "NAME", "lower case"},
        {"1 _Custom kept", 1, "", "_CUSTOM", "kept"},
        {" \t 12\t\tDEEP\tvalue", 12, "", "DEEP", "value"},
        {"0HEAD", 0, "", "HEAD", ""},
        {"text without level", -1, "", "TEXT", "without level"},
    };
    for (const SplitCase &c : cases) {
        const auto lines = readBytes(QByteArray(c.Line));
        ASSERT_EQ(lines.size(), 1u) << c.Line;
        EXPECT_EQ(lines[0].Level, c.Level) << c.Line;
        EXPECT_EQ(lines[0].Xref, QByteArray(c.Xref)) << c.Line;
        EXPECT_EQ(lines[0].Tag, QByteArray(c.Tag)) << c.Line;
        EXPECT_EQ(lines[0].Value, c.Value) << c.Line;
    }
}

TEST(GedcomLineReader, LineEndsSkippedLinesAndNumbers)
{
    // CR, LF, CR LF and LF CR each end one line; empty and comment lines are
    // skipped but counted; a last line without line end counts.
    const auto lines = readBytes("0 HEAD\r1 A a\n1 B b\r\n1 C c\n\r\n;comment\r\n   \n1 D d");
    const std::vector<Seen> want = {
        {1, 0, "", "HEAD", "", "HEAD"}, {2, 1, "", "A", "a", "A"}, {3, 1, "", "B", "b", "B"},
        {4, 1, "", "C", "c", "C"},      {8, 1, "", "D", "d", "D"},
    };
    EXPECT_EQ(lines, want);
}

TEST(GedcomLineReader, MalformedLinesAreReportedAndDropped)
{
    TGedcomLineReader reader;
    reader.OpenData("0 HEAD\n1 +TAG x\n1\n<p>html</p>\nplain words\n-1 NAME\n1 NAME ok\n");
    const auto lines = gedtest::readAll(reader);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].Level, -1); // a line without level number whose first word is a word
    EXPECT_EQ(lines[1].Tag, "PLAIN");
    EXPECT_EQ(lines[2].Number, 7);
    EXPECT_EQ(lines[2].Tag, "NAME");
    const auto ignored = reader.IgnoredLines();
    ASSERT_EQ(ignored.size(), 3);
    EXPECT_EQ(ignored[0].LineNumber, 2);
    EXPECT_EQ(ignored[0].Text, "1 +TAG x");
    EXPECT_EQ(ignored[1].LineNumber, 4);
    EXPECT_EQ(ignored[2].Text, "-1 NAME");
    EXPECT_EQ(reader.TakeIgnoredLines().size(), 3);
    EXPECT_TRUE(reader.IgnoredLines().isEmpty());
}

TEST(GedcomLineReader, TagPathFollowsLevels)
{
    const auto lines = readBytes("0 @I1@ INDI\n1 BIRT\n3 DATE 1900\n2 PLAC X\n1 NAME A\n2 GIVN A\n"
                                 "3 _X\n4 _Y\n2 SURN B\n0 TRLR\n");
    std::vector<QByteArray> paths;
    for (const Seen &s : lines)
        paths.push_back(s.Path);
    const std::vector<QByteArray> want = {"INDI",      "BIRT",      "BIRT.DATE",    "BIRT.PLAC",
                                          "NAME",      "NAME.GIVN", "NAME.GIVN._X", "NAME.GIVN._X._Y",
                                          "NAME.SURN", "TRLR"};
    EXPECT_EQ(paths, want);
}

TEST(GedcomLineReader, JoinsBrokenIdsAndPointers)
{
    struct Case {
        const char *What;
        QByteArray In;
        std::vector<Seen> Want;
    };
    const Case cases[] = {
        {"id broken before the type of a note record",
         "0 @N1\n1 CONC 2@ NOTE  hello\n1 CONT world\n",
         {{1, 0, "@N12@", "NOTE", " hello", "NOTE"}, {3, 1, "", "CONT", "world", "CONT"}}},
        {"id broken inside",
         "0 @I12\n1 CONC 3\n1 CONC @ INDI\n1 NAME x\n",
         {{1, 0, "@I123@", "INDI", "", "INDI"}, {4, 1, "", "NAME", "x", "NAME"}}},
        {"id without type, then another line",
         "0 @I1@\n1 NAME x\n",
         {{1, 0, "@I1@", "", "", "@I1@"}, {2, 1, "", "NAME", "x", "NAME"}}},
        {"pointer broken",
         "1 FAMC @F1\n2 CONC 2@\n1 NAME x\n",
         {{1, 1, "", "FAMC", "@F12@", "FAMC"}, {3, 1, "", "NAME", "x", "NAME"}}},
        {"pointer without end, then another line delivered once",
         "1 FAMC @F1\n1 NAME x\n",
         {{1, 1, "", "FAMC", "@F1", "FAMC"}, {2, 1, "", "NAME", "x", "NAME"}}},
        {"the line after a repair may need one itself",
         "1 FAMC @F1\n0 @I\n1 CONC 2@ INDI\n",
         {{1, 1, "", "FAMC", "@F1", "FAMC"}, {2, 0, "@I2@", "INDI", "", "INDI"}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(readBytes(c.In), c.Want) << c.What;
        EXPECT_EQ(readBytes(c.In, 3), c.Want) << c.What;
    }
}

TEST(GedcomLineReader, QueuePeekAndRedelivery)
{
    TGedcomLineReader reader;
    reader.OpenData("0 HEAD\n1 A a\n1 B b\n");
    const TGEDLine *peek = reader.PeekLine(1);
    ASSERT_NE(peek, nullptr);
    EXPECT_EQ(peek->Tag, "A");
    EXPECT_EQ(reader.PeekLine(3), nullptr);

    ASSERT_TRUE(reader.NextGedcomLine());
    EXPECT_EQ(reader.Line().Tag, "HEAD");
    reader.RedeliverLine();
    ASSERT_TRUE(reader.NextGedcomLine());
    EXPECT_EQ(reader.Line().Tag, "HEAD");

    TGEDLine extra;
    extra.LineNumber = 99;
    extra.Level = 2;
    extra.Tag = "X";
    extra.Value = QStringLiteral("queued");
    reader.QueueLine(extra);
    // Queued lines come after the ones already peeked at, before the file.
    std::vector<QByteArray> tags;
    while (reader.NextGedcomLine())
        tags.push_back(reader.Line().Tag);
    EXPECT_EQ(tags, (std::vector<QByteArray>{"A", "B", "X"}));
    EXPECT_EQ(reader.Line().Level, -1);
    EXPECT_TRUE(reader.Line().Tag.isEmpty());
    EXPECT_TRUE(reader.TagPath().isEmpty());
    reader.RedeliverLine();
    EXPECT_FALSE(reader.NextGedcomLine());
}

TEST(GedcomLineReader, LinesOfAnyLengthAreReadWhole)
{
    const QByteArray longValue(3 * 1000 * 1000 + 17, 'x');
    const QByteArray text = "0 HEAD\r\n1 NOTE " + longValue + "\r\n2 CONC end\r\n";
    for (qsizetype readSize : {0, 4096, 1 << 20}) {
        const auto lines = readBytes(text, readSize);
        ASSERT_EQ(lines.size(), 3u) << readSize;
        EXPECT_EQ(lines[1].Value.size(), longValue.size()) << readSize;
        EXPECT_EQ(lines[2].Number, 3) << readSize;
    }
    // And in UTF-16, big-endian.
    QString wide = QStringLiteral("0 HEAD\n1 NOTE ") + QString(70000, QChar(0x00E9)) + QStringLiteral("\n");
    const auto lines16 = readBytes(gedtest::encode(wide, gedtest::Charset::Utf16BE), 1000);
    ASSERT_EQ(lines16.size(), 2u);
    EXPECT_EQ(lines16[1].Value, QString(70000, QChar(0x00E9)));
}

TEST(GedcomLineReader, Utf16LineEndsAndCharacters)
{
    // Every line end style gives the same lines; a character outside the basic
    // plane survives; a byte-order mark in mid-file is dropped.
    const QString astral = QString::fromUcs4(U"\U0001F333");
    for (const char *eol : {"\r\n", "\n", "\n\r", "\r"}) {
        const QString text =
            QStringLiteral("0 HEAD%1%2 NAME Tr") + astral + "e%1" + QChar(0xFEFF) + "1 X y%1";
        const QString filled = text.arg(QString::fromLatin1(eol)).arg(1);
        for (auto cs : {gedtest::Charset::Utf16LE, gedtest::Charset::Utf16BE, gedtest::Charset::Utf16BEBom}) {
            const auto lines = readBytes(gedtest::encode(filled, cs), 3);
            ASSERT_EQ(lines.size(), 3u) << eol;
            EXPECT_EQ(lines[1].Value, "Tr" + astral + "e");
            EXPECT_EQ(lines[2].Tag, "X");
            EXPECT_EQ(lines[2].Number, 3);
        }
    }
}

TEST(GedcomLineReader, Utf8ValuesFallBackToAnsiWhenInvalid)
{
    const QByteArray text = "0 HEAD\n1 CHAR UTF-8\n1 A M\xC3\xBCller\n1 B M\xFCller\n1 C \xC0\xAF\n"
                            "1 D \xED\xA0\x80\n1 E \xF0\x9F\x8C\xB3\n";
    const auto lines = readBytes(text);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2].Value, QStringLiteral(u"M\u00FCller"));
    EXPECT_EQ(lines[3].Value, QStringLiteral(u"M\u00FCller"));
    EXPECT_EQ(lines[4].Value, QStringLiteral(u"\u00C0\u00AF"));       // overlong form
    EXPECT_EQ(lines[5].Value, QStringLiteral(u"\u00ED\u00A0\u20AC")); // a surrogate
    EXPECT_EQ(lines[6].Value, QString::fromUcs4(U"\U0001F333"));
}

TEST(GedcomLineReader, CharsetDeclarationTakesEffectOnTheNextLine)
{
    struct Case {
        const char *What;
        QByteArray In;
        QString Want;
    };
    const Case cases[] = {
        {"ANSEL", "0 HEAD\n1 CHAR ANSEL\n1 X M\xE8uller\n", QStringLiteral(u"M\u00FCller")},
        {"ANSI", "0 HEAD\n1 CHAR ANSI\n1 X \x80\x9C\n", QStringLiteral(u"\u20AC\u0153")},
        {"OEM", "0 HEAD\n1 CHAR IBMPC\n1 X \x81\x82\x9B\n", QStringLiteral(u"\u00FC\u00E9\u00F8")},
        {"OEM line that is really ANSI", "0 HEAD\n1 CHAR IBMPC\n1 X \xFC\x82\n",
         QStringLiteral(u"\u00FC\u201A")},
        {"Macintosh", "0 HEAD\n1 CHAR MACINTOSH\n1 X \x8A\xA5\xDE\n", QStringLiteral(u"\u00E4\u2022\u00DE")},
        {"UNICODE in an 8-bit file", "0 HEAD\n1 CHAR UNICODE\n1 X \xC3\xA9\n", QStringLiteral(u"\u00E9")},
        {"unknown value changes nothing (stays OEM)", "0 HEAD\n1 CHAR EBCDIC\n1 X \xE9\n",
         QStringLiteral(u"\u00DA")},
    };
    for (const Case &c : cases) {
        const auto lines = readBytes(c.In);
        ASSERT_EQ(lines.size(), 3u) << c.What;
        EXPECT_EQ(lines[2].Value, c.Want) << c.What;
    }
    // A UTF-16 file that names an 8-bit character set stays UTF-16.
    const QString utf16 = QStringLiteral(u"0 HEAD\n1 CHAR ANSEL\n1 X \u00FC\u0141\n");
    for (auto cs : {gedtest::Charset::Utf16LEBom, gedtest::Charset::Utf16BE}) {
        const auto lines = readBytes(gedtest::encode(utf16, cs));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2].Value, QStringLiteral(u"\u00FC\u0141"));
    }
}

TEST(GedcomLineReader, AnsiCodePagesAndOemCodePages)
{
    struct Case {
        int CodePage;
        QByteArray In;
        QString Want;
    };
    const Case cases[] = {
        {1252, "\xB9\x8A", QStringLiteral(u"\u00B9\u0160")},
        {1250, "\xB9\x8A", QStringLiteral(u"\u0105\u0160")},
        {1251, "\xC0\xFF", QStringLiteral(u"\u0410\u044F")},
        {932, "\x93\xFA\x96\x7B", QStringLiteral(u"\u65E5\u672C")},
        {65001, "\xC3\xA4", QStringLiteral(u"\u00E4")},
        {4711, "\xE9", QStringLiteral(u"\u00E9")},
    };
    for (const Case &c : cases) {
        TGedcomLineReader reader;
        reader.OpenData("1 X " + c.In + "\n1 Y " + c.In);
        reader.SetEncoding(TGedcomEncoding::Ansi);
        reader.SetCodePage(c.CodePage);
        const auto lines = gedtest::readAll(reader);
        ASSERT_EQ(lines.size(), 2u) << c.CodePage;
        EXPECT_EQ(lines[0].Value, c.Want) << c.CodePage;
        EXPECT_EQ(lines[1].Value, c.Want) << c.CodePage;
    }
    TGedcomLineReader reader;
    reader.OpenData("1 X \x9B\xD5");
    reader.SetEncoding(TGedcomEncoding::Oem);
    reader.SetOemCodePage(437);
    ASSERT_TRUE(reader.NextGedcomLine());
    EXPECT_EQ(reader.Line().Value, QStringLiteral(u"\u00A2\u2552"));
}

TEST(GedcomLineReader, AnselMarkAtLineEndMovesToTheContinuation)
{
    const QByteArray text = "0 HEAD\n1 CHAR ANSEL\n1 NOTE M\xE8\n2 CONC uller \xE2\xE8\n2 CONC u\n"
                            "1 NOTE a\xE8\n1 NAME x\n";
    for (qsizetype readSize : {0, 1, 5}) {
        const auto lines = readBytes(text, readSize);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[2].Value, "M");
        EXPECT_EQ(lines[3].Value, QStringLiteral(u"\u00FCller "));
        EXPECT_EQ(lines[4].Value, QStringLiteral(u"\u00FA\u0308"));
        EXPECT_EQ(lines[5].Value, QStringLiteral(u"a\u0308")); // no continuation: the mark stays
        EXPECT_EQ(lines[6].Number, 7);
    }
}

TEST(GedcomLineReader, DetectsTheStartOfAFile)
{
    struct Case {
        QByteArray In;
        TGedcomEncoding Encoding;
        bool Known;
        int Skip;
    };
    const Case cases[] = {
        {"\xFF\xFE"
         "0\0",
         TGedcomEncoding::Utf16LE, true, 2},
        {"\xFE\xFF\0"
         "0",
         TGedcomEncoding::Utf16BE, true, 2},
        {"\xEF\xBB\xBF"
         "0 HEAD",
         TGedcomEncoding::Utf8, true, 3},
        {"0 HEAD", TGedcomEncoding::Oem, false, 0},
        {QByteArray("0\0 \0H\0", 6), TGedcomEncoding::Utf16LE, true, 0},
        {QByteArray("\0"
                    "0\0 \0H",
                    6),
         TGedcomEncoding::Utf16BE, true, 0},
        {QByteArray("\r\0\n\0"
                    "0\0",
                    6),
         TGedcomEncoding::Utf16LE, true, 0},
        {QByteArray("\0\n\0"
                    "0",
                    4),
         TGedcomEncoding::Utf16BE, true, 0},
        {"\n0 HEAD", TGedcomEncoding::Unknown, false, 0},
        {QByteArray("PK\3\4\0\0", 6), TGedcomEncoding::Unknown, false, 0},
        {QByteArray("qz\0\0", 4), TGedcomEncoding::Unknown, false, 0},
        {"", TGedcomEncoding::Unknown, false, 0},
    };
    for (const Case &c : cases) {
        const TGedcomStart s = DetectGedcomStart(c.In);
        EXPECT_EQ(s.Encoding, c.Encoding) << c.In.toHex().constData();
        EXPECT_EQ(s.EncodingKnown, c.Known) << c.In.toHex().constData();
        EXPECT_EQ(s.SignatureBytes, c.Skip) << c.In.toHex().constData();
    }
}

TEST(GedcomLineReader, CharsetNames)
{
    struct Case {
        const char *Value;
        bool Found;
        TGedcomEncoding Encoding;
    };
    const Case cases[] = {
        {"ASCII", true, TGedcomEncoding::Oem},           {"IBMPC", true, TGedcomEncoding::Oem},
        {"ibm dos", true, TGedcomEncoding::Oem},         {"ANSI", true, TGedcomEncoding::Ansi},
        {"IBM WINDOWS", true, TGedcomEncoding::Ansi},    {"Windows-1252", true, TGedcomEncoding::Ansi},
        {"ANSEL", true, TGedcomEncoding::Ansel},         {"utf8", true, TGedcomEncoding::Utf8},
        {"UTF-8", true, TGedcomEncoding::Utf8},          {"UNICODE", true, TGedcomEncoding::Utf8},
        {"MACINTOSH", true, TGedcomEncoding::Macintosh}, {"MacRoman", true, TGedcomEncoding::Macintosh},
        {"LATIN1", false, TGedcomEncoding::Unknown},     {"", false, TGedcomEncoding::Unknown},
    };
    for (const Case &c : cases) {
        TGedcomEncoding e = TGedcomEncoding::Unknown;
        EXPECT_EQ(GedcomEncodingFromCharset(c.Value, e), c.Found) << c.Value;
        EXPECT_EQ(e, c.Encoding) << c.Value;
    }
}

TEST(GedcomTagPath, Helpers)
{
    EXPECT_EQ(GetTagPathPrefix("INDI.BIRT.DATE", 0), "");
    EXPECT_EQ(GetTagPathPrefix("INDI.BIRT.DATE", 1), "INDI.");
    EXPECT_EQ(GetTagPathPrefix("INDI.BIRT.DATE", 2), "INDI.BIRT.");
    EXPECT_EQ(GetTagPathPrefix("INDI.BIRT.DATE", 3), "INDI.BIRT.DATE.");
    EXPECT_EQ(GetTagPathPrefix("BIRT", 5), "BIRT.");
    EXPECT_EQ(GetTagPathRest("INDI.BIRT.DATE"), "BIRT.DATE");
    EXPECT_EQ(GetTagPathRest("INDI"), "");
    EXPECT_EQ(GetTagPathHead("BIRT.DATE"), "BIRT");
    EXPECT_EQ(GetTagPathHead("BIRT"), "BIRT");
    EXPECT_EQ(GetTagPathHead(""), "");
    EXPECT_EQ(GetTagPathLast("INDI.BIRT.DATE"), "DATE");
    EXPECT_EQ(GetTagPathLast("DATE"), "DATE");
    EXPECT_EQ(GetTagPathLast(""), "");
}

TEST(GedcomLineReader, OpenFailsForMissingFileAndReadsNothing)
{
    TGedcomLineReader reader;
    EXPECT_FALSE(reader.Open(QStringLiteral("/nonexistent/none.ged")));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.NextGedcomLine());
    EXPECT_EQ(reader.PeekLine(), nullptr);
}

} // namespace
