// A person's age in whole years (exact, approximate and at a date), whether the
// person counts as living, and whether the person could have been alive at a date.
#include "model/Person.h"
#include "model/ShownDates.h"

#include "foundation/DateTriples.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "localisation/Settings.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"

#include <cstdlib>

namespace
{

// A zero year marks a date that gives no age, so callers test year for 0 before they count. Day
// and month may stay 0 beside a usable year.
struct Parts {
    int day = 0;
    int month = 0;
    int year = 0;
};

// The date an age counts from or to: the first date of a period or range; an uncertain year
// ("18??") counts by its digits. A date kept as a text ("Ostern 1860", 02/31/1990) counts for no
// age: year 0.
Parts personAgesSplit(const TAgeClock &clock, const QString &text)
{
    Parts p;
    if (text.isEmpty())
        return p;
    QString first = text;
    QString gedcom = DisplayDateToGedcom(clock.Context, text);
    if (IsEnclosedInParentheses(gedcom) && !IsDateWithUnknownDigits(clock.Context, text.trimmed()))
        return p;
    if (!gedcom.isEmpty()) {
        // Only the start of a span is kept: "FROM 1850 TO 1860" is cut to "FROM 1850" and "BET
        // 1850 AND 1860" to "BET 1850". The rest goes back to display form because DecodeDateText
        // reads that form.
        qsizetype at = gedcom.indexOf(QLatin1String(" TO "));
        if (at < 0)
            at = gedcom.indexOf(QLatin1String(" AND "));
        if (at > 0) {
            gedcom.truncate(at);
            first = GedcomDateToDisplay(clock.Context, gedcom);
        }
    }
    DecodeDateText(clock.Context, first, p.day, p.month, p.year);
    // A bad day or month discards the year too, so a half-valid date never yields an age.
    return IsInvalidDayOrMonth(p.day, p.month, p.year) ? Parts{} : p;
}

// Whole years between the dates; none when the end lies before the start.
int yearsBetweenAbs(const Parts &a, const Parts &b)
{
    const int years = YearsBetween(std::abs(a.day), std::abs(a.month), std::abs(a.year), std::abs(b.day),
                                   std::abs(b.month), std::abs(b.year));
    return years < 0 ? UnknownAge : years;
}

Parts today(const TAgeClock &clock)
{
    return Parts{clock.Day, clock.Month, clock.Year};
}

int ageFrom(const TMyData *record, const QString &start, const QString &dateText)
{
    if (dateText.isEmpty() || start.isEmpty())
        return UnknownAge;
    const TAgeClock &clock = CurrentAgeClock(NodeDates(record));
    const Parts b = personAgesSplit(clock, start);
    const Parts t = personAgesSplit(clock, dateText);
    if (b.year == 0 || t.year == 0)
        return UnknownAge;
    return yearsBetweenAbs(b, t);
}

} // namespace

// One non-empty death, burial or cremation fact settles the answer, even without a date. Otherwise
// the estimated age decides, and a person exactly at the configured limit still counts as living.
bool TPerson::IsLiving() const
{
    const TMyData *indi = GetIndiNode();
    if (!indi)
        return false;
    static const TagId cremation = InternTag("CREM");
    for (const TagId tag : {TagId(KnownTag::DEAT), TagId(KnownTag::BURI), cremation}) {
        const TMyData *fact = indi->FindChildById(tag);
        if (fact && !fact->IsEmpty())
            return false;
    }
    return EstimateAge(this) <= Settings().Datenschutz.DSmaxAlter;
}

// -1 means not yet worked out. Once set, the answer stays until LivingState is put back to -1,
// whatever changes in the facts or the age limit.
bool TPerson::IsLivingCached()
{
    if (LivingState == -1)
        LivingState = IsLiving() ? 1 : 0;
    return LivingState == 1;
}

// Strict form: only birth and death dates count, with no fallback to christening or burial.
// Someone past the age limit with no death date is not living and so gets UnknownAge, not a count
// up to today.
int TPerson::GetAge() const
{
    const QString birth = GetBirthDate();
    if (birth.isEmpty())
        return UnknownAge;
    const TAgeClock &clock = CurrentAgeClock(NodeDates(IndiNode));
    const Parts b = personAgesSplit(clock, birth);
    if (IsLiving()) {
        if (b.year <= 0)
            return UnknownAge;
        return yearsBetweenAbs(b, today(clock));
    }
    const QString death = GetDeathDate();
    if (death.isEmpty())
        return UnknownAge;
    const Parts d = personAgesSplit(clock, death);
    if (b.year == 0 || d.year == 0)
        return UnknownAge;
    return yearsBetweenAbs(b, d);
}

int TPerson::GetApproxAge() const
{
    const TAgeClock &clock = CurrentAgeClock(NodeDates(IndiNode));
    Parts start = personAgesSplit(clock, GetBirthDate());
    // The fallback depends on the decoded year, not on empty text, so a birth date like "Ostern
    // 1860" also gives way to the christening. Burial stands in for death below in the same way.
    if (start.year == 0)
        start = personAgesSplit(clock, GetChristeningDate());
    if (start.year == 0)
        return UnknownAge;
    Parts end;
    if (IsLiving()) {
        end = today(clock);
    } else {
        end = personAgesSplit(clock, GetDeathDate());
        if (end.year == 0)
            end = personAgesSplit(clock, GetBurialDate());
        if (end.year == 0)
            return UnknownAge;
    }
    return yearsBetweenAbs(start, end);
}

// Death is not consulted: a date after it still gives the years since birth.
int TPerson::GetAgeAtDate(const QString &dateText) const
{
    return ageFrom(IndiNode, GetBirthDate(), dateText);
}

int TPerson::GetAgeAtDateFromChristening(const QString &dateText) const
{
    return ageFrom(IndiNode, GetChristeningDate(), dateText);
}

int TPerson::GetAgeFromDateAt(const QString &start, const QString &dateText) const
{
    return ageFrom(IndiNode, start, dateText);
}

// Answers false only when a known date rules the person out; missing dates leave it true.
bool TPerson::CouldBeAliveAt(const QString &dateText) const
{
    if (dateText.isEmpty())
        return true;
    const TDateContext &context = CurrentAgeClock(NodeDates(IndiNode)).Context;
    const QString death = GetDeathDate();
    if (!death.isEmpty()) {
        if (IsDateTextAfter(context, dateText, death))
            return false;
    } else {
        // Burial is looked at only when there is no death date.
        const QString burial = GetBurialDate();
        if (!burial.isEmpty() && IsDateTextAfter(context, dateText, burial))
            return false;
    }
    const QString birth = GetBirthDate();
    if (!birth.isEmpty() && IsDateTextAfter(context, birth, dateText))
        return false;
    // Without a death date the age limit bounds the life: with a limit of 110, a birth in 1800
    // rules out 1950, as 150 exceeds 110.
    if (death.isEmpty() && GetAgeAtDate(dateText) > Settings().Datenschutz.DSmaxAlter)
        return false;
    return true;
}
