// The one formatter for texts with %-specifiers (language texts above all):
// typed arguments, no printf, and no failure for specifiers and arguments that
// do not match.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

/// One argument of `FormatText`.
class TFormatArg
{
public:
    enum class Kind { Integer, Count, Float, Text };

    TFormatArg(int value) : m_kind(Kind::Integer), m_integer(value) {}
    TFormatArg(qint64 value) : m_kind(Kind::Integer), m_integer(value) {}
    TFormatArg(double value) : m_kind(Kind::Float), m_float(value) {}
    TFormatArg(const QString &text) : m_kind(Kind::Text), m_text(text) {}
    TFormatArg(const char *utf8) : m_kind(Kind::Text), m_text(QString::fromUtf8(utf8)) {}
    /// An integer shown with the locale's digit grouping wherever the text
    /// puts a number ("%d" included).
    static TFormatArg Count(qint64 value)
    {
        TFormatArg arg(value);
        arg.m_kind = Kind::Count;
        return arg;
    }

    Kind kind() const { return m_kind; }
    qint64 integer() const { return m_integer; }
    double floating() const { return m_kind == Kind::Float ? m_float : double(m_integer); }
    const QString &text() const { return m_text; }

private:
    Kind m_kind;
    qint64 m_integer = 0;
    double m_float = 0;
    QString m_text;
};

/// Fills the specifiers of `format` from `args`, in order:
/// - "%%" a percent sign;
/// - "%s" a text, "%d" and "%u" an integer, "%x" hexadecimal, "%n" a number with
///   the locale's digit grouping ("%.0n": no decimals; default 2), "%f", "%e",
///   "%g" and "%m" numbers with the locale's decimal separator;
/// - optional "<index>:" (argument number from 0), "-" (left-aligned), a width
///   and a precision ("%5d", "%-10s", "%.2f", "%1:s").
/// A specifier without its argument, or one that cannot be read, stays as
/// written; arguments left over are ignored. An argument of another kind than
/// the specifier asks for is shown as well as it goes (a text stays the text,
/// a number in a "%s" is written in decimal).
QString FormatText(const QString &format, const QList<TFormatArg> &args);
/// The locale whose digit grouping and decimal separator the numbers of formatted texts
/// use: the language shown (set when its texts are loaded); none: the default locale.
void SetTextNumberLocale(const std::optional<QLocale> &locale);
/// That locale (the default locale when none is set): numbers and dates shown to the user.
QLocale TextNumberLocale();
/// Sorts `texts` as the user reads them: by the collation of `TextNumberLocale` without regard
/// to case ("Übersee" between "Tod" and "Wohnort" in German and in English alike).
void SortForUser(QStringList &texts);
/// -1, 0 or 1 as `a` sorts before, with or after `b` in that order.
int CompareForUser(const QString &a, const QString &b);
/// Whether `a` sorts before `b` in that order (for std::sort and the rows of lists).
bool LessForUser(const QString &a, const QString &b);
inline QString FormatText(const QString &format, std::initializer_list<TFormatArg> args)
{
    return FormatText(format, QList<TFormatArg>(args));
}
