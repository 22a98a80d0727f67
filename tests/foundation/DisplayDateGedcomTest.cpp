#include "DateTestContexts.h"

#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateGrammar.h"

#include <gtest/gtest.h>

#include <vector>

using datetest::EnglishDates;
using datetest::GermanDates;

namespace
{

void ExpectConversions(const TDateContext &context,
                       std::initializer_list<std::pair<const char *, const char *>> cases)
{
    for (const auto &[display, gedcom] : cases) {
        const QString result = DisplayDateToGedcom(context, QString::fromUtf8(display));
        EXPECT_EQ(result, QString::fromUtf8(gedcom)) << display;
        EXPECT_TRUE(result.isEmpty() || IsWellFormedGedcomDate(context, result)) << display;
    }
}

} // namespace

TEST(DisplayDateGedcom, ReadsDisplayDatesWithAllWordVariants)
{
    ExpectConversions(GermanDates(), {
                                         {"05.01.1900", "5 JAN 1900"},
                                         {"01.1900", "JAN 1900"},
                                         {"1900", "1900"},
                                         {"5.1.1900", "5 JAN 1900"},
                                         {"ca. 05.01.1900", "ABT 5 JAN 1900"},
                                         {"circa 05.01.1900", "ABT 5 JAN 1900"},
                                         {"UM 1900", "ABT 1900"},
                                         {"gesch. 1900", "EST 1900"},
                                         {"vor 1900", "BEF 1900"},
                                         {"nach 01.1900", "AFT JAN 1900"},
                                         {"von 1900 bis 1910", "FROM 1900 TO 1910"},
                                         {"vom 05.01.1900 bis 10.02.1900", "FROM 5 JAN 1900 TO 10 FEB 1900"},
                                         {"1900 bis 1910", "FROM 1900 TO 1910"},
                                         {"1900 - 1910", "FROM 1900 TO 1910"},
                                         {"1900-1910", "FROM 1900 TO 1910"},
                                         {"1900 \u2013 1910", "FROM 1900 TO 1910"},
                                         {"- 1910", "TO 1910"},
                                         {"1900 -", "FROM 1900"},
                                         {"bis 1910", "TO 1910"},
                                         {"seit 1900", "FROM 1900"},
                                         {"ab 01.1900", "FROM JAN 1900"},
                                         {"zw. 1900 und 1910", "BET 1900 AND 1910"},
                                         {"zwischen 01.1900 und 05.03.1900", "BET JAN 1900 AND 5 MAR 1900"},
                                         {"zw. 1900", "BET 1900"},
                                         {"interpretiert 1900 (laut Pfarrer)", "INT 1900 (laut Pfarrer)"},
                                         {"int. 05.01.1900 (laut Pfarrer)", "INT 5 JAN 1900 (laut Pfarrer)"},
                                         {"@#DJULIAN@ 05.01.1700", "@#DJULIAN@ 5 JAN 1700"},
                                         {"ca. @#DJULIAN@ 1700", "@#DJULIAN@ ABT 1700"},
                                         {"   05.01.1900  ", "5 JAN 1900"},
                                         {"", ""},
                                     });
    ExpectConversions(EnglishDates(), {
                                          {"01/05/1900", "5 JAN 1900"},
                                          {"01/1900", "JAN 1900"},
                                          {"about 01/05/1900", "ABT 5 JAN 1900"},
                                          {"from 1900 to 1910", "FROM 1900 TO 1910"},
                                          {"1900 until 1910", "FROM 1900 TO 1910"},
                                          {"since 1900", "FROM 1900"},
                                          {"between 1900 and 1910", "BET 1900 AND 1910"},
                                      });
    // With "-" as the date separator only a blank-framed dash separates two dates.
    ExpectConversions(EnglishDates(QStringLiteral("yyyy-MM-dd"), u'-'),
                      {
                          {"1900-01-05", "5 JAN 1900"},
                          {"1900-01-05 - 1910", "FROM 5 JAN 1900 TO 1910"},
                          {"1900-01", "JAN 1900"},
                      });
}

TEST(DisplayDateGedcom, GedcomValuesPassOrAreNormalised)
{
    ExpectConversions(GermanDates(),
                      {
                          {"5 JAN 1900", "5 JAN 1900"},
                          {"5 jan 1900", "5 JAN 1900"},
                          {"ABT 5 JAN 1900", "ABT 5 JAN 1900"},
                          {"FROM 1900 TO 1910", "FROM 1900 TO 1910"},
                          {"ca. 5 JAN 1900", "ABT 5 JAN 1900"},
                          {"DEAD", "DEAD"},
                          {"not married", "NOT MARRIED"},
                          {"1900 B.C.", "1900 B.C."},
                          {"ca. 1900 B.C.", "ABT 1900 B.C."},
                          {"@#DHEBREW@ 5 TSH 5700", "@#DHEBREW@ 5 TSH 5700"},
                          {"@#DFRENCH R@ 1 VEND 12", "@#DFRENCH R@ 1 VEND 12"},
                          {"1699/00", "1699/00"},
                          {"5 JAN 1699/00", "5 JAN 1699/00"},
                          {"abt 500 bc", "ABT 500 BC"},
                          {"ABT 05.01.1900", "ABT 5 JAN 1900"}, // GEDCOM keywords read in every language
                          {"05.01.1900 TO 1910", "FROM 5 JAN 1900 TO 1910"},
                      });
    // In a year-first format with "/" a month suffix reads as a month, "/00" stays a dual year.
    ExpectConversions(EnglishDates(QStringLiteral("yyyy/MM/dd"), u'/'), {
                                                                            {"1900/05", "MAY 1900"},
                                                                            {"1699/00", "1699/00"},
                                                                        });
}

TEST(DisplayDateGedcom, UnreadableTextsBecomePhrases)
{
    ExpectConversions(GermanDates(), {
                                         {"after the war", "(after the war)"},
                                         {"(after the war)", "(after the war)"},
                                         {"05.00.1900", "(05.00.1900)"}, // a day without a month
                                         {"32.01.1900", "(32.01.1900)"},
                                         {"05.13.1900", "(05.13.1900)"},
                                         {"??.05.1900", "(??.05.1900)"},
                                         {"19??", "(19?\?)"},
                                         {"05.01.19000", "(05.01.19000)"},
                                         {"ca.", "(ca.)"},
                                         {"-", "(-)"},
                                         {"und 1900", "(und 1900)"}, // AND never opens a value
                                         {"von 1900 bis ca. 1910", "(von 1900 bis ca. 1910)"},
                                         {"vor 1900 - 1910", "(vor 1900 - 1910)"},
                                         {"1736-00-00", "(1736-00-00)"},
                                         {"INT 5 JAN 1900", "(INT 5 JAN 1900)"},
                                     });
}

// Complete dates written in words, as letters and books give them in each language, are
// dates; a day that its month does not have makes any text a phrase, never a date.
TEST(DisplayDateGedcom, DatesWrittenInWordsAreReadAndImpossibleDaysAreNoDates)
{
    ExpectConversions(EnglishDates(), {
                                          {"June 20, 1972", "20 JUN 1972"},
                                          {"June 20 1972", "20 JUN 1972"},
                                          {"20 June 1972", "20 JUN 1972"},
                                          {"20th June, 1972", "20 JUN 1972"},
                                          {"Sep. 1st, 1890", "1 SEP 1890"},
                                          {"abt. June 20, 1972", "ABT 20 JUN 1972"},
                                          {"June 20, 1972 - July 4, 1973", "FROM 20 JUN 1972 TO 4 JUL 1973"},
                                          {"February 29, 1900", "(February 29, 1900)"},
                                          {"February 29, 1904", "29 FEB 1904"},
                                          {"31 Feb 1990", "(31 Feb 1990)"},
                                          {"31 FEB 1990", "(31 FEB 1990)"},
                                          {"02/31/1990", "(02/31/1990)"},
                                          {"bef. 02/30/1990", "(bef. 02/30/1990)"},
                                          {"from 1 JAN 1990 to 30 FEB 1990", "(from 1 JAN 1990 to 30 FEB 1990)"},
                                          {"June 20, 72", "(June 20, 72)"}, // no century
                                          {"June 20, 1972, 1973", "(June 20, 1972, 1973)"},
                                          {"Christmas 1900", "(Christmas 1900)"},
                                      });
    ExpectConversions(GermanDates(), {
                                         {"20. Juni 1972", "20 JUN 1972"},
                                         {"20 Juni 1972", "20 JUN 1972"},
                                         {"3. Dez. 1890", "3 DEC 1890"},
                                         {"ca. 20. Juni 1972", "ABT 20 JUN 1972"},
                                         {"31. Februar 1990", "(31. Februar 1990)"},
                                         {"31.02.1990", "(31.02.1990)"},
                                         {"29.02.1500", "29 FEB 1500"}, // a leap year before 1582
                                         {"Weihnachten 1900", "(Weihnachten 1900)"},
                                     });
    // The Julian calendar has 29 February in every fourth year.
    ExpectConversions(EnglishDates(), {{"@#DJULIAN@ 29 FEB 1700", "@#DJULIAN@ 29 FEB 1700"}});
}

TEST(DisplayDateGedcom, EscapeInFrontAndStatusTextsComeBack)
{
    // The display form puts the Julian escape before the qualifier word; that order reads back.
    ExpectConversions(GermanDates(),
                      {
                          {"@#DJULIAN@ ca. 1700", "@#DJULIAN@ ABT 1700"},
                          {"@#DJULIAN@ von 1700 bis 1710", "@#DJULIAN@ FROM 1700 TO 1710"},
                          {"@#DJULIAN@ zw. 01.1700 und 1710", "@#DJULIAN@ BET JAN 1700 AND 1710"},
                          {"@#DJULIAN@ - 1710", "@#DJULIAN@ TO 1710"},
                          {"Tot", "DEAD"},
                          {"totgeboren", "STILLBORN"},
                          {"Nicht freigegeben", "UNCLEARED"},
                      });
    ExpectConversions(EnglishDates(),
                      {{"Stillborn", "STILLBORN"}, {"@#DJULIAN@ abt. 1700", "@#DJULIAN@ ABT 1700"}});
}

TEST(DisplayDateGedcom, QualifierBeforeARangeGivesAValidValue)
{
    ExpectConversions(GermanDates(), {
                                         {"ca. 1900 - 1910", "BET 1900 AND 1910"},
                                         {"geschätzt 01.1900 - 1910", "BET JAN 1900 AND 1910"},
                                         {"ca. 1900 bis 1910", "BET 1900 AND 1910"},
                                         {"von 1900 - 1910", "FROM 1900 TO 1910"},
                                         {"zw. 1900 - 1910", "BET 1900 AND 1910"},
                                         {"ca. 1900 -", "(ca. 1900 -)"},
                                         {"nach 1900 - 1910", "(nach 1900 - 1910)"},
                                         {"bis 1900 - 1910", "(bis 1900 - 1910)"},
                                     });
    ExpectConversions(EnglishDates(), {{"bet. 1850 - 1860", "BET 1850 AND 1860"}});
}

TEST(DisplayDateGedcom, ExWithAcceptedKeyword)
{
    const TDateContext de = GermanDates();
    EXPECT_EQ(DisplayDateToGedcomEx(de, QStringLiteral("bis 1910"), QStringLiteral("TO")), "TO 1910");
    EXPECT_EQ(DisplayDateToGedcomEx(de, QStringLiteral("vor 1910"), QStringLiteral("TO")), "(vor 1910)");
    EXPECT_EQ(DisplayDateToGedcomEx(de, QStringLiteral("vor 1910"), QString()), "(vor 1910)");
    EXPECT_EQ(DisplayDateToGedcomEx(de, QStringLiteral("05.01.1910"), QString()), "5 JAN 1910");
}

// The shortcut for plain numeric dates and years gives what the full reading gives, in
// day-first, month-first and year-first formats, for valid, impossible and oddly written dates;
// the converter of whole-file exports does too, also when it answers a second time from memory.
TEST(DisplayDateGedcom, ShortcutAndConverterAgreeWithTheFullReading)
{
    const std::vector<TDateContext> contexts = {GermanDates(), EnglishDates(),
                                                EnglishDates(QStringLiteral("yyyy-MM-dd"), u'-'),
                                                GermanDates(QStringLiteral("yyyy/MM/dd"), u'/')};
    QStringList texts = {
        QStringLiteral("1900"),        QStringLiteral("1"),        QStringLiteral("0"),
        QStringLiteral("01900"),       QStringLiteral("12345"),    QStringLiteral("0900"),
        QStringLiteral("1699/00"),     QStringLiteral("1900/05"),  QStringLiteral("1900-1910"),
        QStringLiteral("05..1900"),    QStringLiteral(".05.1900"), QStringLiteral("05.01.1900."),
        QStringLiteral(" 05.01.1900"), QStringLiteral("1.2.3.4"),  QStringLiteral("Tot"),
        QStringLiteral("5 JAN 1900"),  QStringLiteral("ca. 1900"), QStringLiteral("")};
    // Every day and month around the valid ranges, in leap and common years, with and without
    // leading zeros, in each field order.
    for (const int year : {900, 1900, 2000, 2024, 9999}) {
        for (int month = 0; month <= 13; month += (month == 2 ? 1 : 3)) {
            for (const int day : {0, 1, 5, 28, 29, 30, 31, 32}) {
                const QString d = QString::number(day), dd = d.rightJustified(2, u'0');
                const QString m = QString::number(month), mm = m.rightJustified(2, u'0');
                const QString y = QString::number(year), yy = y.right(2), yyyy = y.rightJustified(4, u'0');
                for (const QChar sep : {u'.', u'/', u'-'}) {
                    texts << dd + sep + mm + sep + yyyy << d + sep + m + sep + y << mm + sep + dd + sep + yyyy
                          << yyyy + sep + mm + sep + dd << y + sep + m + sep + d << dd + sep + mm + sep + yy;
                }
            }
        }
    }
    int shortcuts = 0;
    for (const TDateContext &context : contexts) {
        TDisplayDateConverter converter(context);
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString() + " in " + context.shortDateFormat.toStdString());
            const QString full = DisplayDateToGedcomFully(context, text);
            QString plain;
            if (PlainDisplayDateToGedcom(context, text, plain)) {
                EXPECT_EQ(plain, full);
                ++shortcuts;
            }
            EXPECT_EQ(DisplayDateToGedcom(context, text), full);
            EXPECT_EQ(converter.ToGedcom(text), full);
            EXPECT_EQ(converter.ToGedcom(text), full);
        }
    }
    EXPECT_GT(shortcuts, 500);
}
