// The source manager's clean-ups: deleting one source, the sources nobody cites, the sources
// without long title, and every quoted text; and the source's own steps when a media file is
// linked to it. A source counts as cited when any record of the file links it; a deleted
// source takes every link to it along, so no link leads nowhere.
#include "managers/Quellenverwaltung.h"
#include "managers/DeletedEntriesText.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/MediaPage.h"
#include "foundation/MessageBox.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/NoteMemo.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/UserSortedItems.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/OpenFileState.h"
#include "model/SourceLinks.h"
#include "tools/DelListForm.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

// "No" is the default button, so pressing Enter at once deletes nothing; every answer other than
// Yes counts as a refusal.
bool askYesNo(const QString &question)
{
    return ShowAppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

/// Category index of a document for SetMediaTypeAt.
constexpr int DocumentCategory = 5;

} // namespace

// Links go first, in one pass for the whole set, then the records. List rows are not touched here,
// so callers must run LoadSourceList before they use the rows again.
int TQuellenverwaltungForm::deleteSources(const QList<TMyData *> &records)
{
    // The xrefs are collected while the records still exist; the link removal works from this set
    // alone.
    TXrefSet xrefs;
    for (TMyData *record : records)
        xrefs.Insert(record->GetXref());
    if (RemoveSourceLinks(*CurrentFamily().Database, xrefs) > 0)
        SetDataChanged(CurrentFamily(), true);
    for (TMyData *record : records) {
        // CurrentSource must not outlive its record, because later steps compare it and may store
        // into it.
        if (record == CurrentSource)
            CurrentSource = nullptr;
        // Deleting a record without content does not by itself mark the family as changed; a link
        // removed above already has.
        if (!record->IsEmpty())
            SetDataChanged(CurrentFamily(), true);
        delete record;
    }
    return int(records.size());
}

// Deletes only the source that is both selected and shown, and refuses while it is cited, turning
// to the page with the citing persons instead.
void TQuellenverwaltungForm::SourceDelClick()
{
    const int row = QuellenListBox->currentRow();
    TMyData *record = SourceAt(row);
    if (!record || record != CurrentSource || !askYesNo(GetLangText("RemoveLink")))
        return;
    if (CollectCitedSources(*CurrentFamily().Database).Contains(record->GetXref())) {
        SourcePageControl->setCurrentWidget(SourcePersonsTabSheet);
        ShowAppMessageBox(GetLangText("SourceStillInUse"), MB_ICONWARNING);
        return;
    }
    clearModifiedFlags(); // the edits of a source that goes are not stored
    deleteSources({record});
    // With -1 the pages hold no entry, so the ShowSource call below has no edits to write into the
    // deleted record.
    m_shownIndex = -1;
    LoadSourceList();
    updateCountLabel();
    // The follower moves up into the freed row. Deleting row 1 of 5 selects row 1 again; deleting
    // row 4 gives min(4, 3) = 3, the new last one. With no sources left the index is -1, the
    // record is null and the pages are emptied.
    TMyData *next = SourceAt(std::min(row, SourceCount() - 1));
    selectRecord(next);
    ShowSource(next);
    updateDeleteButtons();
}

void TQuellenverwaltungForm::SourceUnusedDelClick()
{
    TWaitCursor wait;
    TDelListForm dialog(this);
    dialog.setWindowTitle(GetLangText("RemoveUnusedSourcesTitle"));
    dialog._List->clear();
    dialog._List->setSortingEnabled(false);
    QList<TMyData *> unused;
    {
        TProgressRun progress(GetLangText("ExamineData"), SourceCount());
        // Collected once for all sources, so the loop only looks up each xref.
        const TXrefSet cited = CollectCitedSources(*CurrentFamily().Database);
        for (int i = SourceCount() - 1; i >= 0; --i) {
            // The loop runs backwards while progress counts up: with 5 sources, i = 4 reports 0
            // and i = 0 reports 4.
            progress.Step(SourceCount() - 1 - i);
            TMyData *record = SourceAt(i);
            if (record && !cited.Contains(record->GetXref())) {
                unused.append(record);
                dialog._List->addItem(new TUserSortedListItem(QuellenListBox->item(i)->text()));
            }
        }
    }
    if (unused.isEmpty()) {
        ShowAppMessageBox(GetLangText("NoDelEntries"), MB_ICONINFORMATION);
        return;
    }
    // The dialog gets display texts only; what is deleted is the whole list gathered above.
    if (dialog.Execute() != IDYES)
        return;
    TMyData *kept = SourceAt(QuellenListBox->currentRow());
    // Edits of a shown source that is about to go are dropped; otherwise they are stored now,
    // because showAfterCleanup resets the shown index and reloads.
    if (unused.contains(kept)) {
        clearModifiedFlags();
        kept = nullptr;
    } else if (m_shownIndex >= 0) {
        StoreSource();
    }
    int deleted = 0;
    {
        TProgressRun progress(GetLangText("Deleting"), int(unused.size()));
        progress.Step(0);
        deleted = deleteSources(unused);
    }
    showAfterCleanup(kept);
    ShowAppMessageBox(DeletedEntriesText(deleted), MB_ICONINFORMATION);
}

// Expects pending edits to be stored or dropped already. A null kept means that the selected
// source was deleted or none was selected.
void TQuellenverwaltungForm::showAfterCleanup(TMyData *kept)
{
    m_shownIndex = -1;
    LoadSourceList();
    updateCountLabel();
    if (SourceCount() == 0) {
        ShowSource(nullptr);
    } else {
        selectRecord(kept);
        if (QuellenListBox->currentRow() < 0)
            selectRecord(SourceAt(0));
        ShowSource(SourceAt(QuellenListBox->currentRow()));
    }
    updateDeleteButtons();
}

void TQuellenverwaltungForm::SourceCitationDelClick()
{
    if (!askYesNo(GetLangText("RemoveAllCitations")))
        return;
    TWaitCursor wait;
    {
        TProgressRun progress(GetLangText("Deleting"), SourceCount());
        for (int i = SourceCount() - 1; i >= 0; --i) {
            progress.Step(SourceCount() - 1 - i);
            if (TMyData *record = SourceAt(i); record && record->FindChild("TEXT")) {
                // Only the first TEXT child is emptied; further ones keep their text.
                if (TMyData *text = record->FindNthChild("TEXT", 0); text && !text->GetValue().isEmpty()) {
                    // The TEXT node stays and only its value goes. Sources without quoted text are
                    // skipped, so a run that finds none leaves the changed mark alone.
                    text->SetValue(QString());
                    SetDataChanged(CurrentFamily(), true);
                }
            }
        }
    }
    SetMemoShown(SourceCitationMemo, QString());
    m_shownIndex = -1;
    LoadSourceList();
    {
        // Signals are blocked so that dropping the selection does not run the list's handlers.
        const QSignalBlocker blocker(QuellenListBox);
        QuellenListBox->setCurrentRow(-1);
    }
    updateDeleteButtons();
}

// Unlike the unused clean-up, this one does not ask whether a source is cited: deleteSources
// removes the links too. If none is found, the closing message still appears, with a count of 0.
void TQuellenverwaltungForm::SourceEmptyTitleDelClick()
{
    if (!askYesNo(GetLangText("RemoveEmptyTitleSources")))
        return;
    TWaitCursor wait;
    TMyData *kept = CurrentSource;
    QList<TMyData *> untitled;
    for (int i = SourceCount() - 1; i >= 0; --i) {
        TMyData *record = SourceAt(i);
        if (record && record->GetValueAt("TITL").isEmpty())
            untitled.append(record);
    }
    if (untitled.contains(kept)) {
        clearModifiedFlags();
        kept = nullptr;
    } else if (m_shownIndex >= 0) {
        StoreSource();
    }
    int deleted = 0;
    {
        TProgressRun progress(GetLangText("Deleting"), int(untitled.size()));
        progress.Step(0);
        deleted = deleteSources(untitled);
    }
    showAfterCleanup(kept);
    ShowAppMessageBox(DeletedEntriesText(deleted), MB_ICONINFORMATION);
}

void TQuellenverwaltungForm::SourceMediaAdded(TMyData *record, int n, const QString &path)
{
    // This applies to whichever record got the file, shown or not, and ".PDF" counts as well.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        record->SetMediaTypeAt(n, DocumentCategory);
    // The test reads the field, not the record, so a short title that is typed but not stored, or
    // derived from the long one, is not overwritten.
    if (record != CurrentSource || !QuelleTitelEdit->text().isEmpty())
        return;
    QString title = record->GetMediaTitleAt(n);
    // Without a media title the file name serves, less its last suffix: "census.1890.pdf" gives
    // "census.1890".
    if (title.isEmpty())
        title = QFileInfo(path).completeBaseName();
    QuelleTitelEdit->setText(title);
    // Setting a line edit's text from code clears its modified flag, so the record gets the value
    // here directly.
    record->SetValueAt("ABBR", title);
    if (record->GetValueAt("TITL").isEmpty()) {
        record->SetValueAt("TITL", title);
        SetMemoShown(QuelleTitelMemo, title);
    }
    SetDataChanged(CurrentFamily(), true);
    // The list is sorted by display text, so the new title can move the entry; m_shownIndex has to
    // follow it to its new row.
    LoadSourceList();
    selectRecord(record);
    m_shownIndex = QuellenListBox->currentRow();
    updateCountLabel();
}
