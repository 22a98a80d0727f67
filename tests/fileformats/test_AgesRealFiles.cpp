// Ages and living state of every fully dated person of the public sample files,
// checked against a date computation of the test's own: completed years between
// two full Gregorian dates, counted with QDate.
#include "GedcomImportSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QDate>
#include <QLocale>

namespace
{

using wzhtest::gedcomFiles;

/// The short-date format the import stored the dates in (the GEDCOM date settings).
QString storedFormat()
{
    return QString::fromUtf8(FamilyDateFormat().shortDateFormat);
}

/// A full day-month-year date in the short-date format the import stored it in;
/// anything else (a year alone, a prefix, another calendar, a date phrase) gives
/// an invalid date.
QDate fullDate(const TMyData *event)
{
    const TMyData *date = event ? event->FindChild("DATE") : nullptr;
    return date ? QLocale::c().toDate(date->GetValue(), storedFormat()) : QDate();
}

/// A date in the stored short-date format.
QString shown(const QDate &date)
{
    return QLocale::c().toString(date, storedFormat());
}

/// Completed years from `from` to `to`: a year counts on its anniversary.
int completedYears(const QDate &from, const QDate &to)
{
    int years = to.year() - from.year();
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

/// A death, burial or cremation with any data at all (a value, or a sub-item
/// other than TYPE and _PRIM).
bool hasDeathData(const TMyData *indi)
{
    for (const char *tag : {"DEAT", "BURI", "CREM"}) {
        const TMyData *fact = indi->FindChild(tag);
        if (!fact)
            continue;
        if (!fact->GetValue().isEmpty())
            return true;
        for (int i = 0; i < fact->GetChildCount(); ++i) {
            const QByteArray childTag = fact->GetChild(i)->GetTag().toUpper();
            if (childTag != "TYPE" && childTag != "_PRIM")
                return true;
        }
    }
    return false;
}

// The import stores the dates as dd.MM.yyyy (the fixture's GEDCOM date settings), whatever
// the machine's own format: the ages must read them in that format.
using AgesRealFiles = gedimport::ImportTest;

TEST_F(AgesRealFiles, AgesAndLivingStateOfFullyDatedPersons)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    const QDate today = QDate::currentDate();
    const int maxAge = Settings().Datenschutz.DSmaxAlter;
    int deceased = 0;
    int withoutDeath = 0;
    int living = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1) << shownBoxes();
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            const TMyData *indi = p->GetIndiNode();
            const QDate birth = fullDate(indi->FindChild("BIRT"));
            if (!birth.isValid())
                continue;
            const QDate death = fullDate(indi->FindChild("DEAT"));
            const std::string who = (p->GetXref() + ' ').toStdString() + birth.toString().toStdString();
            if (death.isValid()) {
                ++deceased;
                const int age = completedYears(birth, death);
                EXPECT_FALSE(p->IsLiving()) << who;
                EXPECT_EQ(p->GetAge(), age) << who << " died " << death.toString().toStdString();
                EXPECT_EQ(p->GetApproxAge(), age) << who;
                EXPECT_EQ(p->GetAgeAtDate(indi->FindChild("DEAT")->FindChild("DATE")->GetValue()), age)
                    << who;
                // Alive from the day of birth to the day of death, not a day outside.
                EXPECT_TRUE(p->CouldBeAliveAt(shown(birth))) << who;
                EXPECT_TRUE(p->CouldBeAliveAt(shown(death))) << who;
                EXPECT_FALSE(p->CouldBeAliveAt(shown(birth.addDays(-1)))) << who;
                EXPECT_FALSE(p->CouldBeAliveAt(shown(death.addDays(1)))) << who;
            } else if (!indi->FindChild("DEAT")) {
                ++withoutDeath;
                const int age = completedYears(birth, today);
                const bool isLiving = !hasDeathData(indi) && age <= maxAge;
                living += isLiving;
                EXPECT_EQ(p->IsLiving(), isLiving) << who;
                EXPECT_EQ(p->GetAge(), isLiving ? age : -99999) << who;
                if (isLiving) {
                    EXPECT_EQ(p->GetApproxAge(), age) << who;
                    EXPECT_TRUE(p->CouldBeAliveAt(shown(today))) << who;
                }
            }
        }
    }
    EXPECT_GT(deceased, 0);
    EXPECT_GT(withoutDeath, living);
    EXPECT_GT(living, 0);
}

} // namespace
