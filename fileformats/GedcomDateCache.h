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
#include <vector>

class TGedcomDateCache
{
public:
    /// A date's stored form; the view stays valid until the next Insert or Clear.
    struct Entry {
        QStringView stored;
        bool verbatim = false;
    };

    /// The entry of the date, if it was inserted since the last Clear.
    bool Find(QStringView date, Entry &entry) const;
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

    // Filled a slot at a time in random order as the file is read: huge pages spare the page
    // faults of a table that every doubling makes anew.
    std::vector<Slot, THugePageAllocator<Slot>> m_slots;
    qsizetype m_count = 0;
    QHash<QString, Long> m_long;
};
