// Copying a medium or a source citation of the person editor to other facts of the person and
// to other persons: a medium is shared (an embedded one first becomes an OBJE record that
// every target links), a citation is duplicated with all its lines (a text citation first
// becomes a link to a new source record). Targets that hold the entry already are named in a
// message and skipped.
#pragma once

#include <QString>

class TCopyDataForm;
class TMyData;

/// Turns an embedded media entry (an OBJE without xref, or a FILE line of the owner) into a
/// link to a new OBJE record that holds its file with the title and its date; returns the
/// entry that links now (the same OBJE, or a new OBJE in the FILE line's place) and puts the
/// moved date into `date`. A link is returned as it is.
TMyData *MakeMediaEntryRecord(TMyData *entry, QString *date = nullptr);

/// The citation's TEXT, NOTE and OBJE lines, in order, moved below the record.
QList<TMyData *> MoveCitationLinesTo(TMyData *citation, TMyData *record);
/// Links a text citation to a new source record titled with the citation's text, which takes
/// over its TEXT, NOTE and OBJE lines; returns the record (null when the citation is linked
/// already or there is no open family).
TMyData *LinkCitationToNewSource(TMyData *citation);

/// Adds the entry to every target ticked in the confirmed dialog, in list order; media as
/// links to the entry's record (facts without a date take `date`), citations as copies.
/// Returns true when a copy went into the dialog person's own data (a fact of it, or the
/// family with a partner).
bool CopyEntryToTargets(TCopyDataForm &dialog, const TMyData *entry, bool citation, const QString &date);
