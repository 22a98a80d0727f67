// Opening and closing a list, and the small services of the list builders.
#include "reports/ListOutput.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/WaitCursor.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FileDialogRows.h"
#include "model/AllData.h"
#include "model/ModelHooks.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/SaveFiles.h"
#include "reports/ListFileFormats.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriterState.h"

#include <QApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

namespace
{

// The hook lives in a static that is made on first use and starts out empty. While it is empty,
// askHtmlTitle accepts the proposed title without asking.
THtmlTitleDialog &htmlTitleDialog()
{
    static THtmlTitleDialog dialog;
    return dialog;
}

TStyleSheetDialog &styleSheetDialog()
{
    static TStyleSheetDialog dialog;
    return dialog;
}

TListFileFactory &listFileFactory()
{
    static TListFileFactory factory;
    return factory;
}

// QSaveFile collects the output in a temporary file and replaces the target only on commit, so a
// list that is cancelled or fails leaves an existing file as it was. A factory may return null;
// OpenListOutput reports that as a saving problem.
std::unique_ptr<QSaveFile> makeListFile(const QString &path)
{
    if (listFileFactory())
        return listFileFactory()(path);
    return std::make_unique<QSaveFile>(path);
}

constexpr double kInchPerCentimetre = 0.39370078740157479763;

// The margins are stored as text in centimetres while the printer takes inches: "2.54" gives 1.
double marginInches(const QString &centimetres)
{
    return StrToFloatTolerant(centimetres.toUtf8(), 0) * kInchPerCentimetre;
}

void openPreview(const TListOpenOptions &options)
{
    SetListPageBorders(Settings().Druck.PreviewLines);
    TListPagePrinter *printer = GetListPagePrinter();
    if (!printer)
        return;
    const TPrintSettings &druck = Settings().Druck;
    // The offset is added to the page number, so a start page of 5 gives 4 and the first page is
    // numbered 5.
    printer->SetPageOffset(druck.ListStartPage - 1);
    // An empty document is run first; the one that receives the list begins at the end of this
    // function, when font, margins, header, footer and indent are set.
    printer->BeginDoc();
    printer->EndDoc();
    printer->SetFont(ListFontName(), ListFontPoints());
    const TMarginSettings &margins = Settings().Raender;
    printer->SetMargins(marginInches(margins.links), marginInches(margins.rechts), marginInches(margins.oben),
                        marginInches(margins.unten));
    // The width is read after the margins are set. Header and footer share this one column
    // description.
    const QString columns = u'^' + QString::number(printer->GetPrintableWidth());
    printer->SetHeader(columns, ListState().ListTitle);
    // A footer given by the caller wins over the page count setting. With neither, the footer is
    // set to empty, so none remains from an earlier list.
    if (!options.previewFooter.isEmpty())
        printer->SetFooter(columns, options.previewFooter);
    else if (druck.ListPageCount)
        printer->SetFooter(columns, QStringLiteral("- {$PAGE} -"));
    else
        printer->SetFooter(QString(), QString());
    printer->SetIndent(options.previewIndent);
    printer->BeginDoc();
}

QString chooseConfirmedFile(const TListOpenOptions &options);

// The HTML options dialog with HtmlTitle; false when cancelled.
bool askHtmlTitle(const TListOpenOptions &options)
{
    TListWriterState &state = ListState();
    // A title in the options takes precedence over the list's title as the proposal.
    state.HtmlTitle = options.htmlTitle.isEmpty() ? state.ListTitle : options.htmlTitle;
    return !htmlTitleDialog() || htmlTitleDialog()(state.HtmlTitle);
}

bool isListFormat(int format)
{
    // The range test relies on the format constants being consecutive from Ami Pro to birthday.
    return format >= ListFormatAmiPro && format <= ListFormatBirthday;
}

// The HTML title (before the file dialog when HTML is asked for, after it when the
// user chose HTML there), then the file dialog until a file is chosen whose overwriting
// is confirmed; empty when cancelled.
QString chooseListFile(const TListOpenOptions &options)
{
    TListWriterState &state = ListState();
    bool titleAsked = false;
    if (state.ListOutputFormat == ListFormatHtml) {
        if (!askHtmlTitle(options))
            return QString();
        titleAsked = true;
    }
    // Formats outside this range leave the dialog's last choice untouched.
    if (state.ListOutputFormat >= ListFormatText && state.ListOutputFormat <= ListFormatRtf)
        FileDialogState().saveDialogFormat =
            state.ListOutputFormat; // the dialog offers the asked format first
    const QString path = chooseConfirmedFile(options);
    // chooseConfirmedFile has overwritten the format by now, so this tests the user's choice and
    // not the format asked for at the start.
    if (path.isEmpty() || !isListFormat(state.ListOutputFormat))
        return QString();
    // If the list was asked for as text and the user picks HTML in the file dialog, the title
    // question comes now; titleAsked prevents a second one.
    if (state.ListOutputFormat == ListFormatHtml && !titleAsked && !askHtmlTitle(options))
        return QString();
    return path;
}

QString chooseConfirmedFile(const TListOpenOptions &options)
{
    TListWriterState &state = ListState();
    for (;;) {
        // Cleared on each round, so cancelling the dialog leaves no earlier file name behind.
        state.ListOutputFileName.clear();
        if (!ShowFileDialog(QApplication::activeWindow(), options.fileDialogKind, GetOutputFolder(),
                            options.documentName))
            return QString();
        const QString path = FileDialogState().chosenFileName;
        // A forced format overrides whatever the user picked in the dialog.
        state.ListOutputFormat =
            options.forcedFormat ? options.forcedFormat : FileDialogState().saveDialogFormat;
        // The question appears only for an existing file, with No as the default button. No brings
        // the file dialog up again instead of ending the list.
        if (!QFileInfo::exists(path) ||
            ShowAppMessageBox(FormatLangTextStr("OverwriteFile", path),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            state.ListOutputFileName = path;
            return path;
        }
    }
}

void writeFileHeader(QIODevice *file, const QString &path, const TListOpenOptions &options)
{
    switch (ListState().ListOutputFormat) {
    case ListFormatAmiPro:
        WriteAmiProHeader(file);
        break;
    case ListFormatHtml: {
        const QString folder = QFileInfo(path).absolutePath();
        // The hook receives the folder of the list file. No hook, or an empty answer, gives the
        // built-in style.
        WriteHtmlHeader(file, styleSheetDialog() ? styleSheetDialog()(folder) : QString());
        break;
    }
    case ListFormatLatex:
        options.latex2e ? WriteLatex2eHeader(file) : WriteLatexHeader(file);
        break;
    case ListFormatWordRtf:
    case ListFormatRtf:
        WriteRtfHeader(file);
        break;
    case ListFormatText:
        // The UTF-8 signature counts only as the very first bytes of a file, so it has to be
        // written before any text.
        if (options.utf8Signature)
            PutListBytes(file, QByteArrayLiteral("\xEF\xBB\xBF"));
        break;
    default:
        break;
    }
}

void writeFileTrailer(QIODevice *file)
{
    switch (ListState().ListOutputFormat) {
    case ListFormatAmiPro:
        WriteAmiProTrailer(file);
        break;
    case ListFormatHtml:
        WriteHtmlTrailer(file);
        break;
    case ListFormatLatex:
        WriteLatexTrailer(file);
        break;
    case ListFormatWordRtf:
    case ListFormatRtf:
        WriteRtfTrailer(file);
        break;
    default:
        break;
    }
}

} // namespace

TListOutput::TListOutput() = default;

TListOutput::~TListOutput()
{
    // Still open here means CloseListOutput was not reached, for instance because an exception
    // ended the list early.
    if (!m_open)
        return;
    if (m_file) {
        // The unfinished file is discarded, and a file already at that path keeps its content.
        m_file->cancelWriting();
    } else if (m_target == ListTargetPreview) {
        // A list that stopped early still ends the preview's document: a page printer left
        // printing refuses every later list and chart.
        try {
            if (TListPagePrinter *printer = GetListPagePrinter())
                printer->EndDoc();
        } catch (const std::exception &) {
            // A destructor throws nothing; the preview then shows what it holds.
        }
    }
}

QIODevice *TListOutput::File() const
{
    // Null for a preview and for a closed list; PutListBytes accepts that and writes nothing.
    return m_open ? m_file.get() : nullptr;
}

bool OpenListOutput(TListOutput &output, int target, const TListOpenOptions &options)
{
    TListWriterState &state = ListState();
    output.m_target = target;
    if (target == ListTargetPreview) {
        openPreview(options);
    } else {
        const QString path = chooseListFile(options);
        if (path.isEmpty())
            return false;
        output.m_file = makeListFile(path);
        // On failure m_open stays false, so the destructor and CloseListOutput have nothing to
        // undo.
        if (!output.m_file || !output.m_file->open(QIODevice::WriteOnly)) {
            output.m_file.reset();
            ShowSavingProblemMessage(path);
            return false;
        }
        // Both resets must come before the header, which already writes through PutListBytes. Done
        // later, they would wipe out a failed header write and the tail that latexLineBreak needs.
        state.WriteFailed = false;
        state.Tail.clear();
        writeFileHeader(output.m_file.get(), path, options);
    }
    output.m_open = true;
    output.m_cursor = std::make_unique<TWaitCursor>();
    // The writer state is shared, so text left over from an earlier list is dropped before the
    // first line.
    state.ListLine.clear();
    state.ListContinuation = true;
    ClearPersonGroup(CurrentFamily());
    return true;
}

bool OpenListUnderTitle(TListOutput &output, int target, const QString &title, bool latex2e)
{
    TListOpenOptions options;
    options.latex2e = latex2e;
    return OpenListUnderTitle(output, target, title, options);
}

// The options are taken by value because the document name and, for a preview, the indent are
// filled in here. Both titles are set before opening, since the preview's header and the proposed
// HTML title read them.
bool OpenListUnderTitle(TListOutput &output, int target, const QString &title, TListOpenOptions options)
{
    TListWriterState &state = ListState();
    state.ListTitle = title;
    state.HtmlTitle = title;
    options.documentName = title;
    // The preview indents by the width of four blanks, which only the page printer can measure;
    // for a file the caller's value stays.
    if (TListPagePrinter *printer = target == ListTargetPreview ? GetListPagePrinter() : nullptr)
        options.previewIndent = printer->TextWidth(QStringLiteral("    "));
    return OpenListOutput(output, target, options);
}

bool CloseListOutput(TListOutput &output)
{
    // A list that was not opened, or is already closed, returns false and writes nothing.
    if (!output.m_open)
        return false;
    // Cleared first, so the destructor does not end the document a second time if something below
    // throws.
    output.m_open = false;
    output.m_cursor.reset();
    if (output.m_target == ListTargetPreview) {
        if (TListPagePrinter *printer = GetListPagePrinter())
            printer->EndDoc();
        return true;
    }
    QSaveFile *file = output.m_file.get();
    // The trailer is written before WriteFailed is read, so a failure in the trailer also counts.
    writeFileTrailer(file);
    const QString path = file->fileName();
    // After a failed write the commit is not even tried, and an existing file is not replaced by a
    // damaged list.
    const bool written = !ListState().WriteFailed && CommitSaveFile(*file);
    if (!written) {
        file->cancelWriting();
        ShowSavingProblemMessage(path);
    }
    output.m_file.reset();
    return written;
}

THtmlTitleDialog SetHtmlTitleDialog(THtmlTitleDialog dialog)
{
    // Returns the previous hook, so a caller can put it back later. The two setters below work the
    // same way.
    return std::exchange(htmlTitleDialog(), std::move(dialog));
}

TStyleSheetDialog SetStyleSheetDialog(TStyleSheetDialog dialog)
{
    return std::exchange(styleSheetDialog(), std::move(dialog));
}

TListFileFactory SetListFileFactory(TListFileFactory factory)
{
    return std::exchange(listFileFactory(), std::move(factory));
}

QString GetListHeaderSuffix()
{
    const TPrintSettings &druck = Settings().Druck;
    QString text;
    if (druck.PbDate)
        text = JoinWithComma(text, ModelHooks().todayText(CurrentFamily().Dates));
    if (druck.PbAuthor) {
        TAllData *data = CurrentFamily().Database;
        // Neither a family without data nor one without a submitter record adds a name; the record
        // is only looked up through a null-checked pointer.
        if (const TMyData *submitter = data ? data->GetSubmitterRecord(false) : nullptr)
            text = JoinWithComma(text, submitter->GetValueAt("NAME"));
    }
    // With date and author both on, the result is "[date, name]"; when nothing was collected there
    // are no brackets either.
    return text.isEmpty() ? QString() : u'[' + text + u']';
}

void SetListPageBorders(bool on)
{
    if (TListPagePrinter *printer = GetListPagePrinter())
        printer->SetTopBottomBorders(on);
}

int GetChainPosition(const TPerson *person)
{
    // A person without neighbours gives 0, which keeps that case apart from the first of a chain,
    // who gives 1.
    if (!person || (!person->GetPrev() && !person->GetNext()))
        return 0;
    int count = 1;
    // Counts the predecessors: a person with two before them gets 3.
    for (const TPerson *p = person->GetPrev(); p; p = p->GetPrev())
        ++count;
    return count;
}
