/*
 * Turns persons into cheap sort keys: a folded name text, a number for each distinct name and an
 * integer for the birth date text. A caller folds a name, hashes it, may prefetch, and then asks
 * IndexOf, which finds the name or gives it the next number; birth keys pass through Read and then
 * KeyOf in the same way. Name numbers follow the order of first meeting, not the alphabet. Both
 * tables probe linearly from the hashed slot, have a power of two as their size, stay at most half
 * full and never drop an entry, so a probe ends at its match or at a free slot.
 */
#include "model/PersonSortNames.h"

#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/TagTable.h"

#include "foundation/DateTriples.h"

#include <QHash>

#include <array>
#include <cstring>

namespace
{

// QString's trimming and case folding of each Latin-1 character, asked of QString once.
struct TLatin1Folding {
    std::array<std::array<char16_t, 3>, 256> chars{};
    std::array<quint8, 256> length{};
    std::array<bool, 256> space{};
    bool complete = true; // false when a character folds to more than three
};

const TLatin1Folding &latin1Folding()
{
    // Built at the first call, under the language's guard for local statics, and only read
    // afterwards, so all callers can share it.
    static const TLatin1Folding table = [] {
        TLatin1Folding t;
        for (int c = 0; c < 256; ++c) {
            const QChar ch{char16_t(c)};
            const QString folded = QString(ch).toCaseFolded();
            // Cutting to three units keeps the writes below within the array but would spoil the
            // text, so a single such character turns the Latin-1 path off for every name.
            if (folded.size() > 3)
                t.complete = false;
            t.length[c] = quint8(std::min<qsizetype>(folded.size(), 3));
            for (int i = 0; i < t.length[c]; ++i)
                t.chars[c][i] = folded[i].unicode();
            t.space[c] = ch.isSpace();
        }
        return t;
    }();
    return table;
}

QByteArrayView trimmedLatin1(QByteArrayView text, const TLatin1Folding &folding)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // The cast matters because char may be signed: byte 0xE9 would otherwise index at -23. A text
    // of blanks alone brings from up to to, and the result is an empty view.
    while (from < to && folding.space[uchar(text[from])])
        ++from;
    while (to > from && folding.space[uchar(text[to - 1])])
        --to;
    return text.sliced(from, to - from);
}

void appendFolded(QByteArrayView text, const TLatin1Folding &folding, QVarLengthArray<char16_t, 64> &out)
{
    for (char c : text) {
        const uchar u = uchar(c);
        for (int i = 0; i < folding.length[u]; ++i)
            out.append(folding.chars[u][i]);
    }
}

} // namespace

QStringView FoldedPersonSortName(const TPerson *person, QVarLengthArray<char16_t, 64> &buffer, QString &spare)
{
    const TLatin1Folding &folding = latin1Folding();
    const TMyData *indi = person ? person->GetIndiNode() : nullptr;
    const TMyData *name = indi ? indi->FindChildById(KnownTag::NAME) : nullptr;
    const TMyData *surnameNode = name ? name->FindChildById(KnownTag::SURN) : nullptr;
    const TMyData *givenNode = name ? name->FindChildById(KnownTag::GIVN) : nullptr;
    // A missing node counts as Latin-1 and gives an empty part, so a null person or one without a
    // name yields an empty text on this path.
    const bool latin1 = folding.complete && (!surnameNode || surnameNode->RawValue().isLatin1()) &&
                        (!givenNode || givenNode->RawValue().isLatin1());
    if (!latin1) {
        spare = GetPersonSortName(person).toCaseFolded();
        return spare;
    }
    const QByteArrayView surname =
        surnameNode ? trimmedLatin1(surnameNode->RawValue().latin1Bytes(), folding) : QByteArrayView();
    const QByteArrayView given =
        givenNode ? trimmedLatin1(givenNode->RawValue().latin1Bytes(), folding) : QByteArrayView();
    // Callers may pass the same buffer for person after person; that overwrites the text an
    // earlier view points to.
    buffer.clear();
    appendFolded(surname, folding, buffer);
    // The comma stands only between two parts that are not empty: " Berg " and "Anna" give "berg,
    // anna", while "Anna" alone gives "anna".
    if (!surname.isEmpty() && !given.isEmpty()) {
        buffer.append(u',');
        buffer.append(u' ');
    }
    appendFolded(given, folding, buffer);
    return QStringView(buffer.constData(), buffer.size());
}

quint32 TSortNameTable::Hash(QStringView name)
{
    return quint32(qHash(name, 0));
}

void TSortNameTable::Prefetch(quint32 hash) const
{
    // An empty table has no slot to ask for, and size() - 1 would wrap round. If the table grows
    // before the lookup, only the hint is lost.
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
}

int TSortNameTable::IndexOf(QStringView name, quint32 hash)
{
    // Growing comes first because it moves the slots that mask and slot refer to. With 1024 slots
    // the 512th name still fits (2 * 512 = 1024), and the next call doubles the table.
    if (2 * (m_byIndex.size() + 1) > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot &slot = m_slots[at];
        if (slot.Index == 0) {
            // Offset is the length of m_chars before the name is appended, so the slot is filled
            // first. Offsets stay valid when m_chars moves to new memory, where pointers would
            // not. The first name is stored as Index 1 and returned as 0.
            slot = {hash, quint32(m_byIndex.size()) + 1, quint32(m_chars.size()), quint32(name.size())};
            m_chars.insert(m_chars.end(), name.utf16(), name.utf16() + name.size());
            m_byIndex.push_back(slot);
            return int(m_byIndex.size()) - 1;
        }
        // Different names can share a 32-bit hash, so the characters decide; hash and length only
        // spare most of those comparisons.
        if (slot.Hash == hash && slot.Length == quint32(name.size()) &&
            QStringView(m_chars.data() + slot.Offset, name.size()) == name)
            return int(slot.Index) - 1;
    }
}

std::vector<QString> TSortNameTable::Names() const
{
    std::vector<QString> names;
    names.reserve(m_byIndex.size());
    for (const Slot &slot : m_byIndex)
        names.push_back(QStringView(m_chars.data() + slot.Offset, qsizetype(slot.Length)).toString());
    return names;
}

void TSortNameTable::grow()
{
    // The old slots can be thrown away because m_byIndex has a copy of each with its hash. The
    // names are known to differ, so refilling only looks for free slots and compares no text.
    m_slots.assign(std::max<size_t>(1024, 2 * m_slots.size()), Slot{});
    const size_t mask = m_slots.size() - 1;
    for (const Slot &slot : m_byIndex) {
        size_t at = slot.Hash & mask;
        while (m_slots[at].Index != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

std::size_t TBirthKeyCache::slotOf(quint64 low, quint64 high) const
{
    quint64 h = (low ^ (high * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
    // The mask keeps only low bits, which the multiplication does not fill from higher ones. The
    // shift brings high bits down, so dates that differ only in later bytes can still get
    // different slots.
    h ^= h >> 29;
    return std::size_t(h) & (m_slots.size() - 1);
}

TBirthKeyCache::TDateText TBirthKeyCache::Read(const TPerson *person)
{
    const TMyData *date = BirthSortDateNode(person);
    if (!date || date->RawValue().isEmpty())
        return {};
    const TNodeValue &value = date->RawValue();
    // Such a text does not fit the 16-byte key, so it is decoded at once and not cached. High
    // stays 0, which tells KeyOf to return Key as it is.
    if (!value.isLatin1() || value.size() > 15)
        return {0, 0, DateSortKey(m_context, value.toString())};
    // The text, at most 15 bytes, and its length + 1 in the last byte make the slot's key.
    unsigned char bytes[16] = {};
    std::memcpy(bytes, value.latin1Bytes().data(), size_t(value.size()));
    // "12 MAR 1850" has 11 characters, so byte 15 becomes 12. The byte is at least 2 here, which
    // keeps High from being 0, the sign of a free slot.
    bytes[15] = static_cast<unsigned char>(value.size() + 1);
    TDateText text;
    std::memcpy(&text.Low, bytes, 8);
    std::memcpy(&text.High, bytes + 8, 8);
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[slotOf(text.Low, text.High)]);
    return text;
}

int TBirthKeyCache::KeyOf(const TDateText &text)
{
    if (text.High == 0)
        return text.Key;
    if (2 * (m_used + 1) > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    for (size_t at = slotOf(text.Low, text.High);; at = (at + 1) & mask) {
        Slot &slot = m_slots[at];
        if (slot.High == 0) {
            // The text is rebuilt from the two halves, so nothing of the person is needed any more
            // and several Reads can come before their KeyOf calls. A last byte of 12 gives back 11
            // characters.
            unsigned char bytes[16];
            std::memcpy(bytes, &text.Low, 8);
            std::memcpy(bytes + 8, &text.High, 8);
            const QString date = QString::fromLatin1(reinterpret_cast<const char *>(bytes), bytes[15] - 1);
            slot = {text.Low, text.High, DateSortKey(m_context, date)};
            ++m_used;
            return slot.Key;
        }
        if (slot.Low == text.Low && slot.High == text.High)
            return slot.Key;
    }
}

void TBirthKeyCache::grow()
{
    std::vector<Slot> old(std::max<size_t>(1024, 2 * m_slots.size()));
    // After the swap m_slots is the larger, empty table and old holds the entries. slotOf masks
    // with the size of m_slots, so places can be worked out only from here on.
    old.swap(m_slots);
    for (const Slot &slot : old) {
        if (slot.High == 0)
            continue;
        size_t at = slotOf(slot.Low, slot.High);
        while (m_slots[at].High != 0)
            at = (at + 1) & (m_slots.size() - 1);
        m_slots[at] = slot;
    }
}
