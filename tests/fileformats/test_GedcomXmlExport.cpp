// GedML and GEDCOM XML: the element writer's rules and whole exports checked by xmllint.
#include "fileformats/GedcomXmlExport.h"
#include "common/TestSupport.h"

#include "fileformats/FileFormats.h"

#include "FamilyFixture.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/Person.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

QByteArray written(TGedcomOutputFormat format, bool utf8,
                   const std::function<void(TGedcomXmlWriter &)> &lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TGedcomXmlWriter writer(&buffer, format, utf8);
    lines(writer);
    return buffer.data();
}

TEST(GedcomXmlWriter, GedMlElements)
{
    const QByteArray out = written(TGedcomOutputFormat::GedMl, true, [](TGedcomXmlWriter &w) {
        w.WriteLine(0, "@I1@", "INDI");
        w.WriteLine(1, "NAME", "Hans /Meier/");
        w.WriteLine(1, "_UID", "x");
        w.WriteLine(1, "BIRT", "");
        w.WriteLine(2, "PLAC", "a@b <&> \"Köln\"");
        w.WriteLine(1, "NOTE", "eins");
        w.WriteLine(2, "CONT", "zwei");
        w.WriteLine(1, "FAMS", "@F1@");
        w.WriteLine(0, "@I2@", "INDI");
        w.WriteLine(1, "NAME", "O/Brien");
    });
    EXPECT_EQ(out, QByteArray("<INDI ID=\"I1\">\r\n"
                              "<NAME>Hans <S>Meier</S>\r\n"
                              "</NAME>\r\n"
                              "<VENDOR TAG=\"UID\">x\r\n"
                              "</VENDOR>\r\n"
                              "<EVEN EV=\"BIRT\">\r\n"
                              "<PLAC>a@b &lt;&amp;&gt; &quot;K\xC3\xB6ln&quot;\r\n"
                              "</PLAC>\r\n"
                              "</EVEN>\r\n"
                              "<NOTE>eins\r\n"
                              "<BR/>zwei\r\n"
                              "</NOTE>\r\n"
                              "<FAMS REF=\"F1\"/>\r\n"
                              "</INDI>\r\n"
                              "<INDI ID=\"I2\">\r\n"
                              "<NAME>O/Brien\r\n"));
}

TEST(GedcomXmlWriter, GedcomXmlElements)
{
    const QByteArray out = written(TGedcomOutputFormat::GedcomXml, false, [](TGedcomXmlWriter &w) {
        w.WriteLine(0, "@I1@", "INDI");
        w.WriteLine(1, "NAME", "Hans /Meier/");
        w.WriteLine(1, "PLAC", "Berlin");
        w.WriteLine(1, "FAMS", "@F1@");
        w.WriteLine(0, "@F1@", "FAM");
        w.WriteLine(1, "HUSB", "@I1@");
        w.WriteLine(0, "@CN1@", "SUBM");
        w.WriteLine(1, "ADDR", "");
        w.WriteLine(2, "CONT", "Köln");
        w.WriteFileEpilogue();
    });
    EXPECT_EQ(out, QByteArray("<IndividualRec Id=\"I1\">\r\n"
                              "<IndivName><NamePart Type=\"given name\">Hans</NamePart><NamePart "
                              "Type=\"surname\">Meier</NamePart>\r\n"
                              "</IndivName>\r\n"
                              "<Place><PlaceName>Berlin\r\n"
                              "</PlaceName></Place>\r\n"
                              "</IndividualRec>\r\n"
                              "<FamilyRec Id=\"F1\">\r\n"
                              "<HusbFath>\r\n"
                              "<Link Target=\"IndividualRec\" Ref=\"I1\"/>\r\n"
                              "</HusbFath>\r\n"
                              "</FamilyRec>\r\n"
                              "<ContactRec Id=\"CN1\">\r\n"
                              "<MailAddress><AddrLine>\r\n"
                              "</AddrLine>\r\n"
                              "<AddrLine>K\xF6ln</AddrLine></MailAddress>\r\n"
                              "</ContactRec>\r\n"
                              "</GEDCOM>\r\n"));
}

TEST(GedcomXmlWriter, TextsCannotBreakTheDocument)
{
    EXPECT_EQ(EscapeXmlText("a\x01<b>\t'"), QByteArray("a&lt;b&gt;\t&apos;"));
    EXPECT_TRUE(IsGedcomEventTag("MARS"));
    EXPECT_FALSE(IsGedcomEventTag("marr"));
    EXPECT_EQ(MapGedcomXmlName("PLAC"), QByteArray("PlaceName Place"));
    EXPECT_TRUE(MapGedcomXmlName("FAMS").isEmpty());
}

const char *const kGedcomXmlExportFamily = R"(
0 @I1@ INDI
1 NAME Hans /Müller & Söhne/
2 GIVN Hans <der Ältere>
2 SURN Müller & Söhne
1 SEX M
1 BIRT
2 DATE 12 MAR 1850
2 PLAC Köln
1 CHR
2 DATE 14 MAR 1850
2 ADDR St. Peter
1 OCCU Bauer
1 NOTE Er sagte "ja" @ home
1 SOUR Kirchenbuch Köln, Taufen 1850
1 FAMS @F1@
0 @I2@ INDI
1 NAME Mary /O'Brien/
2 GIVN Mary
2 SURN O'Brien
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME Paul /Müller/
2 GIVN Paul
2 SURN Müller
1 SEX M
1 FAMC @F1@
0 @I4@ INDI
1 NAME Eva /Lang/
2 GIVN Eva
2 SURN Lang
1 SEX F
1 FAMS @F2@
0 @I5@ INDI
1 NAME Otto /Lang/
2 GIVN Otto
2 SURN Lang
1 FAMC @F2@
0 @I6@ INDI
1 NAME Ida /Lang/
2 GIVN Ida
2 SURN Lang
1 FAMC @F2@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 MARR
2 DATE 1875
2 PLAC Bonn
0 @F2@ FAM
1 WIFE @I4@
1 CHIL @I5@
1 CHIL @I6@
)";

class GedcomXmlExportTest : public wzhtest::FamilyFileTest
{
protected:
    GedcomXmlExportTest()
    {
        LoadLangConstants(QStringLiteral("English"));
        m_previous = SetMessageBoxHandler([this](const TMessageBoxRequest &request) {
            boxes << request.text;
            return IDOK;
        });
    }
    ~GedcomXmlExportTest() override { SetMessageBoxHandler(m_previous); }

    QStringList boxes;
    TMessageBoxHandler m_previous;
};

TEST_F(GedcomXmlExportTest, BothFormatsInBothEncodingsAreWellFormedAndValid)
{
    wzhtest::LoadPersons(db, kGedcomXmlExportFamily);
    struct Case {
        TGedcomOutputFormat format;
        bool utf8;
        const char *name;
    };
    for (const Case c : {Case{TGedcomOutputFormat::GedMl, true, "family.gedml"},
                         Case{TGedcomOutputFormat::GedMl, false, "family-ansi.gedml"},
                         Case{TGedcomOutputFormat::GedcomXml, true, "family.xml"},
                         Case{TGedcomOutputFormat::GedcomXml, false, "family-ansi.xml"}}) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(ExportGedcomXmlFile(file, c.format, c.utf8));
        const QByteArray bytes = readBytes(file);
        EXPECT_FALSE(bytes.contains("@@"));
        EXPECT_EQ(bytes.contains("M\xC3\xBCller"), c.utf8);
        int exitCode = -1;
        QByteArray output;
        if (!wzhtest::RunProgram(QStringLiteral("xmllint"),
                                 {QStringLiteral("--noout"), QStringLiteral("--valid"), file}, exitCode,
                                 output))
            return wzhtest::NoteUnchecked("xmllint is missing");
        EXPECT_EQ(exitCode, 0) << output.toStdString();
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(GedcomXmlExportTest, FamiliesAndPseudoRecordsOfGedcomXml)
{
    wzhtest::LoadPersons(db, kGedcomXmlExportFamily);
    const QString file = path(QStringLiteral("family.xml"));
    ASSERT_TRUE(ExportGedcomXmlFile(file, TGedcomOutputFormat::GedcomXml, true));
    const QByteArray xml = readBytes(file);
    // The couple's family first, then the family of the mother without partner, numbered after the
    // last of her children (numbers 2 and 3 go to Otto and Ida; Ida's counts).
    EXPECT_TRUE(xml.contains("<FamilyRec Id=\"F1\">"));
    EXPECT_TRUE(xml.contains("<FamilyRec Id=\"F3\">"));
    EXPECT_FALSE(xml.contains("<FamilyRec Id=\"F2\">"));
    EXPECT_TRUE(xml.contains("<EventRec Id=\"M1\" Type=\"marriage\" VitalType=\"marriage\">"));
    EXPECT_TRUE(xml.contains("<EventRec Id=\"EV2\" Type=\"christening\" VitalType=\"birth\">"));
    EXPECT_TRUE(xml.contains("<Place><PlaceName> \r\n<PlacePart Type=\"church\">St. Peter"));
    EXPECT_TRUE(xml.contains("<SourceRec Id=\"S1\">"));
    EXPECT_TRUE(xml.contains("<Note>Er sagte &quot;ja&quot; @ home"));
}

TEST_F(GedcomXmlExportTest, TheDocumentTypeBesideTheFileIsNeverOverwritten)
{
    wzhtest::LoadPersons(db, kGedcomXmlExportFamily);
    ASSERT_TRUE(ExportGedcomXmlFile(path(QStringLiteral("a.gedml")), TGedcomOutputFormat::GedMl, true));
    EXPECT_EQ(readBytes(path(QStringLiteral("gedml.dtd"))),
              readBytes(GetProgramFilePath(QStringLiteral("gedml.dtd"))));

    QFile own(path(QStringLiteral("GEDCOM60.dtd")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("<!-- mine -->");
    own.close();
    ASSERT_TRUE(ExportGedcomXmlFile(path(QStringLiteral("b.xml")), TGedcomOutputFormat::GedcomXml, true));
    EXPECT_EQ(readBytes(path(QStringLiteral("GEDCOM60.dtd"))), QByteArray("<!-- mine -->"));
}

// Dates read from a GEDCOM file that their display form would not give back go out as they came,
// as the GEDCOM writer keeps them: in events, marriages and both XML formats.
TEST_F(GedcomXmlExportTest, DatesKeptAsReadGoOutAsTheyCame)
{
    const QString ged = path(QStringLiteral("dates.ged"));
    {
        QFile file(ged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n"
                   "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 BIRT\n2 DATE 28 Jan 1456-1457\n"
                   "1 DEAT\n2 DATE 5 Mai 1950\n1 FAMS @F1@\n"
                   "0 @I2@ INDI\n1 NAME Eva /Alt/\n1 SEX F\n1 FAMS @F1@\n"
                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE um 1900\n0 TRLR\n");
    }
    ASSERT_GE(ReadFamilyFile(ged, false), 0) << boxes.join(u'|').toStdString();
    for (const auto format : {TGedcomOutputFormat::GedMl, TGedcomOutputFormat::GedcomXml}) {
        const QString file = path(QStringLiteral("dates.xml"));
        ASSERT_TRUE(ExportGedcomXmlFile(file, format, true));
        const QByteArray xml = readBytes(file);
        for (const char *date : {">28 Jan 1456-1457", ">5 Mai 1950", ">um 1900"})
            EXPECT_TRUE(xml.contains(date)) << date << "\n" << xml.constData();
        EXPECT_FALSE(xml.contains("(28")) << "no date phrase";
    }
}

TEST_F(GedcomXmlExportTest, AFileThatCannotBeWrittenIsReported)
{
    wzhtest::LoadPersons(db, kGedcomXmlExportFamily);
    EXPECT_FALSE(
        ExportGedcomXmlFile(path(QStringLiteral("none/x.xml")), TGedcomOutputFormat::GedcomXml, true));
    EXPECT_EQ(boxes.size(), 1);
}

} // namespace
