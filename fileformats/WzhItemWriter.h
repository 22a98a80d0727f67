// Writing the items of the own family file into a byte buffer that is either
// kept whole in memory or handed to a device in large blocks.
#pragma once

#include "foundation/SecondCore.h"
#include "foundation/WriteBack.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>

#include <memory>

class QIODevice;
class TNodeValue;

/// The stored 8-bit form of a wide text: Windows-1252 when that loses nothing and
/// the bytes cannot be taken for UTF-8, else UTF-8 (the rule of WideToAnsiOrUtf8).
QByteArray WzhStoredText(QStringView text);
QByteArray WzhStoredText(QLatin1StringView text);

class TWzhItemWriter
{
public:
    /// Without a device everything stays in Buffer(); with one, the buffer is
    /// written out whenever it grows beyond a block and at Flush. A full block is
    /// written on a second core while the next one fills.
    explicit TWzhItemWriter(QIODevice *device = nullptr);
    /// For a device that keeps the bytes in memory: the buffer is copied out on this thread
    /// whenever it grows beyond the block, so it stays small.
    TWzhItemWriter(QIODevice *device, qsizetype blockBytes);

    TWzhItemWriter(const TWzhItemWriter &) = delete;
    TWzhItemWriter &operator=(const TWzhItemWriter &) = delete;

    /// True once a write to the device failed (known once the block written behind is
    /// done); nothing is written after that.
    bool HasError() const { return m_error; }
    /// Writes what the buffer holds to the device; false after any failure.
    bool Flush();
    /// What is not written out yet (everything, without a device).
    QByteArray &Buffer();
    /// Bytes produced so far (written out and buffered).
    qint64 Size() const { return m_flushed + m_len; }
    /// Without a device: the bytes made since the start or the last Clear, and a fresh
    /// start that keeps the buffer for the next items.
    QByteArrayView Bytes() const { return QByteArrayView(m_buf.constData(), m_len); }
    void Clear() { m_len = 0; }

    /// From now on the writer keeps the CRC-32 of the bytes it produces (for the check value
    /// of a file; a writer of parts of one needs none).
    void KeepCheckValue() { m_keepCheckValue = true; }
    /// The CRC-32 of every byte produced since KeepCheckValue (Size() of them, when it came first).
    quint32 CheckValue();

    /// Counts and person references take 32 bits while this is on.
    bool WideRefs = false;

    void RawByte(quint8 value);
    void RawBytes(QByteArrayView bytes);
    void RawWord(quint16 value);

    /// An item with the data as given.
    void Data(quint8 code, QByteArrayView data) { item(code, data); }
    void Byte(quint8 code, quint8 value);
    void Word(quint8 code, quint16 value);
    /// 4 bytes while WideRefs is on, else 2.
    void Count(quint8 code, qint64 value);
    /// A file number (-1: none); with writeNone false no item is written for none.
    void PersonRef(quint8 code, qint64 number, bool writeNone = false);
    /// 8-bit text with its zero byte (an empty text as length 0); texts of more than
    /// 65,533 bytes go in pieces under the same code.
    void AnsiText(quint8 code, QByteArrayView text);
    /// A wide text in its stored form with a zero byte. An empty text is written as
    /// length 0 only with writeEmpty. A long text is cut into chunks of at most 32,766
    /// characters whose stored form fits one item; the first goes under the code, the
    /// others under 197 when continue is on, and are dropped otherwise (for items that
    /// a reader takes as a value of their own, where a 197 would join the wrong value).
    void WideText(quint8 code, QStringView text, bool writeEmpty, bool allowContinuation = true);
    void WideText(quint8 code, QLatin1StringView text, bool writeEmpty, bool allowContinuation = true);
    void WideText(quint8 code, const TNodeValue &value, bool writeEmpty, bool allowContinuation = true);
    /// A text already in its stored form (short texts such as tags), with its zero byte.
    void StoredText(quint8 code, QByteArrayView stored, bool writeEmpty);

private:
    char *space(qsizetype n);
    /// Writes code and length and returns where the data go.
    char *itemHead(quint8 code, qsizetype length);
    void item(quint8 code, QByteArrayView data);
    void itemWithZero(quint8 code, QByteArrayView text);
    void maybeFlush();
    /// Hands the full buffer to the write behind and goes on in the other one.
    void writeBehind();
    /// Waits for the block written behind; false once any write failed.
    bool waitForWrite();
    /// Writes a block to the device and tells the write-back; false when it failed.
    bool writeBlock(const char *data, qsizetype length);
    template <class View> bool asciiChunk(quint8 code, bool first, View chunk);
    template <class View> void wideChunks(quint8 code, View text, bool writeEmpty, bool allowContinuation);

    QIODevice *m_device;
    qsizetype m_flushBlock;
    bool m_writeBehind = true;
    QByteArray m_buf; // its size is the capacity; m_len bytes are used
    qsizetype m_len = 0;
    qint64 m_flushed = 0;
    TWriteBack m_writeBack;
    bool m_error = false;
    QByteArray m_written;  ///< the block being written behind
    bool m_writeFailed = false; ///< set by the write behind, read after it is waited for
    bool m_keepCheckValue = false;
    quint32 m_checkValue = 0; ///< of the blocks written out (the write behind adds its block)
    std::unique_ptr<TSecondCoreTask> m_writing; ///< last member: it ends before the others
};
