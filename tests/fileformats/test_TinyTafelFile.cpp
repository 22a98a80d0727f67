// The Tiny Tafel index: Soundex codes, years, whole files against hand-written ones.
#include "fileformats/TinyTafelFile.h"

#include "FamilyFixture.h"

#include "foundation/MessageBox.h"
#include "model/OpenFamily.h"

#include <gtest/gtest.h>

namespace
{

TEST(TinyTafel, SoundexOfTheStandardExamples)
{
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
    EXPECT_EQ(TinyTafelDateYear("12 MAR 1850"), 1850);
    EXPECT_EQ(TinyTafelDateYear("ABT 901"), 901);
    EXPECT_EQ(TinyTafelDateYear("12 MAR 850"), -1);
    EXPECT_EQ(TinyTafelDateYear("1850 (Taufe)"), -1);
    EXPECT_EQ(TinyTafelDateYear("900"), -1);
}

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
    person("Schmidt", "1820", "Berlin/Mitte", "", "");
    for (int i = 0; i < 10; ++i)
        person("Schmidt", "1830", i == 9 ? "Potsdam" : "Spandau", "", "");
    person("Schmidt", "1901", "", "", "");
    person("Müller", "", "", "5 MAY 1790", "Köln");
    person("Müller", "", "", "1795", "Bonn\\Beuel");
    person("Müller", "ABT 850", "Aachen", "", "");
    person("Müller", "", "", "", "");
    person("Bauer", "1700", "Wien", "", "");
    person("Bauer", "1700", "Graz", "", "");
    person("Bauer", "1750", "Linz", "", "");
    person("", "1800", "Nirgendwo", "", "");
    person("Ohnejahr", "", "Ulm", "", "");
    return text;
}

TEST_F(TinyTafelFileTest, WholeFileEqualsTheExpectedOne)
{
    const QByteArray gedcom = fixture();
    wzhtest::LoadPersons(db, gedcom.constData());
    CurrentFamily().TinyTafelHeader[0] = QStringLiteral("Jörg Sucher");
    CurrentFamily().TinyTafelHeader[1] = QStringLiteral("Hauptstr. 1\r\n12345 Dorf\r\n");
    CurrentFamily().TinyTafelHeader[2] = QStringLiteral("030 123");
    const QString file = path(QStringLiteral("index.tt"));
    ASSERT_TRUE(WriteTinyTafelFile(file, QDate(2024, 5, 5), 1031));
    const QByteArray expected = "N J\x94rg Sucher\r\n"
                                "A Hauptstr. 1\r\n"
                                "A 12345 Dorf\r\n"
                                "A \r\n"
                                "T 030 123\r\n"
                                "D 3/MSDOS/1440\r\n"
                                "F Wurzelhain v3.60 for Windows (WZH, GED)\r\n"
                                "R created with Wurzelhain (https://www.wurzelhain.de)\r\n"
                                "Z 3 Wurzelhain v3.60\r\n"
                                "S530 1820*1901*Schmidt\\Berlin, Mitte/unknown\r\n"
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
    int asked = 0;
    const QString file = path(QStringLiteral("small.tt"));
    EXPECT_FALSE(ExportTinyTafelFile(file, [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(file));

    CurrentFamily().TinyTafelHeader[0] = QStringLiteral("Karl");
    ASSERT_TRUE(WriteTinyTafelFile(file, QDate(2024, 12, 24), 1033));
    const QList<QByteArray> lines = readBytes(file).split('\n');
    EXPECT_TRUE(lines.contains("A \r"));
    EXPECT_FALSE(lines.join().contains("\nT "));
    EXPECT_TRUE(lines.contains("R created with Wurzelhain (https://www.wurzelhain.de/en)\r"));
    EXPECT_TRUE(lines.contains("L000 1900 1900 Lee\\Hamburg/Hamburg\r")) << readBytes(file).toStdString();
    EXPECT_TRUE(lines.contains("W 24 Dec 2024\r"));
}

TEST_F(TinyTafelFileTest, LineBreaksInTheResearcherNameAndPhoneStayOnTheirLine)
{
    wzhtest::LoadPersons(db, "0 @I1@ INDI\n1 NAME Karl /Lee/\n2 SURN Lee\n1 BIRT\n2 DATE 1900\n");
    CurrentFamily().TinyTafelHeader[0] = QStringLiteral("Karl\r\nLee");
    CurrentFamily().TinyTafelHeader[2] = QStringLiteral("030\n123");
    const QString file = path(QStringLiteral("breaks.tt"));
    ASSERT_TRUE(WriteTinyTafelFile(file, QDate(2024, 12, 24), 1033));
    const QList<QByteArray> lines = readBytes(file).split('\n');
    EXPECT_TRUE(lines.contains("N Karl Lee\r"));
    EXPECT_TRUE(lines.contains("T 030 123\r"));
    EXPECT_FALSE(lines.contains("Lee\r"));
    EXPECT_FALSE(lines.contains("123\r"));
}

TEST_F(TinyTafelFileTest, AFileThatCannotBeCreatedIsReported)
{
    EXPECT_FALSE(WriteTinyTafelFile(path(QStringLiteral("none/x.tt")), QDate(2024, 1, 1), 1031));
    EXPECT_EQ(boxes.size(), 1);
}

} // namespace
