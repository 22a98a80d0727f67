// The person chain (all persons of the open file, doubly linked), its marks,
// sorting by name and birth, and the person group of picked persons.
#pragma once

#include "foundation/DateContext.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TMyData;
class TOpenFamily;
class TPerson;

// ---- walks. The family's chain starts from its PersonChainHead; the order found last is kept
// in the family (KeptChainOrder) and answers again while no link of any chain has changed.
/// The first and the last person of the chain of any person (null: none), link by link.
TPerson *GetFirstPersonInChain(TPerson *person);
TPerson *GetLastPersonInChain(TPerson *person);
/// The persons of the chain of any person, first to last, in one walk back and one on; room
/// for the expected number of them is taken at once (a long chain's list then does not grow
/// by doubling, which leaves the smaller lists behind on the heap).
std::vector<TPerson *> ChainPersonsOf(TPerson *anyPerson, std::size_t expected = 0);
/// The chain of any person counted, or numbered as NumberPersonsInChain(family) numbers.
int CountPersonsInChain(TPerson *person);
int NumberPersonsInChain(TPerson *person);
TPerson *FindPersonByNumber(TPerson *person, std::int32_t number);
/// The first person of the family's chain (null when empty).
TPerson *GetFirstPersonInChain(const TOpenFamily &family);
/// The persons of the family's chain, first to last, found in one walk back from its head and
/// one on: going back to the first person before walking on would cross a long chain twice, at
/// random in memory.
std::vector<TPerson *> ChainPersonsOf(const TOpenFamily &family);
int CountPersonsInChain(const TOpenFamily &family);
/// The person's place in the family's chain (1 for the first) and the number of persons in the
/// chain; {0, 0} for null. The places are numbered once per change of the chain: while no link
/// changes, asking again costs no walk.
std::pair<int, int> ChainPlaceOf(const TOpenFamily &family, TPerson *person);
/// Stores 0, 1, 2, ... in the mark of each person from the first on; returns the count.
int NumberPersonsInChain(const TOpenFamily &family);
/// First person whose mark equals the number widened with its sign; null when none.
TPerson *FindPersonByNumber(const TOpenFamily &family, std::int32_t number);

// ---- marks and work fields of all persons; PersonChainHead ends at the first person
void SetAllPersonMarks(TOpenFamily &family, std::int32_t value);
void ClearAllPersonMarks(TOpenFamily &family);
void ResetPersonWorkFields(TOpenFamily &family);

/// Keeps the WorkNumber of every person of a chain and gives it back when destroyed: a writer
/// numbers the persons for its file and leaves the family's own numbers as they were.
class TWorkNumberKeeper
{
public:
    /// The persons of the family's chain, found in one walk (none while the order kept serves).
    explicit TWorkNumberKeeper(const TOpenFamily &family);
    /// The persons of the chain of any of them (null: none), found in one walk, with room for
    /// the expected number of them.
    explicit TWorkNumberKeeper(TPerson *anyPerson, std::size_t expected = 0);
    ~TWorkNumberKeeper();
    TWorkNumberKeeper(const TWorkNumberKeeper &) = delete;
    TWorkNumberKeeper &operator=(const TWorkNumberKeeper &) = delete;

    /// The chain's persons, first to last.
    const std::vector<TPerson *> &Persons() const { return m_persons; }

private:
    explicit TWorkNumberKeeper(std::vector<TPerson *> persons);

    std::vector<TPerson *> m_persons;
    std::vector<std::int32_t> m_numbers;
};

// ---- order
/// Every person of the family's chain in the order the chain sort gives (name, then birth),
/// leaving the chain itself as it is.
std::vector<TPerson *> SortedPersonChain(const TOpenFamily &family);
/// Sort name: "surname, given names" from NAME.SURN and NAME.GIVN (either alone, or empty).
QString GetPersonSortName(const TPerson *person);
/// Date key of the birth date, else the christening date: |year| x 416 + |month| x 32 + |day|
/// of the date decoded in the given context (the family's, family.Dates.Context()); 0 without date.
int GetPersonBirthSortKey(const TPerson *person, const TDateContext &context);
/// The DATE line the birth key is read from: the birth's when it holds a date, else the
/// christening's (null without either).
const TMyData *BirthSortDateNode(const TPerson *person);
/// Names compared without regard to case in the user's locale; equal names by birth key (the
/// family's dates).
int ComparePersonsByNameAndBirth(const TOpenFamily &family, const QString &name1, const TPerson *person1,
                                 const QString &name2, const TPerson *person2);
/// Sorts the family's whole chain; persons that compare equal keep their order by xref (shorter
/// first, then alphabetically), then their previous chain order. PersonChainHead ends
/// at the last person. Result 0.
int SortPersonChainByName(TOpenFamily &family, bool showProgress, int phaseCount);
int SortPersonChain(TOpenFamily &family, bool showProgress);
int SortPersonChainNoProgress(TOpenFamily &family);
/// Links a new person into the family's chain before the first person that does not sort before
/// it (found by halving the chain's kept order) and marks the data changed; PersonChainHead ends
/// at the last person.
void InsertPersonIntoChainSorted(TOpenFamily &family, TPerson *person);
/// Moves a person whose name or birth changed to its place in the family's chain: on past the
/// persons it sorts after (before the first it sorts before, after the first equal one, or at the
/// end), else back past those it sorts before (after the first it sorts after, before the first
/// equal one, or at the start). Orders as the chain sort does; PersonChainHead stays.
void ResortPersonInList(const TOpenFamily &family, TPerson *person);
/// Appends a person after the last one of the family's chain (readers that keep file order);
/// PersonChainHead moves to it, so that the next append finds the end at once.
void AppendPersonToChain(TOpenFamily &family, TPerson *person);
/// Takes a person out of the family's chain, moving PersonChainHead off it.
void RemovePersonFromChain(TOpenFamily &family, TPerson *person);

/// Progress of the chain sort: (position, total, phase, phaseCount). Empty by default.
using TChainProgressFunc = std::function<void(int position, int total, int phase, int phaseCount)>;
void SetChainProgress(TChainProgressFunc func);
/// The installed progress function (empty when none); the data sort reports through it too.
const TChainProgressFunc &GetChainProgress();

// ---- person group
struct TPersonGroupNode {
    TPerson *Person;
    TPersonGroupNode *Next;
    TPersonGroupNode *Prev;
};
/// Adds the person (once unless allowDuplicates); returns the node that holds it.
TPersonGroupNode *AddPersonToPersonGroup(TPersonGroupNode *node, TPerson *person, bool allowDuplicates);
/// Appends the person after the group's last node (null: starts a group) in constant time;
/// returns the new node. For walks that meet each person once.
TPersonGroupNode *AppendToPersonGroup(TPersonGroupNode *last, TPerson *person);
/// Frees all nodes of the family's PersonGroupHead group and sets it to null.
void ClearPersonGroup(TOpenFamily &family);
int CountPersonGroup(const TOpenFamily &family);
