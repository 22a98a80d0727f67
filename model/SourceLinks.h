// The links to source records: which sources any record of the open family cites, the
// persons that cite one, and taking every link to deleted sources out so none leads nowhere.
// Each runs one walk over all records, whatever the number of sources asked about.
#pragma once

#include "model/XrefSets.h"

#include <QList>
#include <QString>

class TAllData;
class TMyData;
class TPerson;

/// Xrefs named by a SOUR link anywhere below any record (facts, families, places, notes,
/// media, other sources); a source's link to itself does not count.
TXrefSet CollectCitedSources(const TAllData &db);

/// The persons of the chain (head: any of its persons) whose record, or a family they are partner of, holds a
/// SOUR link to the xref; in chain order.
QList<TPerson *> PersonsCitingSource(TPerson *head, const QString &xref);

/// The other records that hold a SOUR link to the xref, in record-type and list order: every
/// record but the persons and the families with a partner (those show through the persons
/// of PersonsCitingSource), and never the source itself.
QList<TMyData *> RecordsCitingSource(const TAllData &db, const QByteArray &xref);

/// Destroys every SOUR link naming one of the xrefs in every record; the persons that held
/// one are marked changed. Returns the number of links removed.
int RemoveSourceLinks(TAllData &db, const TXrefSet &xrefs);
