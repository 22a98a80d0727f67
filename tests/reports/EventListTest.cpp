// The event list by years and by months and the birthday-reminder file, written from a
// small family: left-out dates (about, without day, another calendar), the order of equal
// days, the person groups and the header texts.
#include "ListTestSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "reports/EventList.h"
#include "reports/ListDruckForm.h"

#include <QFile>

namespace
{

const char *const kEvents = R"(
0 @I1@ INDI
1 NAME Anna /Alt/
1 BIRT
2 DATE 5 MAY 1900
2 PLAC Köln, Nordrhein-Westfalen
1 DEAT
2 DATE 1980
0 @I2@ INDI
1 NAME Bernd /Berg/
1 BIRT
2 DATE 5 MAY 1850
2 PLAC Bonn
1 OCCU Bäcker
2 DATE 1880
0 @I3@ INDI
1 NAME Carl /Clas/
1 BIRT
2 DATE ABT 3 JUN 1920
0 @I4@ INDI
1 NAME Dora /Dorn/
1 BIRT
2 DATE JUN 1930
1 DEAT
2 DATE 2 FEB 1999
0 @I5@ INDI
1 NAME Emil /Ems/
1 BIRT
2 DATE @#DFRENCH R@ 1 VEND 3
0 @I6@ INDI
1 NAME Fritz /Fink/
1 BIRT
2 DATE 12 JAN 1990
2 PLAC Bonn
0 @I7@ INDI
1 NAME Gustav /Gut/
1 BIRT
2 DATE 5 MAY 1900
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I6@
1 MARR
2 DATE 12 JAN 1960
0 @F2@ FAM
1 MARR
2 DATE 1 FEB 1970
2 PLAC Berlin
)";

class EventListTest : public listtest::BuilderTest
{
protected:
    EventListTest()
    {
        load(kEvents);
        TPrintSettings &d = Settings().Druck;
        d.GlGeburtstage = true;
        d.GlHochzeitstage = true;
        d.GlTodestage = false;
        d.GLKurznamen = false;
        d.PlaceBeforeDate = true;
        run = ListRuntimeChoices();
        TListRuntimeChoices &r = ListRuntimeChoices();
        r = TListRuntimeChoices();
        r.EventAllEvents = false;
        r.EventPlaces = true;
        r.EventShortPlaces = true;
    }
    ~EventListTest() override { ListRuntimeChoices() = run; }

    QString list(bool byMonths, int group = 0)
    {
        ListRuntimeChoices().EventByMonths = byMonths;
        ListRuntimeChoices().EventPersons = group;
        return writeText([](int target) { return int(CreateEventList(target)); }).join(u'|');
    }

    TListRuntimeChoices run;
};

} // namespace

TEST_F(EventListTest, ByMonthsListsPlainDaysInDayAndYearOrder)
{
    // Carl (about) and Dora (no day) stay out, and so does the French date; the births on
    // 5 May come in the order of their years, equal dates in the order of the persons.
    EXPECT_EQ(list(true).toStdString(),
              "Birthdays / Wedding days|January|12. Bernd Berg / Fritz Fink [oo 1960]|"
              "12. Fritz Fink [* Bonn 1990]|February|01. ... / ... [oo Berlin 1970]|May|"
              "05. Bernd Berg [* Bonn 1850]|05. Anna Alt [* Köln 1900]|05. Gustav Gut [* 1900]");
}

TEST_F(EventListTest, ByYearsInDateOrder)
{
    // A text file starts with the UTF-8 signature.
    list(false);
    EXPECT_TRUE(listtest::readAll(dir.filePath(QStringLiteral("list1.txt"))).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(list(false).toStdString(),
              "Birthdays / Wedding days|1850|Birth: Bernd Berg, Bonn 5 MAY 1850|1900|"
              "Birth: Anna Alt, Köln 5 MAY 1900|Birth: Gustav Gut, 5 MAY 1900|1920|Birth: Carl Clas, ABT 3 "
              "JUN 1920|1930|"
              "Birth: Dora Dorn, JUN 1930|1960|Marriage: Bernd Berg / Fritz Fink, 12 JAN 1960|"
              "1970|Marriage: ... / ..., Berlin 1 FEB 1970|1990|"
              "Birth: Fritz Fink, Bonn 12 JAN 1990|0003|Birth: Emil Ems, @#DFRENCH R@ 1 VEND 3");
}

TEST_F(EventListTest, GroupsAndHeaders)
{
    // Living persons only: the family with a dead husband is left out, the family without
    // partners stays.
    EXPECT_EQ(list(true, 1).toStdString(),
              "Birthdays / Wedding days|January|12. Fritz Fink [* Bonn 1990]|February|"
              "01. ... / ... [oo Berlin 1970]");
    Settings().Druck.GlGeburtstage = Settings().Druck.GlHochzeitstage = false;
    Settings().Druck.GlTodestage = true;
    EXPECT_EQ(list(false).toStdString(),
              "Days of death|1980|Death: Anna Alt, 1980|1999|Death: Dora Dorn, 2 FEB 1999");
    ListRuntimeChoices().EventAllEvents = true;
    EXPECT_EQ(list(false).toStdString(),
              "Event list|1850|Birth: Bernd Berg, Bonn 5 MAY 1850|1880|"
              "Occupation (Bäcker): Bernd Berg, 1880|1900|Birth: Anna Alt, Köln 5 MAY 1900|"
              "Birth: Gustav Gut, 5 MAY 1900|"
              "1920|Birth: Carl Clas, ABT 3 JUN 1920|1930|Birth: Dora Dorn, JUN 1930|1960|"
              "Marriage: Bernd Berg / Fritz Fink, 12 JAN 1960|1970|"
              "Marriage: ... / ..., Berlin 1 FEB 1970|1980|Death: Anna Alt, 1980|1990|"
              "Birth: Fritz Fink, Bonn 12 JAN 1990|1999|Death: Dora Dorn, 2 FEB 1999|0003|"
              "Birth: Emil Ems, @#DFRENCH R@ 1 VEND 3");
}

TEST_F(EventListTest, ReminderFileIsBareWindows1252WithEmptyLinesBetweenMonths)
{
    ListRuntimeChoices().EventByMonths = true;
    const QString path = dir.filePath(QStringLiteral("reminder.txt"));
    {
        TScriptedFileDialogs dialogs{path};
        ASSERT_TRUE(CreateEventList(ListTargetFile, ListFormatBirthday));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Written by hand: the months in calendar order, an empty line between them, the
    // umlaut as one Windows-1252 byte, no title, header or trailer.
    const QByteArray expected = "January\r\n"
                                "12. Bernd Berg / Fritz Fink [oo 1960]\r\n"
                                "12. Fritz Fink [* Bonn 1990]\r\n"
                                "\r\n"
                                "February\r\n"
                                "01. ... / ... [oo Berlin 1970]\r\n"
                                "\r\n"
                                "May\r\n"
                                "05. Bernd Berg [* Bonn 1850]\r\n"
                                "05. Anna Alt [* K\xF6ln 1900]\r\n"
                                "05. Gustav Gut [* 1900]\r\n";
    EXPECT_EQ(listtest::shown(file.readAll()), listtest::shown(expected));
}
