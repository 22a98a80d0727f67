// The list writer: every list and report writes its text through these functions,
// either onto the print preview (target ListTargetPreview) or into the open list file
// in the format ListOutputFormat (target ListTargetFile). Builders compose entries in
// the internal text form (ListWriterState.h), hand them over piece by piece and end
// lines; the writer turns the pieces into preview lines, paragraphs, table rows or
// wrapped text lines. One list is written at a time.
#pragma once

#include <QString>

class QIODevice;

/// Appends a piece of text to the current line; the text format wraps it at ListLineWidth.
void WriteListText(const QString &text, int target, QIODevice *file);
/// The same for a piece in bold (no marks in the text and birthday formats).
void WriteListBold(const QString &text, int target, QIODevice *file);
/// Writes a text in the internal form straight onto the preview.
void WritePreviewMarked(const QString &text);
/// Writes out the pending line with the format's paragraph markup, then ends `lines`
/// lines (0: the text without a line end). HTML right-aligns the first cell on request.
void FlushListLine(int lines, int target, QIODevice *file, bool alignFirstCell);
/// FlushListLine without the first-cell alignment.
void EndListLine(int lines, int target, QIODevice *file);
/// Separates two large entries: a new preview page, or the format's separator lines.
void WriteListSeparator(int target, QIODevice *file);
/// The submitter's name and address ("$DATUM" and "$DATE" replaced by today's date),
/// a line each, then two empty lines.
void WriteSubmitterBlock(int target, QIODevice *file);

/// Makes this writer the one the readable record texts write through.
void InstallListWriter();
