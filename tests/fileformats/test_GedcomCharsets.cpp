/*
 * Checks the converters between the legacy character sets of GEDCOM files and Unicode, Windows
 * ANSI or the OEM code page. Inputs are built byte by byte and compared with expected bytes or
 * UTF-16 units. Two kinds of check complement each other: small tables of edge cases with fixed
 * results, and sweeps over whole byte ranges that take Unicode normalization or the code page
 * functions as the reference. The sweeps skip or treat separately the bytes where the tables
 * deliberately differ from that reference.
 */
#include "fileformats/GedcomCharsets.h"
#include "fileformats/GedcomCodePageAccess.h"

#include <gtest/gtest.h>

namespace
{

// Takes ints because a braced 0xE8 would be a narrowing error where char is signed. A 0 in the
// list becomes a real byte of the array, which the end-of-text cases need.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(static_cast<char>(v));
    return b;
}

QString wide(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t c : list)
        s.append(QChar(c));
    return s;
}

struct AnselCase {
    const char *What;
    QByteArray In;
    QString Out;
};

TEST(AnselToWide, DecodesLettersMarksAndSpecials)
{
    // ANSEL puts a mark before its letter, Unicode after it, so E8 't' becomes 't' 0308. With
    // several marks the first one decides: E2 E8 'u' composes to 00FA and leaves 0308 behind,
    // while EB E8 'a' keeps both marks, although E8 'a' alone would compose.
    const AnselCase cases[] = {
        {"umlaut composes", bytes({'M', 0xE8, 'u', 'l', 'l', 'e', 'r'}), QStringLiteral(u"M\u00FCller")},
        {"unlisted letter keeps the mark", bytes({0xE8, 't'}), wide({u't', 0x0308})},
        {"dot above on i is dotless i", bytes({0xE7, 'i'}), wide({0x0131})},
        {"comma below on N", bytes({0xF7, 'N'}), wide({0x0145})},
        {"comma below on s", bytes({0xF7, 's'}), wide({0x0219})},
        {"special character as base", bytes({0xE2, 0xB2}), wide({0x00F8, 0x0301})},
        {"two marks on one base", bytes({0xE2, 0xE8, 'u'}), wide({0x00FA, 0x0308})},
        {"two marks, first not composable", bytes({0xEB, 0xE8, 'a', 0xEC, 't'}),
         wide({u'a', 0xFE20, 0x0308, u't', 0xFE21})},
        {"mark at the end stays a mark", bytes({'a', 0xE2}), wide({u'a', 0x0301})},
        {"FC swallows itself", bytes({0xFC, 'x'}), QStringLiteral("x")},
        {"FC at the end", bytes({0xFC}), wide({0x00FC})},
        {"unmapped bytes pass", bytes({0x80, 0xA0, 0xBE, 0xD5}), wide({0x0080, 0x00A0, 0x00BE, 0x00D5})},
        {"sharp s twice and euro", bytes({0xC7, 0xCF, 0xC8}), wide({0x00DF, 0x00DF, 0x20AC})},
        {"ring above is not the degree sign", bytes({0xC0}), wide({0x02DA})},
        {"byte 0 ends the text", bytes({'a', 0, 'b'}), QStringLiteral("a")},
        {"empty", QByteArray(), QString()},
    };
    for (const AnselCase &c : cases) {
        const QString got = AnselToWide(c.In);
        EXPECT_EQ(got, c.Out) << c.What;
        // The decoded text never has more UTF-16 units than the input has bytes.
        EXPECT_LE(got.size(), c.In.size()) << c.What;
    }
}

// Every mark on every ASCII letter: either the precomposed letter that
// canonical composition gives (with the two exceptions of the table), or the
// letter followed by the mark. Catches wrong code points in the table.
TEST(AnselToWide, CompositionAgreesWithUnicode)
{
    int composed = 0;
    for (int mark = 0xE0; mark <= 0xFE; ++mark) {
        if (!IsAnselMark(static_cast<unsigned char>(mark)))
            continue;
        const char16_t combining = AnselMarkToUnicode(static_cast<unsigned char>(mark));
        ASSERT_NE(combining, 0) << mark;
        for (char letter : QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
            const QString got = AnselToWide(bytes({mark, letter}));
            const QString decomposed = QString(QChar(letter)) + QChar(combining);
            // Two units mean the table has no composed letter for this pair; then letter and mark
            // must both survive, in Unicode order.
            if (got.size() == 2) {
                EXPECT_EQ(got, decomposed) << std::hex << mark << ' ' << letter;
                continue;
            }
            ASSERT_EQ(got.size(), 1) << std::hex << mark << ' ' << letter;
            ++composed;
            // Unicode has no composed form for i with 0307, so the comparison with form C below
            // would fail for the dotless i.
            if (mark == 0xE7 && letter == 'i') {
                EXPECT_EQ(got, QString(QChar(0x0131)));
            } else if (mark == 0xF7 && QByteArray("GKLNRgklnr").contains(letter)) {
                // Unicode calls these "with cedilla"; they decompose to it.
                EXPECT_EQ(got.normalized(QString::NormalizationForm_D),
                          QString(QChar(letter)) + QChar(0x0327));
            } else {
                EXPECT_EQ(got, decomposed.normalized(QString::NormalizationForm_C))
                    << std::hex << mark << ' ' << letter;
            }
        }
    }
    // Without this floor, a decoder that composed nothing would pass by the two-unit branch alone.
    EXPECT_GT(composed, 250);
}

TEST(MacToAnsi, TableAgreesWithMacintoshRoman)
{
    // Where the table gives an ANSI byte, it is the Macintosh Roman character,
    // apart from the Icelandic letters and the currency sign.
    const QByteArray icelandic = bytes({0xA0, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE0});
    for (int b = 0x80; b <= 0xFF; ++b) {
        const auto mac = static_cast<unsigned char>(b);
        const auto ansi = static_cast<unsigned char>(MacToAnsi(bytes({b})).at(0));
        // 0x2E is the full stop given for characters the table has no ANSI byte for, such as A5,
        // the bullet.
        if (ansi == 0x2E || icelandic.contains(static_cast<char>(b)))
            continue;
        EXPECT_EQ(gedcomcp::Windows1252ToUnicode(ansi), gedcomcp::MacRomanToUnicode(mac)) << std::hex << b;
    }
    // Pins bytes the loop skips: A5 gives the full stop, A0 and DE the Icelandic letters DD and
    // DE.
    EXPECT_EQ(MacToAnsi(bytes({'a', 0x8A, 0xA5, 0xA0, 0xDE})), bytes({'a', 0xE4, 0x2E, 0xDD, 0xDE}));
    EXPECT_EQ(MacToAnsi(bytes({'x', 0, 0x8A})), QByteArray("x"));
    EXPECT_TRUE(MacToAnsi(QByteArray()).isEmpty());

    char buffer[8];
    MacToAnsiChars(buffer, "\x80\x9F!");
    EXPECT_EQ(QByteArray(buffer), bytes({0xC4, 0xFC, '!'}));
}

TEST(MacToWide, KeepsWhatTheAnsiTableLoses)
{
    // The bullet A5, a full stop in ANSI, arrives here as 2022. A0, DC and DB give the Icelandic
    // letters and the currency sign.
    QString out;
    MacToWideInto(bytes({0x8A, 0xA5, 0xAA, 0xD2, 0xD3, 0xCE, 0xD0, 0xA0, 0xDC, 0xDB}), out);
    EXPECT_EQ(out, QStringLiteral(u"\u00E4\u2022\u2122\u201C\u201D\u0152\u2013\u00DD\u00D0\u00A4"));
}

TEST(OemConversion, GoesThroughAnsiToCodePage850)
{
    // For example, 00FC is FC in ANSI and 81 in code page 850.
    EXPECT_EQ(WideToOem(QStringLiteral(u"M\u00FC\u00DFig \u00C4\u00F8")),
              bytes({'M', 0x81, 0xE1, 'i', 'g', ' ', 0x8E, 0x9B}));
    // The euro sign is ANSI but not OEM; L with stroke is neither; a
    // character outside the basic plane is one character.
    EXPECT_EQ(WideToOem(QStringLiteral(u"\u20AC\u0141") + QString::fromUcs4(U"\U0001F600")),
              QByteArray("???"));

    // An array, since the conversion overwrites it. The literal is split because the hex escape
    // would otherwise take the following 'e' as another digit.
    char buffer[] = "Stra\xDF"
                    "e \xE9";
    EXPECT_TRUE(CharToOemInPlace(buffer));
    EXPECT_EQ(QByteArray(buffer), bytes({'S', 't', 'r', 'a', 0xE1, 'e', ' ', 0x82}));
    EXPECT_FALSE(CharToOemInPlace(nullptr));
}

} // namespace
