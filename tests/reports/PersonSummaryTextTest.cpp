// The short text of one person: the name alone, partnerships with Roman numerals only for
// married families with a partner, a family without partner, notes with bare line feeds.
#include "ListTestSupport.h"

#include "localisation/Settings.h"
#include "model/Person.h"
#include "reports/PersonSummaryText.h"

namespace
{

using listtest::ListTest;

// Checks the plain text that GetPersonSummaryText makes of one person. The fixture sets the signs
// for birth, marriage, unmarried partnership and death itself, so the expected lines do not hang
// on a loaded language. One family text covers the cases, and the result is split at CR LF and
// compared line by line.
class PersonSummaryTextTest : public ListTest
{
protected:
    PersonSummaryTextTest()
    {
        Settings().Druck.PrintAllData3 = false;
        Settings().Druck.ReplaceNewlines = false;
        TTextBlockSettings &t = Settings().Textbausteine;
        t.geboren = QStringLiteral("*");
        t.geheiratet = QStringLiteral("oo");
        t.unverheiratet = QStringLiteral("o-o");
        t.gestorben = QStringLiteral("+");
    }
};

TEST_F(PersonSummaryTextTest, NameAloneAndPartnerships)
{
    // In a raw string the \n of the note stays a backslash and an n, so the GEDCOM line is not
    // cut; the break appears only in the summary.
    load(R"(
0 @I1@ INDI
1 NAME Karl /Adler/
1 SEX M
1 NOTE erste Zeile\nzweite Zeile
1 FAMS @F1@
1 FAMS @F2@
1 FAMS @F3@
1 FAMS @F4@
0 @I2@ INDI
1 NAME Anna /Berg/
1 FAMS @F1@
0 @I3@ INDI
1 NAME Rosa /Cohn/
1 FAMS @F2@
0 @I4@ INDI
1 NAME Emma /Dorn/
1 FAMS @F3@
0 @I5@ INDI
1 NAME Ida /Zorn/
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 1900
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 MARR Y
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I4@
0 @F4@ FAM
1 HUSB @I1@
1 MARR Y
)");
    EXPECT_EQ(GetPersonSummaryText(person("@I5@")), QStringLiteral("Zorn, Ida"));
    EXPECT_EQ(GetPersonSummaryText(nullptr), QString());
    const QStringList lines = GetPersonSummaryText(person("@I1@")).split(QStringLiteral("\r\n"));
    // One name line, two note lines and one line for each of the four families. The numerals count
    // F1 and F2 only: F3 has no marriage and F4 no partner.
    ASSERT_EQ(lines.size(), 7) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Adler, Karl"));
    EXPECT_EQ(lines[1], QStringLiteral("erste Zeile")) << "bare line feeds become CR LF";
    EXPECT_EQ(lines[2], QStringLiteral("zweite Zeile"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("oo I. 1900"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("Anna Berg")) || lines[3].contains(QStringLiteral("Berg")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("oo II."))) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("o-o ")) && lines[5].contains(QStringLiteral("Dorn")))
        << "an unmarried family gets no numeral: " << lines[5].toStdString();
    EXPECT_EQ(lines[6], QStringLiteral("oo ...")) << "a married family without partner";
}

} // namespace
