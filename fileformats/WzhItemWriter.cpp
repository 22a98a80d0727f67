/*
 * Builds items of one code byte, a 16-bit length with the low byte first, and the data, collecting
 * them in m_buf. The public writers end in item(), itemWithZero() or asciiChunk(), which reserve
 * room through itemHead() and then let maybeFlush() pass on a buffer that has reached the block
 * size. With write-behind, the full buffer changes places with m_written and a second task writes
 * it, so waitForWrite() must come before the device, m_written or m_checkValue is used again. A
 * failed write sets m_error, after which new items are ignored.
 */
#include "fileformats/WzhItemWriter.h"

#include "fileformats/WzhFormat.h"
#include "fileformats/WzhIntegrity.h"

#include "foundation/TextEncoding.h"
#include "model/NodeValue.h"
#include "platform/CodePages.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstring>

namespace
{

constexpr qsizetype FlushBlock = 1 << 20;

/// Most items are a few bytes: they are copied in place of a call to the library's copy.
inline void copyBytes(char *to, const char *from, size_t n)
{
    // Two fixed-size copies that may overlap cover every length in the range: for n = 11 they take
    // bytes 0 to 7 and 3 to 10. Nothing outside the n bytes is read or written.
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        // A length of 0 ends here without touching either pointer, so an empty view with null data
        // is fine.
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}

} // namespace

QByteArray WzhStoredText(QStringView text)
{
    if (WzhIsAscii(text))
        return text.toLatin1();
    return WideToAnsiOrUtf8(text.toString());
}

QByteArray WzhStoredText(QLatin1StringView text)
{
    const QByteArrayView bytes(text.data(), text.size());
    if (WzhIsAscii(bytes))
        return bytes.toByteArray();
    // Latin-1 characters: A0..FF are the same bytes in Windows-1252, 80..9F are looked up.
    QByteArray ansi = bytes.toByteArray();
    bool lossless = true;
    for (char &c : ansi) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u < 0xA0) {
            const int b = WideCharToAnsiByte(char16_t(u));
            if (b < 0) {
                lossless = false;
                // Some bytes of ansi may already be replaced here, which is why the UTF-8 fallback
                // below converts text again and not ansi.
                break;
            }
            c = char(b);
        }
    }
    // The characters C3 A9 would read back as one UTF-8 character, so they are stored as C3 83 C2
    // A9; a lone E9 is not valid UTF-8 and stays one byte.
    if (lossless && !IsUtf8WithNonAscii(ansi))
        return ansi;
    return QString(text).toUtf8();
}

TWzhItemWriter::TWzhItemWriter(QIODevice *device)
    : m_device(device), m_flushBlock(FlushBlock), m_writeBack(device)
{
    // maybeFlush() looks at the length only after an item was added, so the buffer needs room
    // beyond the block. Without a device it starts at 64 KiB and space() enlarges it.
    m_buf.resize(m_device ? FlushBlock + 2 * (Wzh::MaxItemLength + 8) : 1 << 16);
}

TWzhItemWriter::TWzhItemWriter(QIODevice *device, qsizetype blockBytes)
    : m_device(device), m_flushBlock(std::max<qsizetype>(blockBytes, 1)), m_writeBehind(false),
      m_writeBack(device)
{
    m_buf.resize(m_flushBlock + 2 * (Wzh::MaxItemLength + 8));
}

QByteArray &TWzhItemWriter::Buffer()
{
    // The size is normally the capacity; here it is cut to the used bytes so that the caller sees
    // no unused tail. A later space() grows it again.
    m_buf.resize(m_len);
    return m_buf;
}

// Makes room but does not advance m_len. The pointer holds only until the next call, because a
// resize can move the buffer.
char *TWzhItemWriter::space(qsizetype n)
{
    if (m_len + n > m_buf.size())
        m_buf.resize(std::max(m_buf.size() * 2, m_len + n));
    return m_buf.data() + m_len;
}

bool TWzhItemWriter::Flush()
{
    // The block written behind comes earlier in the file and uses the same device, so it must be
    // finished first.
    waitForWrite();
    if (m_device && !m_error && m_len > 0) {
        if (!writeBlock(m_buf.constData(), m_len))
            m_error = true;
        m_flushed += m_len;
        m_len = 0;
    }
    return !m_error;
}

void TWzhItemWriter::maybeFlush()
{
    if (!m_device || m_len < m_flushBlock)
        return;
    if (m_writeBehind)
        writeBehind();
    else
        Flush();
}

void TWzhItemWriter::writeBehind()
{
    // At most one block is under way. After a failure the buffered bytes are dropped but still
    // counted, so Size() goes on and the buffer does not grow without end.
    if (!waitForWrite()) {
        m_flushed += m_len;
        m_len = 0;
        return;
    }
    std::swap(m_buf, m_written);
    // At the first swap m_written is still empty, so the new m_buf has to be given its capacity.
    if (m_buf.size() < m_written.size())
        m_buf.resize(m_written.size());
    const qsizetype length = m_len;
    m_flushed += length;
    m_len = 0;
    // The length is captured by value because m_len already counts the next block. The task alone
    // uses m_written and m_writeFailed until waitForWrite() has returned.
    m_writing = std::make_unique<TSecondCoreTask>([this, length] {
        if (!writeBlock(m_written.constData(), length))
            m_writeFailed = true;
    });
}

quint32 TWzhItemWriter::CheckValue()
{
    waitForWrite();
    // The buffered bytes are added to the result only, not to m_checkValue, since writeBlock()
    // will count them when they go out.
    return WzhCrc32(m_checkValue, Bytes());
}

bool TWzhItemWriter::writeBlock(const char *data, qsizetype length)
{
    if (m_keepCheckValue)
        m_checkValue = WzhCrc32(m_checkValue, QByteArrayView(data, length));
    if (m_device->write(data, length) != length)
        return false;
    m_writeBack.Written(length);
    return true;
}

bool TWzhItemWriter::waitForWrite()
{
    if (m_writing) {
        m_writing->Wait();
        m_writing.reset();
    }
    if (m_writeFailed)
        m_error = true;
    return !m_error;
}

void TWzhItemWriter::RawByte(quint8 value)
{
    if (m_error)
        return;
    *space(1) = char(value);
    ++m_len;
    maybeFlush();
}

void TWzhItemWriter::RawBytes(QByteArrayView bytes)
{
    if (m_error)
        return;
    copyBytes(space(bytes.size()), bytes.data(), size_t(bytes.size()));
    m_len += bytes.size();
    maybeFlush();
}

void TWzhItemWriter::RawWord(quint16 value)
{
    if (m_error)
        return;
    // There is no block check here; the two bytes wait for the next item or Flush().
    char *p = space(2);
    p[0] = char(value & 0xFF);
    p[1] = char(value >> 8);
    m_len += 2;
}

// Counts the data as used before they are there, so the caller must fill all length bytes before
// anything can flush. A length of 300 (hex 012C) is stored as 2C 01.
char *TWzhItemWriter::itemHead(quint8 code, qsizetype length)
{
    char *p = space(3 + length);
    p[0] = char(code);
    p[1] = char(length & 0xFF);
    p[2] = char((length >> 8) & 0xFF);
    m_len += 3 + length;
    return p + 3;
}

void TWzhItemWriter::item(quint8 code, QByteArrayView data)
{
    if (m_error)
        return;
    const qsizetype n = std::min<qsizetype>(data.size(), Wzh::MaxItemLength);
    copyBytes(itemHead(code, n), data.data(), size_t(n));
    maybeFlush();
}

void TWzhItemWriter::itemWithZero(quint8 code, QByteArrayView text)
{
    if (m_error)
        return;
    // One byte is kept back for the zero, which counts in the item's length.
    const qsizetype n = std::min<qsizetype>(text.size(), Wzh::MaxItemLength - 1);
    char *p = itemHead(code, n + 1);
    copyBytes(p, text.data(), size_t(n));
    p[n] = '\0';
    maybeFlush();
}

void TWzhItemWriter::Byte(quint8 code, quint8 value)
{
    const char data[1] = {char(value)};
    item(code, QByteArrayView(data, 1));
}

void TWzhItemWriter::Word(quint8 code, quint16 value)
{
    const char data[2] = {char(value & 0xFF), char(value >> 8)};
    item(code, QByteArrayView(data, 2));
}

void TWzhItemWriter::Count(quint8 code, qint64 value)
{
    // The narrow form keeps the low 16 bits: 70000 would be stored as 4464, so WideRefs must be on
    // before such numbers are written. In the wide form -1 becomes four FF bytes.
    const auto v = quint32(value);
    const char data[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                          char((v >> 24) & 0xFF)};
    item(code, QByteArrayView(data, WideRefs ? 4 : 2));
}

void TWzhItemWriter::PersonRef(quint8 code, qint64 number, bool writeNone)
{
    if (number < 0 && !writeNone)
        return;
    if (!WideRefs && number < 0)
        number = Wzh::NoPersonNarrow;
    Count(code, number);
}

void TWzhItemWriter::AnsiText(quint8 code, QByteArrayView text)
{
    if (text.isEmpty()) {
        item(code, {});
        return;
    }
    // A text of exactly MaxAnsiPieceBytes also enters the loop, and is followed by an item with
    // just the zero byte.
    while (text.size() > Wzh::MaxAnsiPieceBytes - 1) {
        itemWithZero(code, text.first(Wzh::MaxAnsiPieceBytes));
        text = text.sliced(Wzh::MaxAnsiPieceBytes);
    }
    itemWithZero(code, text);
}

template <class View> bool TWzhItemWriter::asciiChunk(quint8 code, bool first, View chunk)
{
    // Most texts are ASCII: they go straight into the buffer.
    const qsizetype n = chunk.size();
    const quint8 itemCode = first ? code : quint8(Wzh::Continuation);
    if constexpr (std::is_same_v<View, QStringView>) {
        // Copied while looked at; a text that turns out not to be ASCII is taken back.
        const qsizetype start = m_len;
        char *p = itemHead(itemCode, n + 1);
        const char16_t *src = chunk.utf16();
        char16_t bits = 0;
        for (qsizetype i = 0; i < n; ++i) {
            // One OR over all characters replaces a test for each: the result reaches 0x80 as soon
            // as one of them is not ASCII.
            bits |= src[i];
            p[i] = char(src[i]);
        }
        if (bits >= 0x80) {
            // Setting m_len back removes head and data together. This works because nothing is
            // flushed between itemHead() and this point.
            m_len = start;
            return false;
        }
        p[n] = '\0';
    } else {
        const QByteArrayView bytes(chunk.data(), n);
        if (!WzhIsAscii(bytes))
            return false;
        char *p = itemHead(itemCode, n + 1);
        copyBytes(p, bytes.data(), size_t(n));
        p[n] = '\0';
    }
    maybeFlush();
    return true;
}

template <class View>
void TWzhItemWriter::wideChunks(quint8 code, View text, bool writeEmpty, bool allowContinuation)
{
    if (m_error)
        return;
    if (text.isEmpty()) {
        if (writeEmpty)
            item(code, {});
        return;
    }
    constexpr bool utf16 = std::is_same_v<View, QStringView>;
    qsizetype pos = 0;
    bool first = true;
    while (pos < text.size()) {
        qsizetype n = std::min<qsizetype>(Wzh::MaxChunkChars, text.size() - pos);
        // True when a cut after len characters would part a surrogate pair, whose halves cannot be
        // converted alone. A length of 1 is never reduced, so each round moves on.
        const auto cutsPair = [&](qsizetype len) {
            if constexpr (utf16)
                return len > 1 && pos + len < text.size() && text[pos + len - 1].isHighSurrogate();
            else
                return false;
        };
        if (cutsPair(n))
            --n;
        if (asciiChunk(code, first, text.sliced(pos, n))) {
            pos += n;
            first = false;
            if (!allowContinuation)
                break;
            continue;
        }
        QByteArray stored = WzhStoredText(text.sliced(pos, n));
        // A chunk whose UTF-8 form would not fit is cut shorter until it does.
        while (stored.size() > Wzh::MaxItemLength - 1 && n > 1) {
            // The length shrinks in proportion: a stored form 1.5 times the room leaves two thirds
            // of the characters. It is measured again because characters differ in their byte
            // count.
            qsizetype shorter = std::max<qsizetype>(1, n * (Wzh::MaxItemLength - 1) / stored.size());
            if (shorter >= n)
                shorter = n - 1;
            n = shorter;
            if (cutsPair(n))
                --n;
            stored = WzhStoredText(text.sliced(pos, n));
        }
        itemWithZero(first ? code : quint8(Wzh::Continuation), stored);
        pos += n;
        first = false;
        if (!allowContinuation)
            break;
    }
}

void TWzhItemWriter::WideText(quint8 code, QStringView text, bool writeEmpty, bool allowContinuation)
{
    wideChunks(code, text, writeEmpty, allowContinuation);
}

void TWzhItemWriter::WideText(quint8 code, QLatin1StringView text, bool writeEmpty, bool allowContinuation)
{
    wideChunks(code, text, writeEmpty, allowContinuation);
}

void TWzhItemWriter::WideText(quint8 code, const TNodeValue &value, bool writeEmpty, bool allowContinuation)
{
    if (value.isLatin1())
        wideChunks(code, value.latin1(), writeEmpty, allowContinuation);
    else
        wideChunks(code, value.utf16(), writeEmpty, allowContinuation);
}

void TWzhItemWriter::StoredText(quint8 code, QByteArrayView stored, bool writeEmpty)
{
    if (stored.isEmpty()) {
        if (writeEmpty)
            item(code, {});
        return;
    }
    itemWithZero(code, stored);
}
