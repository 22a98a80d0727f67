// The one record-merge engine: merges a source node with everything below it
// into a target node of the same kind (two families, two place or media
// records, two persons' INDI nodes, two facts), pairing their children with
// the comparisons of NodeEquality.h. Imports, editors, the place manager, the
// family-link repair and the duplicate-person merge all call it.
//
// Who deletes what: MergeData deletes source children as it goes and never the
// source itself. On true the caller deletes the node that now stands at the
// source's former place in its parent's list: the source, or - after a bare
// event valued "Y" exchanged places with it - the former target. A caller
// holding both nodes tells the exchange by the source's parent having changed.
// On false nothing was merged and the caller deletes nothing.
//
// MergeData shows no message and writes no log; it marks the family changed only
// when it removes a family's or a person's link line, and callers mark the data
// changed after a merge themselves. The family passed in is the one the nodes
// belong to: DATE values are compared in its date format, and media files are
// also looked for in the folder of its file.
#pragma once

#include "model/NodeUtilities.h"

#include <QByteArrayView>

class TMyData;
class TOpenFamily;
class TPerson;
struct TDateContext;

/// Merges source into target. The same-person lists receive, at equal
/// positions, persons that a family merge found to be one (target's in the
/// first, source's in the second); the distinct lists hold pairs the duplicate
/// test treats as different. Any list may be null. A node is never merged with
/// itself or with a node of its own subtree (false). Merges nested deeper than
/// the data model can hold are not made (false): their nodes stay side by side.
bool MergeData(TOpenFamily &family, TMyData *target, TMyData *source, TPersonList *sameFirst = nullptr,
               TPersonList *sameSecond = nullptr, TPersonList *distinctFirst = nullptr,
               TPersonList *distinctSecond = nullptr);

/// Merges the source's online match data ("_INET": _RDATE with _MHRM, _SDATE
/// with _MHSM, _MHAV) into the target's: the later dates and their counts win.
/// The source node is left to the caller; the dates are compared in the context given.
void MergeInetRecords(const TDateContext &dates, TMyData *target, TMyData *source);

/// Merges the person source into target: first the source's own and parent
/// families are re-linked to target (their HUSB, WIFE and CHIL lines name
/// target, the FAMS and FAMC lines move over; a family that already names
/// target loses the source's line instead), then MergeData of the two INDI
/// nodes with the two distinct lists. On true the caller replaces the
/// remaining references to source (TAllData::ReplacePersonReferences) and
/// deletes it. False for a missing person or a person merged with itself.
bool MergePersonRecords(TOpenFamily &family, TPerson *target, TPerson *source,
                        TPersonList *distinctFirst = nullptr, TPersonList *distinctSecond = nullptr);
