// The index of namesakes that the duplicate search and the plausibility check look up, so
// that their cost is what the persons and the pairs that may match cost, not the square of
// a common name.
#pragma once

#include "foundation/DateContext.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

class TOpenFamily;
class TPerson;

/// The persons of the sorted chain grouped for the duplicate test: runs of chain neighbours
/// with the same name. The duplicate test calls two namesakes the same person only when their
/// sexes do not differ (the same code, or either "other"), the dates of no event contradict
/// each other, and either the dates of some event agree or they share a child or a partner.
/// Two dates agree when their texts are the same, or when the year of one is read as above 999
/// and the years are the same, and the days and months where both give them; two other texts
/// whose years are both at most 999 (an uncertain year counts so) contradict each other. So
/// within a run an index by event, sex and date (the undated apart: they agree with nobody on
/// that event; the years at most 999 once by year and once by text) and one by children and
/// partners give the persons to test: what a person costs is what the namesakes of its sex,
/// its dates and its relatives cost. Pointers stay valid while the chain is unchanged.
class TSameNameRuns
{
public:
    /// Walks the family's chain from its first person, reading dates in the family's dates;
    /// step gets each person's position.
    explicit TSameNameRuns(const TOpenFamily &family, const std::function<void(int position)> &step = {});

    /// The other persons of p's run that the duplicate test may call the same person as p,
    /// in chain order: the sexes do not differ, no event's dates contradict, and some event's
    /// dates agree or they share a child or partner. laterOnly: only those after p. Empty for a person of no run.
    std::vector<TPerson *> Candidates(const TPerson *p, bool laterOnly) const;

    /// The runs of two or more persons, in chain order.
    const std::vector<std::vector<TPerson *>> &Runs() const { return m_runs; }
    /// The persons of all runs in chain order: member m is Members()[m].
    const std::vector<TPerson *> &Members() const { return m_members; }
    /// Candidates as above, by member number.
    std::vector<int> CandidateMembers(int member, bool laterOnly) const;

private:
    /// One event's date as the duplicate test decodes it, without signs; Year -1: no date.
    struct TEventDate {
        int Year = -1;
        std::uint16_t DayMonth = 0; ///< day * 100 + month, 0 when the date gives neither
        bool Low = false;           ///< the year read is at most 999 (uncertain or missing ones too)
        quint32 TextHash = 0;       ///< of the date's text
    };
    /// A date of the index: by year (Key the year, Part the day-month) or, for a year at most
    /// 999 once more, by text (Key its hash).
    enum TDateKind : std::uint8_t { ByYear, LowByYear, LowByText };
    struct TDateEntry {
        std::uint8_t Event;
        std::uint8_t Sex;
        TDateKind Kind;
        std::int64_t Key;
        int Part;
        int Member;
        auto Order() const { return std::tuple(Event, Sex, Kind, Key, Part, Member); }
    };
    static constexpr int EventCount = 5;
    using TDates = std::array<TEventDate, EventCount>;
    /// A key of a relative (a child's xref, a partner) and the member that has it.
    struct TRelativeKey {
        std::uint64_t Key;
        int Member;
        bool operator<(const TRelativeKey &o) const { return Key != o.Key ? Key < o.Key : Member < o.Member; }
    };

    void AddRun(std::vector<TPerson *> &run);
    /// Reads the members' dates and relatives and builds the per-run indexes.
    void IndexMembers(const TDateContext &context);
    static bool Contradict(const TDates &a, const TDates &b);
    /// The sex codes the duplicate test lets pass with the code: the same one, or "other".
    static bool SexesAgree(int a, int b);
    void AddDateMatches(int run, int member, std::vector<int> &members) const;
    void AddRelativeMatches(int run, int member, std::vector<int> &members) const;

    std::vector<std::vector<TPerson *>> m_runs;
    std::vector<TPerson *> m_members;
    /// Members are numbered over all runs in chain order; run r holds members
    /// m_firstMember[r] up to m_firstMember[r + 1] - 1.
    std::vector<int> m_firstMember;
    std::vector<TDates> m_dates; ///< per member
    std::vector<std::uint8_t> m_sexes; ///< per member: the sex code
    /// Per run (from m_firstDate[r]): every known date of its members, sorted by event, sex,
    /// kind, key and part, then member.
    std::vector<TDateEntry> m_dateIndex;
    std::vector<std::size_t> m_firstDate;
    /// Per run (from m_firstRelative[r]): the keys of the members' children and partners, sorted.
    std::vector<TRelativeKey> m_relatives;
    std::vector<std::size_t> m_firstRelative;
    /// The keys of member m's children and partners: m_ownKeys from m_firstOwnKey[m] on.
    std::vector<std::uint64_t> m_ownKeys;
    std::vector<std::size_t> m_firstOwnKey;
    QHash<const TPerson *, int> m_member; ///< person -> member
};
