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

QString NewUid()
{
    // The usual text form of a random GUID (version 4, variant 1) without braces and hyphens.
    quint64 high = uidBits()();
    quint64 low = uidBits()();
    high = (high & ~quint64(0xF000)) | 0x4000;
    low = (low >> 2) | (quint64(1) << 63);
    static constexpr char Digits[] = "0123456789ABCDEF";
    QString id(32, Qt::Uninitialized);
    QChar *to = id.data();
    for (int i = 0; i < 16; ++i) {
        to[i] = QLatin1Char(Digits[(high >> (60 - 4 * i)) & 0xF]);
        to[16 + i] = QLatin1Char(Digits[(low >> (60 - 4 * i)) & 0xF]);
    }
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
    quint32 sum = 0;
    quint32 weighted = 0;
    for (int i = 0; i < 16; ++i) {
        const int high = hexDigit(id[2 * i]);
        const int low = hexDigit(id[2 * i + 1]);
        if (high < 0 || low < 0)
            return id;
        const quint32 byte = quint32(high * 16 + low);
        sum += byte;
        weighted += (16 - i) * byte;
    }
    // Both sums as two capital hex digits each.
    static constexpr char Digits[] = "0123456789ABCDEF";
    const char checksum[4] = {Digits[(sum >> 4) & 15], Digits[sum & 15], Digits[(weighted >> 4) & 15],
                              Digits[weighted & 15]};
    return id + QLatin1StringView(checksum, 4);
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

QString PadXref(const QString &text)
{
    const TAllData *db = GetAllData();
    return PadXref(text, db ? db->XrefPrefixLength : 0);
}

QByteArray PadXref(const QByteArray &text)
{
    const TAllData *db = GetAllData();
    return PadXref(text, db ? db->XrefPrefixLength : 0);
}
