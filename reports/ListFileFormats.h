// The bytes of the seven list file formats: each format's header and trailer, the
// paragraph start and converted text of a finished line, the line ends and the
// separator between large entries. Every line ends with CR LF. All writes go through
// PutListBytes, which notes a failed write so the file is not kept.
#pragma once

#include "foundation/ColorUtils.h"

#include <QByteArray>
#include <QString>

class QIODevice;

/// Writes the bytes to the list file; a short write marks the list as failed.
void PutListBytes(QIODevice *file, const QByteArray &bytes);

void WriteAmiProHeader(QIODevice *file);
void WriteAmiProTrailer(QIODevice *file);
void WriteRtfHeader(QIODevice *file);
void WriteRtfTrailer(QIODevice *file);
void WriteLatexHeader(QIODevice *file);
/// The LaTeX 2e header (the completeness and statistics tables use it).
void WriteLatex2eHeader(QIODevice *file);
void WriteLatexTrailer(QIODevice *file);
/// The HTML header with HtmlTitle; `styleSheet` is the chosen style-sheet file name,
/// empty for the built-in style.
void WriteHtmlHeader(QIODevice *file, const QString &styleSheet);
void WriteHtmlTrailer(QIODevice *file);

/// The paragraph start and the converted text of a non-empty line in the current format.
void WriteFormattedLine(QIODevice *file, const QString &line, int lineCount, bool alignFirstCell);
/// The line ends of a flush; `hadText` when the flushed line held text.
void WriteFormattedLineEnds(QIODevice *file, int lineCount, bool hadText);
/// The separator between two large entries in the current format.
void WriteFormattedSeparator(QIODevice *file);

/// The list font's name and size in points (size 10 when the setting is no number).
QString ListFontName();
int ListFontPoints();

/// A Windows colour value as six lower-case hexadecimal digits, red first.
QByteArray HtmlColorHex(TWinColor color);
/// The CSS font family of the "HTMLFont" setting (serif for a value outside 0 to 2).
QByteArray HtmlFontFamily();
/// The program's web address for the user's language, without scheme.
QByteArray ProductWebSite();
