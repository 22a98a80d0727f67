// The building blocks of the own family file: the stored-text rule, items and
// their pieces, and the field codes of a person's tag paths.
#include "WzhItems.h"
#include "WzhTestSupport.h"

#include "fileformats/WzhItemReader.h"
#include "fileformats/WzhItemWriter.h"
#include "fileformats/WzhTagTexts.h"

#include "foundation/TextEncoding.h"
#include "model/MyData.h"

using namespace wzhtest;

namespace
{

// Frames the writer's buffer as one section, with four lead bytes, a 2 and a closing 1, so that
// the parser can split it into items. The length 4 is needed because the lead holds a zero byte,
// where a plain literal would end. If nothing parses, value(0) gives an empty section and so an
// empty list.
QList<Item> itemsOf(TWzhItemWriter &writer)
{
    QByteArray bytes = QByteArray("qz\x6d\x00", 4) + '\x02' + writer.Buffer() + '\x01';
    return parseSections(bytes).value(0).items;
}

TEST(WzhStoredText, FollowsTheStoredTextRule)
{
    const char *const texts[] = {
        "",
        "plain ASCII",
        "Müller Straße",
        "€ and „quotes“",
        "Ωmega and 中文",
        "Ã¤ (its ANSI bytes read as UTF-8)",
        "\xC2\x81 undefined in ANSI, kept",
        "\xC2\x80 C1 control without ANSI byte",
        "emoji 😀",
    };
    for (const char *utf8 : texts) {
        const QString text = QString::fromUtf8(utf8);
        SCOPED_TRACE(utf8);
        EXPECT_EQ(WzhStoredText(QStringView(text)), WideToAnsiOrUtf8(text));
        const QByteArray latin1 = text.toLatin1();
        // The Latin-1 overload is compared just for texts that survive toLatin1: "Müller Straße"
        // does, the euro sign does not.
        if (QString::fromLatin1(latin1) == text) {
            EXPECT_EQ(WzhStoredText(QLatin1StringView(latin1)), WideToAnsiOrUtf8(text));
        }
        // Reading back must give the same text. The hard entry starts with Ã¤: its ANSI bytes C3
        // A4 are also valid UTF-8 for ä, so stored as ANSI it would come back changed.
        EXPECT_EQ(AnsiOrUtf8ToWide(WzhStoredText(QStringView(text))), text);
    }
}

TEST(WzhItemText, EndsAtTheFirstZeroByte)
{
    // Short and long texts, with the zero first, inside, last, twice or missing.
    for (const qsizetype length : {0, 1, 47, 48, 49, 300}) {
        for (const qsizetype zero : {qsizetype(-1), qsizetype(0), length / 2, length - 1}) {
            if (length == 0 && zero >= 0)
                continue;
            QByteArray data(length, 'a');
            if (zero >= 0) {
                data[zero] = '\0';
                // A second zero at the end shows that the first one counts: length 48 with zero 24
                // has zeros at 24 and 47, and 24 bytes must remain.
                data[length - 1] = '\0';
            }
            const qsizetype expected = zero >= 0 ? zero : length;
            EXPECT_EQ(WzhItemText(data), QByteArrayView(data).first(expected)) << length << " " << zero;
        }
    }
}

TEST(WzhItemWriter, WideTextsInChunksAndAnsiTextsInPieces)
{
    struct Case {
        const char *name;
        QString text;
        QList<int> lengths; // data lengths of the items written
    };
    QString han(40000, QChar(0x4E2D));
    // Each item with data ends with one extra byte. ASCII gives 32766 + 1 = 32767, then 7234 + 1 =
    // 7235; Han gives 21844 * 3 + 1 = 65533, then 18156 * 3 + 1 = 54469. An empty text still
    // writes one item, without that byte.
    const Case cases[] = {
        {"empty", QString(), {0}},
        {"40,000 ASCII characters", QString(40000, u'a'), {32767, 7235}},
        {"exactly one chunk", QString(32766, u'a'), {32767}},
        // 3 bytes a character: 21,844 characters fill an item.
        {"40,000 characters of three UTF-8 bytes", han, {65533, 54469}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWzhItemWriter writer;
        writer.WideText(194, c.text, true);
        QList<int> lengths;
        QString back;
        for (const Item &item : itemsOf(writer)) {
            lengths.append(int(item.data.size()));
            back += AnsiOrUtf8ToWide(item.data.chopped(item.data.isEmpty() ? 0 : 1));
        }
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(back, c.text);
    }

    TWzhItemWriter writer;
    writer.WideText(111, QString(40000, u'n'), false, false); // a single item, cut
    // Not cut, but continued in a second item of the same code: 65534 + 1 bytes, then 4466 + 1.
    writer.AnsiText(212, QByteArray(70000, 'x'));
    const QList<Item> items = itemsOf(writer);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].data.size(), 32767);
    EXPECT_EQ(items[1].data.size(), 65535);
    EXPECT_EQ(items[2].data.size(), 70000 - 65534 + 1);
    EXPECT_EQ(items[2].code, 212);
}

TEST(WzhItemWriter, SurrogatePairsStayWhole)
{
    // The single a puts each high surrogate at an odd index, so a blind cut after 32766 units
    // would end on index 32765, inside a pair.
    QString text = QStringLiteral("a");
    while (text.size() < 70000)
        text += QString::fromUtf8("😀");
    TWzhItemWriter writer;
    writer.WideText(194, text, true);
    QString back;
    for (const Item &item : itemsOf(writer)) {
        ASSERT_LE(item.data.size(), 0xFFFF);
        const QString piece = QString::fromUtf8(item.data.chopped(1));
        EXPECT_FALSE(piece.back().isHighSurrogate());
        back += piece;
    }
    EXPECT_EQ(back, text);
}

TEST(WzhTagTexts, FieldCodesOfPaths)
{
    // -1 means that a path has no code. Case matters for some paths and not for others:
    // indi.name.surn is found, indi.occu.note is not.
    const struct {
        const char *path;
        int code;
    } cases[] = {
        {"INDI.NAME.SURN", 101},
        {"INDI.CHR.ADDR", 117},
        {"INDI.OBJE.FILE._ALTPATH", 164},
        {"indi.name.surn", 101},
        {"INDI.BIRT.SOUR", 132},
        {"INDI.OCCU.NOTE", 131},
        {"INDI.EVEN.OBJE", 165},
        {"INDI.BURI.OBJE.FILE", 161},
        {"INDI.SOUR.NOTE", 131},
        {"INDI.BIRT.OBJE.FILE.FORM", -1},
        {"INDI.BIRT.OBJE.TITL", -1},
        {"indi.occu.note", -1},
        {"FAM.MARR.NOTE", -1},
        {"INDI.NAME", -1},
        {"INDI.NOTE", 131},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetWzhFieldCodeOfFullPath(c.path), c.code) << c.path;
    EXPECT_EQ(WzhTagTexts().Count(), 26);
    EXPECT_EQ(WzhTagTexts().Path(11), QByteArray("INDI.CHR.ADDR"));

    // From nodes: a SURN below a second NAME has the same path as below the first.
    TMyData indi;
    indi.SetTag("INDI");
    indi.AddChild("NAME")->AddChild("SURN", QStringLiteral("Berg"));
    TMyData *second = indi.AddChild("NAME")->AddChild("SURN", QStringLiteral("Stein"));
    EXPECT_EQ(GetWzhFieldCode(second), 101);
    // No GIVN node exists here; the parent's path and the tag are enough to get the code.
    EXPECT_EQ(GetWzhFieldCodeOfPath(indi.FindChild("NAME"), "GIVN"), 102);
    EXPECT_EQ(GetWzhFieldCode(&indi), -1);
}

} // namespace
