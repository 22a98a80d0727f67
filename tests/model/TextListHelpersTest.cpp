/*
 * Checks small text helpers and the functions that turn fact types, selections and addresses into
 * text for display. The plain string helpers need no setup and run as ordinary tests. Those that
 * may look up language texts run on a fixture derived from RecordTextsTest. Tables pair inputs
 * with expected results and print the input when a case fails.
 */
#include "RecordTextsFixture.h"

#include "GedcomFixture.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/TextListHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Replacing is repeated until no occurrence is left: "aabb" without "ab" is first "ab", then
// empty. If the replacement contains the search text, repeating would never end, so "xax" gets one
// pass. An empty search text changes nothing.
TEST(TextListHelpers, ReplacingEveryOccurrence)
{
    const struct {
        const char *text, *search, *replacement, *result;
    } cases[] = {
        {"%d of %d", "%d", "%.0n", "%.0n of %.0n"},
        {"aabb", "ab", "", ""},     // a replacement can form a new occurrence
        {"xax", "a", "aa", "xaax"}, // a replacement holding the search ends at once
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceAllOccurrences(QString::fromUtf8(c.text), QString::fromUtf8(c.search),
                                        QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.result))
            << c.text << " / " << c.search;
}

TEST(TextListHelpers, LettersSuffixesAndParentheses)
{
    // Empty text counts as all letters, while a byte outside ASCII such as \xE4 is no letter.
    EXPECT_TRUE(IsAllLetters(""));
    EXPECT_TRUE(IsAllLetters("AbcZ"));
    EXPECT_FALSE(IsAllLetters("Ab1"));
    EXPECT_FALSE(IsAllLetters("\xE4"));
    EXPECT_TRUE(IsAllLettersOrDateChars("ABT19?x_X"));
    EXPECT_FALSE(IsAllLettersOrDateChars("1900-01"));

    // The separator is a forward slash, added only if missing. An empty path stays empty, so it
    // does not turn into the root directory.
    EXPECT_EQ(AddTrailingBackslash("/data"), "/data/");
    EXPECT_EQ(AddTrailingBackslash("/data/"), "/data/");
    EXPECT_EQ(AddTrailingBackslash(""), "");
    // The ending is compared with case, so ".JPG" does not count as ".jpg" and the suffix is added
    // again.
    EXPECT_EQ(AppendUnlessEndsWith(QStringLiteral("Bild.JPG"), QStringLiteral(".jpg")),
              QStringLiteral("Bild.JPG.jpg"));
    EXPECT_EQ(AppendUnlessEndsWith(QStringLiteral("Bild.jpg"), QStringLiteral(".jpg")),
              QStringLiteral("Bild.jpg"));
    EXPECT_TRUE(WideEndsWith(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(WideEndsWith(QStringLiteral("c"), QStringLiteral("abc")));
    EXPECT_FALSE(WideEndsWith(QStringLiteral("ABC"), QStringLiteral("bc")));
    EXPECT_TRUE(WideEndsWithText(QStringLiteral("ABC"), QStringLiteral("bc")));
    EXPECT_EQ(EncloseInParentheses(QStringLiteral("Ḱöln 東")), QStringLiteral("(Ḱöln 東)"));
    // Empty text gives no empty pair of parentheses.
    EXPECT_EQ(EncloseInParentheses(QString()), QString());
}

class TextListTexts : public wzhtest::RecordTextsTest
{
};

TEST_F(TextListTexts, FactTypeTexts)
{
    // The part after "EVEN." is used as it stands; a tag without a language text is returned
    // unchanged.
    EXPECT_EQ(GetFactTypeText("EVEN.Taufe"), QStringLiteral("Taufe"));
    EXPECT_EQ(GetFactTypeText("EVEN"), QStringLiteral("EVEN"));
    EXPECT_EQ(GetFactTypeText("BIRT"), LookupLangText("BIRT", true));
    EXPECT_EQ(GetFactTypeText("XYZQ"), QStringLiteral("XYZQ"));
}

TEST_F(TextListTexts, SelectionSummaries)
{
    EXPECT_EQ(GetSelectionSummaryTextPlain(QString()), GetLangText("all"));
    QStringList ten;
    for (int i = 1; i <= 11; ++i)
        ten.append(QStringLiteral("Ort%1").arg(i));
    const QStringList eleven = ten;
    ten.removeLast();
    // Ten tab-separated entries still fit, one per line. With eleven, nine are shown and the tenth
    // line counts the rest: 11 - 9 = "+2".
    EXPECT_EQ(GetSelectionSummaryTextPlain(ten.join(u'\t')).split(u'\n'), ten);
    QStringList shown = eleven.mid(0, 9);
    shown.append(QStringLiteral("+2"));
    EXPECT_EQ(GetSelectionSummaryTextPlain(eleven.join(u'\t')).split(u'\n'), shown);
    // A key without a language text is dropped from the summary.
    EXPECT_EQ(GetSelectionSummaryTextTranslated(QStringLiteral("BIRT\tnoSuchKeyHere")), GetLangText("BIRT"));

    static int cleared = 0;
    // The counter is static so that the lambda can reach it without a capture. Just one of the two
    // calls below may run the clearer, which is then unset for later tests.
    SetPersonSelectionClearer([] { ++cleared; });
    GetSelectionSummaryTextPlain(QStringLiteral("Kiel"));
    GetSelectionSummaryTextPlain(QString());
    SetPersonSelectionClearer(nullptr);
    EXPECT_EQ(cleared, 1);
}

// Postcode and city share a line, and absent parts leave no blank one. Without address parts the
// place is used, then the fact's own value, but a bare "Y" gives nothing.
TEST_F(TextListTexts, AddressBlocks)
{
    const struct {
        const char *fact;
        const char *block;
    } cases[] = {
        {"0 RESI\n1 ADDR Hauptstr. 1\n2 POST 24103\n2 CITY Kiel\n2 CTRY Deutschland",
         "Hauptstr. 1\r\n24103 Kiel\r\nDeutschland"},
        {"0 RESI\n1 ADDR\n2 ADR1 Hof 3\n2 ADR2 Hinterhaus\n2 STAE SH", "Hof 3\r\nHinterhaus\r\nSH"},
        {"0 RESI\n1 POST 10115\n1 CITY Berlin", "10115 Berlin"},
        {"0 BIRT\n1 PLAC Hamburg", "Hamburg"},
        {"0 RESI Gut Eichhof", "Gut Eichhof"},
        {"0 RESI Y", ""},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TMyData> fact(wzhtest::BuildNode(c.fact));
        EXPECT_EQ(GetAddressBlockText(fact.get()), QString::fromUtf8(c.block)) << c.fact;
    }
    EXPECT_EQ(GetAddressBlockText(nullptr), QString());
}

} // namespace
