// The writer's internal text form turned into HTML, RTF, plain text, Ami Pro and LaTeX.
#include "reports/ListTextEncoding.h"

#include "foundation/FileHelpers.h"
#include "foundation/TextEncoding.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "model/TextListHelpers.h"
#include "reports/ListWriterState.h"

namespace
{

// A line break inside a text continues the entry, as the end of a line does.
void continueEntry()
{
    TListWriterState &state = ListState();
    state.ListContinuation = !state.ListFlatEntries;
}

void appendHex2(QByteArray &out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(value >> 4) & 15];
    out += digits[value & 15];
}

QByteArray linkOpening(TPerson *person, int outputKind)
{
    if (outputKind == HtmlKindWebSite || outputKind == HtmlKindPalmWeb)
        return "<a href=\"" + ConvertTextToHtmlAttribute(PersonPageFileName(person)) + "\">";
    return "<a href=\"#" + QByteArray::number(std::int32_t(person->Mark & 0xffffffff)) + "\">";
}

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
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    bool linkOpen = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case 1:
            out += "<b>";
            continue;
        case 2:
            out += "</b>";
            continue;
        case 3:
            out += '<';
            continue;
        case 4:
            out += '>';
            continue;
        case 5:
            out += "<u>";
            continue;
        case 6:
            out += "</u>";
            continue;
        case 7:
            out += "<h2>";
            continue;
        case 8:
            out += "</h2>";
            continue;
        case 10:
        case 13:
            continueEntry();
            out += "<br />";
            if (c == 13 && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            continue;
        case 16:
            linkOpen = false;
            if (linkedPersons && !linkedPersons->isEmpty() && linkedPersons->first()) {
                out += linkOpening(linkedPersons->takeFirst(), outputKind);
                linkOpen = true;
            }
            continue;
        case 17:
            if (linkOpen)
                out += "</a>";
            linkOpen = false;
            continue;
        case 32:
        case 0x2063:
            out += nonBreakingBlanks ? "&nbsp;" : " ";
            continue;
        case u'&':
            out += "&amp;";
            continue;
        case u'<':
            out += "&lt;";
            continue;
        case u'>':
            out += "&gt;";
            continue;
        case 0xE4:
            out += "&auml;";
            continue;
        case 0xC4:
            out += "&Auml;";
            continue;
        case 0xF6:
            out += "&ouml;";
            continue;
        case 0xD6:
            out += "&Ouml;";
            continue;
        case 0xFC:
            out += "&uuml;";
            continue;
        case 0xDC:
            out += "&Uuml;";
            continue;
        case 0xDF:
            out += "&szlig;";
            continue;
        case 0x20AC:
            out += "&euro;";
            continue;
        default:
            break;
        }
        if (c < 32) {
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
            ++i;
        } else {
            out += "&#" + QByteArray::number(int(c)) + ';';
        }
    }
    return out;
}

QByteArray ConvertTextToHtml(const QString &text)
{
    return HtmlEncodeText(text, false, nullptr, 0);
}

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
    QString plain = text;
    // Marks have no place in an attribute value.
    for (QChar &c : plain) {
        if (c.unicode() < 32)
            c = u' ';
    }
    QByteArray out = ConvertTextToHtml(plain);
    out.replace('"', "&quot;");
    out.replace('\'', "&#39;");
    return out;
}

QByteArray ConvertTextToRtf(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case 1:
            out += "{\\b ";
            continue;
        case 2:
            out += '}';
            continue;
        case 3:
            out += '{';
            continue;
        case 4:
            out += '\\';
            continue;
        case 5:
            out += "{\\ul ";
            continue;
        case 6:
            out += '}';
            continue;
        case 9:
            out += "\\tx283\\tab ";
            continue;
        case 10:
        case 13: {
            continueEntry();
            out += "\\par\r\n";
            const QByteArray size = QByteArray::number(listFontHalfPoints());
            out += ListState().ListContinuation ? "\\pard\\s2\\f0\\fs" + size + "\\cf1\\ql\\li283\\sb0\\sa0 "
                                                : "\\pard\\s2\\f0\\fs" + size + "\\cf1\\ql\\sb0\\sa0 ";
            if (c == 13 && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            continue;
        }
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        default:
            break;
        }
        if (c < 32) {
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
        if ((c >= 1 && c <= 8) || c == 16 || c == 17)
            continue;
        if (c < 32 && c != 9 && c != 10 && c != 13)
            out += u' ';
        else
            out += ch;
    }
    return out;
}

QByteArray ConvertTextToAmiPro(const QByteArray &text)
{
    const bool replaceNewlines = Settings().Druck.ReplaceNewlines;
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case 1:
            out += "<+!>";
            continue;
        case 2:
            out += "<-!>";
            continue;
        case 5:
            out += "<+#>";
            continue;
        case 6:
            out += "<-#>";
            continue;
        case 10:
        case 13:
            if (c == 13 && i + 1 < n && text[i + 1] == '\n')
                ++i;
            if (replaceNewlines) {
                if (!out.endsWith(", "))
                    out += ", ";
            } else {
                continueEntry();
                out += "\r\n\r\n@Wurzelhain 2@";
            }
            continue;
        case '<':
            out += "<<";
            continue;
        case '>':
            out += "<;>";
            continue;
        case 0xA7:
            out += "</g>";
            continue;
        case 0xC4:
            out += "<\\D>";
            continue;
        case 0xD6:
            out += "<\\V>";
            continue;
        case 0xDC:
            out += "<\\\\>";
            continue;
        case 0xDF:
            out += "<\\_>";
            continue;
        case 0xE4:
            out += "<\\d>";
            continue;
        case 0xF6:
            out += "<\\v>";
            continue;
        case 0xFC:
            out += "<\\|>";
            continue;
        default:
            break;
        }
        out += c < 32 ? ' ' : char(c);
    }
    return out;
}

QByteArray ConvertTextToLatex(const QString &text)
{
    return TextToLatex(text);
}

QString PersonPageFileName(const TPerson *person)
{
    const QString uid = person ? person->GetValueAt("_UID") : QString();
    return QStringLiteral("wh_") + MakeWebFileName(uid) + QStringLiteral(".htm");
}
