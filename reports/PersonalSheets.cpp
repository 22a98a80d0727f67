// The frame of the personal sheets: choice, output set-up, heading and picture.
#include "reports/PersonalSheets.h"

#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaInfo.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/ChildLineIndex.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonPictures.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListOutput.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/PersonalSheetSections.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace
{

/// Numbers the ticked entries 1, 2, ... in their work field Mark (the others 0);
/// the count of ticked entries.
int numberChosen(const std::vector<TSheetEntry> &entries, TPerson *&last)
{
    // Clears the work fields of the whole family first, so persons who are not in the list cannot
    // carry a Mark left from another use.
    ResetPersonWorkFields(CurrentFamily());
    int count = 0;
    // The number doubles as a flag and a position: entries ticked, unticked, ticked get Mark 1, 0,
    // 2, and the result is 2. CreatePersonalSheets skips Mark 0 and steps its progress by the
    // others.
    for (const TSheetEntry &entry : entries)
        if (entry.person)
            entry.person->Mark = entry.checked ? ++count : 0;
    // Stays untouched when nothing is ticked, so the caller may use it only after checking the
    // count.
    for (const TSheetEntry &entry : entries)
        if (entry.person && entry.checked)
            last = entry.person;
    return count;
}

QString headingText(TPerson *person)
{
    // The names come one per line; writeHeading splits at the same CR LF to measure them, so the
    // two separators must agree.
    QString text = person->GetNamesText(QStringLiteral("\r\n"));
    // Characters 1 and 2 are control codes inside the text, not part of the name. A text made only
    // of them counts as empty and becomes "...", so the heading always has something to show.
    text.remove(QChar(1)).remove(QChar(2));
    return text.isEmpty() ? QStringLiteral("...") : text;
}

/// The main picture at the top right of the 8-line block of the heading; afterwards
/// the heading is placed so that it ends at the bottom of that block.
void drawMainPicture(TListPagePrinter &printer, TPerson *person, int headingWidth, int headingHeight)
{
    // Expects the normal font: writeHeading takes back its enlargement before the call, so the
    // block is 8 normal lines high.
    const int h = printer.FontHeight();
    int boxHeight = 8 * h;
    const QRect area = printer.PrintableRect();
    const int left = area.left();
    const int right = area.left() + area.width();
    QImage picture;
    const QString path = person->GetMediaFilePath(person->GetPrimaryPictureIndex());
    if (LoadThumbnail(picture, path, -1, -1) && !picture.isNull() && picture.height() > 0) {
        const double ratio = double(picture.width()) / picture.height();
        // Keeps the proportions and rounds to the nearest pixel. With a line height of 20 the box
        // is 160 high, and a 400 x 300 picture becomes 213 wide.
        int width = int(std::trunc(ratio * boxHeight + 0.5));
        // One line height must stay free between heading and picture. On a 600 wide area a 380
        // wide heading leaves 600 - 380 - 20 = 200, less than 213, so the box shrinks to 135 and
        // the picture to 180. The width is also capped at the printable width.
        if (right - (left + headingWidth) - h < width) {
            boxHeight = int(std::trunc(6.75 * h));
            width = std::min(int(std::trunc(ratio * boxHeight + 0.5)), right - left);
        }
        printer.DrawPicture(QRect(right - width, area.top(), width, boxHeight), picture);
    }
    // A heading taller than the block starts at the top of the sheet, not above it.
    printer.SetCurrentY(std::max(0, 8 * h - headingHeight));
}

void writeHeading(TPerson *person, int target, QIODevice *file)
{
    const QString text = headingText(person);
    TListWriterState &state = ListState();
    TListPagePrinter *printer = target == ListTargetPreview ? GetListPagePrinter() : nullptr;
    // Taken for list files and also when the preview has no page printer; nothing needs measuring
    // there.
    if (!printer) {
        state.ListContinuation = true;
        state.ListFlatEntries = false;
        WriteListBold(text, target, file);
        FlushListLine(2, target, file, true);
        return;
    }
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Measures in the enlarged bold type the heading is printed in, then restores the font for
    // drawMainPicture. Each change by 4 needs its counterpart, or the size would drift from sheet
    // to sheet.
    printer->ChangeFontSize(4);
    printer->SetBold(true);
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, printer->TextWidth(line));
    const int height = int(lines.size()) * printer->FontHeight();
    printer->SetBold(false);
    printer->ChangeFontSize(-4);
    printer->SetCurrentX(0);
    if (Settings().Druck.PbPrintPics && HasExistingPicture(person) && person->GetPrimaryPictureIndex() >= 0)
        drawMainPicture(*printer, person, width, height);
    printer->ChangeFontSize(4);
    WriteListBold(text, target, file);
    FlushListLine(1, target, file, true);
    // Back to normal size before the second flush, so that one no longer uses the enlarged type.
    printer->ChangeFontSize(-4);
    FlushListLine(1, target, file, true);
}

QString titleFor(int count, TPerson *last)
{
    // A single sheet is titled with its person; last is set whenever the count is at least 1.
    if (count == 1)
        return JoinNonEmpty(GetLangText("PersonalSheet"), last->GetDisplayName(), QStringLiteral(" - "));
    return GetLangText("PersonalSheets");
}

} // namespace

bool CreatePersonalSheets(int target, int options, const std::vector<TSheetEntry> &entries)
{
    if (!CurrentFamily().PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    TPerson *last = nullptr;
    // Must run before the output is opened: title and document name depend on the count, and an
    // empty choice ends here without touching any output.
    const int count = numberChosen(entries, last);
    if (count == 0) {
        ShowAppMessageBox(GetLangText("NoPersonChoosenForPrinting"), MB_OK);
        return false;
    }
    TListWriterState &state = ListState();
    const QString word = GetLangText(count == 1 ? "PersonalSheet" : "PersonalSheets");
    state.ListTitle = JoinWithBlank(word, GetListHeaderSuffix());
    TListOpenOptions open;
    open.htmlTitle = titleFor(count, last);
    open.documentName = word;
    TListOutput output;
    if (!OpenListOutput(output, target, open))
        return false;
    QIODevice *file = output.File();
    TListPagePrinter *printer = target == ListTargetPreview ? GetListPagePrinter() : nullptr;

    TProgressRun progress(GetLangText("CreatePersonalSheets"), count);
    state.ListFlatEntries = true;
    int processed = 0;
    bool stopped = false;
    TChildLineIndex childLines; // the sheets of the children of one family find their lines once
    for (const TSheetEntry &entry : entries) {
        // Asked between entries, so a sheet already begun is written to its end before the run
        // stops.
        if (ListPreviewIsFull(target)) {
            stopped = true;
            break;
        }
        ++processed;
        TPerson *person = entry.person;
        if (!person || person->Mark == 0)
            continue;
        progress.Step(int(person->Mark));
        // Marks left on the person by earlier output are cleared before its sections are written.
        person->ClearOutputMarks();
        state.ListContinuation = false;
        state.ListFlatEntries = false;
        int column = 0;
        if (printer) {
            column = PersonalSheetLabelColumn(person);
            printer->SetIndent(0);
        }
        // The separator goes before each sheet but the first, so none trails after the last one.
        if (person->Mark > 1)
            WriteListSeparator(target, file);
        writeHeading(person, target, file);
        WritePersonalSheetSections(person, options, column, target, file, &childLines);
        state.ListContinuation = false;
        state.ListFlatEntries = true;
    }
    state.ListFlatEntries = false;
    // A file that could not be written completely is no success (the old file stays).
    const bool written = CloseListOutput(output);
    ShowListPersonCount(processed);
    if (stopped)
        ShowAppMessageBox(FormatLangTextCount("TooManyPrintPages", ListPreviewPageLimit), MB_ICONEXCLAMATION);
    return written;
}
