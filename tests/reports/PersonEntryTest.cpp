// Person entries: numbers, repeated ancestors, the compact line with marriages and
// notes, the whole data text in date order that leaves the family unchanged, and
// the link to a hypertext-book page beside an HTML list.
#include "ListTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "reports/ListTextEncoding.h"
#include "reports/ListWriter.h"
#include "reports/PersonEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

using listtest::ListTest;
using listtest::shown;

// Writes single person entries through WritePersonEntry to a text, HTML or RTF file or to the
// preview and compares the result with expected strings. The fixture fixes the print settings and
// a wide line, each test loads a small GEDCOM text, and entry() writes one person and returns the
// file's content. Settings and list state are shared with the program, so whatever a test wants to
// see must be set before the entry is written. No list is built here, so where a person's own
// number matters the test puts it into Mark by hand.
constexpr int PersonEntryTestF = ListTargetFile;

class PersonEntryTest : public ListTest
{
protected:
    PersonEntryTest()
    {
        Settings().Druck.PrintAllData3 = false;
        Settings().Druck.ReplaceNewlines = false;
        Settings().Druck.PlaceBeforeDate = true;
        Settings().Textbausteine.NoAfterName = 0;
        ListState().ListLineWidth = 200; // one line per paragraph where the test does not wrap
    }

    // Decodes the written file as UTF-8, so expected strings can hold umlauts and Cyrillic letters
    // directly. The xref must belong to a person loaded before. The target is the file for every
    // format; only the format argument decides between text, HTML and RTF.
    QString entry(std::int64_t number, const char *xref, int format = ListFormatText, bool notes = true,
                  bool partnerData = false)
    {
        return QString::fromUtf8(writeFile(format, [&](QIODevice *f) {
            WritePersonEntry(number, person(xref), notes, true, partnerData, PersonEntryTestF, f);
        }));
    }
};

// One case: the number passed to the writer, the value put into the person's Mark, and the whole
// expected entry in UTF-8 with its CR LF.
struct NumberRow {
    std::int64_t number;
    std::int64_t own;
    const char *expected;
};

/// The number given and the person's own (the test list and CTest's test names show them).
void PrintTo(const NumberRow &row, std::ostream *os)
{
    *os << "number " << row.number << ", own " << row.own;
}

class EntryNumbers : public PersonEntryTest, public ::testing::WithParamInterface<NumberRow>
{
};

TEST_P(EntryNumbers, NumberAndRepeatedAncestor)
{
    load("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 DATE 1900\n2 PLAC Ulm");
    person("@I1@")->Mark = GetParam().own;
    ListState().ListContinuation = true;
    EXPECT_EQ(entry(GetParam().number, "@I1@"), QString::fromUtf8(GetParam().expected));
}

// With own number 5, a given 0 prints the own number and a given 5 prints the full entry, but 12
// differs from 5 and becomes the reference "12. = 5." with the name alone. With own number 0 there
// is nothing to refer to, so the full entry follows whatever number is given. Long numbers are
// grouped in threes.
INSTANTIATE_TEST_SUITE_P(
    Numbers, EntryNumbers,
    ::testing::Values(
        // No number, the line goes on as it was; a person whose own number is set (the task
        // list's count of tasks) is named only, one without its own number is shown in full.
        NumberRow{-1, 5, "  Alt, Anna\r\n"}, NumberRow{-1, 0, "  Alt, Anna, * Ulm 1900\r\n"},
        NumberRow{0, 5, "5. Alt, Anna, * Ulm 1900\r\n"}, NumberRow{0, 0, "0. Alt, Anna, * Ulm 1900\r\n"},
        NumberRow{5, 5, "5. Alt, Anna, * Ulm 1900\r\n"}, NumberRow{12, 5, "12. = 5. Alt, Anna\r\n"},
        NumberRow{1234567, 0, "1 234 567. Alt, Anna, * Ulm 1900\r\n"}));

TEST_F(PersonEntryTest, MarriagesAreNumberedOnlyWhenThereAreSeveral)
{
    load(listtest::kSixPersons);
    const QString text = entry(1, "@I1@");
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("1. Müller, Jürgen, Bäcker & Konditor, * Köln 12 MAR 1901\r\n"
                                       "  Erste Zeile mit 100 % _ ~ \\ # \"Zitat\"\r\n  zweite Zeile\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  oo I. Berlin 1925 Петрова, Ирина, o|o 1935\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  oo II. 1940 Schäfer, Anna\r\n"))) << text.toStdString();

    // The Berlin marriage seen from the other side: the husband has two marriages and gets "I."
    // and "II.", while this wife has one and gets no numeral.
    const QString single = entry(1, "@I3@");
    EXPECT_TRUE(single.contains(QStringLiteral("  oo Berlin 1925 Müller, Jürgen"))) << single.toStdString();
}

TEST_F(PersonEntryTest, PartnerDataStandInTheSameParagraph)
{
    load(listtest::kSixPersons);
    // Notes are off and partner data on. The partner's occupation and birth then stand between the
    // name and the divorce, and the wide line keeps it all on one line, which the match needs.
    const QString text = entry(1, "@I3@", ListFormatText, false, true);
    EXPECT_TRUE(
        text.contains(QStringLiteral("  oo Berlin 1925 Jürgen Müller, Bäcker & Konditor, * Köln 12 MAR 1901"
                                     ", o|o 1935\r\n")))
        << text.toStdString();
}

TEST_F(PersonEntryTest, ReplaceNewlinesPutsTheNoteOnTheEntryLine)
{
    // The same person and note as in the marriages test, where the two note lines stand indented
    // below the entry; here each of those breaks turns into a comma and a blank.
    Settings().Druck.ReplaceNewlines = true;
    load(listtest::kSixPersons);
    const QString text = entry(1, "@I1@");
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("1. Müller, Jürgen, Bäcker & Konditor, * Köln 12 MAR 1901, Erste Zeile "
                       "mit 100 % _ ~ \\ # \"Zitat\", zweite Zeile\r\n")))
        << text.toStdString();
}

TEST_F(PersonEntryTest, MarkCharactersInTheDataOpenNoTagAndNoControlWord)
{
    // Control characters 1, 3 and 4 stand directly beside letters, so one taken for list markup
    // would leave a recognisable piece in the output. The literal is split because a hex escape
    // takes in all hex digits that follow: without the split, the b, c and d would become part of
    // the character code.
    load("0 @I1@ INDI\n1 NAME Eve /\x03script\x04/\n1 NOTE a\x03"
         "b /a\x04"
         "c\x01"
         "d\n1 OCCU x\x04y");
    // The short and the whole-data form both carry name, note and occupation into the file, so
    // both are checked.
    for (bool allData : {false, true}) {
        Settings().Druck.PrintAllData3 = allData;
        const QString html = entry(1, "@I1@", ListFormatHtml);
        EXPECT_FALSE(html.contains(u'<' + QStringLiteral("script"))) << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("<b /a"))) << html.toStdString();
        const QByteArray rtf = entry(1, "@I1@", ListFormatRtf).toUtf8();
        EXPECT_FALSE(rtf.contains("{script")) << rtf.toStdString();
        EXPECT_FALSE(rtf.contains("a{b")) << rtf.toStdString();
        EXPECT_FALSE(rtf.contains("/a\\c")) << rtf.toStdString();
        EXPECT_FALSE(rtf.contains("x\\y")) << rtf.toStdString();
    }
}

TEST_F(PersonEntryTest, WholeDataTextInDateOrderLeavesTheFamilyUnchanged)
{
    Settings().Druck.PrintAllData3 = true;
    load("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 DEAT\n2 DATE 1980\n1 BIRT\n2 DATE 1900");
    TPerson *anna = person("@I1@");
    // The stored data has death before birth, the reverse of date order. A sort done on the family
    // itself would therefore change this joined string.
    const QString before = anna->GetIndiNode()->GetChildTag(1) + anna->GetIndiNode()->GetChildTag(2);
    // Cleared after loading, so that a set flag at the end can only come from writing the entry.
    CurrentFamily().DataChanged = false;
    const QString text = entry(3, "@I1@");
    EXPECT_LT(text.indexOf(QStringLiteral("1900")), text.indexOf(QStringLiteral("1980")))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("3. "))) << text.toStdString();
    EXPECT_EQ(anna->GetIndiNode()->GetChildTag(1) + anna->GetIndiNode()->GetChildTag(2), before);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_FALSE(anna->IsChanged());
}

TEST_F(PersonEntryTest, HtmlEntryLinksToAnExistingBookPage)
{
    load(listtest::kSixPersons);
    QTemporaryDir dir;
    // The blank and the quotation marks force escaping: in the link they must appear as %20 and
    // %22, since a bare quotation mark would end the attribute.
    ListState().ListOutputFileName = dir.filePath(QStringLiteral("Meine \"Liste\".htm"));
    const QString page = PersonPageFileName(person("@I1@"));
    EXPECT_EQ(page, QStringLiteral("wh_0A1B2C3D.htm"));

    EXPECT_FALSE(entry(1, "@I1@", ListFormatHtml).contains(QStringLiteral("href"), Qt::CaseInsensitive))
        << "no page, no link";

    QDir(dir.path()).mkdir(QStringLiteral("Meine \"Liste\""));
    // Opening for writing creates an empty file, which is enough because the link depends on the
    // page being there and not on its content. The folder has the list file's name without its
    // extension.
    QFile(dir.filePath(QStringLiteral("Meine \"Liste\"/") + page)).open(QIODevice::WriteOnly);
    for (bool allData : {false, true}) {
        Settings().Druck.PrintAllData3 = allData;
        const QString html = entry(1, "@I1@", ListFormatHtml);
        EXPECT_TRUE(html.startsWith(QStringLiteral(
            "<tr><td valign=\"top\">1.</td><td><A HREF=\"Meine%20%22Liste%22/wh_0A1B2C3D.htm\">")))
            << html.toStdString();
        // One opening and one closing tag, so the link neither repeats within the entry nor runs
        // on into what follows it.
        EXPECT_EQ(html.count(QStringLiteral("<A HREF")), 1);
        EXPECT_EQ(html.count(QStringLiteral("</A>")), 1) << "the link is closed: " << html.toStdString();
        EXPECT_FALSE(entry(1, "@I2@", ListFormatHtml).contains(QStringLiteral("HREF")))
            << "other persons have no page";
    }
}

TEST_F(PersonEntryTest, PreviewEntryEndsWithTheGap)
{
    load("0 @I1@ INDI\n1 NAME Anna /Alt/");
    person("@I1@")->Mark = 7;
    // The preview needs no file, hence the null device. Number 0 falls back to Mark, which gives
    // "7. " in the log, and the surname alone stands between the bold switches. The gap is a line
    // feed at spacing 0, after which the spacing is set to 2.
    WritePersonEntry(0, person("@I1@"), false, false, false, ListTargetPreview, nullptr);
    EXPECT_EQ(printer.joined(), QStringLiteral("X=0|W:7. |B+|W:Alt|B-|W:, Anna|NL|SPACING=0|NL|SPACING=2"));
}

} // namespace
