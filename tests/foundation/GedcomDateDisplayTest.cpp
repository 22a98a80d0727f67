#include "DateTestContexts.h"

#include "foundation/GedcomDateDisplay.h"
#include "foundation/GedcomDateGrammar.h"

#include <gtest/gtest.h>

#include <QStringList>

using datetest::EnglishDates;
using datetest::GermanDates;

TEST(GedcomDateGrammar, ValidityOfTheValuesShownInDisplayForm)
{
    const TDateContext de = GermanDates();
    const char *valid[] = {"1900",
                           "JAN 1900",
                           "5 JAN 1900",
                           "5 jan 1900",
                           "ABT 1900",
                           "TO 5 JAN 1900",
                           "1900 B.C.",
                           "ABT 1900 B.C.",
                           "FROM 1900",
                           "FROM 1900 TO",
                           "FROM JAN 1900 TO 5 MAR 1910",
                           "BET 1900",
                           "BET 1900 AND 1910",
                           "BET 5 JAN 1900 AND MAR 1910",
                           "INT 1900",
                           "INT 5 JAN 1900 (told)",
                           "@#DJULIAN@ ABT 1700",
                           "@#DFRENCH R@ 1 VEND 12",
                           "@#DFRENCHR@ COMP 12",
                           "@#DHEBREW@ 5 ADS 5700",
                           "@#DROMAN@ 5 KAL 1900",
                           "5 JANUARY 1900",
                           "5 MÄR 1900",
                           "5 Oktober 1900",
                           "DEAD",
                           "not married",
                           "  5   JAN  1900 "};
    const char *invalid[] = {"",
                             "(after the war)",
                             "1900/01",
                             "JAN 1900 B.C.",
                             "INT 5 JAN 1900",
                             "INT JAN 1900",
                             "BET 5 JAN 1900",
                             "BET JAN 1900",
                             "FROM JAN 1900 TO",
                             "BET 1900 AND",
                             "5 JAN",
                             "JAN",
                             "ABT",
                             "1900 AD",
                             "@#DFRENCH 1 VEND 12",
                             "@#DHEBREW@ 5 JAN 5700",
                             "5 TSH 5700",
                             "ABT @#DJULIAN@ 1700",
                             "05.01.1900",
                             "SUBMITTED"};
    for (const char *text : valid)
        EXPECT_TRUE(IsValidGedcomDate(de, QString::fromUtf8(text))) << text;
    for (const char *text : invalid)
        EXPECT_FALSE(IsValidGedcomDate(de, QString::fromUtf8(text))) << text;

    // The language's month names count only in that language.
    EXPECT_FALSE(IsValidGedcomDate(EnglishDates(), QString::fromUtf8("5 Oktober 1900")));
}

TEST(GedcomDateGrammar, WellFormedValuesBeyondTheDisplayForms)
{
    const TDateContext de = GermanDates();
    const char *wellFormed[] = {"1699/00",
                                "5 JAN 1699/00",
                                "BET 1699/00 AND 1700/01",
                                "ABT @#DJULIAN@ 1700",
                                "FROM @#DJULIAN@ 1700 TO @#DGREGORIAN@ 1710",
                                "5 AUG 100 B.C.",
                                "ABT 500 BC",
                                "FROM 100 B.C. TO 50",
                                "(after the war)",
                                "INT 5 JAN 1900 (told)",
                                "AFT @#DFRENCH R@ 5 VEND 3",
                                "BET @#DHEBREW@ 5 NSN 5700 AND @#DHEBREW@ 13 ELL 5710"};
    const char *malformed[] = {
        "INT 5 JAN 1900",         "BET 5 JAN 1900", "FROM 1900 TO ABT 1910", "AND 1900", "ABT ABT 1900",
        "FROM FROM 1900 TO 1910", "5 JAN 1900 IF",  "@#DHEBREW@ 1699/00",    "19??",     "12 Feb 1850-1851"};
    for (const char *text : wellFormed)
        EXPECT_TRUE(IsWellFormedGedcomDate(de, QString::fromUtf8(text))) << text;
    for (const char *text : malformed)
        EXPECT_FALSE(IsWellFormedGedcomDate(de, QString::fromUtf8(text))) << text;
}

TEST(GedcomDateGrammar, MonthWordsOfEachCalendar)
{
    const TDateContext de = GermanDates();
    EXPECT_EQ(GedcomMonthNumber(de, u"jan", 0), 1);
    EXPECT_EQ(GedcomMonthNumber(de, u"MÄR", 1), 3);
    EXPECT_EQ(GedcomMonthNumber(de, u"Dezember", 0), 12);
    EXPECT_EQ(GedcomMonthNumber(de, u"September", 0), 9);
    EXPECT_EQ(GedcomMonthNumber(de, u"TSH", 0), 0);
    EXPECT_EQ(GedcomMonthNumber(de, u"ELL", 2), 13);
    EXPECT_EQ(GedcomMonthNumber(de, u"COMP", 3), 13);
    EXPECT_EQ(GedcomMonthNumber(de, u"JAN", 3), 0);
    EXPECT_EQ(GedcomMonthNumber(de, u"anything", 4), 99);
    EXPECT_EQ(GedcomMonthNumber(de, u"JAN", 6), 0);
    EXPECT_EQ(DropFirstWord(QStringLiteral("  one    two  three ")), "two three");
    EXPECT_EQ(DropFirstWord(QString()), "");
}

TEST(GedcomDateDisplay, ConvertsValidValuesWithTheLanguageWords)
{
    const TDateContext de = GermanDates();
    const std::pair<const char *, const char *> cases[] = {
        {"5 JAN 1900", "05.01.1900"},
        {"JAN 1900", "01.1900"},
        {"1900", "1900"},
        {"ABT 1900", "ca. 1900"},
        {"abt 5 jan 1900", "ca. 05.01.1900"},
        {"EST 1900", "geschätzt 1900"},
        {"CAL 1900", "errechnet 1900"},
        {"BEF 1900", "vor 1900"},
        {"AFT JAN 1900", "nach 01.1900"},
        {"TO 1900", "bis 1900"},
        {"FROM 1900 TO 1910", "von 1900 bis 1910"},
        {"FROM 5 JAN 1900 TO FEB 1910", "von 05.01.1900 bis 02.1910"},
        {"from 1900 to 1910", "von 1900 bis 1910"},
        {"FROM 1900", "seit 1900"},
        {"FROM 1900 TO", "seit 1900"},
        {"BET 1900 AND 1910", "zw. 1900 und 1910"},
        {"Bet 1900 and 1910", "zw. 1900 und 1910"},
        {"BET 1900", "zw. 1900"},
        {"INT 5 JAN 1900 (as told by the priest)", "interpretiert 05.01.1900 (as told by the priest)"},
        {"INT JAN 1900 (text)", "interpretiert 01.1900 (text)"},
        {"@#DJULIAN@ 5 JAN 1700", "@#DJULIAN@ 05.01.1700"},
        {"@#DJULIAN@ ABT 1700", "@#DJULIAN@ ca. 1700"},
        {"@#DGREGORIAN@ 5 JAN 1900", "05.01.1900"},
        {"5 JANUARY 1900", "05.01.1900"},
        {"5 MÄR 1900", "05.03.1900"},
        {"5 MARCH 1900", "05.03.1900"},
        {"5  JAN   1900", "05.01.1900"},
        {"12 MAR 50", "12.03.0050"},
        {"29 FEB 1900", "29.02.1900"},
        {"45 JAN 1900", "45 JAN 1900"}, // no display form for such a day: kept
        {"5 JAN 12345", "5 JAN 12345"}, // nor for such a year
        {"DEAD", "Tot"},
        {"stillborn", "Totgeboren"},
        {"(DEAD)", "Tot"},
        {"NOT MARRIED", "NOT MARRIED"},
        {"not married", "not married"},
        {"(after the war)", "after the war"},
        // Shown as they are.
        {"@#DHEBREW@ 5 TSH 5700", "@#DHEBREW@ 5 TSH 5700"},
        {"@#DFRENCH R@ 1 VEND 12", "@#DFRENCH R@ 1 VEND 12"},
        {"@#DROMAN@ 5 KAL 1900", "@#DROMAN@ 5 KAL 1900"},
        {"1900 B.C.", "1900 B.C."},
        {"JAN 1900 B.C.", "JAN 1900 B.C."},
        {"1900/01", "1900/01"},
        {"INT 5 JAN 1900", "INT 5 JAN 1900"},
        {"BET 5 JAN 1900", "BET 5 JAN 1900"},
        {"", ""},
    };
    for (const auto &[gedcom, display] : cases)
        EXPECT_EQ(GedcomDateToDisplay(de, QString::fromUtf8(gedcom)), QString::fromUtf8(display)) << gedcom;

    EXPECT_EQ(GedcomDateToDisplay(EnglishDates(), QStringLiteral("ABT 5 JAN 1900")), "abt. 01/05/1900");
}

TEST(GedcomDateDisplay, MissingWordsFallBack)
{
    TDateContext c = GermanDates();
    c.keywordVariants[static_cast<int>(TDateKeyword::From2)].clear();
    EXPECT_EQ(GedcomDateToDisplay(c, QStringLiteral("FROM 1900")), "von 1900");
    c.keywordVariants[static_cast<int>(TDateKeyword::Abt)].clear();
    EXPECT_EQ(GedcomDateToDisplay(c, QStringLiteral("ABT 1900")), "ABT 1900");
    c.ldsTexts[5].clear();
    EXPECT_EQ(GedcomDateToDisplay(c, QStringLiteral("DEAD")), "DEAD");
}

// A value of the plain form "5 JAN 1900" shows as the same value with other blanks, which the
// general reading takes: days and years at and beyond their limits, every month, forms one
// letter or digit away from the plain one, in two date formats.
TEST(GedcomDateDisplay, PlainDayMonthYearShowsAsWithOtherBlanks)
{
    QStringList values;
    const char *months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (const char *month : months)
        for (const char *day : {"0", "1", "01", "9", "29", "30", "31", "32", "99"})
            for (const char *year : {"0", "1", "0001", "999", "1900", "2024", "9999"})
                values << QStringLiteral("%1 %2 %3").arg(day, month, year);
    values << "123 JAN 1900" << "5 JAN 19000" << "5 JANU 1900" << "5 jan 1900" << "5 JAN 1900 B.C."
           << "5 JAN" << "5 XYZ 1900" << "5 JAN 19a0" << "a JAN 1900" << "5 MÄR 1900";
    for (const TDateContext &context : {GermanDates(), EnglishDates()}) {
        for (const QString &plain : values) {
            const QString spaced = QStringLiteral(" ") + QString(plain).replace(u' ', QStringLiteral("  ")) + u' ';
            EXPECT_EQ(GedcomDateToDisplay(context, plain), GedcomDateToDisplay(context, spaced).simplified())
                << plain.toStdString();
        }
    }
}
