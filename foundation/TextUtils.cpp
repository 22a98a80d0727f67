// Joins, parts, fields, lines, trimming, case, search and small tests of texts.
#include "foundation/TextUtils.h"

#include "foundation/TextEncoding.h"
#include "platform/CodePages.h"

#include <QLocale>

#include <array>
#include <atomic>
#include <cstring>

namespace
{

constexpr QChar kBlank = QLatin1Char(' ');
constexpr QChar kLf = QLatin1Char('\n');
constexpr QChar kCr = QLatin1Char('\r');

// Called by CapitalizeWords when it changes a text; null means nobody is told.
std::atomic<void (*)()> g_dataChangedHandler{nullptr};
// Read by the WideReplaceAll without a matchCase argument, which ignores case until this is set.
std::atomic<bool> g_replaceMatchCase{false};

// Case maps indexed by the byte value, built by way of the wide character of each byte. A byte
// starts out mapped to itself and stays so when its other case has no ANSI byte, so conversion
// never loses a character or changes a length.
struct AnsiCaseTables {
    std::array<char, 256> upper{};
    std::array<char, 256> lower{};
    AnsiCaseTables()
    {
        for (int b = 0; b < 256; ++b) {
            upper[b] = lower[b] = static_cast<char>(b);
            const QChar c(AnsiByteToWide(static_cast<unsigned char>(b)));
            const int u = WideCharToAnsiByte(c.toUpper().unicode());
            const int l = WideCharToAnsiByte(c.toLower().unicode());
            if (u >= 0)
                upper[b] = static_cast<char>(u);
            if (l >= 0)
                lower[b] = static_cast<char>(l);
        }
    }
};

const AnsiCaseTables &caseTables()
{
    // Built on first use; C++ guarantees that this happens once even when several threads arrive
    // together.
    static const AnsiCaseTables t;
    return t;
}

QString trimChars(const QString &text, bool left, bool right, bool full)
{
    qsizetype b = 0, e = text.size();
    // The full form takes off every character up to code 32, tabs and line breaks included; the
    // other form takes off blanks alone.
    auto trimmed = [full](QChar c) { return full ? c.unicode() <= 32 : c == kBlank; };
    // The right end goes first and bounds the left one, so a text of nothing but blanks ends with
    // b equal to e and gives an empty result.
    if (right)
        while (e > b && trimmed(text[e - 1]))
            --e;
    if (left)
        while (b < e && trimmed(text[b]))
            ++b;
    // With nothing to trim the text itself is returned, which shares its data instead of copying.
    if (b == 0 && e == text.size())
        return text;
    return text.mid(b, e - b);
}

// Reads a decimal number: sign, digits, one decimal separator, exponent. No blanks, no grouping.
bool parseDecimal(const QByteArray &text, char separator, double *value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    QByteArray c;
    c.reserve(n);
    if (i < n && (text[i] == '+' || text[i] == '-'))
        c += text[i++];
    int digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        c += text[i++];
        ++digits;
    }
    if (i < n && text[i] == separator) {
        c += '.';
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            c += text[i++];
            ++digits;
        }
    }
    // Digits on both sides are counted together, so ".5" and "5." are numbers while "." and "-"
    // are not.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            c += text[i++];
        int expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            c += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // The whole text has to be used up; "12 km" is no number.
    if (i != n)
        return false;
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok)
        return false;
    *value = v;
    return true;
}

char textUtilsSystemDecimalSeparator()
{
    // Callers replace and compare single bytes, so a separator that is longer or not ASCII cannot
    // be used and the dot stands in.
    const QString sep = QLocale::system().decimalPoint();
    if (sep.size() == 1 && sep[0].unicode() < 128)
        return static_cast<char>(sep[0].unicode());
    return '.';
}

} // namespace

// --- Joining -----------------------------------------------------------------------------------

QString JoinNonEmpty(const QString &first, const QString &second, const QString &separator)
{
    return JoinNonEmptyUntrimmed(WideTrimBlanks(first), WideTrimBlanks(second), separator);
}

QString JoinNonEmptyUntrimmed(const QString &first, const QString &second, const QString &separator)
{
    // The separator appears only between two non-empty parts; otherwise the sum is simply the part
    // that has content.
    if (!first.isEmpty() && !second.isEmpty())
        return first + separator + second;
    return first + second;
}

QString JoinWithBlank(const QString &first, const QString &second)
{
    // Trimmed parts need no trimming after the join; with one part empty the other is the
    // answer as it is (names join many empty parts, and this keeps them free of copies).
    const QString a = WideTrimBlanks(first);
    const QString b = WideTrimBlanks(second);
    if (a.isEmpty() && b.isEmpty())
        return WideTrimBlanks(a + kBlank + b);
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    return a + kBlank + b;
}

QString JoinWithComma(const QString &first, const QString &second)
{
    const QString a = WideTrimBlanks(first);
    const QString b = WideTrimBlanks(second);
    // Trimming blanks leaves line breaks in place, so the first part may end in one. The break
    // then already separates the parts and no comma is added: "a\n" and "b" give "a\nb".
    if (!a.isEmpty() && !b.isEmpty() && !a.endsWith(kCr) && !a.endsWith(kLf))
        return a + QLatin1String(", ") + b;
    return a + b;
}

QString JoinLines(const QString &text, const QString &separator)
{
    QString t = text;
    // CR LF has to go before the single CR; the other way round every CR LF would turn into two
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(kCr, kLf);
    t.replace(QLatin1String("\n\n"), QLatin1String("\n")); // one pass: three breaks leave two
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == kLf)
        ++b;
    while (e > b && t[e - 1] == kLf)
        --e;
    t = t.mid(b, e - b);

    // The trimming and punctuation rules below apply only to separators that start with a mark
    // such as ", ". For any other, or an empty one, each break is replaced as it is and blanks
    // around it stay.
    if (separator.isEmpty() || !IsPunctuationMark(separator[0])) {
        t.replace(kLf, separator);
        return t;
    }
    qsizetype p = t.indexOf(kLf);
    if (p < 0)
        return t;

    // Every break: the text before it and the text after it are fully trimmed, then the break
    // becomes the separator, or only its rest after a line that ends in a punctuation mark.
    const QString rest = WideTrimFull(t.mid(p + 1));
    QString out = WideTrimFull(t.left(p));
    qsizetype pos = 0;
    for (;;) {
        // With ", " the lines "a" and "b" give "a, b", but "Hello." and "World" give "Hello.
        // World": the comma is dropped after the full stop and the blank kept.
        if (!out.isEmpty() && IsPunctuationMark(out.back()))
            out += QStringView(separator).mid(1);
        else
            out += separator;
        const qsizetype q = rest.indexOf(kLf, pos);
        if (q < 0) {
            out += QStringView(rest).mid(pos);
            break;
        }
        out += QStringView(rest).mid(pos, q - pos);
        while (!out.isEmpty() && out.back().unicode() <= 32)
            out.chop(1);
        pos = q + 1;
        // This also runs over further breaks, so a line of blanks between two lines adds no second
        // separator: "a\nb\n \nc" with ", " gives "a, b, c".
        while (pos < rest.size() && rest[pos].unicode() <= 32)
            ++pos;
    }
    return out;
}

QString JoinLinesWithComma(const QString &text)
{
    return JoinLines(text, QStringLiteral(", "));
}

// --- Parts of a text ---------------------------------------------------------------------------

QString TextBefore(const QString &text, const QString &separator)
{
    QStringView t(text);
    // For separators other than "=" a leading key is dropped first: "NAME=John/Doe" gives "John"
    // for "/" and "NAME" for "=". An empty separator cuts nothing.
    if (separator != QLatin1String("=")) {
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq >= 0)
            t = t.mid(eq + 1);
    }
    const qsizetype p = separator.isEmpty() ? -1 : t.indexOf(separator);
    if (p >= 0)
        t = t.left(p);
    return WideTrimBlanks(t.toString());
}

QString TextAfter(const QString &text, QChar separator)
{
    const qsizetype p = text.indexOf(separator);
    // Without the separator the whole text comes back, trimmed, so the result does not tell
    // whether it was found.
    return WideTrimBlanks(p >= 0 ? text.mid(p + 1) : text);
}

QString TextAfterLastChar(const QString &text, QChar ch)
{
    const qsizetype p = text.lastIndexOf(ch);
    // Unlike TextAfter this does not trim the result.
    return p >= 0 ? text.mid(p + 1) : text;
}

QString GetFirstWord(const QString &text)
{
    // Only a blank ends the word, so a text that starts with a blank gives an empty word.
    const qsizetype p = text.indexOf(kBlank);
    return p >= 0 ? text.left(p) : text;
}

QString CopyToEnd(const QString &text, int position)
{
    // Positions count from 1 and smaller ones mean the start: position 2 of "abc" gives "bc",
    // position 4 an empty text.
    if (position < 1)
        position = 1;
    if (position > text.size())
        return {};
    return text.mid(position - 1);
}

QByteArray AnsiCopyToEnd(const QByteArray &text, int position)
{
    if (position < 1)
        position = 1;
    if (position > text.size())
        return {};
    return text.mid(position - 1);
}

int GetCharCodeAt(const QString &text, int index)
{
    // The index counts from 0, unlike the positions of CopyToEnd. An index outside the text gives
    // 0 and not an error.
    if (index < 0 || index >= text.size())
        return 0;
    return text[index].unicode();
}

QByteArray PCharToAnsi(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

bool IsNullOrEmpty(const char *text)
{
    return !text || !*text;
}

const char *GetOptionalCStr(const QByteArray &text)
{
    // The text "0" counts as no value, just like an empty one. Otherwise the pointer leads into
    // the caller's array and holds only while that array lives unchanged.
    if (text.isEmpty() || text == "0")
        return nullptr;
    return text.constData();
}

// --- Delimited fields --------------------------------------------------------------------------

QString GetDelimitedField(const QString &text, int index, QChar delimiter)
{
    // Fields count from 0. A field beyond the last one and a field without content both come back
    // empty; CountFields tells them apart.
    if (index < 0)
        return {};
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype p = text.indexOf(delimiter, start);
        if (p < 0)
            return {};
        start = p + 1;
    }
    const qsizetype end = text.indexOf(delimiter, start);
    // A length of -1 makes mid run to the end, which is what the last field needs, having no
    // delimiter after it.
    return text.mid(start, end < 0 ? -1 : end - start);
}

int CountFields(const QString &text, QChar delimiter)
{
    // An empty text counts as one empty field here, whereas CountDelimitedParts gives 0 for it.
    return int(text.count(delimiter)) + 1;
}

int CountDelimitedParts(const QByteArray &text, char delimiter)
{
    return text.isEmpty() ? 0 : int(text.count(delimiter)) + 1;
}

QString GetWordAt(const QString &text, int index)
{
    // Each blank delimits, so two in a row have an empty word between them; CopyNthWord treats
    // such a run as one gap.
    return GetDelimitedField(text, index, kBlank);
}

void SplitCommaList(const QString &text, QStringList &list)
{
    list.clear();
    QStringView t(text);
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // Anything up to the first "=" is taken as a key and dropped: "X=a, b" gives "a" and "b".
    if (eq >= 0)
        t = t.mid(eq + 1);
    // The loop ends once nothing is left, so a comma at the very end adds no empty item ("a,"
    // gives one item), while "a,,b" keeps the empty one in the middle.
    while (!t.isEmpty()) {
        const qsizetype p = t.indexOf(QLatin1Char(','));
        if (p < 0) {
            list.append(t.toString());
            break;
        }
        list.append(t.left(p).toString());
        t = t.mid(p + 1);
    }
    for (QString &item : list)
        item = WideTrimBlanks(item);
}

// --- Lines -------------------------------------------------------------------------------------

QString GetLine(const QString &text, int lineNumber)
{
    // Lines count from 1. A missing line and an empty line both give an empty text.
    if (lineNumber < 1)
        return {};
    qsizetype start = 0;
    for (int n = lineNumber; n > 1; --n) {
        if (start >= text.size())
            return {};
        const qsizetype p = text.indexOf(kLf, start);
        if (p < 0)
            return {};
        start = p + 1;
    }
    if (start >= text.size())
        return {};
    QStringView line = QStringView(text).mid(start);
    const qsizetype lf = line.indexOf(kLf);
    if (lf >= 0)
        line = line.left(lf);
    // Takes off the CR of a CR LF ending; the line is cut at the first CR wherever it stands.
    const qsizetype cr = line.indexOf(kCr);
    if (cr >= 0)
        line = line.left(cr);
    return line.toString();
}

QString GetAnsiLine(const char *text, int lineNumber)
{
    if (!text || lineNumber < 1)
        return {};
    const char *p = text;
    for (int n = lineNumber; n > 1; --n) {
        if (!*p)
            return {};
        // Searching the raw bytes works before the encoding is known, because byte 0A stands for a
        // line feed alone in UTF-8 and in Windows-1252.
        const char *lf = std::strchr(p, '\n');
        if (!lf)
            return {};
        p = lf + 1;
    }
    if (!*p)
        return {};
    // The rest of the text is decoded as a whole (UTF-8 or ANSI), then cut.
    QString line = PCharToWide(p);
    const qsizetype lf = line.indexOf(kLf);
    if (lf >= 0)
        line.truncate(lf);
    const qsizetype cr = line.indexOf(kCr);
    if (cr >= 0)
        line.truncate(cr);
    return line;
}

int CountLines(const QString &text)
{
    // Counts breaks plus one, so an empty text has one line and "a\n" has two; CountAnsiLines
    // gives 0 and 1 for the same texts.
    return int(text.count(kLf)) + 1;
}

int CountAnsiLines(const char *text)
{
    if (!text || !*text)
        return 0;
    int lines = 0;
    const char *p = text;
    for (; *p; ++p)
        if (*p == '\n')
            ++lines;
    // A last line without a break still counts: "a\nb" has one break and two lines. Looking back
    // one byte is possible because empty texts have returned above.
    if (p[-1] != '\n')
        ++lines;
    return lines;
}

int CountChar(const QString &text, QChar ch)
{
    return int(text.count(ch));
}

QString RemoveFirstLine(const QString &text)
{
    const qsizetype p = text.indexOf(kLf);
    // A text without a break is a single line, so nothing remains.
    return p >= 0 ? text.mid(p + 1) : QString();
}

QString RemoveTrailingLineBreak(const QString &text)
{
    // Tested first so that CR LF goes as one break; at most one break is removed.
    if (text.endsWith(QLatin1String("\r\n")))
        return text.left(text.size() - 2);
    if (text.endsWith(kCr) || text.endsWith(kLf))
        return text.left(text.size() - 1);
    return text;
}

QString TrimLineBreaks(const QString &text)
{
    QStringView t(text);
    // The pairs go before the single line feeds; taking LF off "a\r\n" first would leave its CR at
    // the end.
    while (t.endsWith(QLatin1String("\r\n")))
        t.chop(2);
    while (t.startsWith(QLatin1String("\r\n")))
        t = t.mid(2);
    while (t.endsWith(kLf))
        t.chop(1);
    while (t.startsWith(kLf))
        t = t.mid(1);
    return t.size() == text.size() ? text : t.toString();
}

// --- Trimming, repeats and spaces --------------------------------------------------------------

QString WideTrimBlanks(const QString &text)
{
    return trimChars(text, true, true, false);
}

QString WideTrimLeftBlanks(const QString &text)
{
    return trimChars(text, true, false, false);
}

QString WideTrimRightBlanks(const QString &text)
{
    return trimChars(text, false, true, false);
}

QString WideTrimFull(const QString &text)
{
    return trimChars(text, true, true, true);
}

QByteArray AnsiTrimFull(const QByteArray &text)
{
    qsizetype b = 0, e = text.size();
    // Plain char may be signed, and then bytes from 80 up would be negative, pass as 32 or less
    // and be trimmed like blanks. The cast prevents that.
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    return (b == 0 && e == text.size()) ? text : text.mid(b, e - b);
}

QString RemoveLeadingRepeats(const QString &text, const QString &pattern)
{
    // Every text starts with an empty pattern, so without this test the loop below would never
    // end.
    if (pattern.isEmpty())
        return text;
    QStringView t(text);
    while (t.startsWith(pattern))
        t = t.mid(pattern.size());
    return t.toString();
}

QString RemoveTrailingRepeats(const QString &text, const QString &pattern)
{
    if (pattern.isEmpty())
        return text;
    QStringView t(text);
    while (t.endsWith(pattern))
        t.chop(pattern.size());
    return t.toString();
}

QString CollapseSpaces(const QString &text)
{
    if (!text.contains(QLatin1String("  ")))
        return text;
    QString out;
    out.reserve(text.size());
    // A blank is dropped when the output already ends in one: "a   b" becomes "a b". A run at the
    // start shrinks to one blank too, and tabs stay.
    for (QChar c : text)
        if (!(c == kBlank && !out.isEmpty() && out.back() == kBlank))
            out += c;
    return out;
}

QByteArray RemoveCurrentDirParts(const QByteArray &path)
{
    QByteArray p = path;
    return p.replace("\\.\\", "\\");
}

QString RemoveCurrentDirParts(const QString &path)
{
    QString p = path;
    return p.replace(QLatin1String("\\.\\"), QLatin1String("\\"));
}

// --- Case and characters -----------------------------------------------------------------------

void SetTextDataChangedHandler(void (*handler)())
{
    g_dataChangedHandler.store(handler);
}

QString CapitalizeWords(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Everything is lowered first, so capitals inside a word are lost: "McDONALD" becomes
    // "Mcdonald".
    QString out = text.toLower();
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        bool start = i == 0;
        if (!start) {
            const QChar prev = out[i - 1];
            // Digits do not start a word: '1st' stays '1st', while "o'neil" becomes "O'Neil".
            start = prev == kBlank || prev == QLatin1Char('.') || prev == QLatin1Char('-') ||
                    (prev.unicode() < 65 && !prev.isDigit());
        }
        if (start)
            out[i] = out[i].toUpper();
    }
    if (out != text) {
        // The pointer is loaded once, so the test and the call use the same handler even if
        // another thread replaces it in between. It runs on the calling thread, before the result
        // is returned.
        if (auto handler = g_dataChangedHandler.load())
            handler();
    }
    return out;
}

char AnsiUpperChar(char ch)
{
    // The cast keeps bytes from 80 up from becoming negative table indexes.
    return caseTables().upper[static_cast<unsigned char>(ch)];
}

char AnsiLowerChar(char ch)
{
    return caseTables().lower[static_cast<unsigned char>(ch)];
}

QByteArray AnsiUpperCase(const QByteArray &text)
{
    const auto &t = caseTables().upper;
    QByteArray out(text);
    for (char &c : out)
        c = t[static_cast<unsigned char>(c)];
    return out;
}

QByteArray AnsiLowerCase(const QByteArray &text)
{
    const auto &t = caseTables().lower;
    QByteArray out(text);
    for (char &c : out)
        c = t[static_cast<unsigned char>(c)];
    return out;
}

QByteArray LowerCaseNoControlChars(const QByteArray &text)
{
    QByteArray out = AnsiLowerCase(text);
    // Replaces every byte below 32, so tabs and line breaks turn into underscores as well.
    for (char &c : out)
        if (static_cast<unsigned char>(c) < 32)
            c = '_';
    return out;
}

bool IsPunctuationMark(QChar ch)
{
    // JoinLines uses this set twice, for the start of its separator and for the ends of lines, so
    // a mark added here changes both decisions.
    switch (ch.unicode()) {
    case u'!':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
        return true;
    default:
        return false;
    }
}

// --- Searching and replacing -------------------------------------------------------------------

const char *FindTextNoCase(const char *text, const char *pattern)
{
    // An empty pattern counts as not found, as does a missing pointer.
    if (!text || !pattern || !*pattern)
        return nullptr;
    const auto &up = caseTables().upper;
    const size_t n = std::strlen(text);
    const size_t m = std::strlen(pattern);
    if (n < m)
        return nullptr;
    for (size_t i = 0; i + m <= n; ++i) {
        size_t k = 0;
        // Compares byte by byte through the upper-case table, so both texts are taken as
        // Windows-1252. The result points into text, not to a copy.
        while (k < m &&
               up[static_cast<unsigned char>(text[i + k])] == up[static_cast<unsigned char>(pattern[k])])
            ++k;
        if (k == m)
            return text + i;
    }
    return nullptr;
}

const char *FindWordNoCase(const char *text, const char *word)
{
    if (!text || !word || !*word)
        return nullptr;
    // The added blank makes the word match where it ends: "von" is not found in "vonder Heide".
    const QByteArray withBlank = QByteArray(word) + ' ';
    if (const char *p = FindTextNoCase(text, withBlank.constData()))
        return p;
    // At the end of the text no blank follows the word, so that place is tested separately.
    const size_t n = std::strlen(text);
    const size_t m = std::strlen(word);
    if (n >= m && std::memcmp(text + n - m, word, m) == 0)
        return text + n - m;
    return nullptr;
}

bool WideContains(const QString &text, const QString &part)
{
    // QString::contains holds for an empty part; here an empty part is never contained.
    return !part.isEmpty() && text.contains(part);
}

bool WideContainsText(const QString &text, const QString &part)
{
    return !part.isEmpty() && text.toLower().contains(part.toLower());
}

bool WideStartsText(const QString &text, const QString &prefix)
{
    return text.size() >= prefix.size() && text.startsWith(prefix, Qt::CaseInsensitive);
}

int AnsiLastPos(const QByteArray &pattern, const QByteArray &text)
{
    if (pattern.isEmpty())
        return 0;
    // Positions count from 1, and the -1 of a failed search becomes 0: the last "/" of "a/b/c" is
    // at 4.
    return int(text.lastIndexOf(pattern)) + 1;
}

void SetWideReplaceMatchCase(bool matchCase)
{
    g_replaceMatchCase.store(matchCase);
}

bool WideReplaceMatchCase()
{
    return g_replaceMatchCase.load();
}

QString WideReplaceAll(const QString &text, const QString &oldText, const QString &newText)
{
    return WideReplaceAll(text, oldText, newText, WideReplaceMatchCase());
}

QString WideReplaceAll(const QString &text, const QString &oldText, const QString &newText, bool matchCase)
{
    if (text.isEmpty() || oldText.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A text without a match is returned as it is, sharing its data, before a copy is made for
    // replacing.
    if (!text.contains(oldText, cs))
        return text;
    QString out = text;
    return out.replace(oldText, newText, cs);
}

QString RemoveTextAll(const QString &text, const QString &pattern)
{
    QString out = text;
    // Ignores case whatever SetWideReplaceMatchCase says. The result is trimmed even when the
    // pattern is empty or missing from the text.
    if (!pattern.isEmpty())
        out.remove(pattern, Qt::CaseInsensitive);
    return WideTrimBlanks(out);
}

// --- Numbers -----------------------------------------------------------------------------------

double StrToFloatTolerant(const QByteArray &text, int defaultValue)
{
    return StrToFloatTolerant(text, defaultValue, textUtilsSystemDecimalSeparator());
}

double StrToFloatTolerant(const QByteArray &text, int defaultValue, char decimalSeparator)
{
    QByteArray t = AnsiTrimFull(text);
    double v = 0;
    if (parseDecimal(t, decimalSeparator, &v))
        return v;
    // Up to three readings: as written, with commas as the separator, then with dots as the
    // separator too. With separator ",", "3.5" fails twice and succeeds as "3,5". Grouped numbers
    // such as "1.234,5" end up with two separators, fail each time and give the default.
    t.replace(',', decimalSeparator);
    if (parseDecimal(t, decimalSeparator, &v))
        return v;
    t.replace('.', decimalSeparator);
    if (parseDecimal(t, decimalSeparator, &v))
        return v;
    return double(defaultValue);
}

int StrToIntAtLeast(const QByteArray &text, int minimum)
{
    const QByteArray t = AnsiTrimFull(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    // A sign with nothing after it, and an empty text, are no numbers.
    if (i >= t.size())
        return minimum;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return minimum;
        v = v * 10 + (t[i] - '0');
        // Checked after each digit so that v cannot overflow however long the text is. One more
        // than INT32_MAX may pass here because it is valid with a minus sign; the range test after
        // the sign rejects the positive one.
        if (v > qint64(INT32_MAX) + 1)
            return minimum;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return minimum;
    // Malformed, out-of-range and too small values all give the minimum, so callers cannot tell
    // them apart.
    return v < minimum ? minimum : int(v);
}

bool IsAllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    // Compares codes and not QChar::isDigit, so digits of other scripts do not pass.
    for (QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

QString ExtractDigits(const QString &text)
{
    QString out;
    // Digits from separate numbers run together: "12.03.1900" gives "12031900".
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

int LeadingInt(const QByteArray &text)
{
    qint64 v = 0;
    // Neither signs nor blanks are skipped: "12a" gives 12, while "-5" and " 5" give 0.
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        if (v > INT32_MAX)
            return 0; // beyond 32 bits: the caller's default
    }
    return int(v);
}

std::uint64_t PowerOfTwo(int n)
{
    if (n <= 0)
        return 1;
    // Shifting a 64-bit value by 64 or more is undefined in C++, so the result is set to 0, as if
    // the bit had been pushed out.
    if (n >= 64)
        return 0;
    return std::uint64_t(1) << n;
}

QString ToRomanNumeral(int value)
{
    struct Step {
        int value;
        const char *symbol;
    };
    // The loop below takes the largest step that fits, so the values have to stay in falling
    // order, with pairs such as CM among them: 1994 becomes M, CM, XC, IV. There is no step for
    // 4000 or 5000, so 4000 gives MMMM. Zero and negative values match no step and give an empty
    // text.
    static constexpr Step steps[] = {{1000000, "{M}"}, {100000, "[M]"}, {10000, "(M)"}, {1000, "M"},
                                     {900, "CM"},      {500, "D"},      {400, "CD"},    {100, "C"},
                                     {90, "XC"},       {50, "L"},       {40, "XL"},     {10, "X"},
                                     {9, "IX"},        {5, "V"},        {4, "IV"},      {1, "I"}};
    QString out;
    for (const Step &s : steps) {
        while (value >= s.value) {
            out += QLatin1String(s.symbol);
            value -= s.value;
        }
    }
    return out;
}

// --- Call-name marks ---------------------------------------------------------------------------

QString UnderscoresToMarks(const QString &text)
{
    const qsizetype first = text.indexOf(QLatin1Char('_'));
    if (first < 0)
        return text;
    QString out = text;
    out[first] = kCallNameStart;
    // The first underscore has already been replaced in out, so a text with a single one finds
    // nothing here and gets its end mark at the very end. Underscores between the first and the
    // last stay as they are.
    const qsizetype last = out.lastIndexOf(QLatin1Char('_'));
    if (last >= 0)
        out[last] = kCallNameEnd;
    else
        out += kCallNameEnd;
    return out;
}

QString MarkWithUnderscores(const QString &text, const QString &part)
{
    if (part.isEmpty())
        return text;
    const qsizetype p = text.indexOf(part);
    if (p < 0)
        return text;
    QString out = text;
    // The later underscore goes in first; inserting at p before that would shift the end of the
    // part by one. Only the first occurrence is marked: "Maria" in "Anna Maria" gives "Anna
    // _Maria_".
    out.insert(p + part.size(), QLatin1Char('_'));
    out.insert(p, QLatin1Char('_'));
    return out;
}

QString RemoveUnderscores(const QString &text)
{
    QString out = text;
    return out.remove(QLatin1Char('_'));
}

QString TextBetweenUnderscores(const QString &text)
{
    const qsizetype first = text.indexOf(QLatin1Char('_'));
    const qsizetype last = text.lastIndexOf(QLatin1Char('_'));
    // Needs two different underscores; with just one, first and last are the same position.
    if (first < 0 || last <= first)
        return {};
    // Text such as "___" would otherwise yield its inner underscore as content.
    bool onlyUnderscores = true;
    for (qsizetype i = first; i <= last && onlyUnderscores; ++i)
        onlyUnderscores = text[i] == QLatin1Char('_');
    if (onlyUnderscores)
        return {};
    // Inner underscores are kept: "_Anna_Maria_" gives "Anna_Maria".
    return text.mid(first + 1, last - first - 1);
}

// --- Tests and codes ---------------------------------------------------------------------------

bool IsUrl(const QString &text)
{
    // The prefixes are compared with case, so they match in lower case alone.
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")) ||
           text.startsWith(QLatin1String("ftp://")) || text.startsWith(QLatin1String("www."));
}

bool IsMailtoLink(const QString &text)
{
    return text.startsWith(QLatin1String("mailto:"));
}

bool IsFileUrl(const QString &text)
{
    if (!IsUrl(text) || text.endsWith(QLatin1Char('/')))
        return false;
    QStringView part(text);
    const qsizetype scheme = part.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        part = part.mid(scheme + 3);
    const qsizetype dot = part.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // The last dot has to come after the last slash, so "a/b.pdf" passes and "a.b/c" does not.
    return dot >= 0 && slash < dot;
}

bool IsXref(const QString &text)
{
    const qsizetype n = text.size();
    // The length is tested first, which makes the indexes 1 and n - 2 valid. "@I1@" passes; "@@"
    // and "@@I1@" do not.
    return n > 2 && text[0] == QLatin1Char('@') && text[n - 1] == QLatin1Char('@') &&
           text[1] != QLatin1Char('@') && text[n - 2] != QLatin1Char('@');
}

bool IsXrefAnsi(const QByteArray &text)
{
    const qsizetype n = text.size();
    return n > 2 && text[0] == '@' && text[n - 1] == '@' && text[1] != '@' && text[n - 2] != '@';
}

namespace
{

// An xref of more than two characters loses one "@" at each end it has one.
template <class View> View withoutXrefAts(View t)
{
    if (t.size() <= 2)
        return t;
    // Each end is looked at on its own, so "@I1" loses its single "@" as well as "@I1@" losing
    // both.
    if (t.front() == u'@')
        t = t.sliced(1);
    if (!t.isEmpty() && t.back() == u'@')
        t.chop(1);
    return t;
}

} // namespace

QString StripXrefAts(const QString &text)
{
    return text.size() <= 2 ? text : withoutXrefAts(QStringView(text)).toString();
}

QByteArrayView StripXrefAts(QByteArrayView xref)
{
    // The result is a view into the caller's bytes, which have to outlive it; the QString overload
    // returns a text of its own.
    return withoutXrefAts(xref);
}

QString SexCodeToGedcom(int sexCode)
{
    switch (sexCode) {
    case 1:
        return QStringLiteral("M");
    case 2:
        return QStringLiteral("F");
    case 3:
        return QStringLiteral("U");
    default:
        return {};
    }
}

int GedcomSexToCode(const QString &text)
{
    // An empty text gives 0, for which SexCodeToGedcom writes an empty text again. Otherwise the
    // first character decides, and anything but M or F in either case gives 3, "U" included.
    if (text.isEmpty())
        return 0;
    switch (text[0].unicode()) {
    case u'M':
    case u'm':
        return 1;
    case u'F':
    case u'f':
        return 2;
    default:
        return 3;
    }
}

// --- Small helpers -----------------------------------------------------------------------------

QChar FirstWideChar(const QString &text)
{
    // front() on an empty QString is undefined, so character 0 stands for no character.
    return text.isEmpty() ? QChar(0) : text.front();
}

QChar LastWideChar(const QString &text)
{
    return text.isEmpty() ? QChar(0) : text.back();
}

int CountWords(const QString &text)
{
    int words = 0;
    bool inWord = false;
    for (QChar c : text) {
        const bool sep = c == kBlank || c == QLatin1Char('\t');
        // A word is counted at its first character, so runs of separators and those at the ends
        // add nothing. Line breaks do not separate: "a\nb" is one word.
        if (!sep && !inWord)
            ++words;
        inWord = !sep;
    }
    return words;
}

int CountCharInText(const QString &text, QChar ch)
{
    return int(text.count(ch));
}

QString StripOuterParentheses(const QString &text)
{
    // Removes one pair at most: "((a))" becomes "(a)".
    if (!text.isEmpty() && text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        return text.mid(1, text.size() - 2);
    return text;
}

QByteArray CopyNthWord(const char *text, int n)
{
    // Words count from 1 here, unlike GetWordAt, which starts at 0.
    if (!text || n < 1)
        return {};
    const char *p = text;
    for (int w = 1;; ++w) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            return {};
        const char *start = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        if (w == n)
            return QByteArray(start, p - start);
    }
}

QString CutLongLines(QString text, qsizetype maxChars)
{
    const auto cutAt = [&text, maxChars](qsizetype start, qsizetype end) {
        qsizetype keep = start + maxChars;
        // If the last unit kept is the first half of a surrogate pair, its other half would be cut
        // off and leave a broken character, so the line gets one unit shorter. The test against
        // start keeps the look back inside the line when maxChars is 0.
        if (keep < end && keep > start && text.at(keep - 1).isHighSurrogate())
            --keep;
        return keep;
    };
    // The first pass only looks for a line that is too long, so the usual text comes back without
    // being rebuilt.
    bool anyLong = false;
    for (qsizetype start = 0; start <= text.size() && !anyLong;) {
        qsizetype end = text.indexOf(u'\n', start);
        end = end < 0 ? text.size() : end;
        anyLong = end - start > maxChars;
        start = end + 1;
    }
    if (!anyLong)
        return text;
    QString cut;
    // Using <= lets a text that ends in a break have its empty last line; after that line start is
    // size + 1 and the loop ends.
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        const bool lastLine = end < 0;
        end = lastLine ? text.size() : end;
        if (end - start > maxChars) {
            cut += QStringView(text).sliced(start, cutAt(start, end) - start);
            // The ellipsis comes on top of maxChars: "abcdef" cut at 4 gives "abcd" and the
            // ellipsis, five characters.
            cut += QChar(0x2026);
        } else {
            cut += QStringView(text).sliced(start, end - start);
        }
        // The last line has no break of its own, so the number of breaks stays the same as in the
        // input.
        if (!lastLine)
            cut += u'\n';
        start = end + 1;
    }
    return cut;
}
