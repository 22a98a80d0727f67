#include "model/UniqueIds.h"

#include "model/AllData.h"
#include "model/MyData.h"

#include <QRandomGenerator>

#include <array>
#include <random>

namespace
{

// Random bits for new ids: a generator for each thread, seeded once from the system's source,
// so that an id costs no call to the system.
std::mt19937_64 &uidBits()
{
    thread_local std::mt19937_64 bits = [] {
        std::array<quint32, 16> seed;
        QRandomGenerator::system()->fillRange(seed.data(), seed.size());
        std::seed_seq sequence(seed.begin(), seed.end());
        return std::mt19937_64(sequence);
    }();
    return bits;
}

} // namespace

namespace
{

constexpr char HexDigits[] = "0123456789ABCDEF";

// The 16 bytes of a new random GUID (version 4, variant 1).
std::array<quint8, 16> newGuidBytes()
{
    quint64 high = uidBits()();
    quint64 low = uidBits()();
    high = (high & ~quint64(0xF000)) | 0x4000;
    low = (low >> 2) | (quint64(1) << 63);
    std::array<quint8, 16> bytes;
    for (int i = 0; i < 8; ++i) {
        bytes[std::size_t(i)] = quint8(high >> (56 - 8 * i));
        bytes[std::size_t(8 + i)] = quint8(low >> (56 - 8 * i));
    }
    return bytes;
}

// The bytes as upper-case hexadecimal digits, two a byte.
template <class Char> void writeHex(const std::array<quint8, 16> &bytes, Char *to)
{
    for (quint8 byte : bytes) {
        *to++ = Char(HexDigits[byte >> 4]);
        *to++ = Char(HexDigits[byte & 15]);
    }
}

// The two check bytes of an id (the sum and the weighted sum of its bytes) as 4 digits.
template <class Char> void writeChecksum(const std::array<quint8, 16> &bytes, Char *to)
{
    quint32 sum = 0;
    quint32 weighted = 0;
    for (int i = 0; i < 16; ++i) {
        sum += bytes[std::size_t(i)];
        weighted += quint32(16 - i) * bytes[std::size_t(i)];
    }
    to[0] = Char(HexDigits[(sum >> 4) & 15]);
    to[1] = Char(HexDigits[sum & 15]);
    to[2] = Char(HexDigits[(weighted >> 4) & 15]);
    to[3] = Char(HexDigits[weighted & 15]);
}

} // namespace

QString NewUid()
{
    // The usual text form of a random GUID without braces and hyphens.
    QString id(32, Qt::Uninitialized);
    writeHex(newGuidBytes(), reinterpret_cast<char16_t *>(id.data()));
    return id;
}

TCheckedUid NewCheckedUid()
{
    const std::array<quint8, 16> bytes = newGuidBytes();
    TCheckedUid id;
    writeHex(bytes, id.Text);
    writeChecksum(bytes, id.Text + 32);
    return id;
}

QString AddUidChecksum(const QString &id)
{
    if (id.size() != 32)
        return id;
    auto hexDigit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    };
    std::array<quint8, 16> bytes;
    for (int i = 0; i < 16; ++i) {
        const int high = hexDigit(id[2 * i]);
        const int low = hexDigit(id[2 * i + 1]);
        if (high < 0 || low < 0)
            return id;
        bytes[std::size_t(i)] = quint8(high * 16 + low);
    }
    QString checked(36, Qt::Uninitialized);
    std::copy(id.cbegin(), id.cend(), checked.begin());
    writeChecksum(bytes, reinterpret_cast<char16_t *>(checked.data()) + 32);
    return checked;
}

QByteArray GetFirstAsciiLetter(QByteArrayView text, const QByteArray &defaultText)
{
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return QByteArray(1, c);
    }
    return defaultText;
}

int CountXrefPadding(QStringView xref)
{
    qsizetype i = xref.startsWith(u'@') ? 1 : 0;
    int n = 0;
    while (i < xref.size() && xref[i] == u'X') {
        ++n;
        ++i;
    }
    return n;
}

int CountXrefPadding(QByteArrayView xref)
{
    qsizetype i = xref.startsWith('@') ? 1 : 0;
    int n = 0;
    while (i < xref.size() && xref[i] == 'X') {
        ++n;
        ++i;
    }
    return n;
}

QString PadXref(const QString &text, int prefixLength)
{
    if (prefixLength <= 0 || !IsXrefText(QStringView(text)))
        return text;
    return text.left(1) + QString(prefixLength, QLatin1Char('X')) + text.mid(1);
}

QByteArray PadXref(const QByteArray &text, int prefixLength)
{
    if (prefixLength <= 0 || !IsXrefText(QByteArrayView(text)))
        return text;
    return text.left(1) + QByteArray(prefixLength, 'X') + text.mid(1);
}
