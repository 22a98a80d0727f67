/*
 * Groups chain neighbours of the same name into runs and finds, for one member, the others that
 * may be the same person. The constructor does all the building: it cuts the chain into runs,
 * numbers their members, then decodes dates and relatives into sorted arrays in which each run
 * owns one slice. A lookup gathers members from the run's slices by binary search and afterwards
 * drops those whose sex or dates rule them out. The lookups are const and only read these arrays,
 * so they rely on the chain staying as it was at construction.
 */
#include "model/SameNameRuns.h"

#include "model/MyData.h"
#include "model/NodePrefetch.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonInternals.h"

#include "foundation/DateTriples.h"
#include "localisation/LangDateContext.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>

namespace
{

using DateGetter = QString (TPerson::*)() const;
/// The events in the order the duplicate test compares them.
constexpr DateGetter EventDates[5] = {&TPerson::GetBirthDate, &TPerson::GetChristeningDate,
                                      &TPerson::GetConfirmationDate, &TPerson::GetDeathDate,
                                      &TPerson::GetBurialDate};

// The fixed seed gives the same text the same key on every call, which the lookup by key needs. A
// hash of 5 becomes 11: shifted to 10, then the low bit set.
std::uint64_t textKey(const QString &text)
{
    // Odd, so that it never meets a person's address, which is even.
    return (std::uint64_t(qHash(text, 0x5eed)) << 1) | 1u;
}

/// Calls key for every child (the xref its CHIL line names and the one of the person it
/// links to) and every partner of the person's own families, the person among them.
template <typename F> void forEachRelativeKey(const TPerson *p, F &&key)
{
    const TMyData *indi = p->GetIndiNode();
    const int n = indi ? indi->GetChildCount() : 0;
    for (int i = 0; i < n; ++i) {
        const TMyData *link = indi->GetChild(i);
        // Only FAMS links are followed, the families in which the person is a partner; the family
        // it is a child of adds no keys.
        if (!link || !link->HasTag(KnownTag::FAMS))
            continue;
        TMyData *family = FamilyOfLink(link);
        if (!family)
            continue;
        for (const TPerson *partner : {family->GetHusband(), family->GetWife()})
            if (partner)
                key(std::uint64_t(reinterpret_cast<std::uintptr_t>(partner)));
        const int lines = family->GetChildCount();
        for (int k = 0; k < lines; ++k) {
            TMyData *line = family->GetChild(k);
            if (!line || !line->HasTag(KnownTag::CHIL))
                continue;
            // A child gives up to two keys, so two families share it when either the written xref
            // or the linked person's xref agrees. Where both are the same text the key comes
            // twice.
            key(textKey(line->GetValue()));
            if (const TPerson *child = line->GetLinkedPerson())
                key(textKey(QString::fromLatin1(PersonLinkXref(child))));
        }
    }
}

} // namespace

TSameNameRuns::TSameNameRuns(const TOpenFamily &family, const std::function<void(int)> &step)
{
    // Each offset list starts with 0, so that slice r runs from entry r to entry r + 1 without a
    // special case for the first. AddRun reads m_firstMember.back(), so this must come before it.
    m_firstMember.push_back(0);
    m_firstDate.push_back(0);
    m_firstRelative.push_back(0);
    m_firstOwnKey.push_back(0);
    // The persons lie scattered in memory, in another order than the chain's: each pass asks
    // for the nodes of the persons a few places on before it reaches them.
    const std::vector<TPerson *> persons = ChainPersonsOf(family);
    std::vector<TPerson *> run;
    for (std::size_t i = 0; i < persons.size(); ++i) {
        if (step)
            step(int(i));
        PrefetchPersonsAhead(persons, i, 2);
        TPerson *p = persons[i];
        // The name is compared with the first person of the run, not with the previous one, so a
        // run cannot drift from name to name.
        if (!run.empty() && !run.front()->HasSameNameAs(p)) {
            AddRun(run);
            // AddRun moves the vector away only when it keeps the run; clearing makes it empty in
            // both cases.
            run.clear();
        }
        // A person whose name is too short for the name test starts no run of its own.
        if (!run.empty() || p->HasSameNameAs(p))
            run.push_back(p);
    }
    // No further person closes the last run, so it is added here; an empty one is ignored.
    AddRun(run);
    IndexMembers(family.Dates.Context());
}

void TSameNameRuns::AddRun(std::vector<TPerson *> &run)
{
    // A person alone in its run has nobody to be compared with. It gets no member number, and
    // Candidates returns nothing for it.
    if (run.size() < 2)
        return;
    // Members and offset are taken before the run is moved into m_runs, which empties it. Runs of
    // 3 and 2 persons give the offsets 0, 3, 5.
    m_members.insert(m_members.end(), run.begin(), run.end());
    m_firstMember.push_back(m_firstMember.back() + int(run.size()));
    m_runs.push_back(std::move(run));
}

// Works in two passes: the first fills dates, sex and relative keys by member number, the second
// turns them into one sorted slice per run. It needs all runs to be added already.
void TSameNameRuns::IndexMembers(const TDateContext &context)
{
    m_dates.reserve(m_members.size());
    m_sexes.reserve(m_members.size());
    m_firstOwnKey.reserve(m_members.size() + 1);
    m_member.reserve(qsizetype(m_members.size()));
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        PrefetchPersonsAhead(m_members, i, 3);
        TPerson *person = m_members[i];
        const int member = int(i);
        TDates dates;
        for (int e = 0; e < EventCount; ++e) {
            const QString text = (person->*EventDates[e])();
            // The entry keeps Year -1, which marks the event as undated in every later test.
            if (text.isEmpty())
                continue;
            int day = 0, month = 0, year = 0;
            DecodeDateText(context, text, day, month, year);
            // Days and months past 99 are no calendar's: they count as none.
            const int dayMonth = std::abs(day) < 100 && std::abs(month) < 100 ? std::abs(day) * 100 + std::abs(month) : 0;
            // Low is taken from the signed year before the sign is dropped: -1850 is stored as
            // 1850 but counts as low. A day 12 and month 3 give the day-month 1203.
            dates[std::size_t(e)] = {std::abs(year), std::uint16_t(dayMonth), year <= 999, quint32(qHash(text))};
        }
        m_dates.push_back(dates);
        m_sexes.push_back(std::uint8_t(person->GetSex()));
        forEachRelativeKey(person, [this](std::uint64_t key) { m_ownKeys.push_back(key); });
        // Pushed after the member's keys, so it is the end of this member and the start of the
        // next; a person without relatives gets an empty range.
        m_firstOwnKey.push_back(m_ownKeys.size());
        m_member.insert(person, member);
    }
    const auto dateOrder = [](const TDateEntry &x, const TDateEntry &y) { return x.Order() < y.Order(); };
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        for (int member = m_firstMember[r]; member < m_firstMember[r + 1]; ++member) {
            const auto sex = std::uint8_t(m_sexes[std::size_t(member)]);
            for (int e = 0; e < EventCount; ++e) {
                const TEventDate &d = m_dates[std::size_t(member)][std::size_t(e)];
                if (d.Year < 0)
                    continue;
                const auto event = std::uint8_t(e);
                m_dateIndex.push_back({event, sex, d.Low ? LowByYear : ByYear, d.Year, d.DayMonth, member});
                // A low date is entered twice: by year for comparison with dates above 999, and by
                // text for comparison with other low dates.
                if (d.Low)
                    m_dateIndex.push_back({event, sex, LowByText, d.TextHash, 0, member});
            }
            for (std::size_t k = m_firstOwnKey[std::size_t(member)]; k < m_firstOwnKey[std::size_t(member) + 1]; ++k)
                m_relatives.push_back({m_ownKeys[k], member});
        }
        // m_firstDate.back() is still the start of this run, since its end is pushed only after
        // the sort. Sorting just this part keeps the slices of earlier runs intact.
        std::sort(m_dateIndex.begin() + std::ptrdiff_t(m_firstDate.back()), m_dateIndex.end(), dateOrder);
        const auto firstKey = m_relatives.begin() + std::ptrdiff_t(m_firstRelative.back());
        std::sort(firstKey, m_relatives.end());
        // Sorting has put equal pairs side by side, so unique removes the keys a member gave
        // twice.
        m_relatives.erase(std::unique(firstKey, m_relatives.end(),
                                      [](const TRelativeKey &a, const TRelativeKey &b) {
                                          return a.Key == b.Key && a.Member == b.Member;
                                      }),
                          m_relatives.end());
        m_firstDate.push_back(m_dateIndex.size());
        m_firstRelative.push_back(m_relatives.size());
    }
}

// Agreement is not transitive: 1850 alone fits both 12 March 1850 and 13 April 1850, which
// contradict each other. Pairs must therefore be tested one by one.
bool TSameNameRuns::Contradict(const TDates &a, const TDates &b)
{
    // Equal texts decode alike; other texts contradict where the years differ, or the days
    // and months where both give them.
    for (int e = 0; e < EventCount; ++e) {
        const TEventDate &x = a[std::size_t(e)];
        const TEventDate &y = b[std::size_t(e)];
        if (x.Year < 0 || y.Year < 0)
            continue;
        // With two low years only the texts decide, here by their hashes; the decoded numbers are
        // not compared.
        if (x.Low && y.Low) {
            if (x.TextHash != y.TextHash)
                return true;
            continue;
        }
        if (x.Year != y.Year || (x.DayMonth != 0 && y.DayMonth != 0 && x.DayMonth != y.DayMonth))
            return true;
    }
    return false;
}

bool TSameNameRuns::SexesAgree(int a, int b)
{
    return a == b || a == SexOther || b == SexOther;
}

// Appends matches unsorted, with repeats and with the member itself; CandidateMembers cleans that
// up.
void TSameNameRuns::AddDateMatches(int run, int member, std::vector<int> &members) const
{
    const auto begin = m_dateIndex.begin() + std::ptrdiff_t(m_firstDate[std::size_t(run)]);
    const auto end = m_dateIndex.begin() + std::ptrdiff_t(m_firstDate[std::size_t(run) + 1]);
    const TDates &own = m_dates[std::size_t(member)];
    const int ownSex = m_sexes[std::size_t(member)];
    // The members of the entries from (event, sex, kind, key, low part) up to (..., high part).
    const auto take = [&](int event, int sex, TDateKind kind, std::int64_t key, int low, int high) {
        const auto first = std::tuple(std::uint8_t(event), std::uint8_t(sex), kind, key, low);
        const auto last = std::tuple(std::uint8_t(event), std::uint8_t(sex), kind, key, high);
        const auto part = [](const TDateEntry &x) { return std::tuple(x.Event, x.Sex, x.Kind, x.Key, x.Part); };
        // The comparison leaves out Member but otherwise follows the sort order of Order(), which
        // the binary search depends on.
        const auto from = std::partition_point(begin, end, [&](const TDateEntry &x) { return part(x) < first; });
        const auto to = std::partition_point(from, end, [&](const TDateEntry &x) { return part(x) <= last; });
        for (auto it = from; it != to; ++it)
            members.push_back(it->Member);
    };
    // Dates of the year: all of them for a date without day and month, else those without
    // day and month and those of the same day and month.
    const auto takeYear = [&](int event, int sex, TDateKind kind, const TEventDate &d) {
        // For 1203 the parts 0 and 1203 are taken; for 0 the range up to INT_MAX takes the whole
        // year.
        if (d.DayMonth == 0) {
            take(event, sex, kind, d.Year, 0, INT_MAX);
        } else {
            take(event, sex, kind, d.Year, 0, 0);
            take(event, sex, kind, d.Year, d.DayMonth, d.DayMonth);
        }
    };
    for (int e = 0; e < EventCount; ++e) {
        const TEventDate &d = own[std::size_t(e)];
        if (d.Year < 0)
            continue;
        // Sex stands before the year in the sort order, so each agreeing sex code needs a search
        // of its own.
        for (int sex = SexNone; sex <= SexOther; ++sex) {
            if (!SexesAgree(ownSex, sex))
                continue;
            // A year above 999 on either side is compared by year; two at most 999 agree only
            // where the texts are the same.
            takeYear(e, sex, ByYear, d);
            if (d.Low)
                take(e, sex, LowByText, d.TextHash, 0, 0);
            else
                takeYear(e, sex, LowByYear, d);
        }
    }
}

void TSameNameRuns::AddRelativeMatches(int run, int member, std::vector<int> &members) const
{
    const auto begin = m_relatives.begin() + std::ptrdiff_t(m_firstRelative[std::size_t(run)]);
    const auto end = m_relatives.begin() + std::ptrdiff_t(m_firstRelative[std::size_t(run) + 1]);
    for (std::size_t k = m_firstOwnKey[std::size_t(member)]; k < m_firstOwnKey[std::size_t(member) + 1]; ++k) {
        const std::uint64_t key = m_ownKeys[k];
        // Member numbers start at 0, so -1 places the search at the first entry of the key; the
        // loop ends where the key changes.
        for (auto it = std::lower_bound(begin, end, TRelativeKey{key, -1}); it != end && it->Key == key; ++it)
            members.push_back(it->Member);
    }
}

std::vector<TPerson *> TSameNameRuns::Candidates(const TPerson *p, bool laterOnly) const
{
    const auto found = m_member.constFind(p);
    if (found == m_member.constEnd())
        return {};
    std::vector<TPerson *> result;
    for (int other : CandidateMembers(found.value(), laterOnly))
        result.push_back(m_members[std::size_t(other)]);
    return result;
}

std::vector<int> TSameNameRuns::CandidateMembers(int member, bool laterOnly) const
{
    // Finds the last offset not above member. With offsets 0, 3, 5, member 3 has 5 at index 2 as
    // the first greater one, which gives run 1. The member must be a valid number.
    const int run = int(std::upper_bound(m_firstMember.begin(), m_firstMember.end(), member) - m_firstMember.begin()) - 1;
    std::vector<int> members;
    AddDateMatches(run, member, members);
    AddRelativeMatches(run, member, members);
    // Member numbers follow the chain, so sorting gives chain order and lets unique drop those
    // found by several dates or relatives.
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    const TDates &own = m_dates[std::size_t(member)];
    // The indexes show only that one date or relative agrees. Another event may still contradict,
    // and the relatives were matched without regard to sex, so both are tested here.
    std::vector<int> result;
    for (int other : members)
        if (other != member && (!laterOnly || other > member) &&
            SexesAgree(m_sexes[std::size_t(member)], m_sexes[std::size_t(other)]) &&
            !Contradict(own, m_dates[std::size_t(other)]))
            result.push_back(other);
    return result;
}
