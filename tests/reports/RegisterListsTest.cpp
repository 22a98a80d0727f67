// The list of names and the list of places written as text files from a small family:
// groups, counts, earliest and latest years and places, place records, surnames,
// persons and events at a place.
#include "ListTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"
#include "model/PlaceIndex.h"
#include "reports/FamilyFactsReport.h"
#include "reports/RegisterLists.h"

#include <QDate>
#include <QLocale>

namespace
{

const char *const kPlaces = R"(
0 @I1@ INDI
1 NAME Hans /Müller/
1 BIRT
2 DATE 3 MAR 1850
2 PLAC Berlin
1 FAMS @F1@
0 @I2@ INDI
1 NAME Karl /Müller/
1 BIRT
2 DATE 1820
1 CHR
2 DATE 1700
2 PLAC Trier
0 @I3@ INDI
1 NAME Otto /Müller/
1 CHR
2 DATE 1900
2 PLAC Hamburg
0 @I4@ INDI
1 NAME Eva /Schmidt/
0 @I5@ INDI
1 NAME Nobody
1 BIRT
2 PLAC Hamburg
0 @I6@ INDI
1 NAME Paul /Weber/
1 BIRT
2 DATE 1800
2 PLAC Bonn
0 @I7@ INDI
1 NAME Rosa /weber/
1 BIRT
2 DATE 1800
2 PLAC Essen
1 DEAT
2 DATE 1870
2 PLAC berlin
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I7@
1 MARR
2 DATE 1875
2 PLAC Berlin
0 @L1@ _LOC
1 NAME Hamburg
1 NOTE Hansestadt
0 @L2@ _LOC
1 NAME Lübeck
)";

class RegisterLists : public listtest::BuilderTest
{
protected:
    RegisterLists()
    {
        load(kPlaces);
        FillPlaceIndex(CurrentFamily(), true);
    }
    QStringList names(bool years, bool places)
    {
        Settings().Druck.NLYears = years;
        Settings().Druck.NLPlaces = places;
        return writeText([](int target) { return int(CreateNameList(target)); }).mid(1);
    }
    QStringList placesList(int option, bool details)
    {
        Settings().Druck.OLOption = option;
        Settings().Druck.OLOrtsDetails = details;
        return writeText([](int target) { return int(CreatePlaceList(target)); }).mid(1);
    }
};

} // namespace

TEST_F(RegisterLists, NameListGroupsSurnamesWithYearsAndPlaces)
{
    // Müller: the earliest birth (1820) has no place; Otto counts with his christening
    // since he has no birth year; Karl's christening does not count beside his birth.
    // Weber and weber are two surnames; the person without surname is left out.
    EXPECT_EQ(names(true, true).join(u'|').toStdString(),
              "Müller [3]|1820 - 1900|... - Hamburg|Schmidt [1]|Weber [1]|1800|Bonn|weber [1]|1800|Essen");
    EXPECT_EQ(names(false, false).join(u'|').toStdString(), "Müller [3]|Schmidt [1]|Weber [1]|weber [1]");
    EXPECT_EQ(names(true, false).join(u'|').toStdString(),
              "Müller [3]|1820 - 1900|Schmidt [1]|Weber [1]|1800|weber [1]|1800");
}

TEST_F(RegisterLists, PlaceListCountsPersonsAndShowsRecords)
{
    // "berlin" joins "Berlin" in the index; Lübeck is known only from its record.
    EXPECT_EQ(placesList(0, false).join(u'|').toStdString(),
              "Berlin [2]|Bonn [1]|Essen [1]|Hamburg [2]|Lübeck [0]|Trier [1]");
    const QStringList withDetails = placesList(0, true);
    const int hamburg = int(withDetails.indexOf(QStringLiteral("Hamburg [2]")));
    ASSERT_GE(hamburg, 0);
    EXPECT_TRUE(withDetails.value(hamburg + 1).contains(QStringLiteral("Hansestadt")))
        << withDetails.join(u'|').toStdString();
}

TEST_F(RegisterLists, PlaceListWithSurnamesPersonsOrEvents)
{
    const QStringList surnames = placesList(1, false);
    EXPECT_EQ(surnames.mid(0, 2).join(u'|').toStdString(), "Berlin [2]|Müller [1], weber [1]");
    EXPECT_TRUE(surnames.contains(QStringLiteral("[1], Müller [1]"))) << surnames.join(u'|').toStdString();

    const QStringList persons = placesList(2, false);
    ASSERT_GE(persons.size(), 3);
    EXPECT_TRUE(persons[1].startsWith(QStringLiteral("Müller, Hans ["))) << persons[1].toStdString();
    EXPECT_TRUE(persons[2].startsWith(QStringLiteral("weber, Rosa ["))) << persons[2].toStdString();

    // The marriage stands once although both partners lead to it; the death at
    // "berlin" is not written under "Berlin"; the events in date order.
    const QStringList events = placesList(3, false);
    const QStringList berlin = events.mid(0, events.indexOf(QStringLiteral("Bonn")));
    ASSERT_EQ(berlin.size(), 3) << events.join(u'|').toStdString();
    EXPECT_EQ(berlin[0], QStringLiteral("Berlin"));
    EXPECT_TRUE(berlin[1].contains(QStringLiteral("1850"))) << berlin[1].toStdString();
    EXPECT_TRUE(berlin[2].contains(QStringLiteral("1875"))) << berlin[2].toStdString();
}

// Events of one date at one place stand in the order of their persons' xrefs, a person's own
// before its family's, whatever the order of the persons in the chain.
class PlaceListEvents : public listtest::BuilderTest
{
};

TEST_F(PlaceListEvents, EqualDatesInTheOrderOfTheUsers)
{
    load(R"(
0 @I2@ INDI
1 NAME Berta /Zorn/
1 BIRT
2 DATE 1800
2 PLAC Köln
1 FAMS @F1@
0 @I10@ INDI
1 NAME Anton /Adler/
1 DEAT
2 DATE 1800
2 PLAC Köln
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I10@
1 WIFE @I2@
1 MARR
2 DATE 1800
2 PLAC Köln
)");
    FillPlaceIndex(CurrentFamily(), true);
    Settings().Druck.OLOption = 3;
    Settings().Druck.OLOrtsDetails = false;
    const QStringList lines = writeText([](int target) { return int(CreatePlaceList(target)); }).mid(1);
    const std::string all = lines.join(u'|').toStdString();
    ASSERT_EQ(lines.size(), 4) << all;
    EXPECT_EQ(lines[0], QStringLiteral("Köln"));
    // Anton (@I10@ before @I2@) with his death, then his family's marriage, then Berta.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Anton")) && !lines[1].contains(QStringLiteral(" / ")))
        << all;
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" / "))) << all;
    EXPECT_TRUE(lines[3].contains(QStringLiteral("Berta")) && !lines[3].contains(QStringLiteral(" / ")))
        << all;
}

TEST_F(RegisterLists, FamilyFactsWithDetailsAndPercentages)
{
    const QStringList lines = writeText([](int target) { return int(CreateFamilyFacts(target, 2, false)); });
    const QString text = lines.join(u'|');
    EXPECT_TRUE(text.contains(QStringLiteral("Persons: 7|with photo: 0 / 0.0 %"))) << text.toStdString();
    // Two islands of people, four persons without relatives.
    EXPECT_TRUE(text.contains(QStringLiteral("Islands: 6 (2/1/1/1/1/1)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Berlin (3)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Müller (3)"))) << text.toStdString();
    // The last line is the stamp with today's date in the program's date form.
    EXPECT_TRUE(lines.last().contains(
        QDate::currentDate().toString(QString::fromLatin1(FamilyDateFormat().shortDateFormat))))
        << lines.last().toStdString();
}
