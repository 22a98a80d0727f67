// The writer's internal text form turned into HTML, RTF, plain text, Ami Pro and LaTeX.
#include "reports/ListTextEncoding.h"

#include "foundation/FileHelpers.h"
#include "foundation/TextEncoding.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "model/TextListHelpers.h"
#include "reports/ListWriterState.h"

#include <array>
#include <utility>

namespace
{

// A line break inside a text continues the entry, as the end of a line does.
void continueEntry()
{
    // Encoding a text thus changes the shared writer state, not just its own result; with flat
    // entries the flag goes to false, because there the next line has no hanging indent.
    TListWriterState &state = ListState();
    state.ListContinuation = !state.ListFlatEntries;
}

// Fixed replacements of the characters below 256, found by a direct look-up.
class TReplacements
{
public:
    // A row's code indexes the array without a check, so rows must keep to codes below 256. When a
    // code is given twice, the later row wins.
    TReplacements(std::initializer_list<std::pair<char16_t, const char *>> rows)
    {
        // The array has no initial value of its own; the null entries are what lets find report a
        // code without a row.
        m_text.fill(nullptr);
        for (const auto &[code, text] : rows)
            m_text[code] = text;
    }
    // Null for a code without a row and for codes from 256 up, so the encoders can ask here first
    // and then go on to their own rules.
    const char *find(char16_t c) const { return c < m_text.size() ? m_text[c] : nullptr; }

private:
    std::array<const char *, 256> m_text;
};

// Writes the low eight bits as two digits, leading zero included: 0xE9 gives "E9" and 0x0A would
// give "0A".
void appendHex2(QByteArray &out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(value >> 4) & 15];
    out += digits[value & 15];
}

// The person must not be null, since the anchor form reads its Mark. That form keeps the low 32
// bits of Mark as a signed number, so 0xFFFFFFFF gives "#-1".
QByteArray linkOpening(TPerson *person, int outputKind)
{
    if (outputKind == HtmlKindWebSite || outputKind == HtmlKindPalmWeb)
        return "<a href=\"" + ConvertTextToHtmlAttribute(PersonPageFileName(person)) + "\">";
    return "<a href=\"#" + QByteArray::number(std::int32_t(person->Mark & 0xffffffff)) + "\">";
}

// RTF counts font sizes in half points: a setting of "12" gives 24. Text that is no whole number,
// zero and negative sizes fall back to 10 points, which gives 20.
int listFontHalfPoints()
{
    bool ok = false;
    const int points = Settings().Schrift.Groesse.trimmed().toInt(&ok);
    return (ok && points > 0 ? points : 10) * 2;
}

} // namespace

QByteArray HtmlEncodeText(const QString &text, bool nonBreakingBlanks, QList<TPerson *> *linkedPersons,
                          int outputKind)
{
    // Codes 3 and 4 come out as real angle brackets, while a "<" or ">" typed in the text is
    // escaped. Builders can so pass on markup without the user's text being taken for tags.
    static const TReplacements table({{1, "<b>"},
                                      {2, "</b>"},
                                      {3, "<"},
                                      {4, ">"},
                                      {5, "<u>"},
                                      {6, "</u>"},
                                      {7, "<h2>"},
                                      {8, "</h2>"},
                                      {u'&', "&amp;"},
                                      {u'<', "&lt;"},
                                      {u'>', "&gt;"},
                                      {0xE4, "&auml;"},
                                      {0xC4, "&Auml;"},
                                      {0xF6, "&ouml;"},
                                      {0xD6, "&Ouml;"},
                                      {0xFC, "&uuml;"},
                                      {0xDC, "&Uuml;"},
                                      {0xDF, "&szlig;"}});
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    bool linkOpen = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // The table has to be asked before the range tests below. Otherwise mark 1 would end as a
        // blank, as other codes under 32 do, and 0xE4 as "&#xE4;" instead of "&auml;".
        if (const char *replacement = table.find(c)) {
            out += replacement;
        } else if (c == 10 || c == 13) {
            continueEntry();
            out += "<br />";
            // CR LF counts as one break, so the LF is stepped over; two LF in a row still give two
            // breaks.
            if (c == 13 && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else if (c == 16) {
            // No link opens when the list is null, empty or has a null person in front. Persons
            // are used up in the order of the marks, so the list must be in the order of the
            // linked names.
            linkOpen = linkedPersons && !linkedPersons->isEmpty() && linkedPersons->first();
            if (linkOpen)
                out += linkOpening(linkedPersons->takeFirst(), outputKind);
        } else if (c == 17) {
            // The end tag is written just when the matching code 16 opened a link, so a text
            // without persons leaves no stray "</a>".
            if (linkOpen)
                out += "</a>";
            linkOpen = false;
        } else if (c == 32 || c == 0x2063) {
            // U+2063 is the joining blank: the word splitting does not end a word at it, and here
            // it becomes a visible blank.
            out += nonBreakingBlanks ? "&nbsp;" : " ";
        } else if (c == 0x20AC) {
            out += "&euro;";
        } else if (c < 32) {
            // This takes the control characters without a rule above, TAB among them. It must
            // stand before the test for 128, which would write them as they are.
            out += ' ';
        } else if (c < 128) {
            out += char(c);
        } else if (c < 256) {
            out += "&#x";
            appendHex2(out, c);
            out += ';';
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            // One reference for the whole character beyond the first plane.
            out += "&#" + QByteArray::number(QChar::surrogateToUcs4(c, text[i + 1].unicode())) + ';';
            // The low surrogate is already part of the number just written and would otherwise get
            // a second reference. The pair D83D DE00, for instance, gives the single "&#128512;".
            ++i;
        } else {
            // Decimal here, unlike the hexadecimal form for 128 to 255: U+010C becomes "&#268;".
            out += "&#" + QByteArray::number(int(c)) + ';';
        }
    }
    return out;
}

QByteArray ConvertTextToHtml(const QString &text)
{
    return HtmlEncodeText(text, false, nullptr, 0);
}

// Linked persons are taken out of the caller's list, so a text encoded in several calls goes on
// with the next person.
QByteArray ConvertTextToHtmlLinked(const QString &text, QList<TPerson *> *linkedPersons, int outputKind)
{
    return HtmlEncodeText(text, false, linkedPersons, outputKind);
}

QByteArray ConvertTextToHtmlBlanks(const QString &text, bool nonBreakingBlanks)
{
    return HtmlEncodeText(text, nonBreakingBlanks, nullptr, 0);
}

QByteArray ConvertTextToHtmlAttribute(const QString &text)
{
    // The blanks go into a copy before encoding. Marks would otherwise become tags inside the
    // value, and a line break would also change ListContinuation. CR LF becomes two blanks here.
    QString plain = text;
    // Marks have no place in an attribute value.
    for (QChar &c : plain) {
        if (c.unicode() < 32)
            c = u' ';
    }
    QByteArray out = ConvertTextToHtml(plain);
    // The quotes are replaced after encoding, because the encoder would turn the "&" of a
    // reference put in earlier into "&amp;". It writes no quotes itself when no persons are given.
    out.replace('"', "&quot;");
    out.replace('\'', "&#39;");
    return out;
}

QByteArray ConvertTextToRtf(const QString &text)
{
    // Bold and underline are RTF groups that end with a plain "}", so their marks must be nested,
    // not crossed. Codes 3 and 4 stand for a raw "{" and "\" here, not for angle brackets. The
    // blank after a control word ends that word and is not printed.
    static const TReplacements table({{1, "{\\b "},
                                      {2, "}"},
                                      {3, "{"},
                                      {4, "\\"},
                                      {5, "{\\ul "},
                                      {6, "}"},
                                      {9, "\\tx283\\tab "},
                                      {u'\\', "\\\\"},
                                      {u'{', "\\{"},
                                      {u'}', "\\}"}});
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (const char *replacement = table.find(c)) {
            out += replacement;
        } else if (c == 10 || c == 13) {
            // This must come before the choice below, which reads the flag it sets: lines of a
            // hanging entry get the left indent 283, flat entries none.
            continueEntry();
            const QByteArray size = QByteArray::number(listFontHalfPoints());
            out += ListState().ListContinuation
                       ? "\\par\r\n\\pard\\s2\\f0\\fs" + size + "\\cf1\\ql\\li283\\sb0\\sa0 "
                       : "\\par\r\n\\pard\\s2\\f0\\fs" + size + "\\cf1\\ql\\sb0\\sa0 ";
            if (c == 13 && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else if (c < 32) {
            // Heading and link marks have no row in this table and end here as a blank.
            out += ' ';
        } else if (c < 128) {
            out += char(c);
        } else if (c < 256) {
            out += "\\'";
            appendHex2(out, c);
        } else {
            // RTF reads the number as a signed 16-bit value.
            out += "\\u" + QByteArray::number(int(std::int16_t(c))) + '?';
        }
    }
    return out;
}

QString ConvertTextToPlain(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Marks vanish without leaving a blank, so a word that is bold in part stays whole.
        if ((c >= 1 && c <= 8) || c == 16 || c == 17)
            continue;
        // Line breaks are copied as they are and, unlike in the HTML and RTF encoders, leave
        // ListContinuation alone.
        if (c < 32 && c != 9 && c != 10 && c != 13)
            out += u' ';
        else
            out += ch;
    }
    return out;
}

QByteArray ConvertTextToAmiPro(const QByteArray &text)
{
    static const TReplacements table({{1, "<+!>"},
                                      {2, "<-!>"},
                                      {5, "<+#>"},
                                      {6, "<-#>"},
                                      {u'<', "<<"},
                                      {u'>', "<;>"},
                                      {0xA7, "</g>"},
                                      {0xC4, "<\\D>"},
                                      {0xD6, "<\\V>"},
                                      {0xDC, "<\\\\>"},
                                      {0xDF, "<\\_>"},
                                      {0xE4, "<\\d>"},
                                      {0xF6, "<\\v>"},
                                      {0xFC, "<\\|>"}});
    const bool replaceNewlines = Settings().Druck.ReplaceNewlines;
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A plain char may be signed; without the cast 0xE4 would be negative, miss its table row
        // and end as a blank.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (const char *replacement = table.find(c)) {
            out += replacement;
        } else if (c == 10 || c == 13) {
            if (c == 13 && i + 1 < n && text[i + 1] == '\n')
                ++i;
            // With ReplaceNewlines on, the text stays in one paragraph. A run of breaks gives one
            // comma: "a", LF, LF, "b" becomes "a, b", because the second break finds ", " already
            // there.
            if (!replaceNewlines) {
                continueEntry();
                out += "\r\n\r\n@Wurzelhain 2@";
            } else if (!out.endsWith(", ")) {
                out += ", ";
            }
        } else {
            // Bytes from 128 up without a table row pass through unchanged, as the text is already
            // 8-bit.
            out += c < 32 ? ' ' : char(c);
        }
    }
    return out;
}

namespace
{

// A line that follows LaTeX's line break "\\" and starts with "*" (a birth) or "[" would give
// that character to the break, as its star or its optional space: an empty group keeps it.
QByteArray latexLineStart(QByteArray piece)
{
    if (piece.startsWith('*') || piece.startsWith('['))
        piece.prepend("{}");
    return piece;
}

} // namespace

// Works piece by piece between the breaks and, unlike the HTML, RTF and Ami Pro encoders, does not
// touch ListContinuation.
QByteArray ConvertTextToLatex(const QString &text)
{
    // A line break inside a text (between a birth, a marriage and a note of one entry) ends its
    // line there with LaTeX's line break, as the other formats break it; an empty box opens a line
    // that would otherwise hold nothing to end. CR LF is one break.
    QByteArray out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        // The guard is put in front after the piece is encoded, so its braces reach LaTeX as a
        // group and do not pass through the encoder.
        const QByteArray piece = latexLineStart(TextToLatex(text.mid(start, i - start)));
        out += piece.isEmpty() ? QByteArrayLiteral("\\mbox{}\\\\\r\n") : piece + "\\\\\r\n";
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The rest behind the last break gets no "\\" here. A text "a", LF, "b" gives "a\\" and a new
    // line with "b".
    return out + latexLineStart(TextToLatex(text.mid(start)));
}

QString PersonPageFileName(const TPerson *person)
{
    // A null person is treated like one with an empty _UID, so the call still returns a name.
    const QString uid = person ? person->GetValueAt("_UID") : QString();
    return QStringLiteral("wh_") + MakeWebFileName(uid) + QStringLiteral(".htm");
}
