/*
 * Keeps short dates in an open-addressed table with linear probing, and dates or stored forms too
 * long for a slot in a QHash. Insert chooses between the two, while Find tries the slots first and
 * then the hash. Both slot paths share one key check and one probe, which rely on a power-of-two
 * slot count and on free slots remaining.
 */
#include "fileformats/GedcomDateCache.h"

#include "foundation/ByteHash.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr std::size_t FirstSlotCount = 4096;

/// At most half of the slots are taken.
std::size_t slotsFor(std::size_t dates)
{
    // Doubling from 4096 keeps the count a power of two, as the index masks need: 5000 dates ask
    // for 10000 slots and get 16384.
    std::size_t count = FirstSlotCount;
    while (count < 2 * dates)
        count *= 2;
    return count;
}

} // namespace

TGedcomDateCache::~TGedcomDateCache()
{
    releaseSlots();
}

void TGedcomDateCache::Reserve(qsizetype dates)
{
    // Takes effect when the next table is created; an existing one keeps its size.
    m_firstSlotCount = slotsFor(std::size_t(std::max<qsizetype>(dates, 0)));
}

void TGedcomDateCache::releaseSlots()
{
    UnmapHugePageBlock(reinterpret_cast<char *>(m_slots), m_slotCount * sizeof(Slot));
    m_slots = nullptr;
    m_slotCount = 0;
}

bool TGedcomDateCache::slotKey(QStringView date, std::uint32_t &hash)
{
    // An empty date is refused because keyLength 0 marks a free slot.
    if (date.isEmpty() || date.size() > KeyChars)
        return false;
    char key[KeyChars];
    for (qsizetype k = 0; k < date.size(); ++k) {
        if (date[k].unicode() > 0xFF)
            return false;
        key[k] = char(date[k].unicode());
    }
    hash = HashBytes(key, date.size());
    return true;
}

// The slot holding the date, or the empty slot where it belongs.
std::size_t TGedcomDateCache::probe(QStringView date, std::uint32_t hash) const
{
    // Needs an existing table. The search wraps at the end and stops because at least half of the
    // slots are free.
    const std::size_t mask = m_slotCount - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.keyLength == 0)
            return i;
        if (slot.hash != hash || slot.keyLength != date.size())
            continue;
        bool same = true;
        // The cast through uchar keeps letters above 0x7F from being sign-extended, so a stored E9
        // compares as U+00E9.
        for (qsizetype k = 0; k < date.size() && same; ++k)
            same = char16_t(uchar(slot.key[k])) == date[k].unicode();
        if (same)
            return i;
    }
}

bool TGedcomDateCache::Find(QStringView date, Entry &entry) const
{
    std::uint32_t hash = 0;
    if (m_slots && slotKey(date, hash)) {
        const Slot &slot = m_slots[probe(date, hash)];
        if (slot.keyLength != 0) {
            entry = {QStringView(slot.stored, slot.storedLength), slot.verbatim};
            return true;
        }
    }
    // A short date with a long stored form is kept in the hash as well.
    if (m_long.isEmpty())
        return false;
    const auto found = m_long.constFind(date.toString());
    if (found == m_long.cend())
        return false;
    entry = {QStringView(found->stored), found->verbatim};
    return true;
}

void TGedcomDateCache::Prefetch(QStringView date) const
{
    std::uint32_t hash = 0;
    if (m_slots && slotKey(date, hash))
        PrefetchByKey(hash);
}

void TGedcomDateCache::PrefetchByKey(std::uint32_t key) const
{
    // The key is the full hash, masked only here, so it stays usable after the table has grown.
    if (m_slots)
        __builtin_prefetch(&m_slots[key & (m_slotCount - 1)]);
}

TGedcomDateCache::Entry TGedcomDateCache::Insert(QStringView date, const QString &stored, bool verbatim)
{
    std::uint32_t hash = 0;
    if (!slotKey(date, hash) || stored.size() > StoredChars) {
        Long &entry = m_long[date.toString()];
        entry = {stored, verbatim};
        return {QStringView(entry.stored), entry.verbatim};
    }
    // Growing comes before the probe because it moves the slots. With 4096 slots, the 2049th date
    // doubles the table first; with no table, the count of 0 forces its creation.
    if (2 * std::size_t(m_count + 1) > m_slotCount)
        grow();
    Slot &slot = m_slots[probe(date, hash)];
    if (slot.keyLength == 0)
        ++m_count;
    slot.hash = hash;
    slot.keyLength = std::uint8_t(date.size());
    slot.storedLength = std::uint8_t(stored.size());
    slot.verbatim = verbatim;
    for (qsizetype k = 0; k < date.size(); ++k)
        slot.key[k] = char(date[k].unicode());
    std::memcpy(slot.stored, stored.utf16(), std::size_t(stored.size()) * sizeof(char16_t));
    return {QStringView(slot.stored, slot.storedLength), verbatim};
}

void TGedcomDateCache::grow()
{
    const std::size_t count = m_slots ? 2 * m_slotCount : std::max(m_firstSlotCount, FirstSlotCount);
    Slot *old = m_slots;
    const std::size_t oldCount = m_slotCount;
    m_slots = reinterpret_cast<Slot *>(MapHugePageBlock(count * sizeof(Slot)));
    m_slotCount = count;
    const std::size_t mask = count - 1;
    for (std::size_t k = 0; k < oldCount; ++k) {
        const Slot &slot = old[k];
        if (slot.keyLength == 0)
            continue;
        // The kept hash gives the new place without reading the date, and as the keys are all
        // different, the first free slot will do.
        std::size_t i = slot.hash & mask;
        while (m_slots[i].keyLength != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
    UnmapHugePageBlock(reinterpret_cast<char *>(old), oldCount * sizeof(Slot));
}

void TGedcomDateCache::Clear()
{
    // The reserved size survives, so the next short date starts a table of that size.
    releaseSlots();
    m_count = 0;
    m_long.clear();
}
