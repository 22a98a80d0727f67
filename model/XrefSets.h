// Case-insensitive sets and maps of cross-reference ids, and the xref text
// helpers the database needs: folding, hashing and lookups without copying.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QStringView>

#include <map>
#include <vector>

class TNodeValue;
class TRecordList;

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

/// Output order of xrefs: the shorter first, equal lengths case-insensitively
/// (@I2@ before @I10@); <0, 0 or >0.
int CompareXrefsForOutput(QByteArrayView a, QByteArrayView b);

/// Trims blanks and control characters from both ends.
QByteArrayView Trimmed(QByteArrayView text);

/// 8-bit form of a wide xref written into buffer (ASCII and Latin-1 as bytes,
/// anything else as UTF-8). The view points into buffer or its heap spill.
QByteArrayView ToBytes(QStringView text, char *buffer, qsizetype bufferSize, QByteArray &spill);
/// The same 8-bit form as a copy: the form records are listed and looked up under.
QByteArray StoredForm(QStringView text);
/// The text of a stored xref: UTF-8 where its bytes are UTF-8 with letters beyond ASCII,
/// otherwise Latin-1 (the inverse of StoredForm).
QString TextOf(QByteArrayView xref);

/// Folded copy.
QByteArray Folded(QByteArrayView text);

/// True for "@" + letter + decimal number without leading zero (at most 16
/// digits) + "@"; gives the letter (as written) and the number.
bool SplitNumberedXref(QByteArrayView xref, char &letter, qint64 &number);
/// The number of a numbered xref (as SplitNumberedXref) whose letter folds to foldedLetter;
/// -1 for any other text.
qint64 NumberOfXref(QByteArrayView xref, char foldedLetter);

} // namespace XrefText

/// A set of xrefs looked up without regard to case. Xrefs of the form the
/// program makes ("@" + letter + number + "@") are kept as numbers.
class TXrefSet
{
public:
    void Insert(QByteArrayView xref);
    bool Contains(QByteArrayView xref) const;
    /// Contains "@" + letter + number + "@" (letter case ignored).
    bool ContainsNumber(char letter, qint64 number) const;
    qsizetype Size() const { return m_texts.size() + m_numberCount; }
    bool IsEmpty() const { return Size() == 0; }
    void Clear();

private:
    QSet<QByteArray> m_texts; // folded
    // Folded letter and number as disjoint runs first -> last: the numbers a
    // caller adds are mostly consecutive, so this stays tiny.
    std::map<quint64, quint64> m_numbers;
    qsizetype m_numberCount = 0;
};

/// Old xref -> new xref, looked up without regard to case.
class TXrefMap
{
public:
    TXrefMap() = default;
    /// The old xrefs are the entries of a record list: the entry at list
    /// position p gets newByPosition[p] (an empty text: unchanged). The list
    /// must stay as it is while the map is used.
    TXrefMap(const TRecordList *oldList, std::vector<QByteArray> newByPosition);

    /// Maps the old xref unless it (or a spelling differing in case) is mapped already.
    void Insert(QByteArrayView oldXref, const QByteArray &newXref);
    /// The new xref for a value, or null when the value is not mapped.
    const QByteArray *Find(QByteArrayView xref) const;
    const QByteArray *Find(const TNodeValue &value) const;
    /// The new xref given for list position p (empty when none).
    const QByteArray &NewXrefAt(std::size_t p) const;
    qsizetype Size() const { return m_map.size() + m_listed; }
    bool IsEmpty() const { return Size() == 0; }

private:
    QHash<QByteArray, QByteArray> m_map;
    const TRecordList *m_list = nullptr;
    std::vector<QByteArray> m_byPosition;
    qsizetype m_listed = 0;
};
