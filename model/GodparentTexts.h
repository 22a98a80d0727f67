// Godparents of a christening and witnesses of a marriage written as text:
// gathered from every notation other programs store ("_GODP", "_PATE",
// "_GODF", "GODP", "_WITN", "_SHAN" with a ROLE, "WITN", at the event and at
// its record) into one comma-separated text for the editors, and stored back
// as one "_GODP" or "_WITN" entry of the event. Persons linked as godparents or
// witnesses (association links) are not part of these texts.
#pragma once

#include "model/BackReferences.h" // GetWitnessesText

#include <QByteArrayView>
#include <QString>

class TMyData;

/// The values of the direct children listed with exactly the tag, in child
/// order, joined with JoinWithComma.
QString CollectChildValues(const TMyData *node, QByteArrayView tag);

/// The same for the children that hold, themselves or below, a node with the
/// sub-tag whose value equals the sub-value without regard to case.
QString CollectChildValuesWithRole(const TMyData *node, QByteArrayView tag, QByteArrayView subTag,
                                   const QString &subValue);

/// The godparents of the event: its "_GODP", the record's "_GODP" and "_PATE"
/// (for an event below a record), its "_GODF", "GODP", "_WITN", "_SHAN" of
/// ROLE "Godparent" and "WITN" entries, in that order.
QString GetGodparentsText(const TMyData *event);

/// Stores the text as the event's one "_GODP" entry (created when missing and
/// the text is not empty) and removes the other entries GetGodparentsText
/// reads. Nothing changes when the text equals GetGodparentsText. An entry
/// that carries sub-records of its own (a note, a citation) stays with them:
/// when the text still names it, that name is left to the entry and taken out
/// of the stored text; when the text no longer names it, its value is emptied.
/// The data-changed flag is the caller's.
void SetGodparentsText(TMyData *event, const QString &text);

/// The same for the witnesses: one "_WITN" entry of the event, the record's
/// "_WITN", the "_SHAN" of ROLE "Witness" and the "WITN" entries removed.
void SetWitnessesText(TMyData *event, const QString &text);
