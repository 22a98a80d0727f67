/*
 * Pins the text keys by which dates sort, the ordering and the bounded list insertion that rest on
 * them, and the rewriting of typed dates into display form. Each test passes a German or English
 * context to the helpers, because the words and the order of day and month they read depend on it.
 * The exact keys are fixed first; the later tests then rely on how those keys compare.
 */
#include "DateTestContexts.h"

#include "foundation/DateSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using datetest::EnglishDates;
using datetest::GermanDates;

TEST(DateSort, SortStringsOfEachShape)
{
    const TDateContext de = GermanDates();
    // A key holds the calendar, 1 for B.C. or else 2, four digits of year, one hex digit of month,
    // two digits of day and one hex digit for the qualifier. So 5 JAN 1900 is / 2 1900 1 05 3, and
    // October is A. Missing parts are zeros. The qualifier runs from 1 (before) through 3 (exact)
    // to B (after), which orders dates within one day. The slash is below the letters in ASCII, so
    // other calendars come last.
    const std::pair<const char *, const char *> cases[] = {
        {"", "/200000003"},
        {"(after the war)", "/200000003"},
        {"after the war", "/200000003"},
        {"5 JAN 1900", "/219001053"},
        {"05.01.1900", "/219001053"},
        {"ABT 1900", "/219000004"},
        {"ca. 05.01.1900", "/219001054"},
        {"circa 5 JAN 1900", "/219001054"},
        {"BEF 1900", "/219000001"},
        {"AFT 1900", "/21900000B"},
        {"TO 1900", "/219000002"},
        {"EST 1900", "/219000005"},
        {"CAL 1900", "/219000005"},
        {"INT 1900 (text)", "/219000007"},
        {"FROM 1900 TO 1910", "/219000009"},
        {"BET 1900 AND 1910", "/21900000A"},
        {"zw. 5 OCT 1900 und 1910", "/21900A05A"},
        {"1900 B.C.", "/119000003"},
        {"ABT 500 BC", "/105000004"},
        {"50", "/200500003"},
        {"12345", "/212340003"},
        {"@#DJULIAN@ 5 JAN 1700", "A217001053"},
        {"@#DHEBREW@ 5 ELL 5700", "H25700D053"},
        {"@#DFRENCH R@ 1 VEND 12", "F200121013"},
        {"@#DROMAN@ 1900", "R219000003"},
        {"5 JAN 1699/00", "/216991053"},
        {"(Sommer 1900)", "/219000003"},
        {"(05.01.1900)", "/219001053"},
        {"DEAD", "/200000003"},
        {"Tot", "/200000003"},
    };
    for (const auto &[text, key] : cases)
        EXPECT_EQ(DateSortString(de, QString::fromUtf8(text)), QString::fromUtf8(key)) << text;

    // Where no date can be read, GetDateSortString hands back its last argument, while
    // DateSortString gives DEAD a key with year 0000.
    EXPECT_EQ(GetDateSortString(de, QStringLiteral("DEAD"), QString()), "");
    EXPECT_EQ(GetDateSortString(de, QStringLiteral("@#DFRENCH 1 VEND 12"), QStringLiteral("x")), "x");
    EXPECT_EQ(GetDateSortString(de, QStringLiteral("(kein Jahr)"), QStringLiteral("x")), "x");
    // The month comes first in this context, so 01/05 is 5 January: month 1, day 05, and 4 for the
    // approximate date.
    EXPECT_EQ(DateSortString(EnglishDates(), QStringLiteral("abt. 01/05/1900")), "/219001054");
}

TEST(DateSort, ShuffledDatesComeInOrder)
{
    const TDateContext de = GermanDates();
    // In the expected order: B.C. first (by the number of the year, as the key holds the year
    // itself), then by year, month and day; within one day a date before it, up to it, exact,
    // approximate, period, range, after it; other calendars last.
    const QStringList ordered = {
        "50 B.C.",
        "1900 B.C.",
        "",
        "850",
        "vor 1900",
        "bis 1900",
        "1900",
        "ca. 1900",
        "errechnet 1900",
        "interpretiert 1900 (laut Taufbuch)",
        "seit 1900",
        "zw. 1900 und 1910",
        "nach 1900",
        "01.1900",
        "vor 05.01.1900",
        "05.01.1900",
        "ca. 05.01.1900",
        "nach 05.01.1900",
        "06.01.1900",
        "02.1900",
        "12.1900",
        "1901",
        "@#DJULIAN@ 1700",
        "@#DJULIAN@ 05.01.1700",
        "@#DHEBREW@ 5700",
    };
    QStringList shuffled = ordered;
    // A fixed seed keeps the shuffle the same from run to run with the same standard library.
    std::mt19937 random(20261214);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Entries with equal keys would stay in shuffled order, so each entry of the list needs a key
    // of its own.
    std::stable_sort(shuffled.begin(), shuffled.end(), [&](const QString &a, const QString &b) {
        return CompareDateSortStrings(DateSortString(de, a), DateSortString(de, b)) < 0;
    });
    EXPECT_EQ(shuffled, ordered);
}

TEST(DateSort, InsertByDateSortStringKeepsOrderAndMaximum)
{
    const TDateContext de = GermanDates();
    QList<QPair<QString, int>> list;
    // With -1 as the maximum the list grows without a limit. The dates arrive out of order and end
    // as 1900, 1910, 1920, which is 2, 1, 4 by their numbers.
    InsertByDateSortString(de, list, -1, QStringLiteral("1910"), 1);
    InsertByDateSortString(de, list, -1, QStringLiteral("1900"), 2);
    InsertByDateSortString(de, list, -1, QStringLiteral("DEAD"), 3); // no date: left out
    InsertByDateSortString(de, list, -1, QStringLiteral("1920"), 4);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].second, 2);
    EXPECT_EQ(list[2].second, 4);

    InsertByDateSortString(de, list, 3, QStringLiteral("1930"), 5); // full and greater: not appended
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list[2].second, 4);
    InsertByDateSortString(de, list, 3, QStringLiteral("1890"), 6); // smaller: in, the last one out
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].second, 6);
    EXPECT_EQ(list[2].second, 1);
    // The new 1900 goes behind the one already there and pushes 1910 out, leaving 6, 2, 7.
    InsertByDateSortString(de, list, 3, QStringLiteral("1900"), 7); // equal keys keep arrival order
    EXPECT_EQ(list[1].second, 2);
    EXPECT_EQ(list[2].second, 7);
}

TEST(DateSort, NormalizeDateEntry)
{
    const TDateContext de = GermanDates();
    // Eight digits are read in the order of the context first, then with the year in front.
    // 19000105 would be day 19 of month 00, so it is taken as 1900, 01, 05. 12345678 fails both
    // ways, with month 34 and then month 56, and stays as typed. Zeros for day or month mean that
    // the part is not known.
    const std::pair<const char *, const char *> cases[] = {
        {"05011900", "05.01.1900"}, // day first
        {"19000105", "05.01.1900"}, // year first
        {"19000000", "1900"},
        {"19000500", "05.1900"},
        {"12345678", "12345678"}, // no date either way
        {"5 JAN 1900", "05.01.1900"},
        {"ca. 5.1.1900", "ca. 05.01.1900"},
        {"um 1900", "ca. 1900"},
        {"1900-1910", "von 1900 bis 1910"},
        {"5. Januar 1900", "05.01.1900"},
        {"5 Jan. 1900", "05.01.1900"},
        {"nach dem Krieg", "nach dem Krieg"},
        {"", ""},
    };
    for (const auto &[typed, display] : cases)
        EXPECT_EQ(NormalizeDateEntry(de, QString::fromUtf8(typed)), QString::fromUtf8(display)) << typed;

    EXPECT_EQ(NormalizeDateEntry(EnglishDates(), QStringLiteral("01051900")), "01/05/1900");
    EXPECT_EQ(NormalizeDateEntry(EnglishDates(), QStringLiteral("January 5 1900")), "01/05/1900");
    // Different spellings of 05.01.1900 count as the same, but a qualifier makes a different date.
    EXPECT_TRUE(SameDateText(de, QStringLiteral("05011900"), QStringLiteral("5 JAN 1900")));
    EXPECT_FALSE(SameDateText(de, QStringLiteral("05011900"), QStringLiteral("ca. 5 JAN 1900")));
}

TEST(DateSort, DottedAndIsoDatesAreReadInEveryLanguage)
{
    const TDateContext en = EnglishDates();
    // Dots mean day first even where the context puts the month first, so 12.03.1950 is 12 March
    // and is shown as 03/12/1950.
    const std::pair<const char *, const char *> english[] = {
        {"12.03.1950", "03/12/1950"}, {"1950-03-12", "03/12/1950"}, {"abt. 12.03.1950", "abt. 03/12/1950"},
        {"31.02.1950", "31.02.1950"}, // no such day: kept as typed
        {"12.03.50", "12.03.50"},     // a two-digit year is not unambiguous
    };
    for (const auto &[typed, display] : english)
        EXPECT_EQ(NormalizeDateEntry(en, QString::fromUtf8(typed)), QString::fromUtf8(display)) << typed;
    EXPECT_EQ(NormalizeDateEntry(GermanDates(), QStringLiteral("1950-03-12")), "12.03.1950");

    // Just the shape counts here, three numbers with separators: month 13 and a two-digit year
    // both pass.
    for (const char *text : {"12.03.1950", "1950-3-12", "3/12/50", "um 12.13.1950"})
        EXPECT_TRUE(LooksLikeDate(QString::fromLatin1(text))) << text;
    // One or two numbers are not enough, since 935/950 or 1425-1426 can be a pair of years.
    for (const char *text : {"1950", "935/950", "1425-1426", "nach dem Krieg", "12.03"})
        EXPECT_FALSE(LooksLikeDate(QString::fromLatin1(text))) << text;
}
