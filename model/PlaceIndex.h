// The place-name index of the open family file (which persons use a place and
// which _LOC record describes it), the surname, occupation and religion lists
// of the editors' completion, their rebuild, the merge of place records of the
// same name, and the place-link services the node setters call.
#pragma once

#include "foundation/PlaceTexts.h"
#include "model/OpenFamily.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <set>

class TMyData;
class TPerson;

// The place-name index and the value lists are members of the family (model/OpenFamily.h); each
// function below works on the index and lists of the family passed in, and on its database.

/// Adds the name with its users: a new entry takes the xref of the _LOC record
/// named like the place (whatever is passed); a person without that gives the
/// _LOC link of its first PLAC of the name. A known location xref stays.
void AddPlaceToIndex(TOpenFamily &family, const QString &name, TPerson *first, TPerson *second,
                     const QByteArray &locationXref);
void AddPersonPlace(TOpenFamily &family, const QString &name, TPerson *person);
void AddPlaceWithTwoRefs(TOpenFamily &family, const QString &name, TPerson *first, TPerson *second);
void AddLocationPlace(TOpenFamily &family, const QString &name, const QByteArray &locationXref);
/// Adds the value of a PLAC or CITY node with its users, as AddPlaceWithTwoRefs does; while
/// the whole index is filled (FillPlaceIndex) the users come unsorted and a PLAC's own "_LOC"
/// link gives the entry its location xref.
void AddPlaceNodeToIndex(TOpenFamily &family, const TMyData *placeNode, TPerson *first, TPerson *second);
/// For the rebuild of the whole index (TAllData::RebuildValueLists): true when it may walk the
/// records in any order, announcing each by its rank in the rebuild's own order (persons by
/// xref, then families) with SetPlaceFillRank; the fill ends as if they had come in that order.
bool PlaceFillTakesAnyOrder();
void SetPlaceFillRank(quint64 rank);
/// Keeps a place that wants a link to its location record for the end of a walk in any order;
/// false when no such walk runs (the caller links it now).
bool QueuePlaceLink(TMyData *placeNode);
/// Ends a walk in any order: the index and value lists as after a walk in order, then the
/// queued places linked in the order of their records.
void FinishPlaceFillWalk(TOpenFamily &family, QStringList *log);
/// Adds the node's value to a value list (the surname, occupation or religion list).
void AddNodeValueToList(TValueList &list, const TMyData *node);
/// The entry of the name (case ignored), or null.
TOrteBackList *FindPlaceEntry(TOpenFamily &family, const QString &name);

/// Adds the places, religion, occupation and surnames of one person.
void AddPersonToIndexLists(TOpenFamily &family, TPerson *person);
/// Rebuilds the index and the value lists from the family's database (clear empties
/// them first and ends PlaceIndexSuspended). Places with their own note or
/// coordinates get a _LOC link on the way, one log line each when a log is given.
void FillPlaceIndex(TOpenFamily &family, bool clear, QStringList *log = nullptr);
/// Merges _LOC records of exactly equal NAME (one log line each when a log is given),
/// rebuilds the index and gives the places of every entry their record's link and
/// coordinates.
void MergeDuplicateLocationRecords(TOpenFamily &family, QStringList *log = nullptr);

/// For every person of the name's entry: each PLAC of exactly that name below
/// the person and its families gets the record's _LOC link and coordinates (a
/// record without coordinates leaves the place's own); one log line for each place
/// that changed when a log is given.
void ApplyPlaceToEvents(TOpenFamily &family, const QString &name, const TMyData *locationRecord,
                        QStringList *log = nullptr);

/// The person left the family record (as a partner): the person leaves the entries of the
/// record's places that no place of the person's own record or other families names.
void LeaveFamilyPlaces(TOpenFamily &family, TPerson *person, const TMyData *familyRecord);

/// Plugs the index into the node setters and the person destructor.
void InstallPlaceIndexServices();

/// A _LOC record made by the GEDCOM import for a place of another program, with
/// the name=value lines its places receive.
class TDataVars
{
public:
    explicit TDataVars(TMyData *record) : Record(record) {}
    TMyData *Record; ///< not owned
    QByteArrayList Values;
};
