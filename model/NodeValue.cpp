/*
 * Stores and compares a text in a 16-byte buffer whose last byte tells the form: 0 to 15 is the
 * length of an inline Latin-1 text, and two larger marks stand for a heap block of 8-bit or 16-bit
 * characters. Storing and appending use the 16-bit form only when some character does not fit
 * Latin-1, and the comparison of two values relies on that. When a block is replaced, the new
 * content is complete before release() drops the old one, so the source may lie in the value
 * itself and a throwing allocation leaves the old text in place.
 */
#include "model/NodeValue.h"

#include "model/NodePool.h"

#include <cstdlib>
#include <new>

namespace
{

// ORs all units together: the result reaches 0x100 exactly when some unit has a bit above the low
// eight. 0x41 and 0xE9 give 0xE9 and fit; 0x41 and 0x20AC give 0x20ED and do not. An empty text
// fits.
bool fitsLatin1(QStringView text)
{
    const char16_t *p = text.utf16();
    char16_t acc = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        acc |= p[i];
    return acc < 0x100;
}

void *allocOrThrow(size_t bytes)
{
    return BlockPool::Allocate(bytes);
}

} // namespace

QString TNodeValue::toString() const
{
    const qsizetype n = size();
    if (n == 0)
        return QString();
    if (isLatin1())
        return QString::fromLatin1(chars8(), n);
    return QString(reinterpret_cast<const QChar *>(chars16()), n);
}

// The block's size is worked out from the length, room and control bytes, so it has to be freed
// before they are cleared. All zeros is a valid empty inline text, so a second call does nothing.
void TNodeValue::release()
{
    if (!isInline())
        BlockPool::Release(heapPtr(), heapBytes());
    std::memset(m_bytes, 0, sizeof m_bytes);
}

// Overwrites the buffer without freeing anything, so the caller must have called release(). The
// pointer starts at byte 0, the length at byte 8, and the room takes 24 bits, lowest byte first; 3
// units mean 768 characters, and 0 means that the block is exactly as long as the text.
void TNodeValue::setHeap(void *p, quint32 len, unsigned char ctrl, quint32 roomUnits)
{
    std::memset(m_bytes, 0, sizeof m_bytes);
    std::memcpy(m_bytes, &p, sizeof p);
    std::memcpy(m_bytes + 8, &len, sizeof len);
    m_bytes[12] = static_cast<unsigned char>(roomUnits);
    m_bytes[13] = static_cast<unsigned char>(roomUnits >> 8);
    m_bytes[14] = static_cast<unsigned char>(roomUnits >> 16);
    m_bytes[CtrlByte] = ctrl;
}

bool TNodeValue::appendInPlace(QStringView text, bool latin1)
{
    // For an inline text this number is meaningless, but the isInline() test below returns before
    // it is used.
    const quint32 old = heapLength();
    const quint32 n = old + quint32(text.size());
    // A block without room units has a capacity equal to its length, so a non-empty text never
    // fits there. An 8-bit block cannot take wide characters, whereas a 16-bit block takes both
    // kinds.
    if (isInline() || n > heapCapacity() || (isLatin1() && !latin1))
        return false;
    if (isLatin1()) {
        char *d = static_cast<char *>(heapPtr()) + old;
        for (QChar c : text)
            *d++ = static_cast<char>(c.unicode());
    } else {
        std::memcpy(static_cast<char16_t *>(heapPtr()) + old, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    }
    // Only the length changes; the room stays as it was, so heapBytes() still gives the allocated
    // size.
    std::memcpy(m_bytes + 8, &n, sizeof n);
    return true;
}

template <class Copy> void TNodeValue::storeLatin1(qsizetype n, Copy &&copy)
{
    if (n <= MaxInline) {
        // Built aside because the source may lie in m_bytes. At 15 characters the text fills bytes
        // 0 to 14 and the control byte holds 15.
        unsigned char tmp[16] = {};
        copy(reinterpret_cast<char *>(tmp));
        tmp[CtrlByte] = static_cast<unsigned char>(n);
        release();
        std::memcpy(m_bytes, tmp, sizeof tmp);
        return;
    }
    char *p = static_cast<char *>(allocOrThrow(size_t(n)));
    copy(p);
    release();
    setHeap(p, quint32(n), HeapLatin1);
}

void TNodeValue::assign(QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *src = text.utf16();
    if (n == 0) {
        release();
        return;
    }
    if (fitsLatin1(text)) {
        storeLatin1(n, [src, n](char *to) {
            for (qsizetype i = 0; i < n; ++i)
                to[i] = static_cast<char>(src[i]);
        });
        return;
    }
    // There is no inline form for 16-bit text, so even a single wide character takes a heap block.
    char16_t *p = static_cast<char16_t *>(allocOrThrow(size_t(n) * sizeof(char16_t)));
    std::memcpy(p, src, size_t(n) * sizeof(char16_t));
    release();
    setHeap(p, quint32(n), HeapUtf16);
}

void TNodeValue::assignLatin1(QByteArrayView text)
{
    const qsizetype n = text.size();
    if (n == 0) {
        release();
        return;
    }
    storeLatin1(n, [&text, n](char *to) { std::memcpy(to, text.data(), size_t(n)); });
}

void TNodeValue::assignLatin1(std::initializer_list<QByteArrayView> pieces)
{
    qsizetype n = 0;
    for (const QByteArrayView piece : pieces)
        n += piece.size();
    if (n == 0) {
        release();
        return;
    }
    storeLatin1(n, [&pieces](char *to) {
        for (const QByteArrayView piece : pieces) {
            std::memcpy(to, piece.data(), size_t(piece.size()));
            to += piece.size();
        }
    });
}

bool TNodeValue::equalsLatin1(std::initializer_list<QByteArrayView> pieces) const
{
    qsizetype n = 0;
    for (const QByteArrayView piece : pieces)
        n += piece.size();
    // The equal total also keeps every sliced() call below within the text.
    if (n != size())
        return false;
    qsizetype at = 0;
    for (const QByteArrayView piece : pieces) {
        if (isLatin1() ? latin1Bytes().sliced(at, piece.size()) != piece
                       : utf16().sliced(at, piece.size()) != QLatin1StringView(piece))
            return false;
        at += piece.size();
    }
    return true;
}

void TNodeValue::append(QStringView text)
{
    const qsizetype old = size();
    const qsizetype n = old + text.size();
    if (n == old)
        return;
    // Built in place: no wide copy of the text so far, one block for the result.
    const bool textLatin1 = fitsLatin1(text);
    const bool latin1 = isLatin1() && textLatin1;
    // A Latin-1 text of up to 15 characters is never on the heap, so the old one already lies in
    // m_bytes and can be extended there.
    if (latin1 && n <= MaxInline) {
        unsigned char *d = m_bytes + old;
        for (QChar c : text)
            *d++ = static_cast<unsigned char>(c.unicode());
        m_bytes[CtrlByte] = static_cast<unsigned char>(n);
        return;
    }
    if (appendInPlace(text, textLatin1))
        return;
    // A long text gets half its length again as room, in whole units.
    const qsizetype room = old >= GrowsFrom ? n + old / 2 : n;
    // Appending 100 characters to 1000 gives n = 1100 and room = 1600, rounded up to 7 units or
    // 1792 characters. Below GrowsFrom the block is made to measure.
    const qsizetype wanted = old >= GrowsFrom ? (room + RoomUnit - 1) / RoomUnit : 0;
    // The unit count has to fit the 24 bits setHeap() stores; a larger one becomes 0, which gives
    // a block of exactly n characters.
    const quint32 units = wanted <= 0xFFFFFF ? quint32(wanted) : 0;
    const qsizetype capacity = units ? qsizetype(units) * RoomUnit : n;
    if (latin1) {
        char *p = static_cast<char *>(allocOrThrow(size_t(capacity)));
        std::memcpy(p, chars8(), size_t(old));
        char *d = p + old;
        for (QChar c : text)
            *d++ = static_cast<char>(c.unicode());
        release();
        setHeap(p, quint32(n), HeapLatin1, units);
        return;
    }
    auto *p = static_cast<char16_t *>(allocOrThrow(size_t(capacity) * sizeof(char16_t)));
    if (isLatin1()) {
        const char *s = chars8();
        // Widened through uchar, since from a signed char the byte 0xE9 would become 0xFFE9.
        for (qsizetype i = 0; i < old; ++i)
            p[i] = char16_t(uchar(s[i]));
    } else {
        std::memcpy(p, chars16(), size_t(old) * sizeof(char16_t));
    }
    std::memcpy(p + old, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    // The old block goes only after both copies: the old characters, and possibly the appended
    // text, are read from it.
    release();
    setHeap(p, quint32(n), HeapUtf16, units);
}

bool TNodeValue::equals(QStringView text) const
{
    if (text.size() != size())
        return false;
    return isLatin1() ? QStringView(text) == latin1() : QStringView(text) == utf16();
}

bool TNodeValue::equals(QLatin1StringView text) const
{
    return isLatin1() ? latin1() == text : utf16() == text;
}

bool TNodeValue::equalsIgnoringCase(QStringView text) const
{
    if (isLatin1())
        return text.compare(latin1(), Qt::CaseInsensitive) == 0;
    return text.compare(utf16(), Qt::CaseInsensitive) == 0;
}

bool TNodeValue::equals(const TNodeValue &other) const
{
    const qsizetype n = size();
    if (other.size() != n)
        return false;
    // A text is kept in 16-bit form only when it does not fit Latin-1, so two
    // texts stored in different forms always differ.
    if (isLatin1() != other.isLatin1())
        return false;
    // Compares the n characters in use only; what lies in the spare room behind them does not
    // count.
    if (isLatin1())
        return std::memcmp(chars8(), other.chars8(), size_t(n)) == 0;
    return std::memcmp(chars16(), other.chars16(), size_t(n) * sizeof(char16_t)) == 0;
}

// Must match the size that was allocated, because release() hands it back to the pool; hence the
// capacity and not the length. A 16-bit text with 2 units of room gives 1024 bytes.
size_t TNodeValue::heapBytes() const
{
    if (isInline())
        return 0;
    return isLatin1() ? heapCapacity() : heapCapacity() * sizeof(char16_t);
}
