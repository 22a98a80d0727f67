#include "model/RecordList.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/XrefSets.h"

#include "foundation/PackedSortKey.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{

const QByteArray &recordListEmptyBytes()
{
    static const QByteArray empty;
    return empty;
}

char firstAsciiLetter(QByteArrayView type)
{
    for (char c : type) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return c;
    }
    return 'X';
}

// Normal order: case-insensitive comparison of the xrefs.
bool lessNormal(const QByteArray &a, const QByteArray &b)
{
    return XrefText::CompareIgnoringCase(a, b) < 0;
}

/// Case-insensitive order of two entries' xrefs (as CompareIgnoringCase): through their
/// folded inline keys when both have one, so a sort need not reach the texts.
template <class TEntry> int compareEntries(const TEntry &a, const TEntry &b)
{
    if (a.keyLength == 0xFF || b.keyLength == 0xFF)
        return XrefText::CompareIgnoringCase(a.xref, b.xref);
    if (const int c = std::memcmp(a.key, b.key, std::min(a.keyLength, b.keyLength)))
        return c;
    return a.keyLength == b.keyLength ? 0 : (a.keyLength < b.keyLength ? -1 : 1);
}

// Sorts the entries from the position on as a stable sort by compareEntries would, when every
// key there is inline and short enough to pack (the position breaks ties): packed keys of a
// third of an entry's size sort several times faster than the entries do. False, with nothing
// moved, when a key does not fit.
template <class TEntries> bool sortByPackedKeys(TEntries &entries, std::size_t from)
{
    const auto keys = SortedPackedKeys(from, entries.size(), [&entries](std::size_t i) {
        return QByteArrayView(entries[i].key, entries[i].keyLength);
    });
    if (!keys)
        return false;
    // Gathered in order into a second array: one read at random per entry (moving them
    // along the permutation's cycles in place takes two).
    TEntries sorted;
    sorted.reserve(keys->size());
    for (const auto &key : *keys)
        sorted.push_back(std::move(entries[key.second]));
    std::move(sorted.begin(), sorted.end(), entries.begin() + std::ptrdiff_t(from));
    return true;
}

} // namespace

TRecordList::TRecordList(QByteArrayView type, TAllData *database)
    : m_type(type.toByteArray()), m_db(database), m_letter(firstAsciiLetter(type))
{
}

TRecordList::~TRecordList() = default;

// ---- order ---------------------------------------------------------------------------------

void TRecordList::ensureOrdered() const
{
    const bool needsOrder = m_sortedMode && m_orderedPrefix < m_entries.size();
    if (m_holes == 0 && !needsOrder)
        return;
    if (m_holes > 0) {
        // Stable compaction keeps the ordered prefix ordered.
        std::size_t write = 0;
        std::size_t prefix = 0;
        for (std::size_t read = 0; read < m_entries.size(); ++read) {
            if (!m_entries[read].node)
                continue;
            if (read < m_orderedPrefix)
                ++prefix;
            if (write != read)
                m_entries[write] = std::move(m_entries[read]);
            ++write;
        }
        m_entries.resize(write);
        m_orderedPrefix = prefix;
        m_holes = 0;
    }
    if (m_sortedMode && m_orderedPrefix < m_entries.size()) {
        auto byXref = [](const Entry &a, const Entry &b) { return compareEntries(a, b) < 0; };
        const auto mid = m_entries.begin() + std::ptrdiff_t(m_orderedPrefix);
        if (!sortByPackedKeys(m_entries, m_orderedPrefix))
            std::stable_sort(mid, m_entries.end(), byXref);
        std::inplace_merge(m_entries.begin(), mid, m_entries.end(), byXref);
    }
    if (m_sortedMode)
        m_orderedPrefix = m_entries.size();
    rebuildHash();
}

void TRecordList::sortForOutput()
{
    ensureOrdered();
    m_sortedMode = false;
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        if (a.xref.size() != b.xref.size())
            return a.xref.size() < b.xref.size();
        return compareEntries(a, b) < 0;
    });
    m_orderedPrefix = m_entries.size();
    rebuildHash();
}

void TRecordList::restoreSorted()
{
    if (m_sortedMode)
        return;
    m_sortedMode = true;
    m_orderedPrefix = 0;
    ensureOrdered();
}

// ---- hash ------------------------------------------------------------------------------------

void TRecordList::rebuildHash() const
{
    std::size_t cap = 16;
    while (cap < m_entries.size() * 2)
        cap <<= 1;
    m_slots.assign(cap, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].node)
            hashInsert(quint32(i));
    }
}

namespace
{

quint32 slotIndex(quint64 slot)
{
    return quint32(slot);
}

quint32 slotHash(quint64 slot)
{
    return quint32(slot >> 32);
}

} // namespace

void TRecordList::setKey(Entry &e, const QByteArray &xref)
{
    e.hash = XrefText::FoldedHash(xref);
    if (xref.size() > InlineKey) {
        e.keyLength = 0xFF;
        return;
    }
    e.keyLength = quint8(xref.size());
    for (qsizetype i = 0; i < xref.size(); ++i)
        e.key[i] = XrefText::Fold(xref[i]);
}

bool TRecordList::keyEquals(const Entry &e, QByteArrayView xref, QByteArrayView folded)
{
    if (e.keyLength != 0xFF)
        return folded.size() == e.keyLength && std::memcmp(e.key, folded.data(), e.keyLength) == 0;
    return XrefText::EqualIgnoringCase(e.xref, xref);
}

void TRecordList::hashInsert(quint32 index) const
{
    if ((m_entries.size() - m_holes) * 2 > m_slots.size()) {
        rebuildHash(); // grows the table and inserts every live entry, this one included
        return;
    }
    const quint32 h = m_entries[index].hash;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = h & mask;
    while (m_slots[s] != 0)
        s = (s + 1) & mask;
    m_slots[s] = (quint64(h) << 32) | (index + 1);
}

void TRecordList::hashErase(quint32 index) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = m_entries[index].hash & mask;
    while (slotIndex(m_slots[s]) != index + 1) {
        if (m_slots[s] == 0)
            return;
        s = (s + 1) & mask;
    }
    // Backward-shift deletion keeps every probe chain unbroken.
    std::size_t hole = s;
    std::size_t next = (s + 1) & mask;
    while (m_slots[next] != 0) {
        const std::size_t home = slotHash(m_slots[next]) & mask;
        const bool movable = (next > hole) ? (home <= hole || home > next) : (home <= hole && home > next);
        if (movable) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
        next = (next + 1) & mask;
    }
    m_slots[hole] = 0;
}

int TRecordList::findSlotEntry(QByteArrayView xref) const
{
    if (m_slots.empty())
        return -1;
    char buffer[InlineKey];
    QByteArrayView folded;
    if (xref.size() <= InlineKey) {
        for (qsizetype i = 0; i < xref.size(); ++i)
            buffer[i] = XrefText::Fold(xref[i]);
        folded = QByteArrayView(buffer, xref.size());
    }
    const quint32 h = XrefText::FoldedHash(xref);
    const std::size_t mask = m_slots.size() - 1;
    int best = -1;
    for (std::size_t s = h & mask; m_slots[s] != 0; s = (s + 1) & mask) {
        if (slotHash(m_slots[s]) != h)
            continue;
        const quint32 i = slotIndex(m_slots[s]) - 1;
        const Entry &e = m_entries[i];
        if (e.node && keyEquals(e, xref, folded)) {
            if (!m_acceptDuplicates)
                return int(i);
            if (best < 0 || int(i) < best)
                best = int(i);
        }
    }
    return best;
}

quint32 TRecordList::PrefetchSlot(QByteArrayView xref) const
{
    const quint32 h = XrefText::FoldedHash(xref);
    PrefetchSlotOfHash(h);
    return h;
}

void TRecordList::PrefetchSlotOfHash(quint32 hash) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
}

void TRecordList::PrefetchEntry(quint32 hash) const
{
    if (m_slots.empty())
        return;
    // The first slot of the probe that holds the hash, among those the slot's cache line brings
    // (a missing xref may probe a long run); an entry may straddle two cache lines.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = hash & mask;
    for (int step = 0; step < 8 && m_slots[s] != 0; ++step, s = (s + 1) & mask) {
        if (slotHash(m_slots[s]) != hash)
            continue;
        const Entry *e = &m_entries[slotIndex(m_slots[s]) - 1];
        __builtin_prefetch(e);
        __builtin_prefetch(reinterpret_cast<const char *>(e + 1) - 1);
        return;
    }
}

// ---- reading -----------------------------------------------------------------------------------

TMyData *TRecordList::At(int i) const
{
    ensureOrdered();
    return (i >= 0 && std::size_t(i) < m_entries.size()) ? m_entries[i].node : nullptr;
}

TPerson *TRecordList::PersonAt(int i) const
{
    const TMyData *node = At(i);
    return node ? node->GetOwnerPersonField() : nullptr;
}

const QByteArray &TRecordList::XrefAt(int i) const
{
    ensureOrdered();
    return (i >= 0 && std::size_t(i) < m_entries.size()) ? m_entries[i].xref : recordListEmptyBytes();
}

int TRecordList::IndexOf(QByteArrayView xref) const
{
    if (m_acceptDuplicates || m_holes > 0 || (m_sortedMode && m_orderedPrefix < m_entries.size()))
        ensureOrdered();
    return findSlotEntry(xref);
}

TMyData *TRecordList::Find(QByteArrayView xref) const
{
    const int i = findSlotEntry(xref);
    return i < 0 ? nullptr : m_entries[i].node;
}

TMyData *TRecordList::Find(QStringView xref) const
{
    char buffer[64];
    QByteArray spill;
    return Find(XrefText::ToBytes(xref, buffer, sizeof buffer, spill));
}

std::size_t TRecordList::MemoryFootprint() const
{
    return sizeof(*this) + m_entries.capacity() * sizeof(Entry) + m_slots.capacity() * sizeof(quint64) +
           m_denseNumbers.capacity() * sizeof(quint64) + m_numbers.size() * 48;
}

// ---- changes -------------------------------------------------------------------------------------

bool TRecordList::add(const QByteArray &xref, TMyData *node, bool checkDuplicates)
{
    if (!node)
        return false;
    if (checkDuplicates && !m_acceptDuplicates && findSlotEntry(xref) >= 0)
        return false;
    Entry e;
    e.xref = xref;
    e.node = node;
    setKey(e, xref);
    // Appending keeps the order when the new xref sorts last (or in output order).
    const bool stillOrdered =
        m_orderedPrefix == m_entries.size() && m_holes == 0 &&
        (!m_sortedMode || m_entries.empty() || !lessNormal(xref, m_entries.back().xref));
    m_entries.push_back(std::move(e));
    node->recordInfo(true)->list = this;
    if (stillOrdered)
        m_orderedPrefix = m_entries.size();
    if (m_slots.empty())
        rebuildHash();
    else
        hashInsert(quint32(m_entries.size() - 1));
    noteNumber(xref, true);
    if (m_db)
        m_db->noteRecordListed(node);
    return true;
}

void TRecordList::Reserve(std::size_t records)
{
    if (m_entries.size() + records > m_entries.capacity())
        m_entries.reserve(m_entries.size() + records);
}

void TRecordList::removeEntry(int storageIndex)
{
    if (storageIndex < 0 || std::size_t(storageIndex) >= m_entries.size() || !m_entries[storageIndex].node)
        return;
    hashErase(quint32(storageIndex));
    Entry &e = m_entries[storageIndex];
    if (e.node->rec() && e.node->rec()->list == this)
        e.node->rec()->list = nullptr;
    e.node = nullptr;
    const QByteArray xref = std::move(e.xref);
    e.xref = QByteArray();
    ++m_holes;
    noteNumber(xref, false);
    if (m_db)
        m_db->noteRecordUnlisted(xref);
    // Removing the last entries (as FreeUpMemory does) needs no compaction.
    while (!m_entries.empty() && !m_entries.back().node) {
        m_entries.pop_back();
        --m_holes;
        if (m_orderedPrefix > m_entries.size())
            m_orderedPrefix = m_entries.size();
    }
    if (m_entries.empty())
        m_slots.clear();
}

int TRecordList::storageIndexOfNode(const TMyData *node, bool mayWalk) const
{
    if (!node)
        return -1;
    // Quick path: the node's own xref, then a walk.
    const QByteArray &own = node->GetXref();
    if (!own.isEmpty() && !m_slots.empty()) {
        const quint32 h = XrefText::FoldedHash(own);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t s = h & mask; m_slots[s] != 0; s = (s + 1) & mask) {
            const quint32 i = slotIndex(m_slots[s]) - 1;
            if (m_entries[i].node == node)
                return int(i);
        }
    }
    if (!mayWalk)
        return -1;
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i].node == node)
            return int(i);
    }
    return -1;
}

void TRecordList::renameEntry(int storageIndex, const QByteArray &xref)
{
    if (storageIndex < 0 || std::size_t(storageIndex) >= m_entries.size() || !m_entries[storageIndex].node)
        return;
    // Taken out and appended again: the rest of the list keeps its order, so
    // the next ordering only merges one entry in.
    TMyData *node = m_entries[storageIndex].node;
    removeEntry(storageIndex);
    add(xref, node, false);
}

void TRecordList::setXrefAt(int i, const QByteArray &xref)
{
    // Positions as of the last ordering: the caller orders the list first and
    // may then change several entries before the list is re-sorted.
    if (i < 0 || std::size_t(i) >= m_entries.size())
        return;
    hashErase(quint32(i));
    const QByteArray old = m_entries[i].xref;
    m_entries[i].xref = xref;
    setKey(m_entries[i], xref);
    hashInsert(quint32(i));
    noteNumber(old, false);
    noteNumber(xref, true);
    if (m_db)
        m_db->forgetLinkTargets();
    if (m_sortedMode)
        m_orderedPrefix = 0; // re-sorted when next asked
}

// ---- free numbers ----------------------------------------------------------------------------------

qint64 TRecordList::numberOf(QByteArrayView xref) const
{
    // "@" + letter (either case) + digits without leading zero + "@".
    return XrefText::NumberOfXref(xref, XrefText::Fold(m_letter));
}

// The numbers in use are kept as 64-bit words of a bitset. A family numbered densely from 1
// fills a plain array, which a lookup reaches in one step however the records arrive; numbers
// beyond its 64 M (xrefs that carry a date or a large id) go to a map by word.

void TRecordList::noteNumber(const QByteArray &xref, bool added)
{
    const qint64 v = numberOf(xref);
    if (v < 0)
        return;
    const qint64 word = v >> 6;
    const quint64 bit = quint64(1) << (v & 63);
    if (added) {
        if (word < DenseWords) {
            if (word >= qint64(m_denseNumbers.size()))
                m_denseNumbers.resize(std::size_t(word) + 1);
            m_denseNumbers[std::size_t(word)] |= bit;
        } else {
            m_numbers[word] |= bit;
        }
        return;
    }
    // Removed: only when no other entry (differing in case) still holds it.
    if (findSlotEntry(xref) >= 0)
        return;
    if (word < DenseWords) {
        if (word < qint64(m_denseNumbers.size()))
            m_denseNumbers[std::size_t(word)] &= ~bit;
        return;
    }
    auto it = m_numbers.find(word);
    if (it == m_numbers.end())
        return;
    it->second &= ~bit;
    if (it->second == 0)
        m_numbers.erase(it);
}

/// The bits of the word; sparse walks the map forward and is kept for the next, higher word.
quint64 TRecordList::usedBits(qint64 word, std::map<qint64, quint64>::const_iterator &sparse) const
{
    if (word < 0)
        return 0;
    if (word < DenseWords)
        return word < qint64(m_denseNumbers.size()) ? m_denseNumbers[std::size_t(word)] : 0;
    while (sparse != m_numbers.end() && sparse->first < word)
        ++sparse;
    return sparse == m_numbers.end() || sparse->first != word ? 0 : sparse->second;
}

qint64 TRecordList::nextFreeNumber(qint64 start, char letter, const TXrefSet *exclusion) const
{
    qint64 n = start + 1;
    auto sparse = m_numbers.lower_bound(n >> 6);
    for (;;) {
        const qint64 word = n >> 6;
        const quint64 ahead = ~usedBits(word, sparse) & (~quint64(0) << (n & 63));
        if (ahead == 0) {
            n = (word + 1) << 6; // every number left in this word is in use
            continue;
        }
        n = (word << 6) + std::countr_zero(ahead);
        if (exclusion && exclusion->ContainsNumber(letter, n)) {
            ++n;
            continue;
        }
        return n;
    }
}
