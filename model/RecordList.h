// TRecordList: the records of one record type, by cross-reference id. Lookups
// go through a hash of the case-folded xref; the case-insensitive sorted order
// (and the output order of the writers) is produced when an index is asked for.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include "foundation/HugePageBlocks.h"

#include <map>
#include <vector>

class TAllData;
class TMyData;
class TPerson;
class TXrefSet;

class TRecordList
{
public:
    TRecordList(QByteArrayView type, TAllData *database);
    ~TRecordList(); // frees neither the records nor the persons

    TRecordList(const TRecordList &) = delete;
    TRecordList &operator=(const TRecordList &) = delete;

    /// The record type ("INDI", "FAM", "SOUR", "_LOC", ...).
    const QByteArray &GetType() const { return m_type; }
    TAllData *GetDatabase() const { return m_db; }

    /// Number of records listed.
    int Count() const { return int(m_entries.size() - m_holes); }

    /// Record at position i of the list order (null when out of range). For
    /// INDI this is the INDI node; PersonAt gives its person.
    TMyData *At(int i) const;
    TPerson *PersonAt(int i) const;
    /// Xref under which entry i is listed (may differ from the record's own
    /// xref while xrefs are being shortened).
    const QByteArray &XrefAt(int i) const;

    /// Position of the first entry listed under the xref (case ignored), or -1.
    int IndexOf(QByteArrayView xref) const;
    /// Record listed under the xref (case ignored; untrimmed), or null.
    TMyData *Find(QByteArrayView xref) const;
    TMyData *Find(QStringView xref) const;
    bool Contains(QByteArrayView xref) const { return findSlotEntry(xref) >= 0; }

    /// A lookup of the xref asked for ahead, in two steps a few lookups apart, so that the
    /// cache misses of many lookups overlap: PrefetchSlot asks for the hash slot and gives the
    /// hash; PrefetchEntry, once the slot has come, asks for the entry it names. Neither
    /// changes anything nor orders the list; TLookAhead below runs both for a walk.
    quint32 PrefetchSlot(QByteArrayView xref) const;
    /// PrefetchSlot of the xref whose XrefText::FoldedHash is given.
    void PrefetchSlotOfHash(quint32 hash) const;
    void PrefetchEntry(quint32 hash) const;

    /// True while the list stands in its normal sorted order (not output order).
    bool IsSorted() const { return m_sortedMode; }
    bool AcceptsDuplicates() const { return m_acceptDuplicates; }

    /// Bytes used by the list itself (entries, hash and number index).
    std::size_t MemoryFootprint() const;

    /// Makes room for that many records more at once: a list that grows a record at a time to
    /// hundreds of thousands otherwise moves into fresh memory each time it doubles.
    void Reserve(std::size_t records);

private:
    friend class TAllData;
    friend class TXrefMap;

    static constexpr int InlineKey = 19;

    struct Entry {
        QByteArray xref;
        TMyData *node = nullptr; // null: removed, waiting for compaction
        quint32 hash = 0;
        // The folded xref, when it is short enough, so a lookup compares it
        // without touching the xref's own text.
        quint8 keyLength = 0xFF;
        char key[InlineKey];
    };
    static void setKey(Entry &e, const QByteArray &xref);
    static bool keyEquals(const Entry &e, QByteArrayView xref, QByteArrayView folded);

    // Changes, all by TAllData.
    bool add(const QByteArray &xref, TMyData *node, bool checkDuplicates = true);
    void removeEntry(int storageIndex);
    /// Storage position of the entry holding the node: through the node's own
    /// xref, else (mayWalk) by walking the entries.
    int storageIndexOfNode(const TMyData *node, bool mayWalk) const;
    void renameEntry(int storageIndex, const QByteArray &xref);
    void setXrefAt(int i, const QByteArray &xref); // position as of the last ordering
    void setAcceptDuplicates() { m_acceptDuplicates = true; }
    void sortForOutput();
    void restoreSorted();
    /// Smallest n > start for which "@" + letter + n + "@" is neither listed
    /// nor in the exclusion set.
    qint64 nextFreeNumber(qint64 start, char letter, const TXrefSet *exclusion) const;

    void ensureOrdered() const;
    void rebuildHash() const;
    void hashInsert(quint32 index) const;
    void hashErase(quint32 index) const;
    int findSlotEntry(QByteArrayView xref) const;
    void noteNumber(const QByteArray &xref, bool added);
    qint64 numberOf(QByteArrayView xref) const;

    QByteArray m_type;
    TAllData *m_db;
    char m_letter;
    bool m_acceptDuplicates = false;
    bool m_sortedMode = true;
    // Lazily ordered storage: entries [0, m_orderedPrefix) are in order. A family's persons
    // make these vectors large: their memory comes in huge pages, not a page fault per 4 KiB.
    mutable TBigVector<Entry> m_entries;
    mutable std::size_t m_orderedPrefix = 0;
    mutable std::size_t m_holes = 0;
    // Open addressing, linear probing: slot = hash << 32 | (entry index + 1), 0 = empty.
    mutable TBigVector<quint64> m_slots;
    // Numbers in use by xrefs of the form @<letter><n>@, as a bitset of 64-bit words (word n / 64):
    // the words below DenseWords in a plain array, any further word in a map.
    static constexpr qint64 DenseWords = qint64(1) << 20;
    quint64 usedBits(qint64 word, std::map<qint64, quint64>::const_iterator &sparse) const;
    std::vector<quint64> m_denseNumbers;
    std::map<qint64, quint64> m_numbers;
};

/// Lookups of a walk asked for some lookups ahead: Push names the list and the xref an item
/// will be looked up under; the item goes to the handler Depth pushes later (or at Finish),
/// the items in the order they were pushed, when the slot and the entry of its lookup have
/// been asked for. The handler makes the lookup itself; the xref need not outlive Push.
template <class Item, int Depth = 16> class TLookAhead
{
public:
    template <class Handler>
    void Push(const TRecordList *list, QByteArrayView xref, Item item, Handler &&handle)
    {
        if (m_count == Depth)
            handle(take());
        Pending &p = m_ring[(m_first + m_count++) % Depth];
        p.list = list;
        p.item = std::move(item);
        p.hash = list ? list->PrefetchSlot(xref) : 0;
        // Half way along, the slot asked for then has come: its entry goes out now.
        if (m_count > Depth / 2) {
            const Pending &half = m_ring[(m_first + m_count - 1 - Depth / 2) % Depth];
            if (half.list)
                half.list->PrefetchEntry(half.hash);
        }
    }
    template <class Handler> void Finish(Handler &&handle)
    {
        while (m_count > 0)
            handle(take());
    }

private:
    struct Pending {
        const TRecordList *list = nullptr;
        quint32 hash = 0;
        Item item{};
    };
    Item take()
    {
        Item item = std::move(m_ring[m_first].item);
        m_first = (m_first + 1) % Depth;
        --m_count;
        return item;
    }
    Pending m_ring[Depth];
    int m_first = 0;
    int m_count = 0;
};
