#include "DateTestContexts.h"

#include "foundation/DateFormat.h"
#include "foundation/DateTriples.h"

#include <gtest/gtest.h>

using datetest::EnglishDates;
using datetest::GermanDates;

namespace
{

struct TTripleCase {
    const char *text;
    int mode;
    int day, month, year;
};

} // namespace

TEST(DateTriples, ParseDateTextReadsPartialUncertainAndRangedDates)
{
    const TDateContext de = GermanDates();
    const TTripleCase cases[] = {
        {"05.01.1900", 0, 5, 1, 1900},
        {"01.1900", 0, 0, 1, 1900},
        {"1900", 0, 0, 0, 1900},
        {"1900.05", 0, 0, 5, 1900},    // a middle number of 100 or more is the year
        {"??.05.1900", 0, 0, 5, 1900}, // placeholders alone read as 0
        {"19??", 0, 0, 0, -1900},
        {"1900?", 0, 0, 0, 1900},
        {"ca 1900", 0, 0, 0, -1900},
        {"ca. 05.01.1900", 0, -5, 1, 1900}, // text before the first number
        {"50", 0, 0, 0, 50},
        {"050", 0, 0, 0, 0},
        {"05.01.50", 0, 5, 1, 50}, // small years stay in three-part dates
        {"32.01.1900", 0, -32, 1, 1900},
        {"05.13.1900", 0, 5, -13, 1900},
        {"1900 - 1910", 0, 0, 0, 1900},
        {"05.01.1900 - 10.02.1910", 0, 5, 1, 1900},
        {"vor 05.1900", 0, 0, -5, 1900}, // two parts with text before
        {"", 0, 0, 0, 0},
        {"nichts", 0, 0, 0, 0},
        {"19??", 1, 0, 0, 0}, // digits only: placeholders end the number
        {"05.01.1900", 1, 5, 1, 1900},
    };
    for (const TTripleCase &c : cases) {
        int d = 9, m = 9, y = 9;
        ParseDateText(de, QString::fromUtf8(c.text), d, m, y, c.mode);
        EXPECT_EQ(d, c.day) << c.text;
        EXPECT_EQ(m, c.month) << c.text;
        EXPECT_EQ(y, c.year) << c.text;
    }

    // Month first and year first formats put the numbers into their own fields.
    int d = 0, m = 0, y = 0;
    DecodeDateText(EnglishDates(), QStringLiteral("01/05/1900"), d, m, y);
    EXPECT_EQ(std::make_tuple(d, m, y), std::make_tuple(5, 1, 1900));
    DecodeDateText(EnglishDates(QStringLiteral("yyyy-MM-dd"), u'-'), QStringLiteral("1900-01-05"), d, m, y);
    EXPECT_EQ(std::make_tuple(d, m, y), std::make_tuple(5, 1, 1900));
}

// A dual year ("1699/00", and the wider "935/950" other programs write) reads alike whatever
// separator the shown dates use: its first year, uncertain. Only where dates are written year
// first with "/" does a suffix that could be a month stay a month.
TEST(DateTriples, DualYearsReadAlikeInEveryDateFormat)
{
    struct TDualCase {
        const char *text;
        int day, month, year;
    };
    const TDualCase cases[] = {
        {"935/950", 0, 0, -935},
        {"1699/00", 0, 0, -1699},
        {"1699/1700", 0, 0, -1699},
        {"ABT 935/950", 0, 0, -935},
        {"12 MAR 1699/00", 0, 0, -1699},
    };
    const std::pair<const char *, TDateContext> contexts[] = {
        {"dd.MM.yyyy", GermanDates()},
        {"MM/dd/yyyy", EnglishDates()},
        {"dd/MM/yyyy", EnglishDates(QStringLiteral("dd/MM/yyyy"), u'/')},
        {"yyyy-MM-dd", GermanDates(QStringLiteral("yyyy-MM-dd"), u'-')},
    };
    for (const auto &[name, context] : contexts) {
        for (const TDualCase &c : cases) {
            int d = 9, m = 9, y = 9;
            DecodeDateText(context, QString::fromUtf8(c.text), d, m, y);
            EXPECT_EQ(std::make_tuple(d, m, y), std::make_tuple(c.day, c.month, c.year))
                << name << ": " << c.text;
        }
    }
    int d = 0, m = 0, y = 0;
    DecodeDateText(EnglishDates(QStringLiteral("yyyy/MM/dd"), u'/'), QStringLiteral("1900/05"), d, m, y);
    EXPECT_EQ(std::make_tuple(d, m, y), std::make_tuple(0, 5, 1900));
    DecodeDateText(EnglishDates(QStringLiteral("yyyy/MM/dd"), u'/'), QStringLiteral("1699/00"), d, m, y);
    EXPECT_EQ(std::make_tuple(d, m, y), std::make_tuple(0, 0, -1699));
}

TEST(DateTriples, ReadShortDateNeedsAWholeRealDate)
{
    int y = 0, m = 0, d = 0;
    const QString dmy = QStringLiteral("dd.MM.yyyy");
    EXPECT_TRUE(ReadShortDate(u" 5 . 1 . 1900 ", dmy, u'.', y, m, d));
    EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(1900, 1, 5));
    EXPECT_TRUE(ReadShortDate(u"5.1.1900.", dmy, u'.', y, m, d));
    EXPECT_TRUE(ReadShortDate(u"5.1.07", dmy, u'.', y, m, d));
    EXPECT_EQ(y, 2007);
    EXPECT_FALSE(ReadShortDate(u"5.1", dmy, u'.', y, m, d)); // no year is made up
    EXPECT_FALSE(ReadShortDate(u"29.2.1900", dmy, u'.', y, m, d));
    EXPECT_FALSE(ReadShortDate(u"5.1.19000", dmy, u'.', y, m, d));
    EXPECT_FALSE(ReadShortDate(u"5.1.1900 x", dmy, u'.', y, m, d));
    EXPECT_TRUE(ReadShortDate(u"1/5/1900", QStringLiteral("MM/dd/yyyy"), u'/', y, m, d));
    EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(1900, 1, 5));
}

TEST(DateTriples, ParseDateNumberMarksPlaceholders)
{
    EXPECT_EQ(ParseDateNumber(u"1900"), 1900);
    EXPECT_EQ(ParseDateNumber(u"19?5"), -1905);
    EXPECT_EQ(ParseDateNumber(u"x_"), 0);
    EXPECT_EQ(ParseDateNumber(u""), 0);
    EXPECT_EQ(DateDigitValue(u'X'), 0);
    EXPECT_EQ(DateDigitValue(u'a'), -1);
}

TEST(DateTriples, SortKeyAndComparisons)
{
    const TDateContext de = GermanDates();
    EXPECT_EQ(DateSortKey(de, QStringLiteral("05.01.1900")), 1900 * 416 + 32 + 5);
    EXPECT_EQ(DateSortKey(de, QStringLiteral("19??")), 1900 * 416);

    EXPECT_TRUE(IsDateAfter(1, 1, 1901, 31, 12, 1900));
    EXPECT_FALSE(IsDateAfter(5, 1, 1900, 5, 0, 1900)); // missing month on one side
    EXPECT_FALSE(IsDateAfter(5, 1, 1900, 5, 1, 1900));
    EXPECT_TRUE(IsDateAfterOrEqual(5, 1, 1900, 5, 1, 1900));
    EXPECT_FALSE(IsDateAfter(5, 1, 0, 5, 1, 1900));    // unknown year
    EXPECT_TRUE(IsDateAfter(6, -1, 1900, 5, 1, 1900)); // uncertain parts count by magnitude
    EXPECT_TRUE(IsDateTextAfter(de, QStringLiteral("06.01.1900"), QStringLiteral("05.01.1900")));

    EXPECT_EQ(YearsBetween(5, 6, 1900, 4, 6, 1950), 49);
    EXPECT_EQ(YearsBetween(5, 6, 1900, 0, 6, 1950), 50);
    EXPECT_EQ(YearsBetween(5, 6, -1900, 4, 6, 1950), -49);
    EXPECT_EQ(YearsBetween(0, 0, 1900, 0, 0, 1950), 50);
}

TEST(DateTriples, CalendarRules)
{
    EXPECT_TRUE(IsCalendarLeapYear(1500));
    EXPECT_FALSE(IsCalendarLeapYear(1700));
    EXPECT_FALSE(IsCalendarLeapYear(1900));
    EXPECT_TRUE(IsCalendarLeapYear(2000));
    EXPECT_TRUE(IsInvalidDayOrMonth(29, 2, 1900));
    EXPECT_FALSE(IsInvalidDayOrMonth(29, 2, 2000));
    EXPECT_TRUE(IsInvalidDayOrMonth(31, 4, 0));
    EXPECT_FALSE(IsInvalidDayOrMonth(40, 0, 1900));
    EXPECT_TRUE(IsInvalidDayOrMonth(1, 13, 1900));
    EXPECT_TRUE(IsInvalidDayOrMonth(29, 2, -1900)); // an uncertain 1900 is still no leap year
}

TEST(DateFormat, FormatPartialDateAndFullFormats)
{
    const TDateContext de = GermanDates();
    EXPECT_EQ(FormatPartialDate(de, 1900, 1, 5), "05.01.1900");
    EXPECT_EQ(FormatPartialDate(de, 1900, 1, 0), "01.1900");
    EXPECT_EQ(FormatPartialDate(de, 0, 1, 5), "05.01");
    EXPECT_EQ(FormatPartialDate(de, 1900, 0, 5), "05.1900");
    EXPECT_EQ(FormatPartialDate(de, 0, 0, 0), "");
    EXPECT_EQ(FormatPartialDate(de, 50, 3, 12), "12.03.0050");
    EXPECT_EQ(FormatPartialDate(de, 1900, 2, 30), "30.02.1900");
    const TDateContext us = EnglishDates();
    EXPECT_EQ(FormatPartialDate(us, 1900, 1, 5), "01/05/1900");
    EXPECT_EQ(FormatPartialDate(us, 1900, 4, 0), "04/1900");
    const TDateContext iso = EnglishDates(QStringLiteral("yyyy-MM-dd"), u'-');
    EXPECT_EQ(FormatPartialDate(iso, 1900, 4, 0), "1900-04");

    EXPECT_EQ(MakeFullDateFormat(QStringLiteral("d.M.yy"), u'.'), "dd.MM.yyyy");
    EXPECT_EQ(MakeFullDateFormat(QStringLiteral("TT.MM.JJJJ"), u'.'), "TT.MM.JJJJ");
    EXPECT_EQ(MakeFullDateFormat(QStringLiteral("M/d/yyyy"), u'/'), "MM/dd/yyyy");
    EXPECT_EQ(MakeFullDateFormat(QStringLiteral("dd.MM.yy."), u'.'), "dd.MM.yyyy.");
    EXPECT_EQ(MakeFullDateFormat(QStringLiteral("MM.yy"), u'.'), "MM.yyyy.dd");
}

// Short fields as few digits as they need, long ones padded; a two-letter year keeps its last two
// digits; parts that name no field, empty ones among them, stand as written.
TEST(DateFormat, FormatShortDateFieldsAndParts)
{
    const struct {
        const char *format;
        char16_t separator;
        int year, month, day;
        const char *expected;
    } cases[] = {
        {"dd.MM.yyyy", u'.', 1850, 3, 7, "07.03.1850"},
        {"d.M.yyyy", u'.', 1850, 11, 7, "7.11.1850"},
        {"d.M.yy", u'.', 1905, 1, 31, "31.1.05"},
        {"yyyy-MM-dd", u'-', 7, 12, 1, "0007-12-01"},
        {"MM/dd/yyyy", u'/', 12345, 1, 2, "01/02/12345"},
        {"dd..MM.x", u'.', 1900, 4, 5, "05..04.x"},
        {"", u'.', 1900, 4, 5, ""},
        {"dd.MM.yyyy", u'.', -5, -1, 100, "100.-1.-005"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatShortDate(QString::fromLatin1(c.format), QChar(c.separator), c.year, c.month, c.day),
                  QString::fromLatin1(c.expected));
    }
}

// Only formats whose numeric dates read back can hold the family's dates: the C locale's
// "d MMM yyyy" (a blank and a month name) cannot.
TEST(DateFormat, ReadableShortDateFormats)
{
    const struct {
        const char *format;
        char16_t separator;
        bool readable;
    } cases[] = {
        {"dd.MM.yy", u'.', true},    {"M/d/yy", u'/', true},       {"yyyy-MM-dd", u'-', true},
        {"TT.MM.JJJJ", u'.', true},  {"dd.MM.yyyy.", u'.', true},  {"d MMM yyyy", u' ', false},
        {"d MM yyyy", u' ', false},  {"dd.MMM.yyyy", u'.', false}, {"dd.MM", u'.', false},
        {"dd.dd.yyyy", u'.', false}, {"dd,MM,yyyy", u',', false},  {"", u'.', false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsReadableShortDateFormat(QString::fromUtf8(c.format), QChar(c.separator)), c.readable)
            << c.format;
}

TEST(DateFormat, ExtractYearText)
{
    const TDateContext de = GermanDates();
    const std::pair<const char *, const char *> cases[] = {
        {"5 JAN 1900", "1900"},
        {"05.01.1900", "1900"},
        {"1900", "1900"},
        {"ca. 1900", "1900"},
        {"vor 05.1900", "1900"},
        {"1900.05", "1900"},
        {"1900 B.C.", "1900"},
        {"05/01/1900", "1900"}, // another separator: the run in the year field's
                                // place
        {"05.01.", "?"},
        {"05.01.50", "50"},
        {"5 JAN 1699/00", "1699"},
        {"abc1900", "1900"},
        {"kein Datum", "kein Datum"},
        {"", ""},
    };
    for (const auto &[text, year] : cases)
        EXPECT_EQ(GetDateYearText(de, QString::fromUtf8(text)), QString::fromUtf8(year)) << text;
    EXPECT_EQ(FindFourDigitYear(u"12345"), "2345");
    EXPECT_EQ(FindFourDigitYear(u"12 ab"), "?");
}
