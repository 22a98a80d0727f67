// The state every list shares while it is written: the target and file format, the
// pending line of a file, the paragraph flags, the text-format wrap widths and the
// titles. One list is written at a time; each builder resets the state at its start
// (OpenListOutput) and the writer functions of ListWriter.h read and change it.
#pragma once

#include <QByteArray>
#include <QString>

#include "model/ListWriterServices.h" // ListModePreview

/// Target of a list: the print preview ('x') or the open list file ('w').
inline constexpr int ListTargetPreview = ListModePreview;
inline constexpr int ListTargetFile = 'w';

/// File formats of a list (ListOutputFormat).
enum TListFormat : int {
    ListFormatAmiPro = 1,
    ListFormatText = 2,
    ListFormatHtml = 3,
    ListFormatLatex = 4,
    ListFormatWordRtf = 5,
    ListFormatRtf = 6,
    ListFormatBirthday = 7,
};

/// Marks of the writer's internal text form.
namespace ListMark
{
inline constexpr QChar BoldOn = QChar(1);
inline constexpr QChar BoldOff = QChar(2);
inline constexpr QChar RawOpen = QChar(3);  ///< a literal "<" in HTML
inline constexpr QChar RawClose = QChar(4); ///< a literal ">" in HTML
inline constexpr QChar UnderlineOn = QChar(5);
inline constexpr QChar UnderlineOff = QChar(6);
inline constexpr QChar HeadingOn = QChar(7);
inline constexpr QChar HeadingOff = QChar(8);
inline constexpr QChar Tab = QChar(9);
inline constexpr QChar LinkOn = QChar(16);
inline constexpr QChar LinkOff = QChar(17);
inline constexpr QChar JoiningBlank = QChar(0x2063); ///< a blank that does not end a word
} // namespace ListMark

struct TListWriterState {
    int ListOutputFormat = ListFormatText;
    QString ListLine;             ///< the pending line of the file target
    bool ListContinuation = true; ///< the next flushed line continues the current entry
    bool ListFlatEntries = false; ///< every line starts an entry without hanging indent
    int ListLineWidth = 75;       ///< wrap width of the text format, in characters
    int ListIndentWidth = 2;      ///< blanks before a continuation line of the text format
    bool LatexGroupOpen = false;  ///< a LaTeX paragraph group waits to be closed
    QString ListTitle;            ///< the list's title with the header suffix
    QString HtmlTitle;            ///< the title of an HTML list document
    QString ListOutputFileName;   ///< the file chosen for the current list

    /// The last bytes written to the file (LaTeX needs to know whether a line is open).
    QByteArray Tail;
    /// A write to the list file failed; the file is not kept.
    bool WriteFailed = false;

    // Kept by the ancestor list and read by the person entries.
    int ListKind = 0;             ///< page of the list dialog that runs (TListPage)
    int ExtraStartPersons = 0;    ///< siblings listed as start persons
    QChar NextStartSuffix = u'a'; ///< suffix of the next start person (1a, 1b, ...)
};

/// The process-wide writer state.
TListWriterState &ListState();
/// Back to the defaults (the tests and every list start).
void ResetListState();
