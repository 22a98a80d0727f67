// Version comparison, file listing and small text helpers.
#include "foundation/CommonHelpers.h"

#include "foundation/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace
{

// Falls back to "." when the system's decimal point is longer than one character or not ASCII,
// since neither fits the single char that the byte-wise scan compares with.
char systemDecimalSeparator()
{
    const QString sep = QLocale::system().decimalPoint();
    if (sep.size() == 1 && sep[0].unicode() < 128)
        return static_cast<char>(sep[0].unicode());
    return '.';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// A text that starts with another character, such as "v3.6", gives an empty result, because the
// scan begins at the first byte and does not trim.
QByteArray ExtractVersionDigits(const QByteArray &text)
{
    qsizetype n = 0;
    while (n < text.size() && (isDigit(text[n]) || text[n] == '.'))
        ++n;
    return text.left(n);
}

QByteArray ExtractVersionNumber(const QByteArray &text)
{
    return ExtractVersionNumber(text, systemDecimalSeparator());
}

QByteArray ExtractVersionNumber(const QByteArray &text, char decimalSeparator)
{
    const QByteArray t = text.trimmed();
    qsizetype n = 0;
    bool separatorSeen = false;
    for (; n < t.size(); ++n) {
        if (isDigit(t[n]))
            continue;
        // The first separator is kept even when no digit follows, so with "," the text "3,6,1"
        // gives "3,6" and "3," stays "3,". VersionToNumber removes such a trailing separator
        // itself.
        if (t[n] == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            continue;
        }
        break;
    }
    return t.left(n);
}

// Writes *number only on success, so a caller's value survives a false result.
bool VersionToNumber(const QByteArray &version, double *number)
{
    // The dots become the decimal separator and reading stops at the second one; the result
    // does not depend on the locale, so the separator is "." throughout.
    const QByteArray digits = ExtractVersionNumber(ExtractVersionDigits(version), '.');
    // A text of separators alone passes the extraction, so at least one digit is required before
    // converting.
    bool anyDigit = false;
    for (char c : digits)
        anyDigit = anyDigit || isDigit(c);
    if (!anyDigit)
        return false;
    bool ok = false;
    QByteArray text = digits;
    // Completes the bare forms for the conversion: ".5" becomes "0.5" and "3." becomes "3".
    if (text.startsWith('.'))
        text.prepend('0');
    if (text.endsWith('.'))
        text.chop(1);
    const double v = text.toDouble(&ok);
    if (!ok)
        return false;
    *number = v;
    return true;
}

bool IsVersionAtLeast(const QByteArray &version, const QByteArray &minimum)
{
    // Must come before the parsing, because an empty minimum holds no number and would otherwise
    // make the answer false.
    if (minimum.isEmpty())
        return true;
    double v = 0, m = 0;
    if (!VersionToNumber(version, &v) || !VersionToNumber(minimum, &m))
        return false;
    return v >= m;
}

bool IsNewerThanProgramVersion(const QByteArray &version)
{
    if (version.isEmpty())
        return false;
    double v = 0, own = 0;
    if (!VersionToNumber(version, &v) || !VersionToNumber(kProgramVersionText, &own))
        return false;
    return v > own;
}

QByteArray GetWindowsVersionString()
{
    return "10.0";
}

int ListFilesByMask(QStringList &list, const QString &mask)
{
    list.clear();
    QString m = mask;
    m.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = m.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? m.left(slash + 1) : QStringLiteral(".");
    const QString pattern = slash >= 0 ? m.mid(slash + 1) : m;
    if (pattern.isEmpty())
        return 0;
    QDir dir(folder);
    dir.setNameFilters({pattern});
    // AllEntries lets folders through as well as files, so the count is not one of files alone.
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    list = dir.entryList();
    return int(list.size());
}

qint64 GetFileSizeByName(const QString &path)
{
    QFile file(path);
    // Opening the file, not just querying it, is what makes an unreadable file give -1; a folder
    // is refused beforehand.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

QString UpperFirstChar(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out = text;
    out[0] = out[0].toUpper();
    return out;
}

QString TextOrEllipsis(const QString &text)
{
    return WideTrimFull(text).isEmpty() ? QStringLiteral("...") : text;
}

QString CopyTextWithWaitCursor(const QString &text)
{
    return text;
}

QString FormatNumberGrouped(qint64 number, QChar separator)
{
    QString digits = QString::number(number);
    // Negative numbers leave here too, so the grouping below never counts a minus sign as a digit.
    if (number < 10000)
        return digits;
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // n - i digits are still to be written, so a separator goes in wherever that is a multiple
        // of three: 1234567 gets one at i = 1 and i = 4, giving "1 234 567" with a blank. The i >
        // 0 test prevents a leading one for 123456.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return WideTrimBlanks(out);
}

QString FormatNumberGroupedBlank(qint64 number)
{
    return FormatNumberGrouped(number, QLatin1Char(' '));
}
