#include "model/XrefSets.h"

#include "model/NodeValue.h"

namespace XrefText
{

quint32 FoldedHash(QByteArrayView text)
{
    // FNV-1a over the folded bytes.
    quint32 h = 2166136261u;
    for (char c : text) {
        h ^= quint8(Fold(c));
        h *= 16777619u;
    }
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
        const quint8 x = quint8(Fold(a[i]));
        const quint8 y = quint8(Fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && quint8(text[b]) <= 32)
        ++b;
    while (e > b && quint8(text[e - 1]) <= 32)
        --e;
    return text.sliced(b, e - b);
}

QByteArrayView ToBytes(QStringView text, char *buffer, qsizetype bufferSize, QByteArray &spill)
{
    const qsizetype n = text.size();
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

QByteArray Folded(QByteArrayView text)
{
    QByteArray out(text.data(), text.size());
    for (char &c : out)
        c = Fold(c);
    return out;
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
        key = QByteArray::fromRawData(out, xref.size());
    }
};

} // namespace

bool TXrefSet::Contains(QByteArrayView xref) const
{
    if (m_items.isEmpty())
        return false;
    const FoldedKey k(xref);
    return m_items.contains(k.key);
}

void TXrefMap::Insert(QByteArrayView oldXref, const QByteArray &newXref)
{
    const QByteArray key = XrefText::Folded(oldXref);
    if (!m_map.contains(key))
        m_map.insert(key, newXref);
}

const QByteArray *TXrefMap::Find(QByteArrayView xref) const
{
    if (m_map.isEmpty())
        return nullptr;
    const FoldedKey k(xref);
    const auto it = m_map.constFind(k.key);
    return it == m_map.constEnd() ? nullptr : &it.value();
}

const QByteArray *TXrefMap::Find(const TNodeValue &value) const
{
    if (m_map.isEmpty() || value.isEmpty())
        return nullptr;
    char buffer[64];
    QByteArray spill;
    QByteArrayView bytes;
    if (value.isLatin1()) {
        const QLatin1StringView l = value.latin1();
        bytes = QByteArrayView(l.data(), l.size());
    } else {
        bytes = XrefText::ToBytes(value.utf16(), buffer, sizeof buffer, spill);
    }
    return Find(bytes);
}
