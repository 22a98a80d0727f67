#include "fileformats/GedcomDateCache.h"

#include "foundation/ByteHash.h"

#include <cstring>

namespace
{

constexpr std::size_t FirstSlotCount = 4096;

} // namespace

bool TGedcomDateCache::slotKey(QStringView date, std::uint32_t &hash)
{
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
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.keyLength == 0)
            return i;
        if (slot.hash != hash || slot.keyLength != date.size())
            continue;
        bool same = true;
        for (qsizetype k = 0; k < date.size() && same; ++k)
            same = char16_t(uchar(slot.key[k])) == date[k].unicode();
        if (same)
            return i;
    }
}

bool TGedcomDateCache::Find(QStringView date, Entry &entry) const
{
    std::uint32_t hash = 0;
    if (!m_slots.empty() && slotKey(date, hash)) {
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

TGedcomDateCache::Entry TGedcomDateCache::Insert(QStringView date, const QString &stored, bool verbatim)
{
    std::uint32_t hash = 0;
    if (!slotKey(date, hash) || stored.size() > StoredChars) {
        Long &entry = m_long[date.toString()];
        entry = {stored, verbatim};
        return {QStringView(entry.stored), entry.verbatim};
    }
    if (2 * (m_count + 1) > qsizetype(m_slots.size()))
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
    decltype(m_slots) old(m_slots.empty() ? FirstSlotCount : 2 * m_slots.size(), Slot{});
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.keyLength == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].keyLength != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void TGedcomDateCache::Clear()
{
    m_slots.clear();
    m_count = 0;
    m_long.clear();
}
