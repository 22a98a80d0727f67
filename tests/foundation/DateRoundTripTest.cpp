// GEDCOM -> display -> GEDCOM for the whole date grammar, in both languages and two formats,
// and for every DATE value of the public sample files.
#include "DateTestContexts.h"

#include "common/TestSupport.h"

#include "foundation/DateTriples.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/GedcomDateGrammar.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <algorithm>

using datetest::EnglishDates;
using datetest::GermanDates;

namespace
{

struct TNamedContext {
    const char *name;
    TDateContext context;
};

std::vector<TNamedContext> AllContexts()
{
    return {{"German dd.MM.yyyy", GermanDates()},
            {"German MM/dd/yyyy", GermanDates(QStringLiteral("MM/dd/yyyy"), u'/')},
            {"English dd.MM.yyyy", EnglishDates(QStringLiteral("dd.MM.yyyy"), u'.')},
            {"English MM/dd/yyyy", EnglishDates()}};
}

QString RoundTrip(const TDateContext &context, const QString &gedcom)
{
    return DisplayDateToGedcom(context, GedcomDateToDisplay(context, gedcom));
}

/// GEDCOM value and the normal form it comes back as (nullptr: unchanged).
struct TRoundTripCase {
    const char *gedcom;
    const char *normal;
};

const TRoundTripCase RoundTripCases[] = {
    // Gregorian dates, partial dates, spellings of months, small and large years
    {"1900", nullptr},
    {"JAN 1900", nullptr},
    {"5 JAN 1900", nullptr},
    {"05 JAN 1900", "5 JAN 1900"},
    {"31 DEC 1999", nullptr},
    {"29 FEB 2000", nullptr},
    {"5 jan 1900", "5 JAN 1900"},
    {"5 JANUARY 1900", "5 JAN 1900"},
    {"5 March 1900", "5 MAR 1900"},
    {"5 MÄR 1900", "5 MAR 1900"},
    {"5 MAI 1900", "5 MAY 1900"},
    {"1 OKT 1900", "1 OCT 1900"},
    {"24 DEZ 1900", "24 DEC 1900"},
    {"0 JAN 1900", "JAN 1900"},
    {"5", nullptr},
    {"50", nullptr},
    {"050", nullptr},
    {"850", nullptr},
    {"12 JUN 850", nullptr},
    {"12 MAR 50", nullptr},
    {"JAN 5", nullptr},
    {"5 JAN 0", nullptr},
    {"0", nullptr},
    {"12345", nullptr},
    {"5 JAN 12345", nullptr},
    {"  5   JAN   1900  ", "5 JAN 1900"},
    {"@#DGREGORIAN@ 5 JAN 1900", "5 JAN 1900"},
    {"@#DGREGORIAN@ ABT 1900", "ABT 1900"},
    // qualifiers
    {"ABT 1900", nullptr},
    {"ABT JAN 1900", nullptr},
    {"ABT 5 JAN 1900", nullptr},
    {"EST 1900", nullptr},
    {"EST 5 JAN 1900", nullptr},
    {"CAL 1900", nullptr},
    {"CAL MAR 1900", nullptr},
    {"BEF 1900", nullptr},
    {"BEF 5 JAN 1900", nullptr},
    {"AFT 1900", nullptr},
    {"AFT DEC 1900", nullptr},
    {"TO 1900", nullptr},
    {"TO 5 JAN 1900", nullptr},
    {"Abt 1900", "ABT 1900"},
    {"abt 5 jan 1900", "ABT 5 JAN 1900"},
    // periods
    {"FROM 1900", nullptr},
    {"FROM 5 JAN 1900", nullptr},
    {"FROM 1900 TO 1910", nullptr},
    {"FROM 5 JAN 1900 TO 10 FEB 1910", nullptr},
    {"FROM JAN 1900 TO 1910", nullptr},
    {"FROM 1900 TO 5 MAR 1910", nullptr},
    {"FROM 1900 TO", "FROM 1900"},
    {"from 1900 to 1910", "FROM 1900 TO 1910"},
    {"From 12 Jun 1850", "FROM 12 JUN 1850"},
    // ranges
    {"BET 1900 AND 1910", nullptr},
    {"BET 5 JAN 1900 AND 10 FEB 1910", nullptr},
    {"BET JAN 1900 AND MAR 1900", nullptr},
    {"BET 1900", nullptr},
    {"Bet 1900 and 1910", "BET 1900 AND 1910"},
    // interpreted dates and phrases
    {"INT 1900 (as told by the priest)", nullptr},
    {"INT 5 JAN 1900 (as told)", nullptr},
    {"INT JAN 1900 (text)", nullptr},
    {"INT 1900", nullptr},
    {"INT 5 JAN 1900", "(INT 5 JAN 1900)"},
    {"(after the war)", nullptr},
    {"(unknown)", nullptr},
    {"(1900)", "1900"},
    {"(DEAD)", "DEAD"},
    // B.C.
    {"1900 B.C.", nullptr},
    {"50 B.C.", nullptr},
    {"ABT 1900 B.C.", nullptr},
    {"BEF 100 B.C.", nullptr},
    {"100 b.c.", "100 B.C."},
    {"FROM 100 B.C. TO 50", nullptr},
    {"5 AUG 100 B.C.", nullptr},
    {"ABT 500 BC", nullptr},
    // dual years
    {"1699/00", nullptr},
    {"5 JAN 1699/00", nullptr},
    {"JAN 1699/00", nullptr},
    {"ABT 1699/00", nullptr},
    {"BET 1699/00 AND 1700/01", nullptr},
    {"FROM 1699/00 TO 1710", nullptr},
    {"1850/1851", nullptr},
    {"1900/01", nullptr},
    // Julian
    {"@#DJULIAN@ 1700", nullptr},
    {"@#DJULIAN@ 5 JAN 1700", nullptr},
    {"@#DJULIAN@ JAN 1700", nullptr},
    {"@#DJULIAN@ ABT 1700", nullptr},
    {"@#DJULIAN@ FROM 1700 TO 1710", nullptr},
    {"@#DJULIAN@ BET 1700 AND 1710", nullptr},
    {"@#DJULIAN@ INT 1700 (old style)", nullptr},
    {"@#DJULIAN@ 1700 B.C.", nullptr},
    {"ABT @#DJULIAN@ 1700", nullptr},
    {"FROM @#DJULIAN@ 1700 TO @#DGREGORIAN@ 1710", nullptr},
    {"@#DJULIAN@ 1699/00", nullptr},
    // Hebrew, French republican, Roman, unknown
    {"@#DHEBREW@ 5700", nullptr},
    {"@#DHEBREW@ 5 TSH 5700", nullptr},
    {"@#DHEBREW@ ADS 5700", nullptr},
    {"@#DHEBREW@ ABT 5700", nullptr},
    {"@#DHEBREW@ FROM 5700 TO 5710", nullptr},
    {"BET @#DHEBREW@ 5 NSN 5700 AND @#DHEBREW@ 13 ELL 5710", nullptr},
    {"@#DFRENCH R@ 1 VEND 12", nullptr},
    {"@#DFRENCHR@ 1 VEND 12", nullptr},
    {"@#DFRENCH R@ COMP 12", nullptr},
    {"AFT @#DFRENCH R@ 5 VEND 3", nullptr},
    {"@#DROMAN@ 5 KAL 1900", nullptr},
    {"@#DUNKNOWN@ 1900", nullptr},
    // LDS status words
    {"DEAD", nullptr},
    {"STILLBORN", nullptr},
    {"CHILD", nullptr},
    {"INFANT", nullptr},
    {"CLEARED", nullptr},
    {"UNCLEARED", nullptr},
    {"CANCELLED", nullptr},
    {"COMPLETED", nullptr},
    {"QUALIFIED", nullptr},
    {"NOT MARRIED", nullptr},
    {"Deceased", "DECEASED"},
    // placeholder digits and other texts that are no GEDCOM date become phrases once
    {"19??", "(19?\?)"},
    {"(19?\?)", nullptr},
    {"(??.05.1900)", nullptr},
    {"(ABT 19xx)", nullptr},
    {"BET 5 JAN 1900", "(BET 5 JAN 1900)"},
    {"FROM JAN 1900 TO", "(FROM JAN 1900 TO)"},
    {"1736-00-00", "(1736-00-00)"},
    {"12 Feb 1850-1851", "FROM 12 FEB 1850 TO 1851"},
    {"", nullptr},
};

/// The numbers of a text, in order, leading zeros ignored.
std::vector<int> NumbersIn(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    std::vector<int> numbers;
    for (auto it = digits.globalMatch(text); it.hasNext();)
        numbers.push_back(it.next().captured().toInt());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

/// The text with the leading zeros of its numbers dropped ("ABT 0925" and "ABT 925" mean the same).
QString WithoutLeadingZeros(const QString &text)
{
    static const QRegularExpression zeros(QStringLiteral("\\b0+(\\d)"));
    return QString(text).replace(zeros, QStringLiteral("\\1"));
}

/// Reads a sample file whatever its charset: UTF-16 when it looks like it, else Latin-1 (dates
/// are ASCII).
QString ReadLeniently(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype zeros = bytes.count('\0');
    if (bytes.startsWith("\xFF\xFE") || (zeros > bytes.size() / 4 && bytes.size() > 1 && bytes[1] == '\0'))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    if (bytes.startsWith("\xFE\xFF") || zeros > bytes.size() / 4)
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

TEST(DateRoundTrip, GrammarTableInBothLanguagesAndFormats)
{
    for (const TNamedContext &named : AllContexts()) {
        for (const TRoundTripCase &c : RoundTripCases) {
            const QString gedcom = QString::fromUtf8(c.gedcom);
            const QString expected = c.normal ? QString::fromUtf8(c.normal) : gedcom;
            const QString back = RoundTrip(named.context, gedcom);
            EXPECT_EQ(back, expected) << named.name << ": " << c.gedcom << " shown as "
                                      << GedcomDateToDisplay(named.context, gedcom).toStdString();
            // The normal form is stable.
            EXPECT_EQ(RoundTrip(named.context, back), back) << named.name << ": " << c.gedcom;
        }
    }
}

// A day that its month does not have is no date: read from a file it is kept as it came, to be
// written back so; shown and stored again it goes out as a phrase, never as a date.
TEST(DateRoundTrip, ImpossibleDaysAreKeptAsReadButNeverWrittenAsADate)
{
    for (const TNamedContext &named : AllContexts()) {
        for (const char *value : {"29 FEB 1900", "31 APR 1900", "45 JAN 1900", "ABT 30 FEB 1900"}) {
            const QString gedcom = QString::fromLatin1(value);
            EXPECT_TRUE(IsEnclosedInParentheses(RoundTrip(named.context, gedcom))) << named.name << ": " << value;
            bool verbatim = false;
            EXPECT_EQ(GedcomDateToStored(named.context, gedcom, verbatim), gedcom) << named.name << ": " << value;
            EXPECT_TRUE(verbatim) << named.name << ": " << value;
        }
    }
}

TEST(DateRoundTrip, LanguageMonthNamesReadBackInTheirLanguage)
{
    EXPECT_EQ(RoundTrip(GermanDates(), QString::fromUtf8("5 Oktober 1900")), "5 OCT 1900");
    EXPECT_EQ(RoundTrip(EnglishDates(), QString::fromUtf8("5 Oktober 1900")), "(5 Oktober 1900)");
}

TEST(DateRoundTrip, EveryDateOfTheSampleFilesSurvives)
{
    const QString dir = wzhtest::gedcomDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no sample files";
    static const QRegularExpression dateLine(QStringLiteral("^\\s*\\d+\\s+DATE(?: (.*))?$"));
    QStringList values;
    for (QDirIterator it(dir, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString text = ReadLeniently(it.next());
        for (QStringView line : QStringView(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
            const auto match = dateLine.match(line.toString().remove(QChar(0xFEFF)));
            if (match.hasMatch())
                values.append(match.captured(1).trimmed());
        }
    }
    values.removeDuplicates();
    ASSERT_GT(values.size(), 1000);

    for (const TNamedContext &named : AllContexts()) {
        int failures = 0;
        for (const QString &value : values) {
            const QString back = RoundTrip(named.context, value);
            const bool wellFormed = back.isEmpty() == value.isEmpty() &&
                                    (back.isEmpty() || IsWellFormedGedcomDate(named.context, back));
            const bool stable = RoundTrip(named.context, back) == back;
            // A value the program can show means the same after the trip; nothing else is lost.
            const bool sameMeaning =
                !IsWellFormedGedcomDate(named.context, value) ||
                WithoutLeadingZeros(GedcomDateToDisplay(named.context, back)) ==
                    WithoutLeadingZeros(GedcomDateToDisplay(named.context, value.simplified())) ||
                back == value.simplified().toUpper();
            const bool numbersKept = NumbersIn(back) == NumbersIn(value);
            if (!(wellFormed && stable && sameMeaning && numbersKept) && ++failures <= 20)
                ADD_FAILURE() << named.name << ": '" << value.toStdString() << "' came back as '"
                              << back.toStdString() << "'";
        }
        EXPECT_EQ(failures, 0) << named.name;
    }
}

// What a file says is what is written back: each value is kept in display form where that gives
// it back, else as it came, in every language and format.
TEST(DateRoundTrip, StoredFormWritesEverySampleValueBack)
{
    const QString dir = wzhtest::gedcomDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no sample files";
    // The value as the line reader gives it: the blanks after the tag are no part of it.
    static const QRegularExpression dateLine(QStringLiteral("^\\s*\\d+\\s+DATE +(.+)$"));
    QStringList values = {QStringLiteral("7 Jul 1877"), QStringLiteral("28 Jan 1456-1457"),
                          QStringLiteral("Abt 1900"), QStringLiteral("07 JUL 1877")};
    for (QDirIterator it(dir, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString text = ReadLeniently(it.next());
        for (QStringView line : QStringView(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
            const auto match = dateLine.match(line.toString().remove(QChar(0xFEFF)));
            if (match.hasMatch())
                values.append(match.captured(1));
        }
    }
    values.removeDuplicates();
    for (const TNamedContext &named : AllContexts()) {
        for (const QString &value : values) {
            bool verbatim = false;
            const QString stored = GedcomDateToStored(named.context, value, verbatim);
            const QString written = verbatim ? stored : DisplayDateToGedcom(named.context, stored);
            EXPECT_TRUE(IsSameGedcomDateValue(written, value))
                << named.name << ": '" << value.toStdString() << "' written as '" << written.toStdString()
                << "'";
        }
        // A value the display form gives back is shown in it: "7 Jul 1877" as a date of the format.
        bool verbatim = true;
        EXPECT_EQ(GedcomDateToStored(named.context, QStringLiteral("7 Jul 1877"), verbatim),
                  GedcomDateToDisplay(named.context, QStringLiteral("7 JUL 1877")));
        EXPECT_FALSE(verbatim);
    }
}
