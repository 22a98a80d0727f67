// Program-wide flags of the open family file and the services that units above
// the node and database code plug in: persons, the place index, fact
// back-references, the trace sink and the progress window.
#pragma once

#include <QByteArray>
#include <QString>

#include "model/OpenFamily.h"

class TMyData;
class TPerson;

// FreeingWholeFile (the whole file is being freed: node and person destructors skip unlisting)
// and PlaceIndexSuspended (changed PLAC values leave the place index alone) are members of the
// open family (model/OpenFamily.h).

/// What the database needs of the person class. The person unit fills these in
/// once at start-up; every entry may stay null, and the database then treats an
/// INDI record as a plain node (as the tests and tools without persons do).
struct TPersonServices {
    /// The person's INDI node.
    TMyData *(*IndiNode)(const TPerson *person) = nullptr;
    /// Deletes the person, whose destructor frees its INDI node.
    void (*Destroy)(TPerson *person) = nullptr;
    /// Gives the person a new xref (the person's field and its INDI node). It
    /// must leave the database's lists alone: the database re-lists the person.
    void (*SetXref)(TPerson *person, const QByteArray &xref) = nullptr;
    /// Called after a family record removed the person's FAMS (wasChild false:
    /// rebuild the child list) or FAMC line (wasChild true: forget the cached parents).
    void (*FamilyLinkRemoved)(TPerson *person, bool wasChild) = nullptr;
    /// The person's own part of replacing every link to oldPerson by newPerson
    /// (its data and cached relatives); newPerson may be null.
    void (*ReplacePersonReferences)(TPerson *person, TPerson *oldPerson, TPerson *newPerson) = nullptr;
    /// The person left the database: program-wide references to it are cleared.
    void (*PersonRemoved)(TOpenFamily &family, TPerson *person) = nullptr;
    /// The person's 64-bit marker field.
    qint64 (*Mark)(const TPerson *person) = nullptr;
};

/// The place-name index's part of a changed PLAC value; the index is the one of the family
/// passed in.
struct TPlaceIndexServices {
    /// Takes the PLAC node's person (or its family's partners) off the old
    /// name's entry unless they still use the name, and drops an entry left
    /// without users and without location record.
    void (*RemovePlaceUse)(TOpenFamily &family, TMyData *placNode, const QString &oldPlace) = nullptr;
    /// Adds the PLAC node's person (or its family's partners) to the new name's
    /// entry, creating it; returns the xref of the entry's location record, or empty.
    QByteArray (*AddPlaceUse)(TOpenFamily &family, TMyData *placNode, const QString &newPlace) = nullptr;
    /// A person is destroyed while the file is open: its xref leaves the entries
    /// of all PLAC values below its INDI node.
    void (*PersonDestroyed)(TOpenFamily &family, TMyData *indiNode, const QByteArray &xref) = nullptr;
};

struct TModelServices {
    TPersonServices Person;
    TPlaceIndexServices PlaceIndex;
    /// A level-1 node is being destroyed while the file is open: the tag
    /// catalogue and the persons drop their godparent and witness references to it.
    void (*FactDestroyed)(TMyData *node) = nullptr;
    /// Developer trace lines; dropped when null.
    void (*Trace)(const QString &line) = nullptr;
    /// Progress of long operations. Begin gets a language key for the caption
    /// and the total, and returns whether it opened a window (then End is called).
    bool (*ProgressBegin)(const char *captionKey, qint64 total) = nullptr;
    void (*ProgressStep)() = nullptr;
    void (*ProgressEnd)() = nullptr;
};

/// The one set of services of the process.
TModelServices &ModelServices();
