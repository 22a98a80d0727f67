#include "model/TagTable.h"

#include "foundation/ByteHash.h"
#include "model/SpinLock.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace
{

// Texts of the KnownTag numbers, in their order.
constexpr const char *KnownTagTexts[] = {
    "",     "INDI",  "FAM",  "FAMS", "FAMC",  "HUSB",  "WIFE",  "CHIL",    "NAME", "GIVN", "SURN",
    "SEX",  "BIRT",  "CHR",  "BAPM", "CONF",  "DEAT",  "BURI",  "MARR",    "DIV",  "RESI", "OCCU",
    "RELI", "EVEN",  "FACT", "DATE", "PLAC",  "ADDR",  "NOTE",  "SOUR",    "OBJE", "FILE", "TITL",
    "FORM", "REPO",  "SUBM", "SUBN", "HEAD",  "TRLR",  "CONC",  "CONT",    "TYPE", "CHAN", "TIME",
    "RIN",  "ASSO",  "QUAY", "WWW",  "URL",   "EMAIL", "PAGE",  "TEXT",    "MAP",  "LATI", "LONG",
    "_LOC", "_PRIM", "_UID", "_WTN", "_TODO", "_WITN", "_GODP", "_ALTPATH"};
static_assert(std::size(KnownTagTexts) == KnownTag::Count, "KnownTagTexts out of step with KnownTag");

quint8 kindOfTag(const QByteArray &t)
{
    using namespace ValueKind;
    if (t == "FILE")
        return File;
    if (t == "SURN")
        return Surname;
    if (t == "PLAC")
        return Place;
    if (t == "RELI")
        return Religion;
    if (t == "OCCU")
        return Occupation;
    if (t == "SEX")
        return Sex;
    if (t == "QUAY")
        return Quality;
    if (t == "WWW" || t == "URL")
        return WebAddress;
    if (t == "EMAIL")
        return Email;
    if (t == "ASSO" || t == "_WTN" || t == "HUSB" || t == "WIFE" || t == "CHIL")
        return PersonLink;
    if (t == "SOUR" || t == "NOTE" || t == "REPO")
        return RecordLink;
    if (t == "OBJE")
        return Media;
    return Text;
}

struct TagEntry {
    QByteArray text;
    quint32 hash = 0;
    TagId fold = 0;
    quint8 kind = ValueKind::Text;
};

constexpr int ChunkBits = 12;
constexpr TagId ChunkSize = TagId(1) << ChunkBits;
constexpr int ChunkCount = int((MaxTagId + 1) >> ChunkBits);

// A tag's text equals the view: compared in place, as every lookup ends with this.
bool sameText(const QByteArray &text, QByteArrayView tag)
{
    return text.size() == tag.size() &&
           (tag.isEmpty() || std::memcmp(text.constData(), tag.data(), std::size_t(tag.size())) == 0);
}

// Index from tag text to number: open addressing, slot = number + 1. A full
// index is replaced by a larger one and the old one is kept, so readers never
// take the lock: they see either index, and every slot they see is complete.
struct TagIndex {
    quint32 mask;
    std::atomic<quint32> *cells;
};

// Entries live in fixed chunks that never move, so a text can be read by
// number without a lock while another thread interns new tags.
class TagTableImpl
{
public:
    TagTableImpl()
    {
        m_index.store(newIndex(256), std::memory_order_release);
        for (const char *t : KnownTagTexts)
            internLocked(QByteArrayView(t));
        m_overflow = internLocked("_OVERFLOW");
    }

    TagId intern(QByteArrayView tag)
    {
        const TagId found = lookup(tag);
        if (found != UnknownTag)
            return found;
        std::lock_guard<TSpinLock> guard(m_lock);
        return internLocked(tag);
    }

    TagId lookup(QByteArrayView tag) const
    {
        const TagIndex *index = m_index.load(std::memory_order_acquire);
        const quint32 h = HashBytes(tag.data(), tag.size());
        for (quint32 s = h & index->mask;; s = (s + 1) & index->mask) {
            const quint32 v = index->cells[s].load(std::memory_order_acquire);
            if (v == 0)
                return UnknownTag;
            const TagEntry *e = entry(v - 1);
            if (e && e->hash == h && sameText(e->text, tag))
                return v - 1;
        }
    }

    TagId lookupFolded(QByteArrayView tag) const
    {
        char buffer[64];
        QByteArray heap;
        char *upper = buffer;
        if (tag.size() > qsizetype(sizeof buffer)) {
            heap.resize(tag.size());
            upper = heap.data();
        }
        for (qsizetype i = 0; i < tag.size(); ++i) {
            const char c = tag[i];
            upper[i] = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        }
        return lookup(QByteArrayView(upper, tag.size()));
    }

    const TagEntry *entry(TagId id) const
    {
        if (id > MaxTagId)
            return nullptr;
        const TagEntry *chunk = m_chunks[id >> ChunkBits].load(std::memory_order_acquire);
        if (!chunk || id >= m_count.load(std::memory_order_acquire))
            return nullptr;
        return &chunk[id & (ChunkSize - 1)];
    }

private:
    static TagIndex *newIndex(quint32 size)
    {
        auto *index = new TagIndex;
        index->mask = size - 1;
        index->cells = new std::atomic<quint32>[size];
        for (quint32 i = 0; i < size; ++i)
            index->cells[i].store(0, std::memory_order_relaxed);
        return index;
    }

    static void insertInto(TagIndex *index, quint32 hash, TagId id)
    {
        quint32 s = hash & index->mask;
        while (index->cells[s].load(std::memory_order_relaxed) != 0)
            s = (s + 1) & index->mask;
        index->cells[s].store(id + 1, std::memory_order_release);
    }

    TagId internLocked(QByteArrayView tag)
    {
        const TagId known = lookup(tag);
        if (known != UnknownTag)
            return known;
        // Room for the tag and its upper-case form, else the overflow tag.
        if (m_count.load(std::memory_order_relaxed) + 2 > MaxTagId + 1)
            return m_overflow;
        const QByteArray text(tag.data(), tag.size()); // own copy
        const QByteArray upper = text.toUpper();
        const TagId fold = upper != text ? internLocked(upper) : 0;
        const TagId id = m_count.load(std::memory_order_relaxed);
        TagEntry *chunk = m_chunks[id >> ChunkBits].load(std::memory_order_relaxed);
        if (!chunk) {
            chunk = new TagEntry[ChunkSize];
            m_chunks[id >> ChunkBits].store(chunk, std::memory_order_release);
        }
        TagEntry &e = chunk[id & (ChunkSize - 1)];
        e.text = text;
        e.hash = HashBytes(text.constData(), text.size());
        e.fold = fold ? fold : id;
        e.kind = kindOfTag(e.text);
        m_count.store(id + 1, std::memory_order_release);

        TagIndex *index = m_index.load(std::memory_order_relaxed);
        if ((id + 1) * 2 > index->mask + 1) {
            // Grow: a new index with every entry; the old one stays for readers.
            TagIndex *bigger = newIndex((index->mask + 1) * 4);
            for (TagId i = 0; i <= id; ++i)
                insertInto(bigger, entry(i)->hash, i);
            m_index.store(bigger, std::memory_order_release);
        } else {
            insertInto(index, e.hash, id);
        }
        return id;
    }

    TSpinLock m_lock;
    std::atomic<TagIndex *> m_index{nullptr};
    std::array<std::atomic<TagEntry *>, ChunkCount> m_chunks{};
    std::atomic<TagId> m_count{0};
    TagId m_overflow = 0;
};

// The table is built on first use (tags are interned while other units start up); every
// later use costs one load rather than a call past the guard of a function's static.
std::atomic<TagTableImpl *> builtTable{nullptr};

[[gnu::noinline, gnu::cold]] TagTableImpl &buildTable()
{
    static TagTableImpl instance;
    builtTable.store(&instance, std::memory_order_release);
    return instance;
}

inline TagTableImpl &table()
{
    TagTableImpl *built = builtTable.load(std::memory_order_acquire);
    return built ? *built : buildTable();
}

// The tags a thread met lately, found by their bytes before the index is asked: files and
// walks name few tags, each again and again. A number once given never changes, so a slot
// never goes stale; a text never interned is not kept.
class TRecentTags
{
public:
    TagId Find(QByteArrayView tag)
    {
        const Slot &slot = slotFor(tag);
        const qsizetype n = tag.size();
        if (slot.length != n || n == 0)
            return UnknownTag;
        if (n <= WordBytes) {
            // Most tags are short: one word compared, the slot's bytes past the tag being zero.
            quint64 word = 0;
            quint64 kept;
            std::memcpy(&word, tag.data(), std::size_t(n));
            std::memcpy(&kept, slot.bytes, WordBytes);
            return word == kept ? slot.id : UnknownTag;
        }
        return std::memcmp(slot.bytes, tag.data(), std::size_t(n)) == 0 ? slot.id : UnknownTag;
    }
    void Keep(QByteArrayView tag, TagId id)
    {
        if (tag.isEmpty() || tag.size() > KeyBytes || id == UnknownTag)
            return;
        Slot &slot = slotFor(tag);
        slot.id = id;
        slot.length = quint8(tag.size());
        std::memset(slot.bytes, 0, sizeof slot.bytes);
        std::memcpy(slot.bytes, tag.data(), std::size_t(tag.size()));
    }

private:
    static constexpr qsizetype KeyBytes = 15;
    static constexpr qsizetype WordBytes = 8;
    static constexpr int SlotBits = 7;
    struct Slot {
        TagId id;
        quint8 length; // 0: empty
        char bytes[KeyBytes];
    };
    Slot &slotFor(QByteArrayView tag)
    {
        const qsizetype n = tag.size();
        const auto byte = [&](qsizetype i) { return quint32(quint8(tag[i])); };
        const quint32 key = n == 0 ? 0 : byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16 | quint32(n) << 24;
        return m_slots[(key * 0x9E3779B1u) >> (32 - SlotBits)];
    }
    Slot m_slots[1 << SlotBits];
};

thread_local constinit TRecentTags recentTags{};

} // namespace

TagId InternTag(QByteArrayView tag)
{
    TagId id = recentTags.Find(tag);
    if (id == UnknownTag) {
        id = table().intern(tag);
        recentTags.Keep(tag, id);
    }
    return id;
}

TagId LookupTag(QByteArrayView tag)
{
    TagId id = recentTags.Find(tag);
    if (id == UnknownTag) {
        id = table().lookup(tag);
        recentTags.Keep(tag, id);
    }
    return id;
}

TagId LookupTagIgnoringCase(QByteArrayView tag)
{
    return table().lookupFolded(tag);
}

const QByteArray &TagText(TagId id)
{
    static const QByteArray empty;
    const TagEntry *e = table().entry(id);
    return e ? e->text : empty;
}

TagId TagFoldId(TagId id)
{
    const TagEntry *e = table().entry(id);
    return e ? e->fold : id;
}

quint8 TagValueKind(TagId id)
{
    const TagEntry *e = table().entry(id);
    return e ? e->kind : quint8(ValueKind::Text);
}
