// Case-insensitive sets and maps of cross-reference ids, and the xref text
// helpers the database needs: folding, hashing and lookups without copying.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QStringView>

class TNodeValue;

namespace XrefText
{

/// ASCII upper-case fold of a byte (other bytes unchanged).
inline char Fold(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

/// Hash of the folded bytes; equal for texts that differ only in ASCII case.
quint32 FoldedHash(QByteArrayView text);

/// Equality ignoring ASCII case.
bool EqualIgnoringCase(QByteArrayView a, QByteArrayView b);

/// Case-insensitive ordering (ASCII fold), <0, 0 or >0.
int CompareIgnoringCase(QByteArrayView a, QByteArrayView b);

/// Trims blanks and control characters from both ends.
QByteArrayView Trimmed(QByteArrayView text);

/// 8-bit form of a wide xref written into buffer (ASCII and Latin-1 as bytes,
/// anything else as UTF-8). The view points into buffer or its heap spill.
QByteArrayView ToBytes(QStringView text, char *buffer, qsizetype bufferSize, QByteArray &spill);

/// Folded copy.
QByteArray Folded(QByteArrayView text);

} // namespace XrefText

/// A set of xrefs looked up without regard to case.
class TXrefSet
{
public:
    void Insert(QByteArrayView xref) { m_items.insert(XrefText::Folded(xref)); }
    bool Contains(QByteArrayView xref) const;
    qsizetype Size() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    void Clear() { m_items.clear(); }

private:
    QSet<QByteArray> m_items;
};

/// Old xref -> new xref, looked up without regard to case.
class TXrefMap
{
public:
    /// Maps the old xref unless it (or a spelling differing in case) is mapped already.
    void Insert(QByteArrayView oldXref, const QByteArray &newXref);
    /// The new xref for a value, or null when the value is not mapped.
    const QByteArray *Find(QByteArrayView xref) const;
    const QByteArray *Find(const TNodeValue &value) const;
    qsizetype Size() const { return m_map.size(); }
    bool IsEmpty() const { return m_map.isEmpty(); }

private:
    QHash<QByteArray, QByteArray> m_map;
};
