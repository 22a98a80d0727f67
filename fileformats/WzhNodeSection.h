// One section of the own family file read into a record's node tree: the items of a node
// tree, their values, and a person's record number made from its xref.
#pragma once

#include "model/TagTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TMyData;
class TRecordList;
struct TWzhReadContext;

/// A person's record number from its xref, as the first entry (where a file
/// written from it brings it back).
void AddWzhRinIfMissing(TMyData *indi, const QByteArray &xref);

/// Reads the node items of one section into the record node, from the position of the
/// context's reader on. The xref of item 193 goes to xrefOut. Besides the record's tree and the
/// context's reader it touches only the set of verbatim values (which locks) and, for a place,
/// the place index unless the family has it paused, as every read of a file has; the list a
/// record is to be listed in is only asked ahead for its slot.
class TWzhNodeSectionReader
{
public:
    /// The record's xref is to be listed in the list (null: none): its slot is asked for ahead.
    TWzhNodeSectionReader(TWzhReadContext &ctx, TMyData *record, const TRecordList *listedIn = nullptr);

    /// Returns false when the bytes ended before the byte 1.
    bool Read(QByteArray &xrefOut);

    /// The person references met after a person's nodes: to parents (ParentRefs), partners or
    /// children (OwnFamilyRefs). A save writes them only for families it writes as well.
    enum TRelations { ParentRefs = 1, OwnFamilyRefs = 2 };
    int Relations() const { return m_relations; }

private:
    bool readItems(QByteArray &xrefOut);
    void newNode(TagId tag);
    void setXref(const QByteArray &bytes, QByteArray &xrefOut);
    QString pendingValue() const;
    /// setValue with the item's text. An ASCII text (nearly every one) waits as the file's bytes
    /// and goes to the node as they stand; any other is decoded into the pending value's buffer.
    void takeValue(QByteArrayView data);
    void setValue(const QString &value);
    void appendValue(const QString &text);
    void flush();

    TWzhReadContext &m_ctx;
    TMyData *m_record;
    TMyData *m_current;
    const TRecordList *m_listedIn;
    int m_level = 0;
    bool m_uidSeen = false;
    bool m_rinFromXref = false;
    TMyData *m_pendingNode = nullptr;
    QString m_pending;
    // The pending value as the file's ASCII bytes, when m_pendingIsLatin1 (else in m_pending).
    QByteArrayView m_pendingLatin1;
    bool m_pendingIsLatin1 = false;
    bool m_pendingVerbatim = false;
    int m_relations = 0;
};
