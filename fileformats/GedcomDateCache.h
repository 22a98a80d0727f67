// The stored forms of the dates a GEDCOM import has read. The same dates come again and again
// (years, days of common events, change stamps), and a million persons still bring well over a
// hundred thousand different ones: short dates live in one flat table whose slots are one
// cache line each, so a date found costs one memory access; longer ones go to a hash.
#pragma once

#include "foundation/HugePageBlocks.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>

class TGedcomDateCache
{
public:
    TGedcomDateCache() = default;
    ~TGedcomDateCache();
    TGedcomDateCache(const TGedcomDateCache &) = delete;
    TGedcomDateCache &operator=(const TGedcomDateCache &) = delete;

    /// Makes every new table big enough for about that many short dates, rather than doubling
    /// it on the way there; it still grows beyond.
    void Reserve(qsizetype dates);
    /// A date's stored form; the view stays valid until the next Insert or Clear.
    struct Entry {
        QStringView stored;
        bool verbatim = false;
    };

    /// The entry of the date, if it was inserted since the last Clear.
    bool Find(QStringView date, Entry &entry) const;
    /// Asks for the memory a Find of the date will read, so that it has come by then.
    void Prefetch(QStringView date) const;
    /// Prefetch in two steps: the key of the date, worked out from the date alone (on any
    /// thread), false for a date no slot holds; then the prefetch of the key's slot.
    static bool PrefetchKey(QStringView date, std::uint32_t &key) { return slotKey(date, key); }
    void PrefetchByKey(std::uint32_t key) const;
    /// Remembers the stored form of a date that Find did not find; returns the entry as kept.
    Entry Insert(QStringView date, const QString &stored, bool verbatim);
    void Clear();
    qsizetype Size() const { return m_count + m_long.size(); }

private:
    static constexpr int KeyChars = 20;
    static constexpr int StoredChars = 18;
    // One cache line: the date in Latin-1 and its stored form, or nothing (keyLength 0).
    struct alignas(64) Slot {
        std::uint32_t hash;
        std::uint8_t keyLength;
        std::uint8_t storedLength;
        bool verbatim;
        char key[KeyChars];
        char16_t stored[StoredChars];
    };
    static_assert(sizeof(Slot) == 64);
    struct Long {
        QString stored;
        bool verbatim = false;
    };

    /// The date's hash when it fits a slot's key (Latin-1, not too long); else false.
    static bool slotKey(QStringView date, std::uint32_t &hash);
    std::size_t probe(QStringView date, std::uint32_t hash) const;
    void grow();
    void releaseSlots();

    // Filled a slot at a time in random order as the file is read: the slots are a huge-page
    // block, zero (every slot empty) as it comes, so a table is neither written twice nor
    // faulted in a page of 4 KiB at a time.
    Slot *m_slots = nullptr;
    std::size_t m_slotCount = 0;
    std::size_t m_firstSlotCount = 0; ///< the size a table starts with, once reserved
    qsizetype m_count = 0;
    QHash<QString, Long> m_long;
};
