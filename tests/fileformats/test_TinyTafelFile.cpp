// The Tiny Tafel index: Soundex codes, years, whole files against hand-written ones.
#include "fileformats/TinyTafelFile.h"

#include "fileformats/FileFormats.h"

#include "FamilyFixture.h"

#include "foundation/MessageBox.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

// Checks the index from its parts upwards: the code of a surname, the year taken from a date text,
// then whole files written from small GEDCOM families. The file tests work on the program-wide
// current family, whose TinyTafelHeader entries 0, 1 and 2 become the N, A and T lines. They pass
// a fixed date and language id to the writer, so its output can be compared byte for byte.
// ExpectPublishedLayout checks the form of every line whatever the family, and so serves both the
// handmade persons and the large sample.
TEST(TinyTafel, SoundexOfTheStandardExamples)
{
    // In "Ashcraft" s and c share the digit 2 and the h does not part them, so one 2 is written:
    // A261. "von der Heide" is coded as one word, n, d, r giving 536. Short codes are filled with
    // zeros, and a name without letters gives Z000.
    const std::pair<const char *, const char *> cases[] = {
        {"Robert", "R163"},   {"Rupert", "R163"},        {"Rubin", "R150"},   {"Ashcraft", "A261"},
        {"Ashcroft", "A261"}, {"Tymczak", "T522"},       {"Pfister", "P236"}, {"Honeyman", "H555"},
        {"Lee", "L000"},      {"Gutierrez", "G362"},     {"Jackson", "J250"}, {"Müller", "M460"},
        {"Strauß", "S362"},   {"von der Heide", "V536"}, {"123", "Z000"},
    };
    for (const auto &[name, code] : cases)
        EXPECT_EQ(TinyTafelSoundex(QString::fromUtf8(name)), QByteArray(code)) << name;
}

TEST(TinyTafel, YearOfADateText)
{
    // The year must end the text, so a remark behind it gives -1, the value for no year. Three
    // digits are not enough by themselves: 901 is taken, 900 and 850 are not.
    EXPECT_EQ(TinyTafelDateYear("12 MAR 1850"), 1850);
    EXPECT_EQ(TinyTafelDateYear("ABT 901"), 901);
    EXPECT_EQ(TinyTafelDateYear("12 MAR 850"), -1);
    EXPECT_EQ(TinyTafelDateYear("1850 (Taufe)"), -1);
    EXPECT_EQ(TinyTafelDateYear("900"), -1);
}

// Collects the texts of message boxes instead of showing them, so that a test can count them. The
// header is emptied before and after each test, because it belongs to the global family and would
// otherwise reach the next test.
class TinyTafelFileTest : public wzhtest::FamilyFileTest
{
protected:
    TinyTafelFileTest()
    {
        m_previous = SetMessageBoxHandler([this](const TMessageBoxRequest &request) {
            boxes << request.text;
            return IDOK;
        });
        CurrentFamily().TinyTafelHeader = {};
    }
    ~TinyTafelFileTest() override
    {
        // The handler installed above captures this, so it must not outlive the fixture.
        SetMessageBoxHandler(m_previous);
        CurrentFamily().TinyTafelHeader = {};
    }
    QStringList boxes;
    TMessageBoxHandler m_previous;
};

// A family of twelve Schmidts, four Müllers, three Bauers, a person without surname and a
// surname without any year.
QByteArray fixture()
{
    QByteArray text;
    int id = 0;
    // An empty argument leaves out its line. A christening place is written only together with a
    // christening date.
    const auto person = [&](const char *surname, const char *birth, const char *birthPlace, const char *chr,
                            const char *chrPlace) {
        text += "0 @I" + QByteArray::number(++id) + "@ INDI\n1 NAME Anna /" + surname + "/\n2 SURN " +
                surname + '\n';
        if (*birth || *birthPlace)
            text += QByteArray("1 BIRT\n") + (*birth ? "2 DATE " + QByteArray(birth) + '\n' : "") +
                    (*birthPlace ? "2 PLAC " + QByteArray(birthPlace) + '\n' : "");
        if (*chr)
            text += QByteArray("1 CHR\n2 DATE ") + chr + '\n' +
                    (*chrPlace ? "2 PLAC " + QByteArray(chrPlace) + '\n' : "");
    };
    // 1820 is the earliest Schmidt year and 1901 the latest. The person of 1901 has no place, so
    // the expected line ends after "Berlin, Mitte"; the places of 1830 appear nowhere.
    person("Schmidt", "1820", "Berlin/Mitte", "", "");
    for (int i = 0; i < 10; ++i)
        person("Schmidt", "1830", i == 9 ? "Potsdam" : "Spandau", "", "");
    person("Schmidt", "1901", "", "", "");
    // Without a birth date the christening counts, giving 1790 and 1795. The year of "ABT 850" is
    // not taken, so Aachen stays out as well.
    person("Müller", "", "", "5 MAY 1790", "Köln");
    person("Müller", "", "", "1795", "Bonn\\Beuel");
    person("Müller", "ABT 850", "Aachen", "", "");
    person("Müller", "", "", "", "");
    // Two Bauers share the earliest year; the expected line names Graz, though Wien comes first
    // here.
    person("Bauer", "1700", "Wien", "", "");
    person("Bauer", "1700", "Graz", "", "");
    person("Bauer", "1750", "Linz", "", "");
    // Neither this person nor Ohnejahr gets a line, which leaves the three surnames counted in the
    // D and Z lines.
    person("", "1800", "Nirgendwo", "", "");
    person("Ohnejahr", "", "Ulm", "", "");
    return text;
}

TEST_F(TinyTafelFileTest, WholeFileEqualsTheExpectedOne)
{
    const QByteArray gedcom = fixture();
    wzhtest::LoadPersons(db, gedcom.constData());
    CurrentFamily().TinyTafelHeader[0] = QStringLiteral("Jörg Sucher");
    // Each address line becomes an A line of its own; the break at the end adds no empty one.
    CurrentFamily().TinyTafelHeader[1] = QStringLiteral("Hauptstr. 1\r\n12345 Dorf\r\n");
    CurrentFamily().TinyTafelHeader[2] = QStringLiteral("030 123");
    const QString file = path(QStringLiteral("index.tt"));
    ASSERT_TRUE(WriteTinyTafelFile(CurrentFamily(), file, QDate(2024, 5, 5), 1031));
    // Text is written in the DOS code page: \x94 is ö and \x81 is ü. Slashes and backslashes
    // inside a place become ", ", since they separate the places of a data line. The month name is
    // English even with language id 1031, which also gives the web address without "/en".
    const QByteArray expected = "N J\x94rg Sucher\r\n"
                                "A Hauptstr. 1\r\n"
                                "A 12345 Dorf\r\n"
                                "T 030 123\r\n"
                                "D 3/MSDOS/1440\r\n"
                                "F Wurzelhain v3.60 (WZH, GED)\r\n"
                                "R created with Wurzelhain (www.wurzelhain.de)\r\n"
                                "Z 3 Wurzelhain v3.60\r\n"
                                "S530 1820*1901*Schmidt\\Berlin, Mitte\r\n"
                                "M460 1790.1795.M\x81ller\\K\x94ln/Bonn, Beuel\r\n"
                                "B600 1700 1750 Bauer\\Graz/Linz\r\n"
                                "W 05 May 2024\r\n";
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(TinyTafelFileTest, SmallGroupsHaveBlankMarksAndTheSubmitterFillsTheHeader)
{
    wzhtest::LoadPersons(db, R"(
0 @I1@ INDI
1 NAME Karl /Lee/
2 SURN Lee
1 BIRT
2 DATE 1900
2 PLAC Hamburg
)");
    // The header is still empty, so the export calls back once. The callback counts the call and
    // answers false, after which no file may exist.
    int asked = 0;
    const QString file = path(QStringLiteral("small.tt"));
    EXPECT_FALSE(ExportTinyTafelFile(CurrentFamily(), file, [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(file));

    CurrentFamily().TinyTafelHeader[0] = QStringLiteral("Karl");
    ASSERT_TRUE(WriteTinyTafelFile(CurrentFamily(), file, QDate(2024, 12, 24), 1033));
    const QList<QByteArray> lines = readBytes(file).split('\n');
    EXPECT_FALSE(lines.join().contains("\nA "));
    EXPECT_FALSE(lines.join().contains("\nT "));
    EXPECT_TRUE(lines.contains("R created with Wurzelhain (www.wurzelhain.de/en)\r"));
    // A single person supplies both the earliest and the latest end, so year and place stand
    // twice. The carriage return remains because the split was at the line feed.
    EXPECT_TRUE(lines.contains("L000 1900 1900 Lee\\Hamburg/Hamburg\r")) << readBytes(file).toStdString();
    EXPECT_TRUE(lines.contains("W 24 Dec 2024\r"));
}

TEST_F(TinyTafelFileTest, LineBreaksInTheResearcherNameAndPhoneStayOnTheirLine)
{
    wzhtest::LoadPersons(db, "0 @I1@ INDI\n1 NAME Karl /Lee/\n2 SURN Lee\n1 BIRT\n2 DATE 1900\n");
    // A break, whether CR LF or a lone LF, must turn into one blank; otherwise the rest would
    // start a line without a header letter.
    CurrentFamily().TinyTafelHeader[0] = QStringLiteral("Karl\r\nLee");
    CurrentFamily().TinyTafelHeader[2] = QStringLiteral("030\n123");
    const QString file = path(QStringLiteral("breaks.tt"));
    ASSERT_TRUE(WriteTinyTafelFile(CurrentFamily(), file, QDate(2024, 12, 24), 1033));
    const QList<QByteArray> lines = readBytes(file).split('\n');
    EXPECT_TRUE(lines.contains("N Karl Lee\r"));
    EXPECT_TRUE(lines.contains("T 030 123\r"));
    EXPECT_FALSE(lines.contains("Lee\r"));
    EXPECT_FALSE(lines.contains("123\r"));
}

// The published layout (Tiny Tafel specification 1.6): a header line is its letter, a blank and
// at most 35 characters of text (columns 3 to 37); a data line is the Soundex code in columns 1
// to 4, a blank, the earliest year in columns 6 to 9 and its interest flag in 10, the latest year
// in 11 to 14 and its flag in 15, then the surname, a backslash and the earliest place and a slash
// and the latest place, each place left out when unknown.
void ExpectPublishedLayout(const QByteArray &file)
{
    // The R line names the program whole; every other header text keeps to its columns.
    static const QRegularExpression header(
        QStringLiteral("^([NATSBCDFZ] [^\\r\\n]{0,35}|R created with Wurzelhain \\(www\\.wurzelhain\\.de(/en)?\\))$"));
    // The surname is required and either place may be missing. No field may hold a slash or
    // backslash, which would shift the places.
    static const QRegularExpression data(
        QStringLiteral("^[A-Z][0-9]{3} [0-9]{4}[ .:*][0-9]{4}[ .:*][^\\\\/]+(\\\\[^\\\\/]+)?(/[^\\\\/]+)?$"));
    static const QRegularExpression date(QStringLiteral("^W [0-9]{2} [A-Z][a-z]{2} [0-9]{4}$"));
    QList<QByteArray> lines = file.split('\n');
    // The split leaves an empty piece behind the final line feed; it is removed so that the W line
    // becomes the last entry.
    ASSERT_TRUE(lines.takeLast().isEmpty()) << "the last line ends with CR LF";
    bool inData = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r')) << lines[i].constData();
        // Latin-1 turns each byte into one character, so the patterns count columns in bytes.
        const QString text = QString::fromLatin1(lines[i].chopped(1));
        const bool last = i + 1 == lines.size();
        const QRegularExpression &form = last ? date : (inData ? data : header);
        EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
        EXPECT_FALSE(text.size() > 2 && text.endsWith(u' ')) << text.toStdString();
        // Set after the check, so the Z line itself is still matched as a header and the data form
        // applies from the next line on.
        inData = inData || text.startsWith(u'Z');
    }
}

TEST_F(TinyTafelFileTest, LinesKeepThePublishedColumns)
{
    wzhtest::LoadPersons(db, R"(
0 @I1@ INDI
1 NAME Robert /d'Aunou/
2 SURN d'Aunou
1 BIRT
2 DATE ABT 969
2 PLAC Aunou
0 @I2@ INDI
1 NAME Hugo /d'Aunou/
2 SURN d'Aunou
1 BIRT
2 DATE 1010
0 @I3@ INDI
1 NAME Nikos /Παπαδόπουλος/
2 SURN Παπαδόπουλος
1 BIRT
2 DATE 1901
2 PLAC Αθήνα
0 @I4@ INDI
1 NAME Pjotr /Чайковский/
2 SURN Чайковский
1 BIRT
2 DATE 1840
0 @I5@ INDI
1 NAME Jan /Łukasiewicz/
2 SURN Łukasiewicz
1 BIRT
2 DATE 1878
2 PLAC Lwów
0 @I6@ INDI
1 NAME Karel /Čapek/
2 SURN Čapek
1 BIRT
2 DATE 1890
2 PLAC Malé Svatoňovice
)");
    // The first 35 characters end with the blank after "langen"; that blank goes too, leaving 34.
    CurrentFamily().TinyTafelHeader[0] = QStringLiteral("Ein Forscher mit einem sehr langen Namen, der nicht passt");
    CurrentFamily().TinyTafelHeader[1] = QStringLiteral("\r\nHauptstr. 1\r\n\r\n");
    const QString file = path(QStringLiteral("layout.tt"));
    ASSERT_TRUE(WriteTinyTafelFile(CurrentFamily(), file, QDate(2024, 5, 5), 1033));
    const QByteArray bytes = readBytes(file);
    ExpectPublishedLayout(bytes);
    // A question mark would show a letter lost in conversion, and Z000 a surname coded before its
    // Greek or Cyrillic letters were turned into Latin ones.
    EXPECT_FALSE(bytes.contains('?')) << bytes.constData();
    EXPECT_FALSE(bytes.contains("Z000")) << bytes.constData();
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(lines.contains("N Ein Forscher mit einem sehr langen\r")) << bytes.constData();
    EXPECT_TRUE(lines.contains("A Hauptstr. 1\r"));
    EXPECT_EQ(bytes.count("\nA "), 1);
    // Years are padded to four digits, 969 to 0969. The d'Aunou of 1010 has no place, so no slash
    // follows. Letters the code page has are kept, as é in \x82, while others lose their marks, as
    // ň in "Svatonovice".
    for (const char *line : {"D500 0969 1010 d'Aunou\\Aunou\r", "P131 1901 1901 Papadopoulos\\Athina/Athina\r",
                             "C212 1840 1840 Cajkovskij\r", "L222 1878 1878 Lukasiewicz\\Lw\xA2w/Lw\xA2w\r",
                             "C120 1890 1890 Capek\\Mal\x82 Svatonovice/Mal\x82 Svatonovice\r"})
        EXPECT_TRUE(lines.contains(line)) << line << "\n" << bytes.constData();
}

// Queen's ancestry reaches back before the year 1000 and has surnames of many languages.
TEST_F(TinyTafelFileTest, QueenKeepsThePublishedColumns)
{
    const QString queen = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    if (!QFile::exists(queen))
        GTEST_SKIP() << "Queen.ged missing";
    ASSERT_GE(ReadFamilyFile(CurrentFamily(), queen, false), 0) << boxes.join(u'|').toStdString();
    const QString file = path(QStringLiteral("queen.tt"));
    ASSERT_TRUE(WriteTinyTafelFile(CurrentFamily(), file, QDate(2024, 5, 5), 1033));
    const QByteArray bytes = readBytes(file);
    ExpectPublishedLayout(bytes);
    // The layout check would also pass on a nearly empty index, so the size is checked as well.
    EXPECT_GT(bytes.count("\n"), 500);
}

TEST_F(TinyTafelFileTest, AFileThatCannotBeCreatedIsReported)
{
    // The folder "none" does not exist, so the file cannot be created: the call returns false and
    // shows exactly one box.
    EXPECT_FALSE(WriteTinyTafelFile(CurrentFamily(), path(QStringLiteral("none/x.tt")), QDate(2024, 1, 1), 1031));
    EXPECT_EQ(boxes.size(), 1);
}

} // namespace
