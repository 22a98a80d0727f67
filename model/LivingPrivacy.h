// Living persons and privacy: how many years ago a person was born, estimated
// from the own dates or else from marriages and descendants, how long ago the
// person died, and which data of a person the privacy rules of section
// "Datenschutz" let an export write.
//
// Whole-file walks (living state or age texts of every person) hold a
// TLivingStateWalk while they run: it remembers the estimates of undated persons
// and today's date for the walk, so the walk stays linear in the number of persons.
#pragma once

#include "foundation/DateContext.h"

class TFamilyDates;

#include <QString>

class TOpenFamily;
class TPerson;

/// Estimated years since birth: from the birth or christening date, else 20 more
/// than the years since the first dated marriage, else 20 more than the greatest
/// estimate of the first 100 children (descending at most 5 generations); 0 when
/// nothing is known.
int EstimateAgeRecursive(const TPerson *person, int depth);
int EstimateAge(const TPerson *person);
/// Years since the death (else burial) date; without them the estimated age less
/// Datenschutz/DSmaxAlter (may be negative).
int EstimateYearsSinceDeath(const TPerson *person);

/// Kinds of data the privacy rules decide on.
namespace PersonDataKind
{
enum : int {
    Person = 0,
    Occupation = 1,
    Religion = 2,
    Dates = 3,
    Places = 4,
    Notes = 5,
    Sources = 6,
    Pictures = 7
};
}
/// True when data of that kind of the person may be written.
bool IsPersonDataPublic(const TPerson *person, int kind);
/// The privacy mask of the person for the text builders (31 for a person dead
/// long enough; otherwise the detail level for living persons and the notes,
/// sources and pictures bits); 0 for no person.
int GetPersonPublicDataMask(const TPerson *person);

/// The date context and today's date that the age operations use.
struct TAgeClock {
    TDateContext Context;
    int Day = 0;
    int Month = 0;
    int Year = 0;
};
/// The clock of the running walk, else one made now with the family's dates.
const TAgeClock &CurrentAgeClock(const TFamilyDates &dates);

/// Scope of a whole-file walk on this thread: estimates of undated persons are
/// remembered, and the date context and today's date are read once. The data must
/// not change while it exists. Walks nest; the innermost one is used.
class TLivingStateWalk
{
public:
    /// A walk over the family's persons, in the family's date context.
    explicit TLivingStateWalk(const TOpenFamily &family);
    ~TLivingStateWalk();
    TLivingStateWalk(const TLivingStateWalk &) = delete;
    TLivingStateWalk &operator=(const TLivingStateWalk &) = delete;

    struct Memo;

private:
    Memo *m_memo;
    TLivingStateWalk *m_outer;
    friend int EstimateAgeRecursive(const TPerson *person, int depth);
    friend const TAgeClock &CurrentAgeClock(const TFamilyDates &dates);
};
