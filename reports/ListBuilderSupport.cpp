/*
 * Shared steps for list builders that write either to the preview or to a file. The preview-only
 * steps get the page printer through one lookup that yields null for other targets, so a builder
 * can call them without checking its target first. The person count is kept in a file-wide
 * variable beside the status bar text.
 */
#include "reports/ListBuilderSupport.h"

#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"

#include <QLabel>

#include <algorithm>

namespace
{
int g_lastCount = 0;
}

int CountMarkedPersons()
{
    int count = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (p->Mark != 0)
            ++count;
    return count;
}

void ShowListPersonCount(int count)
{
    // Kept before the window is looked up, so the count is remembered even when there is no main
    // window to show it.
    g_lastCount = count;
    const QString text =
        count == 1 ? FormatLangTextInt("XPersonInList", 1) : FormatLangTextInt("XPersonsInList", count);
    if (TMainForm *form = MainWindow())
        if (QLabel *panel = form->StatusPanel(3))
            panel->setText(text);
}

int LastListPersonCount()
{
    return g_lastCount;
}

bool ListPreviewIsFull(int target)
{
    if (target != ListTargetPreview)
        return false;
    const TListPagePrinter *printer = GetListPagePrinter();
    // Strictly more than the limit: 4000 pages are not yet full, 4001 are. Without a printer the
    // list counts as not full.
    return printer && printer->GetPageCount() > ListPreviewPageLimit;
}

namespace
{
TListPagePrinter *listBuilderSupportPreviewPrinter(int target)
{
    return target == ListTargetPreview ? GetListPagePrinter() : nullptr;
}

/// Line spacings of the page printer the lists use: half a line and the normal one.
constexpr int HalfLineSpacing = 0;
constexpr int ListLineSpacing = 2;
} // namespace

void WriteListTitleLine(int target, QIODevice *file)
{
    const TListWriterState &state = ListState();
    if (target == ListTargetPreview || state.ListOutputFormat == ListFormatBirthday)
        return;
    WriteListBold(state.ListOutputFormat == ListFormatHtml ? state.HtmlTitle : state.ListTitle, target, file);
    EndListLine(2, target, file);
}

void StartListEntry(int target)
{
    ListState().ListContinuation = false;
    if (TListPagePrinter *printer = listBuilderSupportPreviewPrinter(target)) {
        printer->SetCurrentX(0);
        printer->SetIndent(0);
    }
}

void IndentPreviewEntry(int target)
{
    if (TListPagePrinter *printer = listBuilderSupportPreviewPrinter(target))
        printer->SetIndent(printer->TextWidth(QStringLiteral("    ")));
}

void WritePreviewGap(int target, QIODevice *file)
{
    TListPagePrinter *printer = listBuilderSupportPreviewPrinter(target);
    if (!printer)
        return;
    // The spacing belongs to the shared printer, so it must go back to normal after the gap;
    // otherwise the next entries would be set at half height.
    printer->SetLineSpacing(HalfLineSpacing);
    EndListLine(1, target, file);
    printer->SetLineSpacing(ListLineSpacing);
}
