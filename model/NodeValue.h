// Compact storage of a node's wide-text value: short Latin-1 texts live inside
// the node, longer ones in one heap block of 8-bit or 16-bit characters.
#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstring>
#include <initializer_list>

class TNodeValue
{
public:
    TNodeValue() noexcept { std::memset(m_bytes, 0, sizeof m_bytes); }
    ~TNodeValue() { release(); }
    TNodeValue(const TNodeValue &) = delete;
    TNodeValue &operator=(const TNodeValue &) = delete;

    bool isEmpty() const { return size() == 0; }
    qsizetype size() const { return isInline() ? m_bytes[CtrlByte] : heapLength(); }

    /// True when the characters are stored as Latin-1 (all below U+0100).
    bool isLatin1() const { return m_bytes[CtrlByte] != HeapUtf16; }
    QLatin1StringView latin1() const { return QLatin1StringView(chars8(), size()); }
    /// The Latin-1 characters as bytes; only for a value that isLatin1().
    QByteArrayView latin1Bytes() const { return QByteArrayView(chars8(), size()); }
    /// Where the characters lie, inline or in the heap block; for asking ahead for them.
    const void *storage() const { return isInline() ? static_cast<const void *>(m_bytes) : heapPtr(); }
    QStringView utf16() const { return QStringView(chars16(), size()); }

    /// Calls f with a QLatin1StringView or a QStringView of the text.
    template <class F> decltype(auto) visit(F &&f) const
    {
        if (isLatin1())
            return f(latin1());
        return f(utf16());
    }

    QString toString() const;
    void assign(QStringView text);
    /// assign() of the Latin-1 characters of the bytes, stored as assign() stores them.
    void assignLatin1(QByteArrayView text);
    /// assignLatin1() of the pieces one after another, made in one piece (the pieces may lie in
    /// this value: they are copied before its old block goes).
    void assignLatin1(std::initializer_list<QByteArrayView> pieces);
    /// The text is the Latin-1 pieces one after another.
    bool equalsLatin1(std::initializer_list<QByteArrayView> pieces) const;
    void append(QStringView text);
    void clear() { release(); }

    bool equals(QStringView text) const;
    bool equals(QLatin1StringView text) const;
    bool equalsIgnoringCase(QStringView text) const;
    bool equals(const TNodeValue &other) const;

    /// Character at position i (no range check).
    char16_t at(qsizetype i) const { return isLatin1() ? char16_t(uchar(chars8()[i])) : chars16()[i]; }

    /// Bytes of the heap block, 0 when the text is stored inline.
    size_t heapBytes() const;

private:
    static constexpr int CtrlByte = 15;
    static constexpr unsigned char MaxInline = 15;
    static constexpr unsigned char HeapLatin1 = 0x80;
    static constexpr unsigned char HeapUtf16 = 0x81;

    bool isInline() const { return m_bytes[CtrlByte] <= MaxInline; }
    void *heapPtr() const
    {
        void *p;
        std::memcpy(&p, m_bytes, sizeof p);
        return p;
    }
    quint32 heapLength() const
    {
        quint32 n;
        std::memcpy(&n, m_bytes + 8, sizeof n);
        return n;
    }
    /// Characters the heap block holds room for: its length, or for a text that grew by
    /// appending the units of room it was given (bytes 12 to 14).
    quint32 heapCapacity() const
    {
        const quint32 units = quint32(m_bytes[12]) | quint32(m_bytes[13]) << 8 | quint32(m_bytes[14]) << 16;
        return units ? units * RoomUnit : heapLength();
    }
    const char *chars8() const
    {
        return isInline() ? reinterpret_cast<const char *>(m_bytes) : static_cast<const char *>(heapPtr());
    }
    const char16_t *chars16() const { return static_cast<const char16_t *>(heapPtr()); }
    void release();
    void setHeap(void *p, quint32 len, unsigned char ctrl, quint32 roomUnits = 0);
    /// A text that grows from this length on by appending is given room to grow into, so that a
    /// long note joined from many lines costs its length, not its length times its lines.
    static constexpr qsizetype GrowsFrom = 256;
    static constexpr quint32 RoomUnit = 256;
    /// Grows a heap text for `n` characters, in place when there is room.
    bool appendInPlace(QStringView text, bool latin1);
    /// Stores n (> 0) Latin-1 characters, inline or on the heap; copy(to) writes them to `to`.
    template <class Copy> void storeLatin1(qsizetype n, Copy &&copy);

    alignas(8) unsigned char m_bytes[16];
};
