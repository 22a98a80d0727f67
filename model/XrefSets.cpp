/*
 * Brings xrefs to a form that ignores ASCII case and looks them up in sets and maps. Wide text
 * first becomes bytes through ToBytes, and the hash lookups then fold those bytes. TXrefSet sends
 * an xref through SplitNumberedXref on insert and on lookup alike, so both use the same half,
 * number runs or folded texts. TXrefMap asks the record list by position first and then its own
 * hash.
 */
#include "model/XrefSets.h"

#include "foundation/TextEncoding.h"

#include "model/NodeValue.h"
#include "model/RecordList.h"

namespace XrefText
{

quint32 FoldedHash(QByteArrayView text)
{
    // FNV-1a over the folded bytes, then a final mix: FNV alone leaves the low
    // bits of sequential ids like @I1000@, @I1001@ poorly spread.
    quint32 h = 2166136261u;
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would flip the upper bits of the hash.
        h ^= quint8(Fold(c));
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

bool EqualIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    }
    return true;
}

int CompareIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue; // equal bytes fold alike; ids share long prefixes
        const quint8 x = quint8(Fold(a[i]));
        const quint8 y = quint8(Fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareXrefsForOutput(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return CompareIgnoringCase(a, b);
}

QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // Without the cast a signed char above 127 would be negative and be trimmed as a blank.
    while (b < e && quint8(text[b]) <= 32)
        ++b;
    while (e > b && quint8(text[e - 1]) <= 32)
        --e;
    return text.sliced(b, e - b);
}

QByteArrayView ToBytes(QStringView text, char *buffer, qsizetype bufferSize, QByteArray &spill)
{
    const qsizetype n = text.size();
    // One character above 0xFF turns the whole text into UTF-8: an é is the byte E9 in a Latin-1
    // text but C3 A9 beside a Cyrillic letter.
    bool latin1 = true;
    for (QChar c : text) {
        if (c.unicode() > 0xFF) {
            latin1 = false;
            break;
        }
    }
    if (!latin1) {
        spill = text.toUtf8();
        return spill;
    }
    char *out = buffer;
    if (n > bufferSize) {
        spill.resize(n);
        out = spill.data();
    }
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(text[i].unicode());
    return QByteArrayView(out, n);
}

QByteArray StoredForm(QStringView text)
{
    char buffer[64];
    QByteArray spill;
    const QByteArrayView bytes = ToBytes(text, buffer, sizeof buffer, spill);
    return bytes.data() == spill.constData() ? spill : bytes.toByteArray();
}

QString TextOf(QByteArrayView xref)
{
    return IsUtf8WithNonAscii(xref) ? QString::fromUtf8(xref) : QString::fromLatin1(xref);
}

QByteArray Folded(QByteArrayView text)
{
    QByteArray out(text.data(), text.size());
    for (char &c : out)
        c = Fold(c);
    return out;
}

bool SplitNumberedXref(QByteArrayView xref, char &letter, qint64 &number)
{
    const qsizetype n = xref.size();
    // A length of 4 to 19 leaves 1 to 16 digits, so the number cannot overflow and stays below
    // 2^56, as numberKey needs. A leading zero is refused because @I007@ and @I7@ are different
    // xrefs and would share the number 7.
    if (n < 4 || n > 19 || xref[0] != '@' || xref[n - 1] != '@' || xref[2] == '0')
        return false;
    const char l = xref[1];
    if (!((l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z')))
        return false;
    qint64 v = 0;
    for (qsizetype i = 2; i < n - 1; ++i) {
        const char c = xref[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    letter = l;
    number = v;
    return true;
}

qint64 NumberOfXref(QByteArrayView xref, char foldedLetter)
{
    char letter = 0;
    qint64 number = -1;
    if (!SplitNumberedXref(xref, letter, number) || Fold(letter) != foldedLetter)
        return -1;
    return number;
}

} // namespace XrefText

namespace
{

// Folded form of an xref in a stack buffer, as a key for the hash lookups.
struct FoldedKey {
    char buffer[64];
    QByteArray spill;
    QByteArray key;

    explicit FoldedKey(QByteArrayView xref)
    {
        char *out = buffer;
        if (xref.size() > qsizetype(sizeof buffer)) {
            spill.resize(xref.size());
            out = spill.data();
        }
        for (qsizetype i = 0; i < xref.size(); ++i)
            out[i] = XrefText::Fold(xref[i]);
        // The key only refers to the buffer or the spill, so it must not outlive this object, nor
        // may the object be copied.
        key = QByteArray::fromRawData(out, xref.size());
    }
};

} // namespace

namespace
{

// The letter fills the top byte and the number the lower 56 bits, so runs of different letters lie
// apart; a negative number would overwrite the letter.
quint64 numberKey(char letter, qint64 number)
{
    return (quint64(quint8(XrefText::Fold(letter))) << 56) | quint64(number);
}

} // namespace

void TXrefSet::Insert(QByteArrayView xref)
{
    char letter;
    qint64 number;
    if (!XrefText::SplitNumberedXref(xref, letter, number)) {
        m_texts.insert(XrefText::Folded(xref));
        return;
    }
    const quint64 key = numberKey(letter, number);
    // The joins below need a key that lies in no run, and a duplicate must not be counted twice.
    if (ContainsNumber(letter, number))
        return;
    ++m_numberCount;
    // Join the runs before and after the new number where they touch it.
    auto next = m_numbers.upper_bound(key);
    if (next != m_numbers.begin()) {
        // With runs 3-4 and 6-8, adding 5 extends the first to 5, then gives it the end 8 and
        // erases the second, leaving 3-8.
        auto prev = std::prev(next);
        if (prev->second + 1 == key) {
            prev->second = key;
            if (next != m_numbers.end() && next->first == key + 1) {
                prev->second = next->second;
                m_numbers.erase(next);
            }
            return;
        }
    }
    // A run's start is its map key and cannot be changed in place, so adding 5 before 6-8 replaces
    // that run by 5-8.
    if (next != m_numbers.end() && next->first == key + 1) {
        const quint64 last = next->second;
        m_numbers.erase(next);
        m_numbers.emplace(key, last);
        return;
    }
    m_numbers.emplace(key, key);
}

bool TXrefSet::Contains(QByteArrayView xref) const
{
    char letter;
    qint64 number;
    if (XrefText::SplitNumberedXref(xref, letter, number))
        return ContainsNumber(letter, number);
    if (m_texts.isEmpty())
        return false;
    const FoldedKey k(xref);
    return m_texts.contains(k.key);
}

bool TXrefSet::ContainsNumber(char letter, qint64 number) const
{
    if (m_numbers.empty())
        return false;
    const quint64 key = numberKey(letter, number);
    // upper_bound gives the first run that starts after the key; the one before it is the only run
    // that can hold it.
    auto it = m_numbers.upper_bound(key);
    if (it == m_numbers.begin())
        return false;
    --it;
    return key <= it->second;
}

void TXrefSet::Clear()
{
    m_texts.clear();
    m_numbers.clear();
    m_numberCount = 0;
}

TXrefMap::TXrefMap(const TRecordList *oldList, std::vector<QByteArray> newByPosition)
    : m_list(oldList), m_byPosition(std::move(newByPosition))
{
    for (const QByteArray &x : m_byPosition)
        m_listed += x.isEmpty() ? 0 : 1;
}

const QByteArray &TXrefMap::NewXrefAt(std::size_t p) const
{
    static const QByteArray none;
    return p < m_byPosition.size() ? m_byPosition[p] : none;
}

void TXrefMap::Insert(QByteArrayView oldXref, const QByteArray &newXref)
{
    // The first mapping stays. This key owns its bytes, unlike a FoldedKey, because the hash keeps
    // it after the call.
    const QByteArray key = XrefText::Folded(oldXref);
    if (!m_map.contains(key))
        m_map.insert(key, newXref);
}

const QByteArray *TXrefMap::Find(QByteArrayView xref) const
{
    if (m_list && m_listed > 0) {
        // A listed xref whose new text is empty falls through to the hash. The pointer returned
        // refers to this map's own storage and holds only until the map changes.
        const int i = m_list->findSlotEntry(xref);
        if (i >= 0 && std::size_t(i) < m_byPosition.size() && !m_byPosition[i].isEmpty())
            return &m_byPosition[i];
    }
    if (m_map.isEmpty())
        return nullptr;
    const FoldedKey k(xref);
    const auto it = m_map.constFind(k.key);
    return it == m_map.constEnd() ? nullptr : &it.value();
}

const QByteArray *TXrefMap::Find(const TNodeValue &value) const
{
    if (IsEmpty() || value.isEmpty())
        return nullptr;
    char buffer[64];
    QByteArray spill;
    QByteArrayView bytes;
    // Latin-1 values are read in place; wide ones are first brought to the byte form of
    // StoredForm.
    if (value.isLatin1()) {
        const QLatin1StringView l = value.latin1();
        bytes = QByteArrayView(l.data(), l.size());
    } else {
        bytes = XrefText::ToBytes(value.utf16(), buffer, sizeof buffer, spill);
    }
    return Find(bytes);
}
