// Personal sheets of a small family written as text: the standard and the complete mode,
// two parent families, a child of two families, a family without partner, a "Y" fact,
// godparents, the notes and sources before or after the relatives, the options that
// leave out church events; and the frame: no choice, the heading of a nameless person,
// separators between sheets and the preview's heading block.
#include "ListTestSupport.h"

#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "platform/ReferenceDevice.h"
#include "reports/EventList.h"
#include "reports/PagePrinter.h"
#include "reports/PagePrinterListOutput.h"
#include "reports/PersonalSheetSections.h"
#include "reports/PersonalSheets.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>

namespace
{

// Writes personal sheets of a small family around Hans Huber to text, HTML, LaTeX and RTF files
// and to the preview, then compares them with complete expected texts or runs them through
// programs that read these formats. The base fixture loads the family, and sheets() writes the
// chosen persons as text and returns the lines, which many tests join with a bar to compare them
// at once. SheetFilesTest builds on it and writes real files by format. Settings and language are
// program-wide, so they must be set before a sheet is written, and a test that switches the
// language switches it back.
const char *const kSheets = R"(
0 @I1@ INDI
1 NAME Hans /Huber/
1 NAME Johann /Huber/
2 NOTE Taufname
1 SEX M
1 BIRT
2 DATE 1 MAR 1900
2 PLAC Wien
1 CHR
2 DATE 3 MAR 1900
2 PLAC Wien
2 _GODP Onkel Franz
1 RELI katholisch
1 OCCU Schmied
1 DEAT Y
1 BURI
2 DATE 9 SEP 1970
2 PLAC Graz
1 NOTE Eine Notiz
1 SOUR Kirchenbuch Wien
1 FAMC @F1@
1 FAMC @F2@
1 FAMS @F3@
1 FAMS @F5@
1 FAMS @F6@
0 @I2@ INDI
1 NAME Josef /Huber/
1 SEX M
1 FAMS @F1@
1 BIRT
2 DATE 1870
0 @I3@ INDI
1 NAME Rosa /Maier/
1 SEX F
1 FAMS @F1@
0 @I4@ INDI
1 NAME Lisa /Huber/
1 SEX F
1 FAMC @F1@
1 FAMC @F2@
0 @I5@ INDI
1 NAME Maria /Bauer/
1 SEX F
1 FAMS @F3@
0 @I6@ INDI
1 NAME Karl /Huber/
1 SEX M
1 BIRT
2 DATE 1930
1 FAMC @F3@
1 FAMC @F5@
0 @I7@ INDI
1 NAME Eva /Lang/
1 SEX F
1 FAMS @F5@
0 @I8@ INDI
1 NAME Paul /Pohl/
1 SEX M
1 FAMS @F2@
0 @I9@ INDI
1 SEX M
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I8@
1 CHIL @I1@
2 _FREL adopted
1 CHIL @I4@
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I5@
1 CHIL @I6@
1 MARR
2 DATE 10 OCT 1925
2 PLAC Linz
0 @F5@ FAM
1 HUSB @I1@
1 WIFE @I7@
1 CHIL @I6@
2 _FREL adopted
1 DIV
2 DATE 1940
0 @F6@ FAM
1 HUSB @I1@
1 MARR
2 DATE 1950
)";

// Hans has two parent families, F1 with both parents and F2 with an adoptive father only, and
// three families of his own: F3 with a marriage, F5 with just a divorce and F6 with a marriage but
// no wife. Karl is a child of F3 and F5, which gives his line the numerals "I./II.".
class PersonalSheetsTest : public listtest::BuilderTest
{
protected:
    QTemporaryDir folders;
    PersonalSheetsTest()
    {
        listtest::UseTagCatalogue(folders);
        load(kSheets);
        Settings().Druck.PlaceBeforeDate = true;
        Settings().Druck.ListNoteSourceAtEnd = true;
    }

    // The tag information is program-wide and would otherwise stay in place for the next test.
    ~PersonalSheetsTest() override { FreeGedcomTagInfo(); }

    // Returns the lines of the sheets for the given entries; an entry's flag tells whether the
    // person is ticked. Without entries it writes Hans alone, so an empty choice cannot be tested
    // through it, and the frame test calls CreatePersonalSheets directly.
    QStringList sheets(int options, std::vector<TSheetEntry> entries = {})
    {
        if (entries.empty())
            entries = {{person("@I1@"), true}};
        QStringList lines =
            writeText([&](int target) { return int(CreatePersonalSheets(target, options, entries)); });
        // How a free-text citation reads depends on the tag texts loaded; the sheet takes it as it is.
        lines.replaceInStrings(person("@I1@")->GetSourcesForOutput(), QStringLiteral("Kirchenbuch Wien"));
        return lines;
    }
};

} // namespace

TEST_F(PersonalSheetsTest, StandardMode)
{
    // The count in a parent's brackets is that of the family's children, here Hans and Lisa. Lisa
    // belongs to both parent families but is listed once as sibling. Rosa has no birth date, so
    // her brackets hold only status and count. The second partnership has no marriage and gets
    // "o-o", with its divorce at the end of the line. The bare "Y" death yields no line in this
    // mode.
    EXPECT_EQ(sheets(15).join(u'|').toStdString(),
              "Hans Huber|Johann Huber|Sex: male|Religion: katholisch|Occupation: Schmied|"
              "Father: Josef Huber [birth, 1870 (2 Children)]|"
              "Mother: Rosa Maier [birth, (2 Children)]|"
              "Father: Paul Pohl [adopted, (2 Children)]|Sibling: Lisa Huber|"
              "Birth: Wien 1 MAR 1900|Christening: Wien 3 MAR 1900, Godparents: Onkel Franz|"
              "Burial: Graz 9 SEP 1970|Partner: oo I. Linz 10 OCT 1925 Maria Bauer [(1 Child)]|"
              "o-o II. Eva Lang [(1 Child)] (o|o 1940)|oo III. 1950|"
              "Child: I./II. Karl Huber [1930]|Notes: Eine Notiz|Sources: Kirchenbuch Wien");
}

TEST_F(PersonalSheetsTest, StandardModeWithoutChurchEventsNotesAndSources)
{
    Settings().Druck.ListNoteSourceAtEnd = false;
    // Against option value 15, Religion, Christening and Burial are gone together with notes and
    // sources, while Occupation and Birth stay.
    EXPECT_EQ(sheets(8).join(u'|').toStdString(),
              "Hans Huber|Johann Huber|Sex: male|Occupation: Schmied|"
              "Father: Josef Huber [birth, 1870 (2 Children)]|"
              "Mother: Rosa Maier [birth, (2 Children)]|"
              "Father: Paul Pohl [adopted, (2 Children)]|Sibling: Lisa Huber|"
              "Birth: Wien 1 MAR 1900|Partner: oo I. Linz 10 OCT 1925 Maria Bauer [(1 Child)]|"
              "o-o II. Eva Lang [(1 Child)] (o|o 1940)|oo III. 1950|"
              "Child: I./II. Karl Huber [1930]");
}

TEST_F(PersonalSheetsTest, CompleteMode)
{
    Settings().Druck.PrintAllData3 = true;
    // Marriage and divorce become labelled lines below their partner instead of signs within the
    // partner line, and a missing partner is shown as "...". The second name gets a line of its
    // own with its note, and the bare "Y" death now reads "yes".
    EXPECT_EQ(sheets(15).join(u'|').toStdString(),
              "Hans Huber|Johann Huber|Name: Johann Huber, Taufname|Sex: male|"
              "Religion: katholisch|Occupation: Schmied|Death: yes|"
              "Father: Josef Huber [birth, 1870 (2 Children)]|"
              "Mother: Rosa Maier [birth, (2 Children)]|"
              "Father: Paul Pohl [adopted, (2 Children)]|Sibling: Lisa Huber|"
              "Birth: Wien 1 MAR 1900|Christening: Wien 3 MAR 1900, Godparents: Onkel Franz|"
              "Burial: Graz 9 SEP 1970|Partner: I. Maria Bauer [(1 Child)]|"
              "Marriage: Linz 10 OCT 1925|Partner: II. Eva Lang [(1 Child)]|Divorce: 1940|"
              "Partner: III. ...|Marriage: 1950|Child: I./II. Karl Huber [1930]|"
              "Notes: Eine Notiz|Sources: Kirchenbuch Wien");
    Settings().Druck.ListNoteSourceAtEnd = false;
    // Two things differ from the call above, the option value and the place of the notes. The
    // lines are the same ones, but Occupation now comes before Religion, and notes and sources
    // stand ahead of the partners.
    EXPECT_EQ(sheets(3).join(u'|').toStdString(),
              "Hans Huber|Johann Huber|Name: Johann Huber, Taufname|Sex: male|"
              "Occupation: Schmied|Religion: katholisch|Death: yes|"
              "Father: Josef Huber [birth, 1870 (2 Children)]|"
              "Mother: Rosa Maier [birth, (2 Children)]|"
              "Father: Paul Pohl [adopted, (2 Children)]|Sibling: Lisa Huber|"
              "Birth: Wien 1 MAR 1900|Christening: Wien 3 MAR 1900, Godparents: Onkel Franz|"
              "Burial: Graz 9 SEP 1970|Notes: Eine Notiz|Sources: Kirchenbuch Wien|"
              "Partner: I. Maria Bauer [(1 Child)]|Marriage: Linz 10 OCT 1925|"
              "Partner: II. Eva Lang [(1 Child)]|Divorce: 1940|Partner: III. ...|"
              "Marriage: 1950|Child: I./II. Karl Huber [1930]");
}

TEST_F(PersonalSheetsTest, GermanTexts)
{
    LoadLangConstants(QStringLiteral("German"));
    const QStringList lines = sheets(15);
    // Switched back before anything is compared, because the language is program-wide and later
    // tests expect English labels.
    LoadLangConstants(QStringLiteral("English"));
    // Leaves out the two name lines, which hold no translated text, and takes the nine lines from
    // sex to christening.
    EXPECT_EQ(lines.mid(2, 9).join(u'|').toStdString(),
              "Geschlecht: männlich|Religion: katholisch|Beruf: Schmied|"
              "Vater: Josef Huber [leiblich, 1870 (2 Kinder)]|Mutter: Rosa Maier [leiblich, (2 Kinder)]|"
              "Vater: Paul Pohl [adoptiert, (2 Kinder)]|Geschwister: Lisa Huber|Geburt: Wien 1 MAR 1900|"
              "Taufe: Wien 3 MAR 1900, Paten: Onkel Franz");
}

// A label names one relative in the singular and several in the plural, in both languages.
TEST_F(PersonalSheetsTest, LabelsCountTheirRelatives)
{
    // Three children and a father without a partner: Ada has two siblings and Udo three children,
    // which calls for the plural, while Ada's one father calls for the singular.
    load("0 @I20@ INDI\n1 NAME Ada /Ott/\n1 FAMC @F20@\n0 @I21@ INDI\n1 NAME Ben /Ott/\n1 FAMC @F20@\n"
         "0 @I22@ INDI\n1 NAME Cleo /Ott/\n1 FAMC @F20@\n0 @I23@ INDI\n1 NAME Udo /Ott/\n1 SEX M\n"
         "1 FAMS @F20@\n0 @F20@ FAM\n1 HUSB @I23@\n1 CHIL @I20@\n1 CHIL @I21@\n1 CHIL @I22@");
    // Collects the text before the first colon of each line. Further relatives under the same
    // label stand on lines without a colon and are passed over, so a label counts once however
    // many names follow it.
    const auto labels = [this](const char *xref) {
        QStringList found;
        for (const QString &line : sheets(0, {{person(xref), true}}))
            if (line.contains(u':'))
                found << line.section(u':', 0, 0);
        return found;
    };
    // Ada's record has no sex, so no label for it appears, unlike Udo's below.
    EXPECT_EQ(labels("@I20@"), QStringList({"Father", "Siblings"}));
    EXPECT_EQ(labels("@I23@"), QStringList({"Sex", "Partner", "Children"}));
    LoadLangConstants(QStringLiteral("German"));
    const QStringList german = labels("@I20@");
    LoadLangConstants(QStringLiteral("English"));
    EXPECT_EQ(german, QStringList({"Vater", "Geschwister"}));
}

TEST_F(PersonalSheetsTest, FrameRefusesAnEmptyChoiceAndSeparatesSheets)
{
    {
        // The scripted answer closes the message that the refusal shows. A list holding only an
        // unticked person counts as no choice, just as an empty one would.
        TScriptedMessageBoxes boxes{IDOK};
        EXPECT_FALSE(CreatePersonalSheets(ListTargetFile, 0, {{person("@I1@"), false}}));
        EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("NoPersonChoosenForPrinting")});
    }
    // The nameless person's heading is "..."; the unticked entry gets no sheet; a line of
    // "=" separates the two sheets.
    const QStringList lines =
        sheets(0, {{person("@I9@"), true}, {person("@I4@"), false}, {person("@I5@"), true}});
    // The bar between "(2" and "Children)]" is a line wrap: the partner's text is longer than the
    // text line allows. Maria has a single marriage, so "oo" carries no numeral here.
    EXPECT_EQ(lines.join(u'|').toStdString(),
              "...|Sex: male|============================================================|Maria Bauer|"
              "Sex: female|Partner: oo Linz 10 OCT 1925 Hans Huber [1 MAR 1900 - (9 SEP 1970) (2|"
              "Children)]|Child: Karl Huber [1930]");
    // Mark receives the running number of the sheet. The unticked person between the two keeps 0
    // and uses up no number, so Maria is 2 and not 3.
    EXPECT_EQ(person("@I5@")->Mark, 2);
    EXPECT_EQ(person("@I4@")->Mark, 0);
}

TEST_F(PersonalSheetsTest, PreviewStartsEverySheetOnANewPage)
{
    EXPECT_TRUE(CreatePersonalSheets(ListTargetPreview, 0, {{person("@I9@"), true}, {person("@I5@"), true}}));
    const QString log = printer.joined();
    EXPECT_TRUE(log.contains(QStringLiteral("HEADER=^6.5,Personal sheets"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("FOOTER=^6.5,- {$PAGE} -"))) << log.toStdString();
    // Two sheets need one page change, since the first sheet starts on the page that is already
    // open.
    EXPECT_EQ(log.count(QStringLiteral("|PAGE|")), 1) << log.toStdString();
    // The labels end at the label column: "Sex: " (5 characters of 10 pixels) right-aligned.
    const int column = int(printer.log.filter(QStringLiteral("INDENT=")).last().mid(7).toInt());
    EXPECT_GT(column, 50);
    EXPECT_TRUE(log.contains(QStringLiteral("X=%1|W:Sex: ").arg(column - 50))) << log.toStdString();
}

// ---- the files read by the programs that read them

namespace
{

// Runs in complete mode and hands the written files to the programs that read them. The base
// constructor has loaded the family by the time this one changes the setting. Where such a program
// is not installed, the test ends early after the files have been written, so the writing itself
// is still checked.
class SheetFilesTest : public PersonalSheetsTest
{
protected:
    SheetFilesTest() { Settings().Druck.PrintAllData3 = true; }

    /// The two sheets (as `sheets.ext`) and the event list by years (`events.ext`) in the format.
    QStringList write(int format, const QString &extension)
    {
        QStringList paths;
        for (const QString &name : {QStringLiteral("sheets"), QStringLiteral("events")}) {
            const QString path = dir.filePath(name + u'.' + extension);
            ListState().ListOutputFormat = format;
            // The scripted dialog answers the question for a file name with this path. It lives
            // for one pass of the loop, so each of the two lists gets its own answer.
            TScriptedFileDialogs dialogs{path};
            TScriptedMessageBoxes boxes{IDOK};
            const bool sheet = name == QStringLiteral("sheets");
            EXPECT_TRUE(sheet ? CreatePersonalSheets(ListTargetFile, 15,
                                                     {{person("@I1@"), true}, {person("@I5@"), true}})
                              : CreateEventList(ListTargetFile));
            // The scripted box would answer OK and let the run go on, so the count is what reveals
            // an unexpected message.
            EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
            paths << path;
        }
        // The order is fixed, with the sheets at index 0 and the event list at 1.
        return paths;
    }
    static bool missing(const char *program)
    {
        return QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
    }
};

} // namespace

TEST_F(SheetFilesTest, HtmlPassesTidy)
{
    const QStringList paths = write(ListFormatHtml, QStringLiteral("htm"));
    // Checked before the search for tidy, so the file's content is tested on every machine.
    EXPECT_TRUE(listtest::readAll(paths[0]).contains("Johann Huber"));
    if (missing("tidy"))
        return wzhtest::NoteUnchecked("tidy is not installed");
    for (const QString &path : paths) {
        QByteArray report;
        const int code = listtest::run(
            QStringLiteral("tidy"), {QStringLiteral("-e"), QStringLiteral("-q"), path}, dir.path(), &report);
        EXPECT_GE(code, 0);
        // tidy exits with 1 for warnings and 2 for errors, so warnings are accepted.
        EXPECT_LT(code, 2) << path.toStdString() << "\n" << report.toStdString();
    }
}

TEST_F(SheetFilesTest, LatexCompiles)
{
    const QStringList paths = write(ListFormatLatex, QStringLiteral("tex"));
    if (missing("pdflatex"))
        GTEST_SKIP() << "pdflatex is not installed";
    for (const QString &path : paths) {
        QByteArray log;
        // The two switches keep pdflatex from waiting for input and make it exit with a failure at
        // the first error. That error then stands near the end of the log, which is why only its
        // tail is shown.
        EXPECT_EQ(listtest::run(
                      QStringLiteral("pdflatex"),
                      {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), path},
                      dir.path(), &log),
                  0)
            << path.toStdString() << "\n"
            << log.right(3000).toStdString();
    }
}

TEST_F(SheetFilesTest, RtfBecomesPdfWithTheNames)
{
    const QStringList paths = write(ListFormatRtf, QStringLiteral("rtf"));
    if (missing("soffice") || missing("pdftotext"))
        GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
    QByteArray log;
    // One run converts both files. The PDFs land in the test's folder under the base names of the
    // RTF files, and the loop below relies on these names.
    ASSERT_EQ(
        listtest::run(QStringLiteral("soffice"),
                      {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                       QStringLiteral("--outdir"), dir.path(), paths[0], paths[1]},
                      dir.path(), &log, 240000),
        0)
        << log.toStdString();
    for (const char *name : {"sheets", "events"}) {
        const QString pdf = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        ASSERT_EQ(listtest::run(QStringLiteral("pdftotext"), {pdf, pdf + QStringLiteral(".txt")}, dir.path()),
                  0);
        const QString text = QString::fromUtf8(listtest::readAll(pdf + QStringLiteral(".txt")));
        EXPECT_TRUE(text.contains(QStringLiteral("Hans Huber"))) << name << ": " << text.toStdString();
    }
}

TEST_F(PersonalSheetsTest, TwoSheetsPrintedToPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QPrinter pdf{QPrinter::HighResolution};
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setResolution(600);
    pdf.setOutputFileName(dir.filePath(QStringLiteral("sheets.pdf")));
    TPagePrinter pages;
    pages.SetReference(TReferenceDevice::OfPrinter(pdf));
    pages.SetTargetPrinter(&pdf);
    TPagePrinterListOutput output([&pages]() -> TPagePrinter & { return pages; });
    // From here on, the preview target draws real pages on the page printer above, which can then
    // be printed.
    SetListPagePrinter(&output);
    Settings().Schrift.Name = QStringLiteral("DejaVu Sans");
    // The program's default margins of 2 cm leave room for the page head and foot.
    const TMarginSettings savedMargins = Settings().Raender;
    Settings().Raender = {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")};
    const bool made =
        CreatePersonalSheets(ListTargetPreview, 15, {{person("@I1@"), true}, {person("@I5@"), true}});
    // Put back before the assertions, because a failing ASSERT leaves the test at once and the
    // changed margins would stay for later tests.
    Settings().Raender = savedMargins;
    ASSERT_TRUE(made);
    ASSERT_EQ(pages.GetPageCount(), 2);
    ASSERT_TRUE(pages.Print());
    QByteArray text;
    // The "-" sends the text to standard output, where it is captured, so no second file is
    // needed.
    ASSERT_EQ(listtest::run(QStringLiteral("pdftotext"), {pdf.outputFileName(), QStringLiteral("-")},
                            dir.path(), &text),
              0);
    // Two sheets, one a page, the main person's lines and the partner's sheet after it.
    // The page foot "- 2 -" (pdftotext may drop the blanks around one digit).
    EXPECT_TRUE(QString::fromUtf8(text).contains(QRegularExpression(QStringLiteral("-\\s*2\\s*-"))))
        << text.toStdString();
    for (const char *expected :
         {"Personal sheets", "Hans Huber", "Johann Huber", "Maria Bauer", "Child: I./II. Karl Huber"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

// In a family of more lines than are searched for each child, every child's sheet and the
// father's list of children give the status on that child's own line.
TEST_F(PersonalSheetsTest, ChildStatusesOfAWideFamily)
{
    constexpr int children = 40;
    std::string gedcom = "0 @I900@ INDI\n1 NAME Vater /Weit/\n1 SEX M\n1 FAMS @F900@\n";
    std::string family = "0 @F900@ FAM\n1 HUSB @I900@\n";
    // One pass fills two texts, the persons' records and the child lines of the family, which is
    // appended once all the persons are there. The remainder 3 of k by 7 marks the children 3, 10,
    // 17, 24, 31 and 38 as adopted, so both kinds are spread over the whole list.
    for (int k = 0; k < children; ++k) {
        const std::string xref = "@I" + std::to_string(901 + k) + "@";
        gedcom += "0 " + xref + " INDI\n1 NAME Kind" + std::to_string(k) + " /Weit/\n1 FAMC @F900@\n";
        family += "1 CHIL " + xref + "\n" + (k % 7 == 3 ? "2 _FREL adopted\n" : "");
    }
    load((gedcom + family).c_str());
    std::vector<TSheetEntry> entries{{person("@I900@"), true}};
    // The father comes first and the children follow in the order of k, so the k-th "Father:" line
    // found below belongs to child k.
    for (int k = 0; k < children; ++k)
        entries.push_back({person(("@I" + std::to_string(901 + k) + "@").c_str()), true});
    const QStringList lines = sheets(15, entries);
    // Only the first child's line carries the label; the other 39 must follow directly, one to a
    // line.
    const qsizetype children0 = lines.indexOf(QStringLiteral("Children: Kind0 Weit"));
    ASSERT_GE(children0, 0);
    QStringList fathers;
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("Father: ")))
            fathers.append(line);
    ASSERT_EQ(fathers.size(), children);
    for (int k = 0; k < children; ++k) {
        SCOPED_TRACE(k);
        const QString status = k % 7 == 3 ? QStringLiteral(" [adopted]") : QString();
        // For k = 3 this expects "Kind3 Weit [adopted]", for k = 4 just "Kind4 Weit". Past the end
        // of the list value() gives an empty string, so a list that is too short fails the
        // comparison and does not read out of range.
        EXPECT_EQ(lines.value(children0 + k), (k == 0 ? QStringLiteral("Children: ") : QString()) +
                                                  QStringLiteral("Kind%1 Weit").arg(k) + status);
        // The same status has to appear on the child's own sheet, ahead of the count of children;
        // without a status the brackets hold the count alone.
        EXPECT_EQ(fathers[k], k % 7 == 3 ? QStringLiteral("Father: Vater Weit [adopted, (40 Children)]")
                                         : QStringLiteral("Father: Vater Weit [(40 Children)]"));
    }
}
