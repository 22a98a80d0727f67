/*
 * Shortens and tidies place names, and keeps the xrefs that use a place as a sorted list without
 * doubles. CleanPlaceText removes empty and repeated fields one at a time through
 * DeleteDelimitedField. In TOrteBackList, Contains, Add and Remove rely on binary search, so a
 * list filled out of order must go through Normalise before they are called. RemovePlaceReference
 * finds a name's list in the index, takes the xref out and drops the entry once nothing holds it.
 */
#include "foundation/PlaceTexts.h"

#include "foundation/PackedSortKey.h"
#include "foundation/TextUtils.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace
{

QString ShortPart(const QString &place, QStringView delimiters)
{
    if (place.isEmpty())
        return {};
    // This must come before the search for delimiters: "(" is one itself for GetShortPlaceName,
    // and "(Berlin)" would come out as "Berlin)".
    if ((place.startsWith(QLatin1Char('(')) && place.endsWith(QLatin1Char(')'))) ||
        (place.startsWith(QLatin1Char('[')) && place.endsWith(QLatin1Char(']'))))
        return {};
    qsizetype first = -1;
    for (qsizetype i = 0; i < place.size(); ++i) {
        if (delimiters.contains(place[i])) {
            first = i;
            break;
        }
    }
    const QString rest = WideTrimFull(first < 0 ? place : place.left(first));
    // Nothing stands before the first delimiter, so the search goes on behind it: ", Berlin" gives
    // "Berlin". The text loses at least one character each time, so the recursion ends.
    if (rest.isEmpty() && first >= 0)
        return ShortPart(place.mid(first + 1), delimiters);
    return rest;
}

QString RemoveLeadingControl(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].unicode() <= 32)
        ++start;
    return text.mid(start);
}

// The texts in the order of their sorted keys, each text once.
void takeInKeyOrder(QList<QByteArray> &texts, const std::vector<std::pair<TPackedSortKey, quint32>> &keys)
{
    QList<QByteArray> sorted;
    sorted.reserve(texts.size());
    // Equal keys lie side by side after sorting, and only the first text of such a run is moved
    // out. A position must not occur twice in keys, since its text would already be gone.
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (k == 0 || !(keys[k].first == keys[k - 1].first))
            sorted.append(std::move(texts[qsizetype(keys[k].second)]));
    texts = std::move(sorted);
}

// Sorts the texts and drops doubles through packed keys when every text is short enough: each
// text is read once (a place's users lie all over memory), and keys compare as the texts do,
// equal exactly when the texts are. False, with nothing changed, when a text is too long.
bool sortUniqueByPackedKeys(QList<QByteArray> &texts)
{
    const auto keys = SortedPackedKeys(0, std::size_t(texts.size()),
                                       [&texts](std::size_t i) { return QByteArrayView(texts.at(qsizetype(i))); });
    if (!keys)
        return false;
    takeInKeyOrder(texts, *keys);
    return true;
}

} // namespace

QString GetShortPlaceName(const QString &place)
{
    return ShortPart(place, u",;:(/\\[{");
}

QString GetFirstCommaPart(const QString &place)
{
    return ShortPart(place, u",");
}

QString CleanPlaceText(const QString &place)
{
    QString text = place;
    for (;;) {
        text = WideTrimFull(text);
        while (text.startsWith(QLatin1Char(',')))
            text = WideTrimFull(text.mid(1));
        while (text.endsWith(QLatin1Char(',')))
            text = WideTrimFull(text.left(text.size() - 1));
        if (!text.contains(QLatin1Char(',')))
            return text;

        QStringList fields = text.split(QLatin1Char(','));
        for (QString &field : fields)
            field = WideTrimFull(field);
        // One field goes per round, because a removal can create new neighbours: "Berlin,,Berlin,
        // Deutschland" first loses the empty field, then the first of the two adjoining "Berlin",
        // and ends as "Berlin, Deutschland".
        int remove = -1;
        for (int i = 0; i + 1 < fields.size() && remove < 0; ++i) {
            if (fields[i].isEmpty())
                remove = i;
            else if (fields[i + 1].isEmpty())
                remove = i + 1;
            else if (fields[i] == fields[i + 1])
                remove = i;
        }
        if (remove < 0)
            return text;
        text = DeleteDelimitedField(text, remove, QLatin1Char(','));
    }
}

// The index counts from 0, and the field goes together with the delimiter after it. A negative
// index returns the text as it is.
QString DeleteDelimitedField(const QString &text, int index, QChar delimiter)
{
    if (index < 0)
        return text;
    QString prefix;
    QString rest = text;
    for (;;) {
        const qsizetype at = rest.indexOf(delimiter);
        if (at < 0)
            return prefix + rest;
        if (index == 0)
            return RemoveLeadingControl(prefix + rest.mid(at + 1));
        prefix += rest.left(at + 1);
        rest = rest.mid(at + 1);
        --index;
        // Only blanks follow the delimiter just passed, so they are dropped along with one
        // delimiter at either end, whatever is left of index: "a, " gives "a" for index 1 or more.
        if (WideTrimFull(rest).isEmpty()) {
            QString result = prefix;
            if (result.startsWith(delimiter))
                result = WideTrimFull(result.mid(1));
            if (result.endsWith(delimiter))
                result = WideTrimFull(result.left(result.size() - 1));
            return result;
        }
    }
}

QString RemoveCommentLines(const QString &text)
{
    QString normalized = text;
    // CR LF has to be replaced before the lone CR; otherwise it would turn into two line breaks
    // and add an empty line.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString result;
    for (const QString &line : normalized.split(QLatin1Char('\n'))) {
        if (line.size() >= 2 && line.startsWith(QLatin1String("//")))
            continue;
        result += line + QLatin1String("\r\n");
    }
    return RemoveTrailingLineBreak(result);
}

bool TOrteBackList::Contains(const QByteArray &xref) const
{
    // Needs the list in ascending order and does not call Normalise itself; on an unordered list
    // an xref that is present can be missed.
    return std::binary_search(m_xrefs.cbegin(), m_xrefs.cend(), xref);
}

bool TPlaceNameLess::operator()(const QString &a, const QString &b) const
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = pa[i].unicode();
        const char16_t cb = pb[i].unicode();
        if (ca >= 128 || cb >= 128) // beyond ASCII the full case folding decides from here on
            return QStringView(pa + i, a.size() - i)
                       .compare(QStringView(pb + i, b.size() - i), Qt::CaseInsensitive) < 0;
        // Capitals are compared as small letters, so "Berlin" and "berlin" are neither less than
        // the other, and a container ordered this way takes them as one key.
        const char16_t la = (ca >= u'A' && ca <= u'Z') ? char16_t(ca + 32) : ca;
        const char16_t lb = (cb >= u'A' && cb <= u'Z') ? char16_t(cb + 32) : cb;
        if (la != lb)
            return la < lb;
    }
    return a.size() < b.size();
}

bool TOrteBackList::Add(const QByteArray &xref)
{
    if (m_xrefs.isEmpty() || m_xrefs.constLast() < xref) { // users mostly come in sorted order
        m_xrefs.append(xref);
        return true;
    }
    const auto at = std::lower_bound(m_xrefs.begin(), m_xrefs.end(), xref);
    if (at != m_xrefs.end() && *at == xref)
        return false;
    m_xrefs.insert(at, xref);
    return true;
}

// The pointers must not be null, nor point into this list, whose elements may move when it
// reserves room.
void TOrteBackList::AddAllAndNormalise(const std::vector<const QByteArray *> &xrefs)
{
    // Into an empty list the keys are made as each xref is copied, while its bytes are at hand.
    bool keyed = m_xrefs.isEmpty();
    std::vector<std::pair<TPackedSortKey, quint32>> keys;
    if (keyed)
        keys.reserve(xrefs.size());
    m_xrefs.reserve(m_xrefs.size() + qsizetype(xrefs.size()));
    // The xrefs lie apart: the texts some places on are asked for ahead, and where to find
    // them further on still.
    constexpr std::size_t textAhead = 8;
    constexpr std::size_t xrefAhead = 2 * textAhead;
    for (std::size_t i = 0; i < xrefs.size(); ++i) {
        if (i + xrefAhead < xrefs.size())
            __builtin_prefetch(xrefs[i + xrefAhead]);
        if (i + textAhead < xrefs.size()) {
            const char *text = xrefs[i + textAhead]->constData();
            __builtin_prefetch(text);
            __builtin_prefetch(text - sizeof(QArrayData)); // the count a copy raises
        }
        const QByteArray *xref = xrefs[i];
        m_xrefs.append(*xref);
        keyed = keyed && xref->size() <= TPackedSortKey::MaxBytes;
        // The number stored with the key is the xref's position in m_xrefs: the list began empty
        // and each earlier xref got a key. One xref that is too long ends the keying for good, and
        // the keys made so far go unused.
        if (keyed)
            keys.emplace_back(TPackedSortKey::Of(xref->constData(), xref->size()), quint32(keys.size()));
    }
    // Cleared before the call to Normalise, which would otherwise return at once if the list was
    // in order earlier.
    m_ordered = false;
    if (!keyed) {
        Normalise();
        return;
    }
    std::sort(keys.begin(), keys.end());
    takeInKeyOrder(m_xrefs, keys);
    m_ordered = true;
}

void TOrteBackList::Normalise()
{
    if (m_ordered)
        return;
    m_ordered = true;
    if (sortUniqueByPackedKeys(m_xrefs))
        return;
    // The users mostly come in order (persons are walked by xref, their families after them):
    // only what follows the ordered part is sorted, then merged into it.
    const auto ordered = std::is_sorted_until(m_xrefs.begin(), m_xrefs.end());
    // For B, D, E, A, C the ordered part is B, D, E; A and C are sorted and merged in. The doubles
    // can go only afterwards, since unique compares neighbours.
    if (ordered != m_xrefs.end()) {
        std::sort(ordered, m_xrefs.end());
        std::inplace_merge(m_xrefs.begin(), ordered, m_xrefs.end());
    }
    m_xrefs.erase(std::unique(m_xrefs.begin(), m_xrefs.end()), m_xrefs.end());
}

// Needs the list in order, as Contains does. Erasing one element keeps that order, so m_ordered
// can stay as it is.
bool TOrteBackList::Remove(const QByteArray &xref)
{
    const auto at = std::lower_bound(m_xrefs.begin(), m_xrefs.end(), xref);
    if (at == m_xrefs.end() || *at != xref)
        return false;
    m_xrefs.erase(at);
    return true;
}

void RemovePlaceReference(TPlaceNameIndex *index, const QString &placeName, const QByteArray &xref)
{
    if (xref.isEmpty() || !index)
        return;
    const auto entry = index->find(placeName);
    if (entry == index->end() || !entry->second)
        return;
    TOrteBackList &list = *entry->second;
    list.Remove(xref);
    // A place with a LocationXref keeps its entry even when its last user is gone.
    if (list.Count() == 0 && list.LocationXref.isEmpty())
        index->erase(entry);
}
