// The header record (HEAD, listed under "HEAD") and the submitter record (SUBM)
// of a family as free functions of the database: each forwards to TAllData's own.
#pragma once

#include "model/NodeQueries.h"

#include <QByteArray>
#include <QString>

class TAllData;
class TMyData;

/// HEAD.SUBM when it is a pointer, else the xref of the first SUBM record, else "@SUBM@".
QByteArray GetSubmitterXref(const TAllData &db);
/// The SUBM record named by GetSubmitterXref; created empty when missing and create is set.
TMyData *GetSubmitterRecord(TAllData &db, bool create);
// GetNameWithAddressText (NAME, and a line feed and ADDR when there is one): model/NodeQueries.h.
/// GetNameWithAddressText of the submitter record; empty without one.
QString GetSubmitterText(const TAllData &db);
QString GetSubmitterPhone(const TAllData &db);
QString GetSubmitterEmail(const TAllData &db);
/// First line as NAME, the rest as ADDR (an ADDR is removed when there is no rest);
/// the record is created only for a non-empty text.
void SetSubmitter(TAllData &db, const QString &text);
/// Joins all SUBM records into the submitter record, texts that add something
/// appended after a blank line, and destroys the others.
void MergeSubmitterRecords(TAllData &db);

/// HEAD.COPR and HEAD.NOTE; empty without header.
QString GetHeaderCopyright(const TAllData &db);
QString GetHeaderNote(const TAllData &db);
/// An empty text deletes the entry; the header is created only for a non-empty text.
void SetHeaderCopyright(TAllData &db, const QString &text);
void SetHeaderNote(TAllData &db, const QString &text);
