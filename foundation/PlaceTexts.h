// Place texts of readable outputs: the short form of a place, the tidying of comma-separated
// place texts and its field deletion, comment lines of note templates, and the place-name index
// with its per-place lists of the records that use a place.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <vector>

/// The first part of a place ("Berlin, Brandenburg" and "Berlin (Mitte)" give "Berlin"), cut at
/// the first of ",;:(/\[{"; empty for a remark wholly in "( )" or "[ ]".
QString GetShortPlaceName(const QString &place);

/// The same with "," as the only delimiter ("Berlin (Mitte), Germany" gives "Berlin (Mitte)").
QString GetFirstCommaPart(const QString &place);

/// The place text without leading, trailing, empty and doubled comma-separated parts
/// (" , Berlin,, Berlin, Preußen," gives "Berlin, Preußen"). Blanks inside stay as entered.
QString CleanPlaceText(const QString &place);

/// The text without its 0-based index-th field and the delimiter after it; unchanged for a
/// negative index or an index beyond the fields.
QString DeleteDelimitedField(const QString &text, int index, QChar delimiter);

/// The text without the lines that begin with "//" (comments of note templates) and without one
/// trailing line break; the lines are joined with CR LF.
QString RemoveCommentLines(const QString &text);

/// The records that use one place name: a sorted list of their cross-references without
/// duplicates, and the cross-reference of the place's location record (empty when there is none).
class TOrteBackList
{
public:
    QByteArray LocationXref;

    bool Contains(const QByteArray &xref) const;
    /// Adds the cross-reference in its sorted place; false when it was there already.
    bool Add(const QByteArray &xref);
    /// Removes the cross-reference; false when it was not there.
    bool Remove(const QByteArray &xref);
    /// For filling a whole index at once: appends without keeping the order; Normalise() must
    /// follow before the list is read.
    void AddUnsorted(const QByteArray &xref)
    {
        m_xrefs.append(xref);
        m_ordered = false;
    }
    /// For filling a whole index at once: appends the xrefs and sorts the list, without
    /// duplicates. Each xref is read only here, so the order they lie in memory is the best.
    void AddAllAndNormalise(const std::vector<const QByteArray *> &xrefs);
    /// Sorts the list and drops duplicates (after AddUnsorted).
    void Normalise();
    int Count() const { return int(m_xrefs.size()); }
    const QList<QByteArray> &Xrefs() const { return m_xrefs; }

private:
    QList<QByteArray> m_xrefs;
    bool m_ordered = true; // sorted and without duplicates since the last AddUnsorted
};

/// Order of place names in the index: without regard to case.
struct TPlaceNameLess {
    /// The order of QString::compare without regard to case, with ASCII compared directly.
    bool operator()(const QString &a, const QString &b) const;
};

/// The place-name index: each place name (compared without regard to case, spelled as first added)
/// with the list of its users. The index owns the lists; an entry whose list empties is removed by
/// whoever emptied it.
using TPlaceNameIndex = std::map<QString, std::unique_ptr<TOrteBackList>, TPlaceNameLess>;

/// Removes a record's cross-reference from the entry of a place name, and the entry when it is
/// then empty and not backed by a location record. Nothing happens for an empty cross-reference,
/// a missing index (null), an unknown name or an entry without list.
void RemovePlaceReference(TPlaceNameIndex *index, const QString &placeName, const QByteArray &xref);
