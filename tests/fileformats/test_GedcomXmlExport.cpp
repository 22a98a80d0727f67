// GedML and GEDCOM XML: the element writer's rules and whole exports checked by xmllint.
#include "fileformats/GedcomXmlExport.h"
#include "common/TestSupport.h"

#include "fileformats/FileFormats.h"

#include "FamilyFixture.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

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
    // An element with text is closed right after it; elements of elements stand on lines of
    // their own.
    EXPECT_EQ(out, QByteArray("<INDI ID=\"I1\">\r\n"
                              "<NAME>Hans <S>Meier</S></NAME>\r\n"
                              "<VENDOR TAG=\"UID\">x</VENDOR>\r\n"
                              "<EVEN EV=\"BIRT\">\r\n"
                              "<PLAC>a@b &lt;&amp;&gt; &quot;K\xC3\xB6ln&quot;</PLAC>\r\n"
                              "</EVEN>\r\n"
                              "<NOTE>eins<BR/>zwei</NOTE>\r\n"
                              "<FAMS REF=\"F1\"/>\r\n"
                              "</INDI>\r\n"
                              "<INDI ID=\"I2\">\r\n"
                              "<NAME>O/Brien"));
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
                              "Type=\"surname\">Meier</NamePart></IndivName>\r\n"
                              "<Place><PlaceName>Berlin</PlaceName></Place>\r\n"
                              "</IndividualRec>\r\n"
                              "<FamilyRec Id=\"F1\">\r\n"
                              "<HusbFath>\r\n"
                              "<Link Target=\"IndividualRec\" Ref=\"I1\"/>\r\n"
                              "</HusbFath>\r\n"
                              "</FamilyRec>\r\n"
                              "<ContactRec Id=\"CN1\">\r\n"
                              "<MailAddress><AddrLine></AddrLine>\r\n"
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

    /// Writes the GEDCOM text into a file of the test folder and opens it as the family.
    bool openGedcom(const QString &name, const QByteArray &text)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
        file.close();
        return ReadFamilyFile(CurrentFamily(), file.fileName(), false) >= 0;
    }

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
        ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), file, c.format, c.utf8));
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
    ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), file, TGedcomOutputFormat::GedcomXml, true));
    const QByteArray xml = readBytes(file);
    // One family for each family record, numbered in their order: the couple's, then the mother's.
    EXPECT_TRUE(xml.contains("<FamilyRec Id=\"F1\">"));
    EXPECT_TRUE(xml.contains("<FamilyRec Id=\"F2\">"));
    EXPECT_FALSE(xml.contains("<FamilyRec Id=\"F3\">"));
    EXPECT_TRUE(xml.contains("<EventRec Id=\"M1\" Type=\"marriage\" VitalType=\"marriage\">"));
    EXPECT_TRUE(xml.contains("<EventRec Id=\"EV2\" Type=\"christening\" VitalType=\"birth\">"));
    EXPECT_TRUE(xml.contains("<Place><PlaceName> <PlacePart Type=\"church\">St. Peter</PlacePart></PlaceName></Place>"));
    EXPECT_TRUE(xml.contains("<SourceRec Id=\"S1\">"));
    EXPECT_TRUE(xml.contains("<Note>Er sagte &quot;ja&quot; @ home"));
}

TEST_F(GedcomXmlExportTest, TheDocumentTypeBesideTheFileIsNeverOverwritten)
{
    wzhtest::LoadPersons(db, kGedcomXmlExportFamily);
    ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), path(QStringLiteral("a.gedml")), TGedcomOutputFormat::GedMl, true));
    EXPECT_EQ(readBytes(path(QStringLiteral("gedml.dtd"))),
              readBytes(GetProgramFilePath(QStringLiteral("gedml.dtd"))));

    QFile own(path(QStringLiteral("GEDCOM60.dtd")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("<!-- mine -->");
    own.close();
    ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), path(QStringLiteral("b.xml")), TGedcomOutputFormat::GedcomXml, true));
    EXPECT_EQ(readBytes(path(QStringLiteral("GEDCOM60.dtd"))), QByteArray("<!-- mine -->"));
}

// Dates read from a GEDCOM file that their display form would not give back go out as they came,
// as the GEDCOM writer keeps them: in events, marriages and both XML formats.
TEST_F(GedcomXmlExportTest, DatesKeptAsReadGoOutAsTheyCame)
{
    ASSERT_TRUE(openGedcom(QStringLiteral("dates.ged"), "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n"
                           "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 BIRT\n2 DATE 28 Jan 1456-1457\n"
                           "1 DEAT\n2 DATE 5 Mai 1950\n1 FAMS @F1@\n"
                           "0 @I2@ INDI\n1 NAME Eva /Alt/\n1 SEX F\n1 FAMS @F1@\n"
                           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE um 1900\n0 TRLR\n")) << boxes.join(u'|').toStdString();
    for (const auto format : {TGedcomOutputFormat::GedMl, TGedcomOutputFormat::GedcomXml}) {
        const QString file = path(QStringLiteral("dates.xml"));
        ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), file, format, true));
        const QByteArray xml = readBytes(file);
        for (const char *date : {">28 Jan 1456-1457", ">5 Mai 1950", ">um 1900"})
            EXPECT_TRUE(xml.contains(date)) << date << "\n" << xml.constData();
        EXPECT_FALSE(xml.contains("(28")) << "no date phrase";
    }
}

// A family as other programs write it: note and source records, a repository, media, places
// with coordinates, dual and Julian dates, date phrases, change stamps.
const char *const kLinkedRecordsFamily = "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n"
                                         "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n"
                                         "1 BIRT\n2 DATE 11 FEB 1731/32\n2 PLAC Köln\n3 MAP\n4 LATI N50.94\n4 LONG E6.96\n"
                                         "1 CHR\n2 DATE @#DJULIAN@ 12 FEB 1731\n2 PLAC St. Peter\n"
                                         "1 DEAT\n2 DATE (im Winter nach dem Krieg)\n1 BURI\n2 DATE INT 1790 (Grabstein)\n"
                                         "1 NOTE @N1@\n1 SOUR @S1@\n2 PAGE S. 12\n1 OBJE\n2 FILE bild.jpg\n2 TITL Bild\n"
                                         "1 FAMS @F1@\n1 CHAN\n2 DATE 5 MAR 2024\n3 TIME 14:05:09\n"
                                         "0 @I2@ INDI\n1 NAME Eva /Berg/\n1 SEX F\n1 NOTE @N2@\n1 SOUR @S9@\n"
                                         "1 FAMS @F1@\n1 CHAN\n2 DATE 6 MAR 2024\n"
                                         "0 @I3@ INDI\n1 NAME Paul /Alt/\n1 FAMC @F1@\n1 SOUR Kirchenbuch Köln\n"
                                         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE ABT 1755\n"
                                         "0 @N1@ NOTE Er war Bäcker\n1 CONT und Brauer <in> Köln & Bonn\n"
                                         "0 @S1@ SOUR\n1 TITL Taufbuch St. Peter 1700-1750\n1 ABBR Taufbuch\n1 REPO @R1@\n"
                                         "0 @R1@ REPO\n1 NAME Stadtarchiv Köln\n"
                                         "0 TRLR\n";

bool Xmllint(const QStringList &args, QByteArray &output)
{
    int exitCode = -1;
    return wzhtest::RunProgram(QStringLiteral("xmllint"), args, exitCode, output) && exitCode == 0;
}

// Linked notes and sources give their texts; no element points at a record the file lacks; the
// GEDCOM XML file is valid by the published schema, the GedML file by the document type beside it.
TEST_F(GedcomXmlExportTest, LinkedNotesAndSourcesGiveTheirTexts)
{
    ASSERT_TRUE(openGedcom(QStringLiteral("linked.ged"), kLinkedRecordsFamily)) << boxes.join(u'|').toStdString();
    const QString schema = wzhtest::gedcomDir() + QStringLiteral("/gedcomxml60/gedSchema.xsd");
    QByteArray output;
    int exitCode = -1;
    const bool lint = wzhtest::RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--version")}, exitCode, output);
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        const QString xmlFile = path(utf8 ? QStringLiteral("linked.xml") : QStringLiteral("linked-ansi.xml"));
        ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), xmlFile, TGedcomOutputFormat::GedcomXml, utf8));
        const QString xml = utf8 ? QString::fromUtf8(readBytes(xmlFile)) : QString::fromLatin1(readBytes(xmlFile));
        EXPECT_TRUE(xml.contains(QStringLiteral("<Note>Er war Bäcker\r\nund Brauer &lt;in&gt; Köln &amp; Bonn")))
            << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<Title>Taufbuch St. Peter 1700-1750")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<Title>Kirchenbuch Köln")));
        EXPECT_FALSE(xml.contains(QStringLiteral("Ref=\"N"))) << "no link to a note record the file lacks";
        EXPECT_FALSE(xml.contains(QStringLiteral("S9"))) << "a dead link gives nothing";
        EXPECT_TRUE(xml.contains(QStringLiteral("<Changed Date=\"5 MAR 2024\" Time=\"14:05:09\"/>")));

        const QString gedml = path(utf8 ? QStringLiteral("linked.gedml") : QStringLiteral("linked-ansi.gedml"));
        ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), gedml, TGedcomOutputFormat::GedMl, utf8));
        const QString ml = utf8 ? QString::fromUtf8(readBytes(gedml)) : QString::fromLatin1(readBytes(gedml));
        EXPECT_TRUE(ml.contains(QStringLiteral("<NOTE>Er war Bäcker<BR/>und Brauer &lt;in&gt; Köln &amp; Bonn")))
            << ml.toStdString();
        EXPECT_TRUE(ml.contains(QStringLiteral("<SOUR>Taufbuch St. Peter 1700-1750")));
        EXPECT_FALSE(ml.contains(QStringLiteral("<NOTE REF=")));
        EXPECT_FALSE(ml.contains(QStringLiteral("<SOUR REF=")));
        if (!lint)
            continue;
        if (QFile::exists(schema))
            EXPECT_TRUE(Xmllint({QStringLiteral("--noout"), QStringLiteral("--schema"), schema, xmlFile}, output))
                << output.toStdString();
        EXPECT_TRUE(Xmllint({QStringLiteral("--noout"), QStringLiteral("--valid"), xmlFile}, output))
            << output.toStdString();
        EXPECT_TRUE(Xmllint({QStringLiteral("--noout"), QStringLiteral("--valid"), gedml}, output))
            << output.toStdString();
    }
    if (!lint)
        return wzhtest::NoteUnchecked("xmllint is missing");
    if (!QFile::exists(schema))
        return wzhtest::NoteUnchecked("the GEDCOM XML 6.0 schema is missing");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

// Family events beyond the marriage go out as well ("1 DIV N" says there was none): GEDCOM XML
// bases the family on each, and a family without partners takes part in its marriage as a whole;
// GedML keeps them inside the family, and a couple without marriage event is married unless it
// says otherwise.
TEST_F(GedcomXmlExportTest, FamilyEventsBeyondTheMarriage)
{
    ASSERT_TRUE(openGedcom(QStringLiteral("events.ged"), "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n0 @U1@ SUBM\n1 NAME Ich\n"
                           "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F3@\n1 FAMS @F4@\n"
                           "0 @I2@ INDI\n1 NAME Eva /Berg/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F4@\n"
                           "0 @I3@ INDI\n1 NAME Ida /Alt/\n1 FAMC @F2@\n"
                           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 DIV Y\n1 ENGA\n2 DATE 1899\n1 MARR\n2 DATE 1900\n"
                           "0 @F2@ FAM\n1 CHIL @I3@\n1 DIV N\n1 MARR\n2 PLAC Köln\n"
                           "0 @F3@ FAM\n1 HUSB @I1@\n1 MARR Y\n0 @F4@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR N\n0 TRLR\n")) << boxes.join(u'|').toStdString();
    const QString xmlFile = path(QStringLiteral("events.xml"));
    ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), xmlFile, TGedcomOutputFormat::GedcomXml, true));
    const QByteArray xml = readBytes(xmlFile);
    EXPECT_TRUE(xml.contains("<BasedOn>\r\n<Link Target=\"EventRec\" Ref=\"M1\"/>\r\n"
                             "<Link Target=\"EventRec\" Ref=\"M2\"/>\r\n<Link Target=\"EventRec\" Ref=\"M3\"/>\r\n"
                             "</BasedOn>"))
        << xml.constData();
    EXPECT_TRUE(xml.contains("<EventRec Id=\"M1\" Type=\"marriage\" VitalType=\"marriage\">"));
    EXPECT_TRUE(xml.contains("<EventRec Id=\"M2\" Type=\"divorce\" VitalType=\"divorce\">"));
    EXPECT_TRUE(xml.contains("<EventRec Id=\"M3\" Type=\"engagement\">\r\n<Participant>"));
    EXPECT_TRUE(xml.contains("<EventRec Id=\"M4\" Type=\"marriage\" VitalType=\"marriage\">\r\n<Participant>\r\n"
                             "<Link Target=\"FamilyRec\" Ref=\"F2\"/>"));
    EXPECT_TRUE(xml.contains("<EventRec Id=\"M5\" Type=\"marriage\" VitalType=\"marriage\">\r\n<Participant>\r\n"
                             "<Link Target=\"IndividualRec\""));
    EXPECT_FALSE(xml.contains("Id=\"M6\""));

    const QString gedml = path(QStringLiteral("events.gedml"));
    ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), gedml, TGedcomOutputFormat::GedMl, true));
    const QByteArray ml = readBytes(gedml);
    EXPECT_TRUE(ml.contains("<EVEN EV=\"MARR\">\r\n<DATE>1900</DATE>\r\n</EVEN>\r\n<EVEN EV=\"DIV\">Y</EVEN>\r\n"
                            "<EVEN EV=\"ENGA\">\r\n<DATE>1899</DATE>\r\n</EVEN>"))
        << ml.constData();
    EXPECT_TRUE(ml.contains("\"/>\r\n<EVEN EV=\"MARR\">\r\n<PLAC>K\xC3\xB6ln</PLAC>\r\n</EVEN>\r\n</FAM>")) << ml.constData();
    EXPECT_FALSE(ml.contains("EV=\"DIV\">N"));
    EXPECT_TRUE(ml.contains("\"/>\r\n<EVEN EV=\"MARR\">Y</EVEN>\r\n</FAM>"));
    EXPECT_TRUE(ml.contains("<VENDOR TAG=\"MARR\">N</VENDOR>\r\n<VENDOR TAG=\"STAT\">NOT MARRIED</VENDOR>\r\n</FAM>"));

    QByteArray output;
    const QString schema = wzhtest::gedcomDir() + QStringLiteral("/gedcomxml60/gedSchema.xsd");
    int exitCode = -1;
    if (!wzhtest::RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--version")}, exitCode, output))
        return wzhtest::NoteUnchecked("xmllint is missing");
    EXPECT_TRUE(Xmllint({QStringLiteral("--noout"), QStringLiteral("--valid"), xmlFile, gedml}, output))
        << output.toStdString();
    if (!QFile::exists(schema))
        return wzhtest::NoteUnchecked("the GEDCOM XML 6.0 schema is missing");
    EXPECT_TRUE(Xmllint({QStringLiteral("--noout"), QStringLiteral("--schema"), schema, xmlFile}, output))
        << output.toStdString();
}

// The texts of the elements that hold text, as a reader takes them (several pieces of one element
// when elements stand between them), each with the whitespace-only pieces between elements left out.
QStringList TextPieces(const QString &file, QString &gedcomXmlNote)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QStringList pieces;
    QXmlStreamReader xml(&in);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Note") && gedcomXmlNote.isEmpty()) {
            gedcomXmlNote = xml.readElementText();
            pieces << gedcomXmlNote;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            pieces << xml.text().toString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return pieces;
}

// No element text ends with a line break the value lacks (a reader takes the text as it
// stands); a note continued over several lines comes back as it is, its line break included.
TEST_F(GedcomXmlExportTest, ElementTextsCarryNoTrailingLineBreak)
{
    const QByteArray first(150, 'a'), second(100, 'b');
    ASSERT_TRUE(openGedcom(
        QStringLiteral("texts.ged"),
        "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n0 @U1@ SUBM\n1 NAME Ich\n2 CONT Hauptstr. 1\n"
        "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 OCCU Bauer\n1 BIRT\n2 DATE 1 JUN 1928\n2 PLAC Köln\n"
        "1 CHR\n2 ADDR St. Peter\n1 NOTE " + first + "\n2 CONC " + second + "\n2 CONT zweite Zeile\n"
        "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Eva /Berg/\n1 SEX F\n1 FAMS @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 2 MAY 1950\n2 PLAC Bonn\n1 DIV Y\n0 TRLR\n"))
        << boxes.join(u'|').toStdString();
    for (const auto format : {TGedcomOutputFormat::GedMl, TGedcomOutputFormat::GedcomXml}) {
        SCOPED_TRACE(int(format));
        const QString file = path(QStringLiteral("texts.xml"));
        ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), file, format, true));
        QString note;
        const QStringList pieces = TextPieces(file, note);
        for (const char *text : {"1 JUN 1928", "Köln", "2 MAY 1950", "Bonn", "Bauer"})
            EXPECT_TRUE(pieces.contains(QString::fromUtf8(text))) << text << "\n" << readBytes(file).constData();
        for (const QString &piece : pieces) {
            EXPECT_FALSE(piece.endsWith(u'\n') || piece.endsWith(u'\r')) << piece.toStdString();
            EXPECT_FALSE(piece.startsWith(u'\n') || piece.startsWith(u'\r')) << piece.toStdString();
        }
        if (format == TGedcomOutputFormat::GedcomXml)
            EXPECT_EQ(note, QString::fromLatin1(first + second) + QStringLiteral("\nzweite Zeile"));
    }
}

// The header's current person is the id the person has in the file: persons are numbered anew.
TEST_F(GedcomXmlExportTest, GedMlHeaderNamesTheCurrentPersonByItsIdInTheFile)
{
    wzhtest::LoadPersons(db, kGedcomXmlExportFamily);
    CurrentFamily().CurrentPerson = p("@I5@");
    p("@I5@")->SetXref(QByteArrayLiteral("@X77@"));
    const QString file = path(QStringLiteral("home.gedml"));
    ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), file, TGedcomOutputFormat::GedMl, true));
    const QByteArray ml = readBytes(file);
    EXPECT_TRUE(ml.contains("<VENDOR TAG=\"HOME\">@I5@</VENDOR>")) << ml.constData();
    EXPECT_TRUE(ml.contains("<VENDOR TAG=\"NAVI\">@I5@</VENDOR>"));
    const qsizetype otto = ml.indexOf("<INDI ID=\"I5\">");
    ASSERT_GE(otto, 0);
    EXPECT_EQ(ml.indexOf("<NAME>", otto), ml.indexOf("<NAME>Otto <S>Lang</S>")) << ml.constData();
    EXPECT_FALSE(ml.contains("X77"));
}

TEST_F(GedcomXmlExportTest, AFileThatCannotBeWrittenIsReported)
{
    wzhtest::LoadPersons(db, kGedcomXmlExportFamily);
    EXPECT_FALSE(
        ExportGedcomXmlFile(CurrentFamily(), path(QStringLiteral("none/x.xml")), TGedcomOutputFormat::GedcomXml, true));
    EXPECT_EQ(boxes.size(), 1);
}

} // namespace
