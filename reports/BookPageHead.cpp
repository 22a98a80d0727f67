// The head of every page of the hypertext book.
#include "reports/BookPageHead.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "reports/ListFileFormats.h"
#include "reports/ListTextEncoding.h"

#include <QFileInfo>
#include <QUrl>

namespace
{

// The book kind whose pages get no blockquote indents round the back link and show the start
// page's title as an h2 heading instead of a size 7 font.
constexpr int kPalmWeb = 7;

void line(QByteArray &out, const QByteArray &text)
{
    out += text;
    out += "\r\n";
}

} // namespace

// The head is put together in memory only, so the caller decides where it goes. The caller must
// also close the "<center>" and "<body>" elements that are still open at the end.
QByteArray BuildHtmlBookPageHeader(const TBookPageHeadContext &book, const QString &title, bool isStartPage)
{
    const QByteArray product = "Wurzelhain";
    // The title is needed in two escaped forms: one for element text (the title tag and the big
    // heading) and one for the quoted content attribute.
    const QByteArray html = ConvertTextToHtml(title);
    const QByteArray attribute = ConvertTextToHtmlAttribute(title);
    QByteArray out;
    line(out, "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">");
    line(out, "<html>");
    line(out, "<!-- *** Dieses Dokument wurde erstellt mit dem   ***");
    line(out, "     *** Programm " + product + " (" + ProductWebSite() + ")  *** -->");
    line(out, "<head>");
    line(out, "<meta http-equiv=\"CONTENT-TYPE\" content=\"text/html; charset=iso-8859-1\" />");
    line(out, "<meta name=\"GENERATOR\" content=\"" + product + "\" />");
    // An empty title would leave an empty title tag, so the product name stands in alone, without
    // the " - " that otherwise joins the two.
    if (html.isEmpty()) {
        line(out, "<meta name=\"DESCRIPTION\" content=\"" + product + "\" />");
        line(out, "<title>" + product + "</title>");
    } else {
        line(out, "<meta name=\"DESCRIPTION\" content=\"" + product + " - " + attribute + "\" />");
        line(out, "<title>" + html + "</title>");
    }
    // The start page links to the style sheet in its own folder; the other pages lie one folder
    // deeper and have to climb out first. With the sheet "book.css" the links are "book.css" and
    // "../book.css".
    const QByteArray up = isStartPage ? QByteArray() : QByteArray("../");
    const TGeneralSettings &g = Settings().Allgemein;
    // The colours and the font of the settings go into the page only without a style sheet. With
    // one the body tag stays bare, so that the sheet alone decides the look.
    if (book.StyleSheet.isEmpty()) {
        line(out, "<style type=\"text/css\">");
        line(out, "  body { font-family:" + HtmlFontFamily() + "; }");
        line(out, "  a:hover { color:#" + HtmlColorHex(g.HTMLColor5) + "; }");
        line(out, "</style>");
        line(out, "</head>");
        line(out, "<body text=\"#" + HtmlColorHex(g.HTMLColor1) + "\" link=\"#" + HtmlColorHex(g.HTMLColor2) +
                      "\" alink=\"#" + HtmlColorHex(g.HTMLColor3) + "\" vlink=\"#" +
                      HtmlColorHex(g.HTMLColor4) + "\" bgcolor=\"#" + HtmlColorHex(g.HTMLColor) + "\">");
    } else {
        // Percent-encoding leaves plain ASCII, so going through Latin-1 loses nothing. The
        // attribute escaping after it guards the characters that encoding leaves as they are.
        const QByteArray sheet =
            ConvertTextToHtmlAttribute(QString::fromLatin1(QUrl::toPercentEncoding(book.StyleSheet)));
        line(out, "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + up + sheet + "\">");
        line(out, "</head>");
        line(out, "<body>");
    }
    line(out, "<center>");
    if (!isStartPage) {
        const bool plain = book.Kind == kPalmWeb;
        if (!plain)
            out += "<blockquote><blockquote>";
        // Only the file name goes into the link, since the pages reach the start file by "../" and
        // not by its full path: "D:/book/my tree.htm" gives "../my%20tree.htm".
        const QByteArray start = QUrl::toPercentEncoding(QFileInfo(book.StartFile).fileName());
        // The block holds the link, the link its text: inline elements never hold a block.
        out += "<div align=\"right\"><a href=\"../" + ConvertTextToHtmlAttribute(QString::fromLatin1(start)) +
               "\"><font size=\"2\">[" + ConvertTextToHtml(GetLangText("BackToStartpage")) + "]</font></a></div>";
        if (!plain)
            out += "</blockquote></blockquote>";
        // The back link is built from pieces without line(), so its line end is added once here,
        // whether or not the blockquotes were written.
        out += "\r\n";
    } else if (!html.isEmpty()) {
        line(out, book.Kind == kPalmWeb ? "<h2><b>" + html + "</b></h2><br /><br />"
                                        : "<font size=\"7\"><b>" + html + "</b></font><br /><br />");
    }
    return out;
}
