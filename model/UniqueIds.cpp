#include "model/UniqueIds.h"

#include "model/AllData.h"
#include "model/MyData.h"

#include <QUuid>

QString NewUid()
{
    // The GUID's usual text form without braces and hyphens: Data1 (8 digits),
    // Data2 and Data3 (4 each), then the eight final bytes.
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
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
