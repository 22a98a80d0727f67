// Living persons and privacy: age estimates of persons without dates and the
// privacy rules of exports.
#include "model/LivingPrivacy.h"

#include "foundation/DateTriples.h"
#include "localisation/LangDateContext.h"
#include "model/ShownDates.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonInternals.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace
{

constexpr int MaxEstimateDepth = 5;
constexpr int MaxEstimateChildren = 100;
constexpr int NotComputed = -2147483647 - 1;

thread_local TLivingStateWalk *activeWalk = nullptr;

int yearsSince(const TAgeClock &clock, int day, int month, int year)
{
    int years = clock.Year - year;
    if (month > clock.Month || (month == clock.Month && day > clock.Day))
        --years;
    return years;
}

struct SplitDate {
    int day = 0;
    int month = 0;
    int year = 0;
};

SplitDate split(const TAgeClock &clock, const QString &text)
{
    SplitDate d;
    if (!text.isEmpty())
        DecodeDateText(clock.Context, text, d.day, d.month, d.year);
    return d;
}

/// The first CHIL lines over all own families, in FAMS and CHIL order.
using ChildLines = QVarLengthArray<TMyData *, 16>;

void addChildLines(const TMyData *family, ChildLines &lines)
{
    for (int j = 0; j < family->GetChildCount() && lines.size() < MaxEstimateChildren; ++j) {
        TMyData *line = family->GetChild(j);
        if (line && line->HasTag(KnownTag::CHIL))
            lines.append(line);
    }
}

void collectChildLines(const TPerson *person, ChildLines &lines)
{
    const TMyData *indi = person->GetIndiNode();
    for (int i = 0; indi && i < indi->GetChildCount() && lines.size() < MaxEstimateChildren; ++i) {
        const TMyData *link = indi->GetChild(i);
        if (link && link->HasTag(KnownTag::FAMS)) {
            if (const TMyData *family = FamilyOfLink(link))
                addChildLines(family, lines);
        }
    }
}

QString marriageDateOf(const TMyData *family)
{
    const TMyData *marriage = family->FindChildById(KnownTag::MARR);
    const TMyData *date = marriage ? marriage->FindChildById(KnownTag::DATE) : nullptr;
    return date ? date->GetValue() : QString();
}

/// Estimate from the person's own dates and marriages; false when they tell
/// nothing. The child lines of the families are collected on the way.
bool estimateFromOwnData(const TPerson *person, const TAgeClock &clock, int &result, ChildLines &lines)
{
    const SplitDate birth = split(clock, person->GetBirthDate());
    if (birth.year > 0) {
        result = yearsSince(clock, birth.day, birth.month, birth.year);
        return true;
    }
    const SplitDate christening = split(clock, person->GetChristeningDate());
    if (christening.year > 0) {
        result = yearsSince(clock, christening.day, christening.month, christening.year);
        return true;
    }
    // Years with placeholder digits ("19??") read as negative numbers.
    if (std::abs(birth.year) >= 100) {
        result = yearsSince(clock, birth.day, birth.month, std::abs(birth.year));
        return true;
    }
    if (std::abs(christening.year) >= 100) {
        result = yearsSince(clock, christening.day, christening.month, std::abs(christening.year));
        return true;
    }
    const TMyData *indi = person->GetIndiNode();
    for (int i = 0; indi && i < indi->GetChildCount(); ++i) {
        const TMyData *link = indi->GetChild(i);
        if (!link || !link->HasTag(KnownTag::FAMS))
            continue;
        const TMyData *family = FamilyOfLink(link);
        if (!family)
            continue;
        const QString date = marriageDateOf(family);
        if (!date.isEmpty()) {
            const SplitDate marriage = split(clock, date);
            if (marriage.year > 0) {
                result = yearsSince(clock, marriage.day, marriage.month, marriage.year) + 20;
                return true;
            }
        }
        addChildLines(family, lines);
    }
    return false;
}

} // namespace

struct TLivingStateWalk::Memo {
    TAgeClock clock;
    QHash<const TPerson *, std::array<int, MaxEstimateDepth + 1>> estimates;
};

TLivingStateWalk::TLivingStateWalk(const TOpenFamily &family) : m_memo(new Memo), m_outer(activeWalk)
{
    m_memo->clock.Context = family.Dates.Context();
    GetTodayDMY(m_memo->clock.Day, m_memo->clock.Month, m_memo->clock.Year);
    activeWalk = this;
}

TLivingStateWalk::~TLivingStateWalk()
{
    activeWalk = m_outer;
    delete m_memo;
}

const TAgeClock &CurrentAgeClock(const TFamilyDates &dates)
{
    if (activeWalk)
        return activeWalk->m_memo->clock;
    thread_local TAgeClock clock;
    clock.Context = dates.Context();
    GetTodayDMY(clock.Day, clock.Month, clock.Year);
    return clock;
}


int EstimateAgeRecursive(const TPerson *person, int depth)
{
    if (depth > MaxEstimateDepth || depth < 0 || !person)
        return 0;
    TLivingStateWalk::Memo *memo = activeWalk ? activeWalk->m_memo : nullptr;
    // A person remembered by the walk is known to have no dates of its own.
    bool known = false;
    if (memo) {
        const auto it = memo->estimates.constFind(person);
        known = it != memo->estimates.constEnd();
        if (known && (*it)[depth] != NotComputed)
            return (*it)[depth];
    }

    ChildLines lines;
    if (known) {
        collectChildLines(person, lines);
    } else {
        int result = 0;
        if (estimateFromOwnData(person, CurrentAgeClock(NodeDates(person->GetIndiNode())), result, lines))
            return result;
    }

    int best = 0;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (const TPerson *child = lines[i]->GetLinkedPerson())
            best = std::max(best, EstimateAgeRecursive(child, depth + 1) + 20);
    }

    if (memo) {
        // Looked up again: the recursion may have grown the table.
        auto it = memo->estimates.find(person);
        if (it == memo->estimates.end()) {
            std::array<int, MaxEstimateDepth + 1> fresh;
            fresh.fill(NotComputed);
            it = memo->estimates.insert(person, fresh);
        }
        (*it)[depth] = best;
    }
    return best;
}

int EstimateAge(const TPerson *person)
{
    return EstimateAgeRecursive(person, 0);
}

int EstimateYearsSinceDeath(const TPerson *person)
{
    if (!person)
        return 0;
    const TAgeClock &clock = CurrentAgeClock(NodeDates(person->GetIndiNode()));
    for (const QString &date : {person->GetDeathDate(), person->GetBurialDate()}) {
        if (date.isEmpty())
            continue;
        const SplitDate d = split(clock, date);
        if (d.year > 0)
            return yearsSince(clock, d.day, d.month, d.year);
    }
    return EstimateAge(person) - Settings().Datenschutz.DSmaxAlter;
}

namespace
{

bool isLongDead(const TPerson *person)
{
    const TPrivacySettings &s = Settings().Datenschutz;
    return person && s.DSVRB != 1 && !person->IsLiving() && EstimateYearsSinceDeath(person) >= s.DSVJahretot;
}

} // namespace

bool IsPersonDataPublic(const TPerson *person, int kind)
{
    if (isLongDead(person))
        return true;
    const TPrivacySettings &s = Settings().Datenschutz;
    const bool shown = s.DSLebende;
    switch (kind) {
    case PersonDataKind::Person:
        return shown;
    case PersonDataKind::Occupation:
    case PersonDataKind::Religion:
        return shown && s.DSLRB >= 1;
    case PersonDataKind::Dates:
        return shown && s.DSLRB >= 3;
    case PersonDataKind::Places:
        return shown && s.DSLRB >= 2;
    case PersonDataKind::Notes:
        return shown && s.DSLAnmerkungen;
    case PersonDataKind::Sources:
        return shown && s.DSLQuellen;
    case PersonDataKind::Pictures:
        return shown && s.DSLBilder;
    default:
        return true;
    }
}

int GetPersonPublicDataMask(const TPerson *person)
{
    if (!person)
        return 0;
    if (isLongDead(person))
        return 31;
    const TPrivacySettings &s = Settings().Datenschutz;
    int mask = qBound(0, s.DSLRB, 3);
    if (s.DSLebende && s.DSLAnmerkungen)
        mask += 4;
    if (s.DSLebende && s.DSLQuellen)
        mask += 8;
    if (s.DSLebende && s.DSLBilder)
        mask += 16;
    return mask;
}
