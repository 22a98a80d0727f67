// Helpers over the person chain: tidying records after loading, counting ancestors and
// descendants, the person with the most relatives, the order of chart frames and two
// membership tests.
#pragma once

#include <QStringList>

#include <cstdint>

class TOpenFamily;
class TPerson;

/// After a load, over the family's chain: one RIN and one CHAN per person, addresses moved into residences,
/// godparent and witness back-references registered, an xref for every person. True when a
/// node went, an address moved or an xref was given; each such change is a line of the log
/// when one is given.
bool TidyPersonRecordsAfterLoad(TOpenFamily &family, QStringList *log = nullptr);

/// Order of chart frames: by mark (the whole 64 bits) ascending; equal marks of two
/// persons by birth (else christening) date in the family's dates, undated last; a missing
/// person last.
int ComparePersonsByMarkThenBirth(const TOpenFamily &family, const TPerson *a, const TPerson *b);

/// Number of ancestors, counted once per line that reaches them; saturates instead of
/// overflowing under pedigree collapse. The count is memoised per person in its mark;
/// the work number tells whether it is there (callers set every work number to -1 first).
std::int64_t CountAncestorsCached(TPerson *person);
std::int64_t CountDescendantsCached(TPerson *person);

/// The person of the family with the most ancestors (kind 1) or descendants (kind 2); with a person
/// and `withinRelatives`, the youngest (kind 1) or oldest (kind 2) generation among its
/// relatives, preferring its surname. Null when none.
TPerson *FindPersonWithMostRelatives(TOpenFamily &family, TPerson *person, int kind, bool withinRelatives);

/// The pointer is a person of the family's chain.
bool IsPersonInChain(const TOpenFamily &family, const TPerson *pointer);
/// Some person of the given person's chain has a media link.
bool AnyPersonHasMedia(TPerson *person);
