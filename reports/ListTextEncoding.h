// The writer's internal text form (marks for bold, underline, headings, raw markup,
// line breaks and linked persons) turned into the markup of one list file format:
// HTML, RTF, plain text, Ami Pro and LaTeX. The HTML and RTF results are 7-bit
// ASCII. The HTML, RTF and Ami Pro encoders set ListContinuation at every line
// break inside a text, as the writer does at the end of every line.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class TPerson;

/// Output kinds of the hypertext book whose links name person pages (one page per person).
inline constexpr int HtmlKindWebSite = 6;
inline constexpr int HtmlKindPalmWeb = 7;

/// The HTML encoder. With nonBreakingBlanks every blank (and U+2063) becomes "&nbsp;".
/// Each code 16 opens a link to the first of linkedPersons (which it removes): the
/// person's page for the kinds 6 and 7, else the anchor of its work number.
QByteArray HtmlEncodeText(const QString &text, bool nonBreakingBlanks, QList<TPerson *> *linkedPersons,
                          int outputKind);
QByteArray ConvertTextToHtml(const QString &text);
QByteArray ConvertTextToHtmlLinked(const QString &text, QList<TPerson *> *linkedPersons, int outputKind);
QByteArray ConvertTextToHtmlBlanks(const QString &text, bool nonBreakingBlanks);
/// HTML text for an attribute value in double or single quotes: ConvertTextToHtml
/// with the quotes as references.
QByteArray ConvertTextToHtmlAttribute(const QString &text);

/// The RTF encoder: bold, underline, tabs, escaped braces and backslashes, line
/// breaks as paragraph end and start, other characters as "\'XX" or "\uN?" (N signed 16-bit).
QByteArray ConvertTextToRtf(const QString &text);

/// Plain text: the marks 1 to 8, 16 and 17 dropped; TAB, CR and LF kept; every other
/// control character a blank.
QString ConvertTextToPlain(const QString &text);

/// Ami Pro markup of an 8-bit (Windows-1252) line.
QByteArray ConvertTextToAmiPro(const QByteArray &text);

/// LaTeX source of a line (7-bit).
QByteArray ConvertTextToLatex(const QString &text);

/// File name of a person's page in the hypertext book: "wh_" + the web form of its
/// _UID + ".htm". Book pages and the links of lists use this one name.
QString PersonPageFileName(const TPerson *person);
