// Stored coordinates of places: reading degrees, minutes and seconds, and turning
// typed coordinates into the stored form.
#include "model/Coordinates.h"

#include "foundation/TextEncoding.h"

#include <QLocale>

#include <cmath>

namespace
{

constexpr char DegreeSign = char(0xB0); // Windows-1252
constexpr char OpenQuote = char(0x93);  // typographic double quotes of Windows-1252
constexpr char CloseQuote = char(0x94);

char systemDecimalSeparator()
{
    const QString s = QLocale::system().decimalPoint();
    return s.isEmpty() ? '.' : s.at(0).toLatin1();
}

double readNumber(QByteArray text, bool *okOut = nullptr)
{
    text = text.trimmed();
    const char sep = systemDecimalSeparator();
    text.replace('.', sep);
    bool ok = false;
    double v = QLocale::system().toDouble(QString::fromLatin1(text), &ok);
    if (!ok) {
        // The C form as a second reading, so "50.5" is read also where the system writes "50,5".
        text.replace(sep, '.');
        v = text.toDouble(&ok);
    }
    if (okOut)
        *okOut = ok;
    return ok ? v : 0.0;
}

/// The stored coordinate's number with half a tenth of an arc second added, so the
/// parts round to tenths of a second.
double storedValue(const QByteArray &stored)
{
    if (stored.size() <= 1)
        return 0.0;
    return readNumber(stored.mid(1)) + 1.0 / 72000.0;
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

QByteArray withSystemSeparator(QByteArray text)
{
    return text.replace('.', systemDecimalSeparator());
}

} // namespace

int GetCoordDegrees(const QByteArray &stored)
{
    return int(std::trunc(storedValue(stored)));
}

int GetCoordMinutes(const QByteArray &stored)
{
    const double v = storedValue(stored);
    return int(std::trunc((v - std::trunc(v)) * 60.0 + 0.0000001));
}

double GetCoordSeconds(const QByteArray &stored)
{
    const double x = storedValue(stored) * 60.0 + 0.0000001;
    const double s = (x - std::trunc(x)) * 60.0;
    return std::trunc(s * 10.0) / 10.0;
}

QByteArray DmsToDecimalText(const QByteArray &degrees, const QByteArray &minutes, const QByteArray &seconds,
                            bool negative)
{
    if (degrees.trimmed().isEmpty() && minutes.trimmed().isEmpty() && seconds.trimmed().isEmpty())
        return {};
    bool ok = false;
    int d = degrees.trimmed().toInt(&ok);
    if (!ok)
        d = 0;
    int m = minutes.trimmed().toInt(&ok);
    if (!ok)
        m = 0;
    const double s = readNumber(seconds);
    double v = d + m / 60.0 + s / 3600.0;
    v = std::trunc(v * 1000000.0 + 0.5) / 1000000.0;
    QByteArray text = QByteArray::number(v, 'g', 15);
    return negative ? '-' + text : text;
}

QByteArray NormalizeCoordinate(const QByteArray &input, char positiveLetter, char negativeLetter)
{
    QByteArray text = input.trimmed();
    if (text.isEmpty())
        return {};

    if (text.contains(DegreeSign) && text.contains('\'')) {
        if (text.startsWith('+'))
            text = text.mid(1) + ' ' + positiveLetter;
        else if (text.startsWith('-'))
            text = text.mid(1) + ' ' + negativeLetter;
        const char last = text.at(text.size() - 1);
        QByteArray rest = text;
        QByteArray degrees, minutes, seconds;
        const qsizetype degreePos = rest.indexOf(DegreeSign);
        if (degreePos >= 0) {
            degrees = rest.left(degreePos).trimmed();
            rest = rest.mid(degreePos + 1).trimmed();
        }
        const qsizetype minutePos = rest.indexOf('\'');
        if (minutePos >= 0) {
            minutes = rest.left(minutePos).trimmed();
            rest = rest.mid(minutePos + 1).trimmed();
        }
        qsizetype secondPos = rest.indexOf("''");
        for (char sign : {'"', OpenQuote, CloseQuote}) {
            if (secondPos < 0)
                secondPos = rest.indexOf(sign);
        }
        if (secondPos >= 0)
            seconds = rest.left(secondPos).trimmed();
        text = withSystemSeparator(DmsToDecimalText(degrees, minutes, seconds, last == negativeLetter));
    }

    if (text.isEmpty())
        return {};
    const char last = text.at(text.size() - 1);
    const char first = text.at(0);
    if (isAsciiLetter(last)) {
        text = last + text.left(text.size() - 1).trimmed();
    } else if (!isAsciiLetter(first)) {
        if (first == '+')
            text[0] = positiveLetter;
        else if (first == '-')
            text[0] = negativeLetter;
        else
            text.prepend(positiveLetter);
    }
    if (text.endsWith(DegreeSign))
        text.chop(1);
    return text.trimmed();
}

QString FormatCoordinateDms(const QString &storedText, bool latitude)
{
    const QByteArray raw = EncodeTextUtf8OrAnsi(storedText, false);
    const QByteArray stored = latitude ? ToGedcomLatitude(raw) : ToGedcomLongitude(raw);
    bool isNumber = false;
    if (stored.size() <= 1 || !isAsciiLetter(stored.at(0)) ||
        (readNumber(stored.mid(1), &isNumber), !isNumber))
        return {};
    const double secondsValue = GetCoordSeconds(stored);
    QString seconds = QString::number(secondsValue, 'f', 1);
    if (seconds.endsWith(QLatin1String(".0")))
        seconds.chop(2);
    seconds.replace(u'.', QLocale::system().decimalPoint());
    return QString::number(GetCoordDegrees(stored)) + QStringLiteral("\u00B0 ") +
           QString::number(GetCoordMinutes(stored)) + QStringLiteral("' ") + seconds + QStringLiteral("\" ") +
           QChar::fromLatin1(stored.at(0));
}
