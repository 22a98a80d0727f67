// Whether two GEDCOM nodes describe the same thing, in four grades of
// strictness, whether two media links name the same file, and the searches
// below a record that editors and repairs ask before they add a link or a fact.
//
// The comparisons never change data; they follow xref values into the records
// they name and stop where a pair of nodes is already being compared, so linked
// records that cite each other end the comparison instead of looping. Tags are
// compared exactly, values exactly unless a function says otherwise. The
// searches look through a FAMS link into its family record, so that a person's
// marriages count as part of the person.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

class TMyData;
class TOpenFamily;

/// Strict equality. Different tags: false. Own values take part except for
/// BIRT, CHR, DEAT and MARR; two differing xrefs compare their records; two
/// FILE values may differ when they name the same media file. Each child
/// (except RIN, _UID, _ALTPATH) must find the other side's first child of its
/// tag with the same value (a missing child with an empty value does not count)
/// and, when it has children, be NodesEqual to it; both directions.
bool NodesEqual(const TMyData *a, const TMyData *b);

/// No conflicting values: as NodesEqual, but a child missing on one side is no
/// conflict, and children with differing values compare what they resolve to.
bool NodesCompatible(const TMyData *a, const TMyData *b);

/// As NodesCompatible, with one text containing the other counting as no
/// conflict (and one empty and one non-empty value as a conflict).
bool NodesSimilar(const TMyData *a, const TMyData *b);

/// The two events agree on date, place, TYPE, RELI, CAUS or ADDR (one text
/// containing the other) at least once and conflict nowhere; a conflicting
/// date ends the comparison.
bool EventsMatch(const TMyData *a, const TMyData *b);

/// True when the two media nodes (embedded or linked records) name the same
/// file. Found at the same path: b's FILE and FILE._ALTPATH take a's. One not
/// found: when titles and file names agree, the one not found takes the other's
/// file. Found at two paths: the same file only when the two files hold the
/// same bytes; b then takes a's file. Two files found nowhere never match by
/// their (empty) paths alone.
bool MediaFilesMatch(const TOpenFamily &family, TMyData *a, TMyData *b);

/// The node itself has exactly the tag and the value, or (FAMS links followed
/// into their families) a node below it has.
bool ContainsTagWithValue(const TMyData *node, QByteArrayView tag, const QString &value);

/// Deletes the direct children with exactly the tag and the value; a FAMS link
/// first tries its family record (and answers true when that deleted any).
/// True when a node was deleted.
bool DeleteChildrenWithValue(TMyData *node, QByteArrayView tag, const QString &value);

/// A record found below a node: its xref and the record.
struct TLinkedRecord {
    QByteArray Xref;
    TMyData *Record = nullptr;
};
using TLinkedRecordList = QList<TLinkedRecord>;

/// Appends every node with the tag whose value names an existing record of
/// that tag (the node itself, then below it in order, FAMS links followed).
/// The list is not cleared.
void CollectLinkedRecords(const TMyData *node, QByteArrayView tag, TLinkedRecordList &list);

/// Appends, for each direct child in order, its non-empty PLAC value, else the
/// place text of a child with an ADDR; a FAMS child contributes its family's
/// children the same way. Duplicates stay; the list is not cleared.
void CollectPlaceTexts(const TMyData *node, QStringList &list);

/// The readable text of the node when it has the tag; for a record or a fact,
/// the texts of its direct children with the tag joined by CR LF; else empty.
QString CollectTagTexts(const TMyData *node, QByteArrayView tag);

/// The place-record xref (the "_LOC" value) of the first PLAC node below the
/// node whose value is exactly the place text, FAMS links followed; empty
/// when none.
QByteArray FindPlaceLink(const TMyData *node, const QString &placeText);
