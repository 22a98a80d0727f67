/*
 * Expands %-specifiers with typed arguments and puts texts in the reading order of the user.
 * FormatText scans the format from left to right, parses each specifier by hand and lets convert
 * turn one argument into text, after which it pads the result to the width. The number locale is
 * shared by formatting and sorting: it sits in one store behind a mutex, and readers take a copy
 * of it. Sorting and comparing go through a collator kept per thread, which follows that locale
 * the next time it is asked for.
 */
#include "foundation/TextFormat.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace
{

constexpr int MaxWidth = 1000; // wider fields are taken as a mistake, not padded

// Set by the language switch on the user-interface thread, read by formatting on any thread.
QMutex numberLocaleLock;

// Hands out the store without locking; callers hold numberLocaleLock for as long as they use the
// reference.
std::optional<QLocale> &numberLocaleStore()
{
    static std::optional<QLocale> locale;
    return locale;
}

QLocale numberLocale()
{
    QMutexLocker locker(&numberLocaleLock);
    return numberLocaleStore().value_or(QLocale());
}

QLocale groupingLocale()
{
    // Works on a copy, so switching the grouping on here does not change the shared locale.
    // Grouping appears even when that locale was set up to omit it.
    QLocale locale = numberLocale();
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

QLocale plainLocale()
{
    QLocale locale = numberLocale();
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

qint64 roundedInteger(const TFormatArg &arg)
{
    if (arg.kind() != TFormatArg::Kind::Float)
        return arg.integer();
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double value = std::round(arg.floating());
    // Casting a double outside the qint64 range is undefined in C++, so NaN, infinities and
    // anything beyond 9.2e18 (just under 2^63) become 0 first.
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        return 0;
    return qint64(value);
}

QString shortestNumber(double value)
{
    // The fewest digits that read back as the same double, so 0.1 shows as 0.1 and not with a tail
    // of rounding digits.
    return plainLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

// The text one specifier gives for one argument; `precision` < 0 when none was written.
QString convert(QChar type, int precision, const TFormatArg &arg)
{
    using Kind = TFormatArg::Kind;
    const char16_t t = type.toLower().unicode();
    // A text argument ignores the specifier's letter. Only "%s" with a precision cuts it: "%.3s"
    // of "abcdef" gives "abc".
    if (arg.kind() == Kind::Text)
        return t == u's' && precision >= 0 ? arg.text().left(precision) : arg.text();

    switch (t) {
    case u's':
        if (arg.kind() == Kind::Count)
            return groupingLocale().toString(arg.integer());
        return arg.kind() == Kind::Float ? shortestNumber(arg.floating()) : QString::number(arg.integer());
    case u'd':
    case u'u': {
        if (arg.kind() == Kind::Count)
            return groupingLocale().toString(arg.integer());
        qint64 value = roundedInteger(arg);
        // A negative "%u" shows the low 32 bits as unsigned: -1 gives 4294967295.
        if (t == u'u' && value < 0)
            value = qint64(quint32(value));
        QString digits = QString::number(value < 0 ? -value : value);
        // For integers the precision is a minimum number of digits. The sign is added afterwards
        // and does not count: "%.3d" of -7 gives "-007".
        if (precision > digits.size())
            digits = QString(precision - digits.size(), u'0') + digits;
        return value < 0 ? u'-' + digits : digits;
    }
    case u'x': {
        const qint64 value = roundedInteger(arg);
        // Negative values are cut to 32 bits, so -1 gives FFFFFFFF and not sixteen digits.
        QString digits = QString::number(value < 0 ? quint64(quint32(value)) : quint64(value), 16).toUpper();
        if (precision > digits.size())
            digits = QString(precision - digits.size(), u'0') + digits;
        return digits;
    }
    case u'n':
    case u'm':
        // floating() also serves integer arguments, so 1234 under "%n" reads 1,234.00 in an
        // English locale.
        return groupingLocale().toString(arg.floating(), 'f', precision < 0 ? 2 : precision);
    case u'f':
        return plainLocale().toString(arg.floating(), 'f', precision < 0 ? 2 : precision);
    case u'e':
        return plainLocale().toString(arg.floating(), 'e', precision < 0 ? 15 : precision);
    case u'g':
        return precision < 0 ? shortestNumber(arg.floating())
                             : plainLocale().toString(arg.floating(), 'g', precision);
    }
    return QString();
}

// Must accept the same letters as the switch in convert: a letter added only here would print as
// an empty text.
bool isType(QChar c)
{
    switch (c.toLower().unicode()) {
    case u's':
    case u'd':
    case u'u':
    case u'x':
    case u'n':
    case u'm':
    case u'f':
    case u'e':
    case u'g':
        return true;
    default:
        return false;
    }
}

// Reads decimal digits at `pos`; -1 when there are none.
int readNumber(const QString &text, qsizetype &pos)
{
    int value = -1;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give nonsense;
    // the test for 128 keeps them out.
    while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128) {
        value = (value < 0 ? 0 : value) * 10 + (text[pos].unicode() - u'0');
        // The cap keeps value from overflowing, and it is still far above MaxWidth, so an absurd
        // width stays recognisable as one.
        if (value > 1000000)
            value = 1000000;
        ++pos;
    }
    return value;
}

} // namespace

QString FormatText(const QString &format, const QList<TFormatArg> &args)
{
    QString out;
    out.reserve(format.size() + 16);
    qsizetype next = 0; // the argument the next specifier takes
    qsizetype pos = 0;
    while (pos < format.size()) {
        const qsizetype percent = format.indexOf(u'%', pos);
        if (percent < 0) {
            out += QStringView(format).mid(pos);
            break;
        }
        out += QStringView(format).mid(pos, percent - pos);
        qsizetype p = percent + 1;
        if (p < format.size() && format[p] == u'%') {
            out += u'%';
            pos = p + 1;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        qsizetype index = next;
        const qsizetype numberStart = p;
        // Leading digits may be an index or a width, and only a colon after them tells which.
        // Without it the position goes back and they are read again as the width: "%1:5d" is
        // argument 1 in width 5, "%5d" just width 5.
        int number = readNumber(format, p);
        if (number >= 0 && p < format.size() && format[p] == u':') {
            index = number;
            ++p;
            number = -1;
        } else {
            p = numberStart;
        }
        bool left = false;
        if (p < format.size() && format[p] == u'-') {
            left = true;
            ++p;
        }
        const int width = readNumber(format, p);
        int precision = -1;
        if (p < format.size() && format[p] == u'.') {
            ++p;
            // A dot without digits means precision 0, as in printf.
            precision = qMax(0, readNumber(format, p));
        }
        if (p >= format.size() || !isType(format[p])) {
            // Not a specifier this formatter knows: the percent sign stays as it is.
            out += u'%';
            // Scanning goes on right after the percent sign, so the characters tried as a
            // specifier are output as plain text and a later "%" among them still counts.
            pos = percent + 1;
            continue;
        }
        const QChar type = format[p];
        pos = p + 1;
        if (index < 0 || index >= args.size()) {
            out += QStringView(format).mid(percent, pos - percent); // no argument: as written
            next = index + 1;
            continue;
        }
        QString value = convert(type, qMin(precision, MaxWidth), args[index]);
        // An explicit index also moves the sequence: after "%1:s" a plain "%s" takes argument 2.
        next = index + 1;
        // The width only pads; a longer value is never cut, and a width above MaxWidth is ignored.
        if (width > value.size() && width <= MaxWidth) {
            const QString pad(width - value.size(), u' ');
            value = left ? value + pad : pad + value;
        }
        out += value;
    }
    return out;
}

QLocale TextNumberLocale()
{
    return numberLocale();
}

namespace
{
// The collator of the locale shown, made again only when that locale changes (a list of many
// rows compares often); one per thread, as a collator is not shared between threads.
const QCollator &userCollator()
{
    thread_local std::optional<QCollator> collator;
    const QLocale locale = TextNumberLocale();
    if (!collator || collator->locale() != locale) {
        collator.emplace(locale);
        collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return *collator;
}
} // namespace

void SortForUser(QStringList &texts)
{
    const QCollator &collator = userCollator();
    // Each key is computed once and carries the index of its text, so sorting compares keys
    // without collating the strings again. The stable sort keeps texts with equal keys in their
    // given order.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        keys.emplace_back(collator.sortKey(texts.at(i).toCaseFolded()), i); // not every sort key ignores case
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QStringList sorted;
    sorted.reserve(texts.size());
    for (const auto &key : keys)
        sorted.append(texts.at(key.second));
    texts = std::move(sorted);
}

int CompareForUser(const QString &a, const QString &b)
{
    const int r = userCollator().compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool LessForUser(const QString &a, const QString &b)
{
    return CompareForUser(a, b) < 0;
}

void SetTextNumberLocale(const std::optional<QLocale> &locale)
{
    QMutexLocker locker(&numberLocaleLock);
    numberLocaleStore() = locale;
}
