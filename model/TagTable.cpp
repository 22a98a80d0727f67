#include "model/TagTable.h"

#include <QHash>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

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
    TagId fold = 0;
    quint8 kind = ValueKind::Text;
};

constexpr int ChunkBits = 12;
constexpr TagId ChunkSize = TagId(1) << ChunkBits;
constexpr int ChunkCount = int((MaxTagId + 1) >> ChunkBits);

class SpinLock
{
public:
    void lock()
    {
        while (m_flag.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
};

// Entries live in fixed chunks that never move, so a text can be read by
// number without a lock while another thread interns new tags.
class TagTableImpl
{
public:
    TagTableImpl()
    {
        for (const char *t : KnownTagTexts)
            internLocked(QByteArrayView(t));
    }

    TagId intern(QByteArrayView tag)
    {
        std::lock_guard<SpinLock> guard(m_lock);
        return internLocked(tag);
    }

    TagId lookup(QByteArrayView tag)
    {
        const QByteArray key = QByteArray::fromRawData(tag.data(), tag.size());
        std::lock_guard<SpinLock> guard(m_lock);
        const auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? UnknownTag : it.value();
    }

    TagId lookupFolded(QByteArrayView tag)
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
    TagId internLocked(QByteArrayView tag)
    {
        const QByteArray key = QByteArray::fromRawData(tag.data(), tag.size());
        const auto it = m_index.constFind(key);
        if (it != m_index.constEnd())
            return it.value();
        QByteArray upper = key.toUpper();
        TagId fold = 0;
        if (upper != key) {
            fold = internLocked(upper);
            if (fold == UnknownTag)
                return overflowId();
        }
        const TagId id = m_count.load(std::memory_order_relaxed);
        if (id > MaxTagId)
            return overflowId();
        TagEntry *chunk = m_chunks[id >> ChunkBits].load(std::memory_order_relaxed);
        if (!chunk) {
            chunk = new TagEntry[ChunkSize];
            m_chunks[id >> ChunkBits].store(chunk, std::memory_order_release);
        }
        TagEntry &e = chunk[id & (ChunkSize - 1)];
        e.text = QByteArray(tag.data(), tag.size()); // own copy, never raw data
        e.fold = fold ? fold : id;
        e.kind = kindOfTag(e.text);
        m_index.insert(e.text, id);
        m_count.store(id + 1, std::memory_order_release);
        return id;
    }

    TagId overflowId()
    {
        if (m_overflow == 0) {
            const auto it = m_index.constFind(QByteArrayLiteral("_OVERFLOW"));
            m_overflow = it == m_index.constEnd() ? UnknownTag : it.value();
        }
        return m_overflow == UnknownTag ? 0 : m_overflow;
    }

    SpinLock m_lock;
    QHash<QByteArray, TagId> m_index;
    std::array<std::atomic<TagEntry *>, ChunkCount> m_chunks{};
    std::atomic<TagId> m_count{0};
    TagId m_overflow = 0;
};

TagTableImpl &table()
{
    static TagTableImpl instance;
    return instance;
}

// Reserve the overflow tag early, while there is room.
[[maybe_unused]] const TagId OverflowTag = InternTag("_OVERFLOW");

} // namespace

TagId InternTag(QByteArrayView tag)
{
    return table().intern(tag);
}

TagId LookupTag(QByteArrayView tag)
{
    return table().lookup(tag);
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
