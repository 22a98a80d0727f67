// Opening and closing a list: the preview's page set-up, or for a file the HTML
// title, the file dialog with the overwrite question, the format's header and, at the
// end, its trailer. A list file is written into a temporary file beside the target and
// replaces it only when the list was closed and every write succeeded, so a cancelled
// or stopped list and a failed write leave the old file as it was.
// Also the small services of the list builders: the header suffix, the preview's
// border lines and a person's position in the chain.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QSaveFile;
class TPerson;
class TWaitCursor;

/// What a builder asks of the opening sequence.
struct TListOpenOptions {
    /// Kind of the file dialog (FileDialogChooseOutput or FileDialogSaveList).
    int fileDialogKind = 5;
    /// The default document name the file dialog proposes.
    QString documentName;
    /// The HTML document's title; empty: ListTitle.
    QString htmlTitle;
    /// LaTeX: the 2e header instead of the 2.09 one.
    bool latex2e = false;
    /// Text format: begin with the UTF-8 signature.
    bool utf8Signature = false;
    /// Preview: the indent of wrapped lines, in the page printer's pixels.
    int previewIndent = 0;
    /// A file in this format whatever the dialog's row says (the birthday file, Ami Pro); 0: the row's.
    int forcedFormat = 0;
    /// Preview: this text as every page's footer instead of the page numbers.
    QString previewFooter;
};

/// One list being written: its target and, for a file, the file until it is closed.
class TListOutput
{
public:
    TListOutput();
    /// A list that was not closed leaves no file behind (and the old file as it was); in the
    /// preview its pages so far end the document.
    ~TListOutput();
    TListOutput(const TListOutput &) = delete;
    TListOutput &operator=(const TListOutput &) = delete;

    int Target() const { return m_target; }
    /// The list file while it is open (null for the preview).
    QIODevice *File() const;

private:
    friend bool OpenListOutput(TListOutput &, int, const TListOpenOptions &);
    friend bool CloseListOutput(TListOutput &);
    int m_target = 0;
    bool m_open = false;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<TWaitCursor> m_cursor;
};

/// The opening sequence of a list with ListTitle set; false (nothing written) when the
/// user cancelled or the file could not be opened. A row of the file dialog that is no
/// list format (the family file of the save-list dialog) also gives false, with its
/// format left in ListOutputFormat for the builder.
bool OpenListOutput(TListOutput &output, int target, const TListOpenOptions &options = {});
/// Sets the list's title (also as HTML title and proposed document name) and opens the
/// list; the preview indents wrapped lines by four blanks. `latex2e`: a LaTeX file
/// starts with the 2e header.
bool OpenListUnderTitle(TListOutput &output, int target, const QString &title, bool latex2e = false);
/// The same with the other choices of `options` (its document name is the title).
bool OpenListUnderTitle(TListOutput &output, int target, const QString &title, TListOpenOptions options);
/// The closing sequence; for a file true when it was written completely. A failure
/// keeps the old file and shows the saving problem.
bool CloseListOutput(TListOutput &output);

// ---- replaceable pieces (the dialogs that come later, tests)

/// The HTML options dialog: edits the title; false when cancelled. The stand-in keeps the title.
using THtmlTitleDialog = std::function<bool(QString &title)>;
THtmlTitleDialog SetHtmlTitleDialog(THtmlTitleDialog dialog);
/// The style-sheet choice for a list file in the folder: a file name, or empty for
/// none. The stand-in chooses none.
using TStyleSheetDialog = std::function<QString(const QString &folder)>;
TStyleSheetDialog SetStyleSheetDialog(TStyleSheetDialog dialog);
/// Makes the device a list file is written to (tests inject failing devices).
using TListFileFactory = std::function<std::unique_ptr<QSaveFile>(const QString &path)>;
TListFileFactory SetListFileFactory(TListFileFactory factory);

// ---- services of the builders

/// "[date, submitter]" from the list dialog's boxes (Druck/PbDate, Druck/PbAuthor); empty when neither gives
/// text.
QString GetListHeaderSuffix();
/// The top and bottom border lines of the preview's pages on or off.
void SetListPageBorders(bool on);
/// The person's 1-based position in the person chain; 0 for a person alone in it.
int GetChainPosition(const TPerson *person);
