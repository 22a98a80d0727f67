// The bytes of the seven list file formats.
#include "reports/ListFileFormats.h"

#include "foundation/ColorUtils.h"
#include "foundation/TextEncoding.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "platform/CodePages.h"
#include "reports/ListTextEncoding.h"
#include "reports/ListWriterState.h"

#include <QFontDatabase>
#include <QIODevice>

namespace
{

// Both the fixed line blocks and the converted lines end with this pair. latexLineBreak looks for
// two of them in a row to find a blank line.
const QByteArray kListFileFormatsCrLf = QByteArrayLiteral("\r\n");

// Joins the lines into one block, each with its line end, so the whole block goes out in a single
// PutListBytes call and Tail is updated once.
void putLines(QIODevice *file, std::initializer_list<QByteArray> lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + kListFileFormatsCrLf;
    PutListBytes(file, bytes);
}

// Ami Pro: the paragraph sections shared by both styles.
QByteArray amiProStyleTail(const QByteArray &styleName)
{
    QByteArray out;
    for (const char *line :
         {"[spc]", "33", "273", "2", "0", "0",  "2",      "100", "[brk]",  "4", "[line]", "8", "0",
          "2",     "0",  "1",   "1", "1", "10", "10",     "1",   "[spec]", "0", "0",      "",  "0",
          "2",     "1",  "0",   "0", "0", "0",  "[nfmt]", "280", "1",      "2", ",",      ".", "DM"})
        out += QByteArray(line) + kListFileFormatsCrLf;
    return out + styleName + kListFileFormatsCrLf + "0" + kListFileFormatsCrLf + "0" + kListFileFormatsCrLf;
}

// The start repeats the full formatting of styles s1 and s2 from WriteRtfHeader, because \s only
// names a style in RTF and does not apply it. A change to one place needs the same change in the
// other.
QByteArray rtfParagraphStart()
{
    const TListWriterState &state = ListState();
    // RTF counts font sizes in half points, so 10 points become \fs20.
    const QByteArray size = QByteArray::number(ListFontPoints() * 2);
    // Continuation is tested first, so ListFlatEntries matters only for the first line of an
    // entry.
    if (state.ListContinuation)
        return "\\pard\\s2\\f0\\fs" + size + "\\cf1\\ql\\li283\\sb0\\sa0 ";
    if (state.ListFlatEntries)
        return "\\pard\\s1\\f0\\fs" + size + "\\cf1\\ql\\li0\\sb0\\sa0 ";
    // The negative first-line indent cancels the left indent: the first line starts at the margin
    // and wrapped lines hang 283 twips (about half a centimetre) to the right, level with the
    // continuation paragraphs.
    return "\\pard\\s1\\f0\\fs" + size + "\\cf1\\ql\\li283\\fi-283\\sb0\\sa0 ";
}

// The first cell of an HTML row: the line up to and including its first TAB, else its
// first blank-separated word. Bold and underline opened in the cell are closed there and
// opened again in the rest, so both cells stay well-formed.
void splitFirstCell(const QString &line, QString &cell, QString &rest)
{
    // With a TAB, "12<TAB>Anna Berg" splits into "12<TAB>" and "Anna Berg"; without one, "12 Anna
    // Berg" splits into "12" and "Anna Berg". A line with neither goes wholly into the first cell
    // and leaves the rest empty.
    qsizetype end = line.indexOf(ListMark::Tab);
    if (end >= 0) {
        ++end;
    } else {
        end = line.indexOf(u' ');
        if (end < 0)
            end = line.size();
    }
    cell = line.left(end);
    rest = line.mid(end);
    // Without this step the balancing below would close bold in the cell and open it again in the
    // rest, directly before the code that ends it.
    if (rest.startsWith(ListMark::BoldOff)) { // a bold code just after the word goes with it
        cell += ListMark::BoldOff;
        rest.remove(0, 1);
    }
    // The blanks go before the marks are put in front of the rest; afterwards a mark would hide
    // them from startsWith.
    while (rest.startsWith(u' '))
        rest.remove(0, 1);
    for (const auto &[on, off] : {std::pair{ListMark::BoldOn, ListMark::BoldOff},
                                  std::pair{ListMark::UnderlineOn, ListMark::UnderlineOff}}) {
        // More opening than closing codes means the style is still on at the cell's end. For a
        // cell of BoldOn and "12", BoldOff is added to the cell and BoldOn is put before the rest.
        if (cell.count(on) > cell.count(off)) {
            cell += off;
            rest.prepend(on);
        }
    }
}

// A lineCount above 0 closes the table row here, and WriteFormattedLineEnds then adds only the
// line end. With 0 the row's closing tags are left out, so text that follows can still join the
// second cell.
void writeHtmlLine(QIODevice *file, const QString &line, int lineCount, bool alignFirstCell)
{
    // A continuation line gets an empty first cell, which puts its text in the second column below
    // the entry's text. With lineCount 0 it is written bare, without any row tags.
    if (ListState().ListContinuation) {
        const QByteArray text = ConvertTextToHtml(line);
        PutListBytes(file, lineCount > 0 ? "<tr><td></td><td>" + text + "</td></tr>" : text);
        return;
    }
    QString cell;
    QString rest;
    splitFirstCell(line, cell, rest);
    const QByteArray cellHtml =
        alignFirstCell ? ConvertTextToHtmlBlanks(cell, true) : ConvertTextToHtml(cell);
    QByteArray out = alignFirstCell ? "<tr><td align=\"right\" valign=\"top\">" + cellHtml + "</td><td>"
                                    : "<tr><td valign=\"top\">" + cellHtml + "</td><td>";
    out += ConvertTextToHtml(rest);
    if (lineCount > 0)
        out += "</td></tr>";
    PutListBytes(file, out);
}

// The brace that ends a paragraph is written late: WriteFormattedLineEnds only sets
// LatexGroupOpen, and the next line with a lineCount above 0, or WriteLatexTrailer, writes the
// "}". Line breaks flushed in between therefore still fall inside the paragraph's group.
void writeLatexLine(QIODevice *file, const QString &line, int lineCount)
{
    TListWriterState &state = ListState();
    QByteArray out;
    if (lineCount > 0) {
        if (state.LatexGroupOpen)
            out += "}\r\n\r\n";
        state.LatexGroupOpen = false;
        // The braces keep the paragraph settings of \ABa and \ABb, defined in writeLatexPreamble,
        // from reaching the next paragraph.
        out += state.ListContinuation ? "{\\ABb " : "{\\ABa ";
    }
    PutListBytes(file, out + ConvertTextToLatex(line));
}

// A "\\" needs a line to end: at the document start and after a blank line an empty
// box opens one.
QByteArray latexLineBreak()
{
    // The answer rests on the last bytes written, so LaTeX output has to go through PutListBytes;
    // bytes written straight to the file would leave Tail out of date.
    const QByteArray &tail = ListState().Tail;
    const bool lineOpen = !tail.isEmpty() && !tail.endsWith("\r\n\r\n") && !tail.endsWith("\n\n");
    return lineOpen ? QByteArrayLiteral("\\\\\r\n") : QByteArrayLiteral("\\mbox{}\\\\\r\n");
}

} // namespace

QByteArray HtmlColorHex(TWinColor color)
{
    // Windows keeps red in the lowest byte, hence the swap. Pure blue, 0xFF0000, becomes 0x0000FF,
    // which prints as "ff" and is padded to "0000ff". The mask drops the top byte, so there are at
    // most six digits.
    return QByteArray::number(SwapRedBlue(color) & 0xffffff, 16).rightJustified(6, '0');
}

QByteArray HtmlFontFamily()
{
    // A hand-edited value outside the three choices reads as the first.
    switch (Settings().Allgemein.HTMLFont) {
    case 1:
        return "Helvetica,Arial,sans-serif";
    case 2:
        return "Courier,'Courier New',monospace";
    default:
        return "'Times New Roman',Times,serif";
    }
}

QByteArray ProductWebSite()
{
    // Only German gets the plain address; each other language gets the English pages.
    // WriteHtmlTrailer puts the scheme in front for the link and shows the address without it.
    return GetLangIsoCode() == QLatin1String("de") ? "www.wurzelhain.de" : "www.wurzelhain.de/en";
}

void PutListBytes(QIODevice *file, const QByteArray &bytes)
{
    // A null file is allowed: TListOutput::File gives null for a preview or a closed list, and the
    // call then changes neither WriteFailed nor Tail.
    if (!file || bytes.isEmpty())
        return;
    TListWriterState &state = ListState();
    // The flag is only set here and stays set through later successful writes. OpenListOutput
    // clears it for a new file and CloseListOutput reads it before committing.
    if (file->write(bytes) != bytes.size())
        state.WriteFailed = true;
    // Tail holds the last four bytes of the output, just enough for two CR LF pairs. A short piece
    // is joined to the old tail: "ab" CR LF followed by CR LF leaves CR LF CR LF.
    state.Tail = bytes.size() >= 4 ? bytes.right(4) : (state.Tail + bytes).right(4);
}

QString ListFontName()
{
    const QString name = Settings().Schrift.Name.trimmed();
    // An empty or blank setting gives the system's general font, so the file headers and the
    // preview have a name to work with.
    return name.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : name;
}

int ListFontPoints()
{
    bool ok = false;
    const int points = Settings().Schrift.Groesse.trimmed().toInt(&ok);
    // Only a whole number above 0 counts: " 12 " gives 12, while "12.5", "0" and "-3" give 10. The
    // format headers multiply the result without checking it again.
    return ok && points > 0 ? points : 10;
}

// Defines the two paragraph styles that WriteFormattedLine calls up by name: "Wurzelhain 1" for
// the first line of an entry and "Wurzelhain 2" for continuation lines. The names must match its
// "@...@" marks exactly.
void WriteAmiProHeader(QIODevice *file)
{
    const QByteArray font = WideToAnsi(ListFontName());
    // The size is written as twenty times the points, so 10 points give 200.
    const QByteArray size = QByteArray::number(ListFontPoints() * 20);
    QByteArray out;
    for (const char *line : {"[ver]", "4", "[sty]", "_default.sty", "[revision]", "0", "[lang]", "7", "[tag]",
                             "Wurzelhain 1", "2", "[fnt]"})
        out += QByteArray(line) + kListFileFormatsCrLf;
    out += font + kListFileFormatsCrLf + size + kListFileFormatsCrLf + "0" + kListFileFormatsCrLf + "49152" +
           kListFileFormatsCrLf;
    for (const char *line : {"[algn]", "8", "2", "0", "0", "283"})
        out += QByteArray(line) + kListFileFormatsCrLf;
    out += amiProStyleTail("Wurzelhain 1");
    for (const char *line : {"[tag]", "Wurzelhain 2", "3", "[fnt]"})
        out += QByteArray(line) + kListFileFormatsCrLf;
    out += font + kListFileFormatsCrLf + size + kListFileFormatsCrLf + "0" + kListFileFormatsCrLf + "49152" +
           kListFileFormatsCrLf;
    // Apart from name and number, the second style differs from the first only in this block,
    // where 283 stands in the third-last place instead of the last.
    for (const char *line : {"[algn]", "8", "2", "283", "0", "0"})
        out += QByteArray(line) + kListFileFormatsCrLf;
    out += amiProStyleTail("Wurzelhain 2");
    out += "[edoc]" + kListFileFormatsCrLf;
    PutListBytes(file, out);
}

void WriteAmiProTrailer(QIODevice *file)
{
    PutListBytes(file, "\r\n>\r\n");
}

void WriteRtfHeader(QIODevice *file)
{
    // The size is in half points, as in rtfParagraphStart. The group opened by {\rtf1 stays open
    // for the whole document until WriteRtfTrailer closes it, and the style sheet group spans two
    // of the lines below. \cf1 means the black entry, since the empty first entry of the colour
    // table is number 0. The paper size in twips is A4.
    const QByteArray size = QByteArray::number(ListFontPoints() * 2);
    putLines(file, {"{\\rtf1\\ansi\\pard\\plain\\ftnbj", "{\\colortbl;\\red0\\green0\\blue0;}",
                    "{\\fonttbl{\\f0\\fnil " + ConvertTextToRtf(ListFontName()) + ";}}",
                    "{\\stylesheet{\\s2\\f0\\fs" + size + "\\cf1\\ql\\li283\\sb0\\sa0 Wurzelhain 2;}",
                    "{\\s1\\f0\\fs" + size + "\\cf1\\ql\\li283\\fi-283\\sb0\\sa0 Wurzelhain 1;}}",
                    "\\paperw11907\\paperh16839"});
}

void WriteRtfTrailer(QIODevice *file)
{
    PutListBytes(file, "}\r\n");
}

namespace
{
// The caller's lines choose the document class and packages; everything after them is the same for
// both LaTeX versions. \ABa pulls the first line of an entry 1 cm to the left and \ABb starts a
// continuation without indent.
void writeLatexPreamble(QIODevice *file, std::initializer_list<QByteArray> firstLines)
{
    QByteArray out;
    for (const QByteArray &line : firstLines)
        out += line + kListFileFormatsCrLf;
    PutListBytes(file, out + LatexScriptsPreamble());
    putLines(file,
             {"\\author{" + ConvertTextToLatex(GetLangText("MadeWith") + QStringLiteral(" Wurzelhain")) + "}",
              "\\pagestyle{empty}", "\\frenchspacing", "\\sloppy", "",
              "\\def\\ABa{\\setlength{\\parskip}{0pt}\\setlength{\\parindent}{-1cm}}",
              "\\def\\ABb{\\setlength{\\parindent}{0cm}\\leftmargin 1cm}", "", "", "\\begin{document}", ""});
    // The state is shared by all lists. If one stopped before its trailer, a flag left on would
    // make the first line of this document begin with a stray "}".
    ListState().LatexGroupOpen = false;
}
} // namespace

void WriteLatexHeader(QIODevice *file)
{
    // The T1 font encoding holds the letters of every language the lists may name (ð, þ, ...).
    writeLatexPreamble(file, {"\\documentstyle[11pt,german,t1enc]{article}"});
}

void WriteLatex2eHeader(QIODevice *file)
{
    // \dq and the German hyphenation come with the german package, as in the 2.09 header.
    writeLatexPreamble(
        file, {"\\documentclass[11pt]{article}", "\\usepackage[T1]{fontenc}", "\\usepackage{german}"});
}

void WriteLatexTrailer(QIODevice *file)
{
    TListWriterState &state = ListState();
    // The last paragraph has no following line to close its group, so it is closed here, before
    // the document ends.
    if (state.LatexGroupOpen)
        PutListBytes(file, "}\r\n\r\n");
    state.LatexGroupOpen = false;
    PutListBytes(file, "\\end{document}\r\n");
}

void WriteHtmlHeader(QIODevice *file, const QString &styleSheet)
{
    // The title must be in HtmlTitle before the file is opened. It is converted twice, since text
    // inside an attribute needs its own rules for quotes. The page declares iso-8859-1, so the
    // converted text has to fit that character set or use character references.
    const QString &title = ListState().HtmlTitle;
    putLines(file, {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">", "<html>",
                    "<!-- *** Dieses Dokument wurde erstellt mit dem Programm Wurzelhain",
                    "     *** This document was made with the program Wurzelhain -->", "<head>",
                    "<meta http-equiv=\"CONTENT-TYPE\" content=\"text/html; charset=iso-8859-1\" />",
                    "<meta name=\"GENERATOR\" content=\"Wurzelhain\" />",
                    "<meta name=\"DESCRIPTION\" content=\"Wurzelhain - " + ConvertTextToHtmlAttribute(title) +
                        "\" />",
                    "<title>Wurzelhain - " + ConvertTextToHtml(title) + "</title>"});
    // Without a style sheet the colours come from the settings as body attributes; the hover
    // colour has no such attribute and goes into the style block. With a style sheet the body tag
    // stays bare, so those settings are not used.
    if (styleSheet.isEmpty()) {
        const TGeneralSettings &g = Settings().Allgemein;
        putLines(file,
                 {"<style type=\"text/css\">", "  body { font-family:" + HtmlFontFamily() + "; }",
                  "  a:hover { color:#" + HtmlColorHex(g.HTMLColor5) + "; }", "</style>", "</head>",
                  "<body text=\"#" + HtmlColorHex(g.HTMLColor1) + "\" link=\"#" + HtmlColorHex(g.HTMLColor2) +
                      "\" alink=\"#" + HtmlColorHex(g.HTMLColor3) + "\" vlink=\"#" +
                      HtmlColorHex(g.HTMLColor4) + "\" bgcolor=\"#" + HtmlColorHex(g.HTMLColor) + "\">"});
    } else {
        putLines(file, {"<link rel=\"stylesheet\" type=\"text/css\" href=\"" +
                            ConvertTextToHtmlAttribute(styleSheet) + "\">",
                        "</head>", "<body>"});
    }
    // Each later line is a row of this table. The table and both block quotes stay open until
    // WriteHtmlTrailer closes them in reverse order.
    putLines(file, {"<blockquote><blockquote>", "<table border=\"0\">"});
}

void WriteHtmlTrailer(QIODevice *file)
{
    const QByteArray site = ProductWebSite();
    putLines(file, {"</table>", "<br /><hr />", "<center>", "<font size=\"-2\">",
                    ConvertTextToHtml(GetLangText("MadeWith")) + ' ' +
                        ConvertTextToHtml(QStringLiteral("WURZELHAIN")) + " (<a href=\"http://" + site +
                        "\" target=\"_blank\">" + site + "</a>).<br />",
                    "</font><br />", "</center>", "</blockquote></blockquote>", "<br /><br /><br /><br />",
                    "</body>", "</html>"});
}

// Only HTML and LaTeX look at lineCount, and only HTML at alignFirstCell. The line's own ends are
// not written here but by WriteFormattedLineEnds.
void WriteFormattedLine(QIODevice *file, const QString &line, int lineCount, bool alignFirstCell)
{
    const TListWriterState &state = ListState();
    switch (state.ListOutputFormat) {
    case ListFormatAmiPro: {
        // The style is chosen before the line breaks inside the text change the flag.
        const QByteArray style = state.ListContinuation ? "@Wurzelhain 2@" : "@Wurzelhain 1@";
        PutListBytes(file, style + ConvertTextToAmiPro(WideToAnsi(line)));
        break;
    }
    case ListFormatText:
        // Plain text has no paragraph styles, so a continuation is indented with blanks; a
        // negative width counts as 0. The text is UTF-8, while Ami Pro and birthday output use the
        // ANSI code page.
        PutListBytes(file, QByteArray(state.ListContinuation ? qMax(state.ListIndentWidth, 0) : 0, ' ') +
                               ConvertTextToPlain(line).toUtf8());
        break;
    case ListFormatHtml:
        writeHtmlLine(file, line, lineCount, alignFirstCell);
        break;
    case ListFormatLatex:
        writeLatexLine(file, line, lineCount);
        break;
    case ListFormatWordRtf:
    case ListFormatRtf: {
        const QByteArray start = rtfParagraphStart(); // before the text's own line breaks change the flag
        PutListBytes(file, start + ConvertTextToRtf(line));
        break;
    }
    case ListFormatBirthday: {
        QString plain = ConvertTextToPlain(line);
        // The birthday format takes neither TABs nor an indent, so each TAB becomes one blank.
        plain.replace(ListMark::Tab, u' ');
        PutListBytes(file, WideToAnsi(plain));
        break;
    }
    default:
        break;
    }
}

void WriteFormattedLineEnds(QIODevice *file, int lineCount, bool hadText)
{
    TListWriterState &state = ListState();
    // Counting down makes i == lineCount the end right after the text and i == 1 the last one. A
    // lineCount of 3 after text ends the line and leaves two empty lines; a lineCount of 0 writes
    // nothing.
    for (int i = lineCount; i >= 1; --i) {
        // The first line end follows the text; the others leave empty lines.
        const bool afterText = hadText && i == lineCount;
        switch (state.ListOutputFormat) {
        case ListFormatAmiPro:
            PutListBytes(file, afterText ? "\r\n\r\n" : "@Wurzelhain 2@\r\n");
            break;
        case ListFormatHtml:
            // After text the row has already been closed by writeHtmlLine, so only the source line
            // ends; each further end is an empty row.
            PutListBytes(file, afterText ? kListFileFormatsCrLf
                                         : QByteArray("<tr><td height=\"10\"></td><td></td></tr>\r\n"));
            break;
        case ListFormatLatex:
            // For text with a lineCount of 3, LaTeX gets two forced breaks first and the plain
            // line end last, where the group is noted as open. Without text each end is a forced
            // break and the flag stays as it was.
            if (i == 1 && hadText) {
                PutListBytes(file, kListFileFormatsCrLf);
                state.LatexGroupOpen = true;
            } else {
                PutListBytes(file, latexLineBreak());
            }
            break;
        case ListFormatWordRtf:
        case ListFormatRtf:
            PutListBytes(file, "\\par\r\n");
            break;
        default:
            PutListBytes(file, kListFileFormatsCrLf);
            break;
        }
    }
}

// This is the one place here where the two RTF formats differ: the Word format starts a new page,
// the other draws a line of 101 underlined blanks. LaTeX and birthday lists get no separator.
void WriteFormattedSeparator(QIODevice *file)
{
    switch (ListState().ListOutputFormat) {
    case ListFormatAmiPro:
        PutListBytes(file, "<:p<* >>\r\n\r\n");
        break;
    case ListFormatText:
        PutListBytes(file, QByteArray(60, '=') + "\r\n\r\n");
        break;
    case ListFormatHtml:
        // The separator consists of whole rows across both columns, so the row before it must
        // already be closed.
        putLines(
            file,
            {"<tr><td height=\"20\" colspan=\"2\"></td></tr>",
             "<tr><td height=\"20\" colspan=\"2\" style=\"border-top: #000000 1px solid\">&nbsp;</td></tr>"});
        break;
    case ListFormatWordRtf:
        PutListBytes(file, "\\pard\\s1\\par\\page\r\n");
        break;
    case ListFormatRtf:
        PutListBytes(file, "\\pard\\s1\\ul" + QByteArray(101, ' ') + "\\ulnone\\par\r\n\\par\r\n");
        break;
    default:
        break;
    }
}
