// Stored coordinates of places: reading degrees, minutes and seconds, turning
// typed coordinates into the stored form, Maidenhead locators and map links.
#include "model/Coordinates.h"

#include "foundation/TextEncoding.h"
#include "model/ProgramFiles.h"

#include <QList>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{

// These are single bytes, so NormalizeCoordinate finds them only in text held in that code page;
// in UTF-8 the degree sign takes two bytes.
constexpr char DegreeSign = char(0xB0); // Windows-1252
constexpr char OpenQuote = char(0x93);  // typographic double quotes of Windows-1252
constexpr char CloseQuote = char(0x94);

char systemDecimalSeparator()
{
    const QString s = QLocale::system().decimalPoint();
    return s.isEmpty() ? '.' : s.at(0).toLatin1();
}

// Reads the text with the system's decimal separator first. A text that is no number gives 0.0,
// which okOut alone tells apart from a real zero.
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
    // A degree has 3600 seconds, so 1/72000 degree is 0.05 second. With it the truncation in the
    // getters acts as rounding, and 59.96 seconds carry into the next minute instead of showing as
    // 60.0.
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
    // The tiny addition keeps a whole minute from falling to the one below through binary
    // rounding. GetCoordSeconds adds the same amount, which keeps the two in step; change them
    // together.
    return int(std::trunc((v - std::trunc(v)) * 60.0 + 0.0000001));
}

double GetCoordSeconds(const QByteArray &stored)
{
    // Traced for "N50.50425": the value in minutes is about 3030.25583, its fraction times 60 is
    // about 15.35, and truncating to tenths gives 15.3, beside 50 degrees and 30 minutes.
    const double x = storedValue(stored) * 60.0 + 0.0000001;
    const double s = (x - std::trunc(x)) * 60.0;
    return std::trunc(s * 10.0) / 10.0;
}

QByteArray DmsToDecimalText(const QByteArray &degrees, const QByteArray &minutes, const QByteArray &seconds,
                            bool negative)
{
    // Three empty texts mean no coordinate, which must stay distinct from a typed zero.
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
    // Adding 0.5 before truncating rounds to the nearest millionth, which is right because the
    // sign is added only afterwards. 50, 30 and 15 give 50.504167.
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
        // A leading sign is rewritten as a trailing letter, so that the last character alone
        // decides the direction below.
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
        // The minute mark is already cut off here. Two apostrophes are looked for first, then the
        // quote characters in turn; a later form is tried only while none was found. Without a
        // mark the seconds stay empty and count as zero.
        qsizetype secondPos = rest.indexOf("''");
        for (char sign : {'"', OpenQuote, CloseQuote}) {
            if (secondPos < 0)
                secondPos = rest.indexOf(sign);
        }
        if (secondPos >= 0)
            seconds = rest.left(secondPos).trimmed();
        // The result is a plain decimal with "-" in front for the negative direction, and the sign
        // step below turns that into the letter: 50°30'15"S becomes -50.504167 and then
        // S50.504167.
        text = withSystemSeparator(DmsToDecimalText(degrees, minutes, seconds, last == negativeLetter));
    }

    if (text.isEmpty())
        return {};
    const char last = text.at(text.size() - 1);
    const char first = text.at(0);
    // A trailing letter moves to the front as typed, so "50.5 S" becomes "S50.5". A text that
    // already starts with a letter, and does not end in one, passes through both branches
    // unchanged.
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
    // This has to follow the letter's move: "50.5°N" is "N50.5°" by now, and only then does the
    // degree sign stand at the end.
    if (text.endsWith(DegreeSign))
        text.chop(1);
    return text.trimmed();
}

QString FormatCoordinateDms(const QString &storedText, bool latitude)
{
    const QByteArray raw = EncodeTextUtf8OrAnsi(storedText, false);
    const QByteArray stored = latitude ? ToGedcomLatitude(raw) : ToGedcomLongitude(raw);
    bool isNumber = false;
    // The getters give 0 for a text that is no number, so the number is tested here; otherwise
    // such a text would be shown as a coordinate of zero.
    if (stored.size() <= 1 || !isAsciiLetter(stored.at(0)) ||
        (readNumber(stored.mid(1), &isNumber), !isNumber))
        return {};
    const double secondsValue = GetCoordSeconds(stored);
    QString seconds = QString::number(secondsValue, 'f', 1);
    // The ".0" must go before the system separator is put in, since the test looks for a point.
    if (seconds.endsWith(QLatin1String(".0")))
        seconds.chop(2);
    seconds.replace(u'.', QLocale::system().decimalPoint());
    return QString::number(GetCoordDegrees(stored)) + QStringLiteral("\u00B0 ") +
           QString::number(GetCoordMinutes(stored)) + QStringLiteral("' ") + seconds + QStringLiteral("\" ") +
           QChar::fromLatin1(stored.at(0));
}

// ---- signed decimal and Maidenhead locators ---------------------------------------

double GetCoordDecimal(const QByteArray &input, bool *okOut)
{
    const QByteArray stored = input.trimmed();
    bool ok = false;
    double v = 0.0;
    if (stored.size() > 1 && isAsciiLetter(stored.at(0))) {
        v = readNumber(stored.mid(1), &ok);
        // Clearing bit 0x20 makes an ASCII letter upper case, so "s" and "w" count as well.
        // Through fabs a number that already has a minus stays negative instead of turning
        // positive.
        const char letter = char(stored.at(0) & ~0x20);
        if (ok && (letter == 'S' || letter == 'W'))
            v = -std::fabs(v);
    }
    if (okOut)
        *okOut = ok;
    return ok ? v : 0.0;
}

namespace
{

bool isLetterIn(char c, char last)
{
    return c >= 'A' && c <= last;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The first ten characters of a locator, missing levels at their middle values.
QByteArray fullLocator(const QByteArray &text)
{
    QByteArray locator = text.trimmed().toUpper();
    if (!IsMaidenheadLocator(locator))
        return {};
    // Six or ten characters end in a letter pair, so digits come next; eight end in digits, so
    // letters do. "JO62QM" is filled up to "JO62QM55MM".
    if (locator.size() % 4 != 0)
        locator += "55";
    locator += "MM55MM55MM55";
    return locator.left(10);
}

QByteArray storedFromFloat(float value, char positiveLetter, char negativeLetter)
{
    char buffer[64];
    const float magnitude = value >= 0 ? value : -value;
    // Without a precision, to_chars writes the fewest digits that read back as the same float, so
    // the text stays short. The sign goes into the letter, and zero gets the positive one.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    QByteArray number(buffer, int(result.ptr - buffer));
    return (value >= 0 ? positiveLetter : negativeLetter) + withSystemSeparator(number);
}

} // namespace

bool IsMaidenheadLocator(const QByteArray &text)
{
    if (text.size() <= 5 || text.size() % 2 != 0)
        return false;
    if (!isLetterIn(text.at(0), 'R') || !isLetterIn(text.at(1), 'R'))
        return false;
    // Pairs count from 0, and the odd ones are digits. The length has no upper limit here, but
    // fullLocator uses only the first ten characters.
    for (qsizetype i = 2; i < text.size(); i += 2) {
        const bool digitPair = (i / 2) % 2 == 1;
        const char a = text.at(i), b = text.at(i + 1);
        if (digitPair ? !(isDigit(a) && isDigit(b)) : !(isLetterIn(a, 'X') && isLetterIn(b, 'X')))
            return false;
    }
    return true;
}

QByteArray MaidenheadToLatitude(const QByteArray &text)
{
    const QByteArray c = fullLocator(text);
    if (c.isEmpty())
        return {};
    // Latitude uses the second character of each pair, in steps of 10, 1, 1/24, 1/240 and 1/5760
    // degree; the 0.5 moves to the middle of the finest step. "JO62QM" gives 140 + 2 + 0.5 +
    // 0.02083 + 0.00217 - 90, about 52.523.
    const float v = float((c[1] - 'A') * 10 + (c[3] - '0') + (c[5] - 'A') / 24.0 + (c[7] - '0') / 240.0 +
                          ((c[9] - 'A') + 0.5) / 5760.0 - 90.0);
    return storedFromFloat(v, 'N', 'S');
}

QByteArray MaidenheadToLongitude(const QByteArray &text)
{
    const QByteArray c = fullLocator(text);
    if (c.isEmpty())
        return {};
    // Longitude uses the first characters with steps twice as wide: "JO62QM" gives about 13.37934.
    const float v = float((c[0] - 'A') * 20 + (c[2] - '0') * 2 + (c[4] - 'A') / 12.0 + (c[6] - '0') / 120.0 +
                          ((c[8] - 'A') + 0.5) / 2880.0 - 180.0);
    return storedFromFloat(v, 'E', 'W');
}

QByteArray CoordinatesToMaidenhead(double latitude, double longitude, int pairs)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return {};
    pairs = std::clamp(pairs, 3, 5);
    // Both axes counted in units of the finest level: 1/2880 degree of longitude and
    // 1/5760 degree of latitude; each level then takes its digit out of the count.
    double lon = std::fmod(longitude + 180.0, 360.0);
    // fmod keeps the sign of its first argument: -190 gives -10 here, which becomes 350.
    if (lon < 0)
        lon += 360.0;
    // The 1e-6 keeps a value on a square's edge from dropping into the square below. The upper
    // bound holds the count inside the last square, which the latitude line needs for the pole:
    // 180 * 5760 would give a letter past "R".
    const qint64 lonUnits = std::clamp<qint64>(qint64(std::floor(lon * 2880.0 + 1e-6)), 0, 360 * 2880 - 1);
    const double lat = std::clamp(latitude + 90.0, 0.0, 180.0);
    const qint64 latUnits = std::clamp<qint64>(qint64(std::floor(lat * 5760.0 + 1e-6)), 0, 180 * 5760 - 1);
    struct Level {
        qint64 units;
        char base;
    };
    // Units per step of each level (the same for both axes, by the choice above).
    constexpr Level levels[] = {{57600, 'A'}, {5760, '0'}, {240, 'A'}, {24, '0'}, {1, 'A'}};
    QByteArray locator;
    qint64 restLon = lonUnits, restLat = latUnits;
    // Longitude 13.37934 is 556932 units: 9 steps of 57600 give "J", 6 of 5760 give "6", 16 of 240
    // give "Q", 5 of 24 give "5", and the last 12 give "M". Longitude comes first in each pair.
    for (int i = 0; i < pairs; ++i) {
        locator += char(levels[i].base + restLon / levels[i].units);
        locator += char(levels[i].base + restLat / levels[i].units);
        restLon %= levels[i].units;
        restLat %= levels[i].units;
    }
    return locator;
}

// ---- map links --------------------------------------------------------------------

QByteArray UrlEncodeUtf8(const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    QByteArray out;
    for (const char ch : text.toUtf8()) {
        // Plain char may be signed; without the cast a byte above 0x7F could give a negative index
        // into hex. "ü" is written as "%c3%bc".
        const auto b = static_cast<unsigned char>(ch);
        const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                          b == '-' || b == '.' || b == '_' || b == '~';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

namespace
{

QString linkCoordinate(QString text)
{
    const QString separator = QLocale::system().decimalPoint();
    if (!separator.isEmpty() && separator != QLatin1String("."))
        text.replace(separator, QStringLiteral("."));
    return text.trimmed();
}

/// Scheme, user, host and port: the part of an address that decides the site.
QString siteOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace

QString FillMapLinkTemplate(const QString &linkTemplate, const TMapLinkValues &values)
{
    const QString trimmed = linkTemplate.trimmed();
    if (trimmed.isEmpty())
        return {};
    struct Placeholder {
        QString name;
        QString value;
    };
    QList<Placeholder> placeholders;
    if (values.WithCoordinates) {
        placeholders.append({QStringLiteral("<LATI>"), linkCoordinate(values.Latitude)});
        placeholders.append({QStringLiteral("<LONG>"), linkCoordinate(values.Longitude)});
    }
    placeholders.append({QStringLiteral("<NAME>"), values.Name});
    placeholders.append({QStringLiteral("<GOV>"), values.Gov});

    QString filled = trimmed;
    QString bare = trimmed;
    // An encoded value holds no "<", so it cannot bring in a placeholder that a later round would
    // replace. The bare copy, with the placeholders emptied, shows which site the template names
    // by itself.
    for (const Placeholder &p : placeholders) {
        filled.replace(p.name, QString::fromLatin1(UrlEncodeUtf8(p.value)));
        bare.replace(p.name, QString());
    }
    const QUrl filledUrl(filled, QUrl::TolerantMode);
    const QUrl bareUrl(bare, QUrl::TolerantMode);
    const QString scheme = filledUrl.scheme().toLower();
    // Comparing the two sites catches a placeholder within the host, user or port whose value
    // alters that part; in the path or query a value may vary freely.
    if (!filledUrl.isValid() || !bareUrl.isValid() || (scheme != u"http" && scheme != u"https") ||
        filledUrl.host().isEmpty() || siteOf(filledUrl) != siteOf(bareUrl))
        return {};
    return filled;
}

QString BuildMapLink(const QByteArray &section, const QByteArray &key, const TMapLinkValues &values)
{
    const QByteArray linkTemplate = ReadProgramIniString(QStringLiteral("Settings.ini"), section, key);
    return FillMapLinkTemplate(QString::fromUtf8(linkTemplate), values);
}

QByteArray GetGovLinkSection(int langId)
{
    // The low ten bits of a Windows language id hold the primary language and the bits above it
    // the regional variant: 0x0407 and 0x0C07 both reduce to 0x07.
    constexpr int PrimaryLanguageMask = 0x3FF;
    constexpr int German = 0x07;
    return (langId & PrimaryLanguageMask) == German ? QByteArrayLiteral("GOV") : QByteArrayLiteral("GOV.en");
}
