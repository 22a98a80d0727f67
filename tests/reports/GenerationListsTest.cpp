// The completeness of ancestors and the descendant statistics: their rows in a text
// file, the table of the other formats, and the coloured, ruled table of the preview.
#include "ListTestSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "reports/GenerationLists.h"
#include "reports/ListWriterState.h"

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <iostream>
#include <tuple>

namespace
{

// The parents of @I1@ are first cousins: @I8@ and @I9@ stand twice among the eight
// great-grandparents.
const char *const kCousins = R"(
0 @I1@ INDI
1 NAME Paul /Kern/
0 @I2@ INDI
1 NAME Franz /Kern/
0 @I3@ INDI
1 NAME Maria /Lang/
0 @I4@ INDI
1 NAME Georg /Kern/
0 @I5@ INDI
1 NAME Anna /Berg/
0 @I6@ INDI
1 NAME Karl /Lang/
0 @I7@ INDI
1 NAME Rosa /Ost/
0 @I8@ INDI
1 NAME Jakob /Berg/
0 @I9@ INDI
1 NAME Eva /Rau/
0 @I10@ INDI
1 NAME Ludwig /Kern/
0 @I11@ INDI
1 NAME Berta /Sieg/
0 @I12@ INDI
1 NAME Emil /Ost/
0 @I13@ INDI
1 NAME Ida /Wolf/
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I4@
1 WIFE @I5@
1 CHIL @I2@
0 @F3@ FAM
1 HUSB @I6@
1 WIFE @I7@
1 CHIL @I3@
0 @F4@ FAM
1 HUSB @I10@
1 WIFE @I11@
1 CHIL @I4@
0 @F5@ FAM
1 HUSB @I8@
1 WIFE @I9@
1 CHIL @I5@
1 CHIL @I6@
0 @F6@ FAM
1 HUSB @I12@
1 WIFE @I13@
1 CHIL @I7@
)";

// Three of four grandparents and one great-grandparent of @I1@.
const char *const kPartial = R"(
0 @I1@ INDI
1 NAME Paul /Kern/
0 @I2@ INDI
1 NAME Franz /Kern/
0 @I3@ INDI
1 NAME Maria /Lang/
0 @I4@ INDI
1 NAME Georg /Kern/
0 @I5@ INDI
1 NAME Anna /Berg/
0 @I6@ INDI
1 NAME Karl /Lang/
0 @I7@ INDI
1 NAME Ludwig /Kern/
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I4@
1 WIFE @I5@
1 CHIL @I2@
0 @F3@ FAM
1 HUSB @I6@
1 CHIL @I3@
0 @F4@ FAM
1 HUSB @I7@
1 CHIL @I4@
)";

// Three children; @I6@ is a grandchild through @I3@ and a great-grandchild through @I5@.
const char *const kDescendants = R"(
0 @I1@ INDI
1 NAME Otto /Stamm/
1 BIRT
2 DATE 1820
0 @I2@ INDI
1 NAME Carl /Stamm/
1 BIRT
2 DATE 1850
0 @I3@ INDI
1 NAME Clara /Stamm/
1 SEX F
1 BIRT
2 DATE 3 MAR 1862
0 @I4@ INDI
1 NAME Conrad /Stamm/
1 CHR
2 DATE 1870
0 @I5@ INDI
1 NAME Gustav /Stamm/
1 BIRT
2 DATE ABT 1880
0 @I6@ INDI
1 NAME Greta /Stamm/
0 @F1@ FAM
1 HUSB @I1@
1 CHIL @I2@
1 CHIL @I3@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I2@
1 CHIL @I5@
0 @F3@ FAM
1 HUSB @I5@
1 WIFE @I3@
1 CHIL @I6@
)";

/// The fixture with the FAMS and FAMC links its families imply added to the persons.
QByteArray withLinks(const QByteArray &gedcom)
{
    // The first pass collects, by person, the link lines that the family records imply; the second
    // copies the text and inserts them. One pass would not do, because the families stand after
    // the persons they name.
    QMap<QByteArray, QList<QByteArray>> links;
    QByteArray family;
    for (const QByteArray &line : gedcom.split('\n')) {
        // Record heads ("0 @F1@ FAM") and family members ("1 HUSB @I2@") both have three words. A
        // head of another kind empties family, so that level 1 lines of persons are not taken for
        // members. CHIL gives the person a FAMC link, HUSB and WIFE give FAMS.
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "0")
            family = words[2] == "FAM" ? words[1] : QByteArray();
        else if (!family.isEmpty() && words.size() == 3 && words[0] == "1")
            links[words[2]] << (words[1] == "CHIL" ? "1 FAMC " : "1 FAMS ") + family;
    }
    QByteArray out;
    QByteArray person;
    for (const QByteArray &line : gedcom.split('\n')) {
        // A record ends where the next level 0 line begins, so the links of the person before are
        // written now, ahead of that line. After a family, person is empty and finds no links.
        if (line.startsWith("0 ")) {
            for (const QByteArray &link : links.value(person))
                out += link + '\n';
            const QList<QByteArray> words = line.split(' ');
            person = words.size() == 3 && words[2] == "INDI" ? words[1] : QByteArray();
        }
        out += line + '\n';
    }
    // A person at the very end of the text has no level 0 line after it and gets its links here.
    for (const QByteArray &link : links.value(person))
        out += link + '\n';
    return out;
}

using listtest::readAll;

class GenerationListsTest : public listtest::BuilderTest
{
protected:
    // The expected texts ("100.0%", "8,192") use the decimal point and grouping comma of US
    // English, so the default locale is fixed during the test; the destructor sets the system
    // locale again.
    GenerationListsTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~GenerationListsTest() override { QLocale::setDefault(QLocale::system()); }

    /// The table rows of the completeness list as "cell|cell|..." lines (title left out).
    QStringList completeness(bool cumulative, int doublesMode)
    {
        return rows(writeText([&](int target) {
            return int(
                CreateAncestorCompletenessList(person("@I1@"), target, false, cumulative, doublesMode));
        }));
    }
    QStringList descendants(bool personData)
    {
        return rows(writeText([&](int target) {
            return int(CreateDescendantStatisticsList(person("@I1@"), target, false, personData));
        }));
    }
    // Drops the title line and turns the tabs between cells into bars. In a table without a person
    // entry, row 0 is then the column heading and row n is generation n.
    static QStringList rows(const QStringList &lines)
    {
        QStringList out;
        for (const QString &line : lines.mid(1))
            out << QString(line).replace(u'\t', u'|');
        return out;
    }
    /// The list written into a file of the format; its bytes.
    QByteArray writeFormat(int format, const QString &name, const std::function<bool(int)> &build)
    {
        const QString path = dir.filePath(name);
        // The format is shared list state and has to be set before build runs. The two scripted
        // objects below must exist while build runs, as they answer its request for a file name
        // and its message box.
        ListState().ListOutputFormat = format;
        TScriptedFileDialogs dialogs{path};
        TScriptedMessageBoxes boxes{IDOK};
        EXPECT_TRUE(build(ListTargetFile));
        return readAll(path);
    }
    QString name(const char *xref) const { return person(xref)->GetDisplayName(); }
    void loadLinked(const QByteArray &gedcom)
    {
        // load gets a bare pointer, so the bytes are kept in a member that lives as long as the
        // fixture and not in a temporary.
        m_text = withLinks(gedcom);
        load(m_text.constData());
    }

private:
    QByteArray m_text;
};

TEST_F(GenerationListsTest, CompletenessCountsPositionsAndDoubles)
{
    loadLinked(kCousins);
    const QStringList table = completeness(false, 1);
    ASSERT_GE(table.size(), 6) << table.join(u'\n').toStdString();
    EXPECT_EQ(table.value(0), QStringLiteral("Generation|Persons|Possible|Existing|Double|Completeness"));
    EXPECT_EQ(table.value(1), QStringLiteral("1|%1|1|1|0|100.0%").arg(name("@I1@")));
    EXPECT_EQ(table.value(2), QStringLiteral("2|Parents|2|2|0|100.0%"));
    EXPECT_EQ(table.value(3), QStringLiteral("3|Grandparents|4|4|0|100.0%"));
    // Existing counts filled positions, not persons: six persons hold the eight positions, which
    // gives 8 of 8, two doubles and still 100%.
    EXPECT_EQ(table.value(4), QStringLiteral("4|Great-grandparents|8|8|2|100.0%"));
    EXPECT_TRUE(table.value(5).startsWith(QStringLiteral("As of: "))) << table.value(5).toStdString();

    // Summed, the doubles of a row count every generation up to it.
    const QStringList summed = completeness(true, 1);
    EXPECT_EQ(summed.value(4), QStringLiteral("4|Great-grandparents|15|15|2|100.0%"));
}

TEST_F(GenerationListsTest, CompletenessRowsColumnsAndLimits)
{
    loadLinked(kPartial);
    // No double anywhere: the column goes; summed counting adds up the positions.
    EXPECT_EQ(completeness(false, 1).mid(3, 2).join(u'\n').toStdString(),
              QStringList({QStringLiteral("3|Grandparents|4|3|75.0%"),
                           QStringLiteral("4|Great-grandparents|8|1|12.5%")})
                  .join(u'\n')
                  .toStdString());
    // Up to the third generation 1 + 2 + 3 = 6 of 1 + 2 + 4 = 7 positions are filled, and 6 / 7
    // rounds to 85.7%. Mode 2 keeps the Double column even when it holds 0, whereas mode 1 above
    // dropped it and mode 0 below has none.
    EXPECT_EQ(completeness(true, 2).value(3), QStringLiteral("3|Grandparents|7|6|0|85.7%"));
    EXPECT_EQ(completeness(false, 0).value(0),
              QStringLiteral("Generation|Persons|Possible|Existing|Completeness"));
}

TEST_F(GenerationListsTest, CompletenessGenerationLimit)
{
    // A limit that ends the walk: per generation the double of the next generation is
    // not counted; summed it is, and shows the column although every row reads 0.
    loadLinked(kCousins);
    // The maximum applies with this switch on and counts the proband as generation 1, so three
    // rows follow the heading and row 4 is already the date line.
    Settings().Druck.VAGenerationen = true;
    Settings().Druck.VAMaxAnzGen = 3;
    const QStringList perGeneration = completeness(false, 1);
    EXPECT_EQ(perGeneration.value(3), QStringLiteral("3|Grandparents|4|4|100.0%"));
    EXPECT_TRUE(perGeneration.value(4).startsWith(QStringLiteral("As of")));
    EXPECT_EQ(completeness(true, 1).value(3), QStringLiteral("3|Grandparents|7|7|0|100.0%"));
}

TEST_F(GenerationListsTest, CompletenessOfADeepCollapsedPedigreeStaysSmall)
{
    // Forty generations of one couple each, every couple the parents of both partners of
    // the next: the positions double each generation while the persons stay two.
    QByteArray gedcom;
    for (int g = 0; g <= 40; ++g)
        gedcom +=
            QStringLiteral("0 @H%1@ INDI\n1 NAME H%1 /X/\n0 @W%1@ INDI\n1 NAME W%1 /X/\n").arg(g).toUtf8();
    gedcom += "0 @I1@ INDI\n1 NAME Last /X/\n0 @F0@ FAM\n1 HUSB @H0@\n1 WIFE @W0@\n1 CHIL @I1@\n";
    // Family g joins couple g and has both partners of couple g - 1 as its children. I1 is
    // generation 1 and couple 0 generation 2, so couple g stands in generation g + 2 and couple 40
    // in generation 42.
    for (int g = 1; g <= 40; ++g)
        gedcom += QStringLiteral("0 @F%1@ FAM\n1 HUSB @H%1@\n1 WIFE @W%1@\n1 CHIL @H%2@\n1 CHIL @W%2@\n")
                      .arg(g)
                      .arg(g - 1)
                      .toUtf8();
    loadLinked(gedcom);
    const QStringList table = completeness(false, 1);
    // Visiting the positions one by one would take more than 2^41 steps, so the list must not walk
    // a repeated couple's ancestors anew for each position.
    ASSERT_GE(table.size(), 43);
    // Generation n has 2^(n-1) positions held by two persons: 14 gives 8192 positions and 8192 - 2
    // = 8190 doubles. The factor in the name is the generation less 3, here 11.
    EXPECT_EQ(table.value(14), QStringLiteral("14|11 x Great-grandparents|8192|8,192|8,190|100.0%"));
    // Possible is grouped with points, and not yet at the four digits of the row above, while
    // Existing and Double follow the default locale.
    EXPECT_EQ(table.value(15), QStringLiteral("15|12 x Great-grandparents|16.384|16,384|16,382|100.0%"));
    EXPECT_EQ(table.value(42),
              QStringLiteral("42|39 x Great-grandparents|2.199.023.255.552|2,199,023,255,552|"
                             "2,199,023,255,550|100.0%"));
}

TEST_F(GenerationListsTest, DescendantStatisticsCountEachDescendantOnce)
{
    loadLinked(kDescendants);
    const QStringList table = descendants(false);
    // Heading, three generations and a closing line. I6 causes no fourth generation, being already
    // counted as a grandchild through I3.
    ASSERT_EQ(table.size(), 5) << table.join(u'\n').toStdString();
    EXPECT_EQ(table.value(0), QStringLiteral("Generation|Persons|Count|Years of birth|Partners|Children"));
    // Partners also counts a family without a named partner: F1 has no wife and still gives 1.
    EXPECT_EQ(table.value(1), QStringLiteral("1|%1|1|1820|1|3.0").arg(name("@I1@")));
    // The christening year stands in for a missing birth; the grandchild who is also a
    // great-grandchild counts once.
    EXPECT_EQ(table.value(2), QStringLiteral("2|Children|3|1850-1870|2|0.7"));
    // I6 still counts as the child of I5, so one child among two persons gives 0.5, although I6
    // stands in this same row. The year is taken from "ABT 1880".
    EXPECT_EQ(table.value(3), QStringLiteral("3|Grandchildren|2|1880|1|0.5"));

    const QStringList withEntry = descendants(true);
    ASSERT_GT(withEntry.size(), 5);
    EXPECT_TRUE(withEntry.value(0).contains(QStringLiteral("Otto"))) << withEntry.value(0).toStdString();
    EXPECT_EQ(withEntry.mid(withEntry.size() - 5), table);
}

TEST_F(GenerationListsTest, PreviewDrawsColouredRuledRows)
{
    loadLinked(kPartial);
    ASSERT_TRUE(CreateAncestorCompletenessList(person("@I1@"), ListTargetPreview, true, false, 1));
    QStringList fills;
    int lines = 0;
    for (const QString &entry : printer.log) {
        // A fill entry carries four values before its colour; section 4 takes what follows the
        // fourth comma.
        if (entry.startsWith(QStringLiteral("FILL=")))
            fills << entry.section(u',', 4);
        lines += entry.startsWith(QStringLiteral("LINE=")) ? 1 : 0;
    }
    // Header, complete generations 1 and 2 (the last one green), then salmon and pale orange.
    EXPECT_EQ(fills, QStringList({"#FEF5DA", "#CBFEE4", "#9BCEB4", "#F8B8A5", "#FFE8D5"}));
    // Five rows, the heading and four generations, with 3 + 5 = 8 lines each make 40. The Double
    // column is hidden because this family has no doubles.
    EXPECT_EQ(lines, 5 * (3 + 5)) << "five visible columns: top, bottom, right and one left edge each";
    const QString log = printer.joined();
    EXPECT_TRUE(log.contains(QStringLiteral("B+|X=55|W:2|"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("SPACING=3"))) << "one and a half lines for the rows";
    EXPECT_EQ(printer.spacing, 1) << "the spacing the list started with comes back";
}

TEST_F(GenerationListsTest, HtmlAndLatexTables)
{
    loadLinked(kCousins);
    const auto build = [this](int target) {
        return CreateAncestorCompletenessList(person("@I1@"), target, true, false, 1);
    };
    const QByteArray html = writeFormat(ListFormatHtml, QStringLiteral("voll.htm"), build);
    // The list closes the table it stands in, writes its own, and opens a new one afterwards, as
    // the check for the closing tag below shows.
    EXPECT_TRUE(
        html.contains("</table>\r\n<table border=1 cellspacing=0 cellpadding=0>\r\n<tr style=\""
                      "background-color: #FEF5DA; font-weight: bold;\"><td align=center>Generation</td>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<td align=right>100.0%</td></tr>"));
    EXPECT_TRUE(html.contains("</table>\r\n<table border=0>\r\n"));

    const QByteArray latex = writeFormat(ListFormatLatex, QStringLiteral("voll.tex"), build);
    // The doubles in this family bring in the sixth column; without them the column specification
    // would be one shorter.
    EXPECT_TRUE(latex.contains("\\begin{tabular}[h]{|c|l|r|r|r|r|}\r\n\\hline\r\n")) << latex.toStdString();
    EXPECT_TRUE(latex.contains("\\end{tabular}"));

    for (const auto &[program, file, args] :
         {std::tuple{"tidy", "voll.htm", QStringList{"-e", "-q"}},
          std::tuple{"pdflatex", "voll.tex", QStringList{"-interaction=nonstopmode", "-halt-on-error"}}}) {
        // The outside checks depend on what is installed, so a missing tool skips its check and
        // does not fail the test.
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            std::cout << program << " is not installed: its check is skipped\n";
            continue;
        }
        QProcess process;
        // pdflatex writes its output into the working directory, so the temporary one is used.
        process.setWorkingDirectory(dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QString::fromLatin1(program), QStringList(args)
                                                        << dir.filePath(QString::fromLatin1(file)));
        // The result is false too when the program cannot start or runs longer than two minutes.
        ASSERT_TRUE(process.waitForFinished(120000));
        // tidy exits with 1 for warnings and 2 for errors, so warnings pass; pdflatex must exit
        // with 0. The comparison goes through std::string because two char pointers would be
        // compared by address.
        EXPECT_LT(process.exitCode(), program == std::string("tidy") ? 2 : 1)
            << process.readAll().toStdString();
    }
}

} // namespace
