// Deleting persons and merging one person into another: every link, chain entry and
// program-wide reference to the person moves to its replacement or goes, and one
// notification tells every holder of person pointers that a person is gone.
#pragma once

#include <QList>

#include <utility>

class TMyData;
class TOpenFamily;
class TPerson;

// ---- the one notification when a person leaves its family

// Holders of person pointers (histories, recently edited lists, caches, dialogs) connect to
// TFamilyNotices::PersonRemoving (model/OpenFamily.h): it names the person that goes and its
// replacement (null when it is deleted); they move their entries to the replacement or drop them.
/// Moves the model's own references (start person, colour-coding person, current
/// person, remembered choices, person group) of the person's family and then announces
/// PersonRemoving on the family's notices; the person is still intact meanwhile.
/// The deletes and merges call it; a person destroyed by other means calls it without replacement.
void NotifyPersonGone(TOpenFamily &family, TPerson *gone, TPerson *replacement);

// ---- deleting and replacing

/// Deletes the person of the family; with a replacement every reference (godparent and
/// witness places, every person link of every record, the family's own pointers) moves to it.
void DeletePersonOrReplace(TOpenFamily &family, TPerson *person, TPerson *replacement);
inline void DeletePerson(TOpenFamily &family, TPerson *person)
{
    DeletePersonOrReplace(family, person, nullptr);
}
inline void DeletePersonWithFlag(TOpenFamily &family, TPerson *person)
{
    DeletePersonOrReplace(family, person, nullptr);
}
inline void DeletePersonReplacing(TOpenFamily &family, TPerson *person, TPerson *replacement)
{
    DeletePersonOrReplace(family, person, replacement);
}
/// Persons that leave the file, each with its replacement (null: it is deleted).
using TPersonReplacements = QList<std::pair<TPerson *, TPerson *>>;
/// Deletes every person of the list with one walk over the file, each one's references
/// moving to its replacement as DeletePersonReplacing does. A replacement that leaves
/// further down the list is followed to the person that stays; repeats are ignored.
/// Returns the number deleted.
int DeletePersonsReplacing(TOpenFamily &family, const TPersonReplacements &goneAndReplacement);
/// Deletes all the persons (nulls and repeats ignored) with one walk over the file;
/// returns the number deleted.
int DeletePersons(TOpenFamily &family, const QList<TPerson *> &persons);

/// Below the node (the node itself included): every link that names one of the old
/// persons gets the new person's xref, or is destroyed when newPerson is null. Links
/// are all values naming a person: HUSB, WIFE, CHIL, ASSO, godparent and witness links
/// and any other tag, but not FAMS/FAMC and record or media links. Returns the count.
int ReplacePersonLinksBelow(TMyData *node, const QList<TPerson *> &oldPersons, TPerson *newPerson);
