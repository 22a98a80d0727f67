/*
 * Turns a person's record into the texts a statistic counts, and gathers those texts with their
 * frequencies. StatisticValues picks the helper for a menu tag and returns zero or more texts;
 * CountStatistic either adds them to a TStatisticList or compares them with a term.
 * CountStatisticOverChain repeats the counting along the person chain and tidies place texts
 * afterwards. The list finds existing entries through an index of positions in Entries. Tidying or
 * sorting empties that index, so counting has to be finished before either is done.
 */
#include "managers/StatisticCounts.h"

#include "foundation/DateTriples.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/PlaceTexts.h"
#include "foundation/TextFormat.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace
{

// The list and the term matching both compare through this key, so a change here alters grouping
// and matching together.
QString foldedKey(const QString &text)
{
    return text.toCaseFolded();
}

QString band(int age, int width)
{
    // Integer division drops the remainder to find the lower end: age 37 with width 10 gives 30 to
    // 39, age 23 with width 5 gives 20 to 24. Expects an age of 0 or more, since the division
    // rounds a negative one towards zero.
    const int low = age / width * width;
    return QString::number(low) + QStringLiteral(" - ") + QString::number(low + width - 1) + u' ' +
           GetLangText("years");
}

// Makes each given name a value of its own, last word first: "Anna Maria" gives "Maria", then
// "Anna".
QStringList givenNameWords(const TPerson *person)
{
    const QString given = person->GetGivenNames();
    if (given.isEmpty())
        return {};
    // Static, so the pattern is built once and not again for each person of a long chain.
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    const QStringList words = given.split(blanks, Qt::SkipEmptyParts);
    QStringList values;
    for (qsizetype k = words.size() - 1; k >= 0; --k) {
        // The word is tested after RemoveUnderscores, so one that comes back empty does not become
        // an entry.
        const QString word = RemoveUnderscores(words[k]);
        if (!word.isEmpty())
            values << word;
    }
    return values;
}

/// The place of every fact of the person's own record (family facts are not the person's).
QStringList placeTexts(const TPerson *person)
{
    QStringList values;
    const TMyData *indi = person->GetIndiNode();
    if (!indi)
        return values;
    for (int i = 0; i < indi->GetChildCount(); ++i) {
        const TMyData *fact = indi->GetChild(i);
        if (!fact || fact->GetTag() == "FAMS")
            continue;
        // A PLAC child takes precedence even when it is empty; the address is consulted just for
        // facts that have no PLAC at all.
        if (const TMyData *plac = fact->FindChild("PLAC")) {
            if (!plac->IsValueEmpty())
                values << plac->GetValue();
        } else if (fact->FindChild("ADDR")) {
            const QString place = NodePlaceText(fact);
            if (!place.isEmpty())
                values << place;
        }
    }
    return values;
}

// Each filled OCCU counts by itself, so a person with the same occupation noted twice raises its
// count by 2.
QStringList occupations(const TPerson *person)
{
    QStringList values;
    const int count = person->GetTagCount("OCCU");
    for (int i = 0; i < count; ++i) {
        if (const TMyData *node = person->FindNthChild("OCCU", i)) {
            if (!node->IsValueEmpty())
                values << node->GetValue();
        }
    }
    return values;
}

/// The year part of a decoded date, with day and month.
struct TDayMonthYear {
    int Day = 0, Month = 0, Year = 0;
};

// Day, month and year stay 0 for a date kept as text, which callers recognise by a year of 0 or
// less.
TDayMonthYear decode(const QString &text)
{
    // A date kept as a text counts for no age.
    TDayMonthYear date;
    if (!IsDateKeptAsText(CurrentDateContext(), text))
        DecodeDateText(CurrentDateContext(), text, date.Day, date.Month, date.Year);
    return date;
}

/// The smallest age above 0 at one of the dates; -1 when none counts.
int youngestAgeAt(const TPerson *person, const QStringList &dates)
{
    const QString birthText = person->GetBirthDate();
    if (birthText.isEmpty())
        return -1;
    const TDayMonthYear birth = decode(birthText);
    if (birth.Year <= 0)
        return -1;
    // -1 marks that no age has been found yet; it is also the result when no date qualifies.
    int best = -1;
    for (const QString &text : dates) {
        const TDayMonthYear at = decode(text);
        if (at.Year <= 0)
            continue;
        const int years = YearsBetween(birth.Day, birth.Month, birth.Year, at.Day, at.Month, at.Year);
        // Ages of 0 or less are passed over, not taken as the minimum: 0, 31 and 24 give 24.
        if (years > 0 && (best < 0 || years < best))
            best = years;
    }
    return best;
}

// The dates come in family order, not by time; youngestAgeAt looks for the minimum, so no sorting
// is needed.
QStringList marriageDates(const TPerson *person)
{
    QStringList dates;
    for (int i = 0; i < person->GetFamilyCount(); ++i) {
        if (!person->IsMarriedInFamily(i))
            continue;
        const QString date = person->GetMarriageDate(i);
        if (!date.isEmpty())
            dates << date;
    }
    return dates;
}

QStringList childBirthDates(const TPerson *person)
{
    QStringList dates;
    const int count = person->GetChildCount();
    for (int i = 0; i < count; ++i) {
        const TPerson *child = person->GetChild(i);
        if (!child)
            continue;
        const QString date = child->GetBirthDate();
        if (!date.isEmpty())
            dates << date;
    }
    return dates;
}

// Turns the -1 of youngestAgeAt into an empty list, so a person without a usable age adds nothing
// to the total.
QStringList ageBand(int age, int width)
{
    return age > 0 ? QStringList{band(age, width)} : QStringList();
}

QStringList livingAge(const TPerson *person, bool living)
{
    if (person->IsLiving() != living)
        return {};
    const int age = person->GetAge();
    // Unlike in ageBand, an age of 0 counts here and falls into the band 0 to 9; a negative age
    // gives no value.
    return age >= 0 ? QStringList{band(age, 10)} : QStringList();
}

QStringList causeOfDeath(const TPerson *person, bool withoutCause)
{
    // Without a DEAT node there is no value at all, so `withoutCause` cannot turn a person with no
    // recorded death into a "Without" entry.
    if (!person->GetNthTagNode("DEAT", 0))
        return {};
    QString cause = person->GetValueAt("DEAT.CAUS");
    if (cause.isEmpty() && withoutCause)
        cause = GetLangText("Without");
    return cause.isEmpty() ? QStringList() : QStringList{cause};
}

QStringList sexText(const TPerson *person)
{
    switch (person->GetSex()) {
    case 1:
        return {GetLangText("male")};
    case 2:
        return {GetLangText("female")};
    // Code 0 gives no value, while a code other than 0, 1 and 2 is counted as "unknown".
    case 0:
        return {};
    default:
        return {GetLangText("unknown")};
    }
}

QStringList nonEmpty(const QString &text)
{
    return text.isEmpty() ? QStringList() : QStringList{text};
}

} // namespace

// The index maps the folded text to a position in Entries. "Meier" followed by "MEIER" leaves one
// entry, "Meier", with count 2.
void TStatisticList::Add(const QString &text)
{
    const QString key = foldedKey(text);
    const auto it = m_index.constFind(key);
    if (it != m_index.cend()) {
        ++Entries[*it].Count;
        return;
    }
    m_index.insert(key, int(Entries.size()));
    Entries.append({text, 1});
}

void TStatisticList::ReplaceTexts(QString (*tidy)(const QString &))
{
    for (TStatisticEntry &entry : Entries)
        entry.Text = tidy(entry.Text);
    // The keys were made from the old texts. With the index empty, a later Add would start a new
    // entry even for a value already listed.
    m_index.clear();
}

void TStatisticList::SortForDisplay()
{
    std::stable_sort(Entries.begin(), Entries.end(), [](const TStatisticEntry &a, const TStatisticEntry &b) {
        if (a.Count != b.Count)
            return a.Count > b.Count;
        return LessForUser(a.Text, b.Text);
    });
    // Sorting moves the entries, so the stored positions no longer fit and have to go.
    m_index.clear();
}

void TStatisticList::Clear()
{
    Entries.clear();
    m_index.clear();
}

QString TenYearBand(int age)
{
    return band(age, 10);
}

QString FiveYearBand(int age)
{
    return band(age, 5);
}

QStringList StatisticValues(int tag, const TPerson *person, bool withoutCause)
{
    if (!person)
        return {};
    const int sex = person->GetSex();
    switch (tag) {
    case StatSex:
        return sexText(person);
    case StatSurname:
        return nonEmpty(person->GetSurname());
    case StatGivenNames:
        return givenNameWords(person);
    case StatPlaces:
        return placeTexts(person);
    case StatOccupations:
        return occupations(person);
    case StatReligion:
        return nonEmpty(person->GetReligion());
    case StatLivingState:
        return {GetLangText(person->IsLiving() ? "living" : "notLiving")};
    case StatChildren:
        // Persons without children give the value "0" and are therefore counted too.
        return {QString::number(person->GetChildCount())};
    case StatAgeOfLiving:
        return livingAge(person, true);
    case StatAgeOfDead:
        return livingAge(person, false);
    case StatAgeAtFirstMarriageFemale:
    case StatAgeAtFirstMarriageMale:
        // The female and male tags share the code; 2 stands for female and 1 for male, as in
        // sexText. A person of another code has no value in either statistic.
        if (sex != (tag == StatAgeAtFirstMarriageFemale ? 2 : 1))
            return {};
        return ageBand(youngestAgeAt(person, marriageDates(person)), 5);
    case StatAgeAtFirstChildFemale:
    case StatAgeAtFirstChildMale:
        if (sex != (tag == StatAgeAtFirstChildFemale ? 2 : 1))
            return {};
        return ageBand(youngestAgeAt(person, childBirthDates(person)), 5);
    case StatCauseOfDeath:
        return causeOfDeath(person, withoutCause);
    default:
        return {};
    }
}

// The returned total counts values, not persons: three given names add 3 in counting mode, while a
// match returns 1 at most.
int CountStatistic(int tag, TStatisticList *list, const TPerson *person, const QString &term,
                   bool withoutCause)
{
    const QStringList values = StatisticValues(tag, person, withoutCause);
    if (list) {
        for (const QString &value : values)
            list->Add(value);
        return int(values.size());
    }
    const QString wanted = foldedKey(term);
    for (const QString &value : values) {
        // Place entries are tidied after the counting, so a term taken from the list is already
        // tidy and the raw value must be tidied before the comparison. The term itself is just
        // folded.
        if (foldedKey(tag == StatPlaces ? CleanPlaceText(value) : value) == wanted)
            return 1;
    }
    return 0;
}

int CountStatisticOverChain(int tag, TStatisticList &list, TPerson *anyPerson, bool withoutCause,
                            bool withProgress)
{
    TPerson *first = GetFirstPersonInChain(anyPerson);
    // Held outside the `if` so that the progress run lasts until the function returns.
    std::unique_ptr<TProgressRun> progress;
    if (withProgress)
        progress =
            std::make_unique<TProgressRun>(GetLangText("CreatingStatistics"), NumberPersonsInChain(first));
    int total = 0;
    int index = 0;
    for (TPerson *person = first; person; person = person->GetNext()) {
        if (progress)
            progress->Step(index);
        ++index;
        total += CountStatistic(tag, &list, person, QString(), withoutCause);
    }
    // Tidying waits until the counting is over, because it empties the index that Add relies on.
    // It also runs once per entry instead of once per occurrence.
    if (tag == StatPlaces)
        list.ReplaceTexts(&CleanPlaceText);
    return total;
}

// The header key doubles as the singular of the title in the summary line. An unknown tag still
// gets usable keys.
TStatisticTitles StatisticTitles(int tag)
{
    switch (tag) {
    case StatSex:
        return {"genders", "gender", false};
    case StatSurname:
        return {"BirthNames", "BirthName", true};
    case StatGivenNames:
        return {"FirstNames", "FirstName", true};
    case StatPlaces:
        return {"Places", "Place", true};
    case StatOccupations:
        return {"Occupations", "Occupation", true};
    case StatReligion:
        return {"Religions", "RELI", true};
    case StatLivingState:
        return {"BigLiving", "Status", false};
    case StatChildren:
        return {"ChildCount", "ChildCount", false};
    case StatAgeOfLiving:
        return {"AgeOfLiving", "AgeOfLiving", false};
    case StatAgeOfDead:
        return {"AgeOfDied", "AgeOfDied", false};
    case StatAgeAtFirstMarriageFemale:
        return {"AgeOfMarriageFemale", "AgeOfMarriageFemale", false};
    case StatAgeAtFirstMarriageMale:
        return {"AgeOfMarriageMale", "AgeOfMarriageMale", false};
    case StatAgeAtFirstChildFemale:
        return {"AgeFirstChildFemale", "AgeFirstChildFemale", false};
    case StatAgeAtFirstChildMale:
        return {"AgeFirstChildMale", "AgeFirstChildMale", false};
    case StatCauseOfDeath:
        return {"CausesOfDeath", "CauseOfDeath", true};
    default:
        return {"Statistics", "Count", false};
    }
}
