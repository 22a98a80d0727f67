// The list editors of the fact panel: notes, source citations, godparents or marriage
// witnesses, the associated person, and the web and mail links.
#include "editor/EntryCopy.h"
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"
#include "foundation/WebLinks.h"

#include "foundation/CommonHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "model/ShownDates.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace
{
// Edits a fact's notes and source citations as child nodes of the fact: a list entry carries the
// pointer to its node, and the memos and fields show one entry at a time. m_noteShown and
// m_sourceShown tell which row the controls belong to, so the handlers that select, add or move an
// entry first write the controls back with StoreNotes or StoreCitation, then change the row and
// fill the controls again. A citation either holds its own text or points to a SOUR record, and
// both showing and storing branch on that. Links and the source manager are reached through
// replaceable hooks.
TFactSourceHooks &sourceHooks()
{
    // A local static is built at the first call, so a hook may be set during start-up whatever the
    // order of static initialisation.
    static TFactSourceHooks hooks;
    return hooks;
}

TOpenUrlHook &urlOpener()
{
    static TOpenUrlHook hook;
    return hook;
}

// Gives the node behind a list row, or null for row -1 and for a row past the end, so callers can
// pass currentRow() as it is. The entry holds a bare pointer and does not own the node: whoever
// deletes the node must remove its entry too.
TMyData *itemNode(const QListWidget *list, int row)
{
    const QListWidgetItem *item = row >= 0 ? list->item(row) : nullptr;
    return item ? reinterpret_cast<TMyData *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// Does nothing when the node is not a direct child, as the index is then negative.
void removeChild(TMyData *parent, TMyData *child)
{
    const int i = parent->IndexOfChild(child);
    if (i >= 0)
        parent->DeleteChildAt(i);
}

// Gives the SOUR record a citation points to. Null comes back for a text citation and also for a
// reference whose record is not found, so callers treat both as text citations.
TMyData *factPanelListsLinkedSource(const TMyData *citation)
{
    if (!citation || !citation->ValueIsXref())
        return nullptr;
    const TAllData *db = CurrentFamily().Database;
    return db ? db->FindRecord("SOUR", citation->GetValue().trimmed()) : nullptr;
}

void openUrl(const QUrl &url)
{
    // An invalid address ends here, so the click handlers need no test of their own.
    if (!url.isValid())
        return;
    // A hook that is set replaces the desktop's handler altogether; an empty one falls back to it.
    if (urlOpener())
        urlOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace

void SetFactSourceHooks(TFactSourceHooks hooks)
{
    sourceHooks() = std::move(hooks);
}

const TFactSourceHooks &FactSourceHooks()
{
    return sourceHooks();
}

void SetFactUrlOpener(TOpenUrlHook hook)
{
    urlOpener() = std::move(hook);
}

void TFactPanel::WebLinkClick()
{
    openUrl(SafeWebUrl(WebsiteEdit->text()));
}

void TFactPanel::MailLinkClick()
{
    openUrl(SafeMailUrl(EmailEdit->text()));
}

void TFactPanel::SourceWebLinkClick()
{
    openUrl(SafeWebUrl(QuelleInternetEdit->text()));
}

// ---- notes -----------------------------------------------------------------------------------

void TFactPanel::StoreNotes()
{
    if (!m_fact || !PageControl->isTabVisible(PageControl->indexOf(NotesTab)) ||
        !FactNoteMemo->document()->isModified())
        return;
    const QString text = FactNoteMemo->toPlainText();
    // The text is already copied, so the flag can go; a second call without new typing then
    // returns at once.
    FactNoteMemo->document()->setModified(false);
    TMyData *note = itemNode(FactNoteList, m_noteShown);
    if (note) {
        // The comparison must come before the text is set, or old and new would be equal every
        // time.
        MarkChanged(note->GetNoteOrSourceText() != text);
        note->SetNoteOrSourceText(text);
    } else if (FactNoteList->count() == 0) {
        // With an empty list the memo stands for the fact's single note, which has no entry, so
        // the text is written by path.
        MarkChanged(m_fact->SetValueAt("NOTE", text));
    }
    if (note)
        FactNoteList->item(m_noteShown)->setText(TextOrEllipsis(text));
}

// Also serves as the refill after a deletion, see FactNoteDelClick.
void TFactPanel::FactNoteListClick()
{
    // Must run before m_noteShown changes, because it still names the note the memo text belongs
    // to.
    StoreNotes();
    const int row = FactNoteList->currentRow();
    TMyData *note = itemNode(FactNoteList, row);
    m_noteShown = note ? row : -1;
    SetMemoText(FactNoteMemo, note ? note->GetNoteOrSourceText() : QString());
    UpdateListButtons();
}

void TFactPanel::FactNoteAddClick()
{
    if (!m_fact)
        return;
    StoreNotes();
    // A single note is edited without the list; it gets its entry before the second one.
    if (FactNoteList->count() == 0) {
        if (TMyData *first = m_fact->FindChild("NOTE")) {
            auto *item = new QListWidgetItem(TextOrEllipsis(first->GetNoteOrSourceText()), FactNoteList);
            item->setData(Qt::UserRole, QVariant::fromValue(quintptr(first)));
        }
    }
    // An empty note already listed is taken again: pressing Add twice makes one empty note.
    int row = 0;
    // Stops at the first empty note; reaching count() means there is none and a new one is needed.
    while (row < FactNoteList->count() && !isEmptyNoteEntry(row))
        ++row;
    if (row == FactNoteList->count()) {
        TMyData *note = m_fact->AddValueAt("NOTE", QString());
        auto *item = new QListWidgetItem(TextOrEllipsis(QString()), FactNoteList);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(note)));
    }
    FactNoteList->setCurrentRow(row);
    m_noteShown = row;
    // The row is valid here and its entry has a node, so the result is used without a null test.
    SetMemoText(FactNoteMemo, itemNode(FactNoteList, row)->GetNoteOrSourceText());
    UpdateListButtons();
    FactNoteMemo->setFocus();
}

bool TFactPanel::isEmptyNoteEntry(int row) const
{
    // The note shown may hold typing not stored yet: the memo speaks for it.
    TMyData *note = itemNode(FactNoteList, row);
    const QString text = row == m_noteShown ? FactNoteMemo->toPlainText()
                         : note             ? note->GetNoteOrSourceText()
                                            : QString();
    // Both tests are needed: a note just typed into is still empty as a node, while the memo
    // already has text.
    return note && note->IsEmpty() && WideTrimFull(text).isEmpty();
}

// Changes the label alone while typing; the node gets the text later in StoreNotes. With
// m_noteShown at -1 there is no entry and nothing happens.
void TFactPanel::FactNoteMemoChange()
{
    if (QListWidgetItem *item = FactNoteList->item(m_noteShown))
        item->setText(TextOrEllipsis(FactNoteMemo->toPlainText()));
}

void TFactPanel::FactNoteDelClick()
{
    const int row = FactNoteList->currentRow();
    TMyData *note = itemNode(FactNoteList, row);
    if (!note)
        return;
    // Only a note that holds something is worth the question.
    const bool empty = isEmptyNoteEntry(row);
    if (!empty &&
        ShowAppMessageBox(GetLangText("RemoveLink"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    MarkChanged(!empty);
    // The entry goes before its node, so no list row is left pointing to a deleted note.
    delete FactNoteList->takeItem(row);
    removeChild(m_fact, note);
    m_noteShown = -1;
    // Picks the note that moved up into the gap, or the new last one: removing row 2 of three
    // selects row 1. An emptied list gives -1.
    FactNoteList->setCurrentRow(qMin(row, FactNoteList->count() - 1));
    FactNoteListClick();
}

// Swaps the note with its neighbour in the tree and moves its entry to match. The two agree for a
// step of 1 or -1; with 2, the swap would turn A B C into C B A but the list into B C A.
void TFactPanel::FactNoteMove(int step)
{
    const int row = FactNoteList->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= FactNoteList->count())
        return;
    // Stored while m_noteShown still fits the rows, which change below.
    StoreNotes();
    itemNode(FactNoteList, row)->SwapPosition(itemNode(FactNoteList, other));
    QListWidgetItem *item = FactNoteList->takeItem(row);
    FactNoteList->insertItem(other, item);
    FactNoteList->setCurrentRow(other);
    m_noteShown = other;
    MarkChanged(true);
    UpdateListButtons();
}

// ---- source citations -------------------------------------------------------------------------

void TFactPanel::ShowCitation(TMyData *citation)
{
    m_citation = citation;
    TMyData *record = factPanelListsLinkedSource(citation);
    const QString none;
    SetMemoText(FactSourceMemo, record ? record->GetValueAt("TITL") : citation ? citation->GetValue() : none);
    // The title of a linked record belongs to the record, so it can be read here but not typed
    // over.
    FactSourceMemo->setEnabled(!record);
    SetFieldText(QuelleTitelEdit, record ? GetSourceAbbreviation(record) : none);
    SetFieldText(QuelleSeiteEdit, record ? citation->GetValueAt("PAGE") : none);
    SetFieldText(QuelleDatumEdit, record ? ShownDateAt(citation, "DATA.DATE") : none);
    SetFieldText(QuelleInternetEdit, record ? citation->GetValueAt("_LINK") : none);
    for (QWidget *w : std::initializer_list<QWidget *>{QuelleSeiteEdit, QuelleDatumEdit, QuelleInternetEdit})
        w->setEnabled(record);
    // The quoted text lies under DATA.TEXT in a linked citation but directly under TEXT in a text
    // citation; StoreCitation writes to the same two places.
    SetMemoText(FactSourceCitationMemo, record     ? citation->GetValueAt("DATA.TEXT")
                                        : citation ? citation->GetAllValuesOfTag("TEXT")
                                                   : none);
    SetMemoText(FactSourceNoteMemo, citation ? citation->GetValueAt("NOTE") : none);
    int quality = 0;
    const QString quay = citation ? citation->GetValueAt("QUAY") : none;
    // Entry 0 of the box means no quality, so the values 0 to 3 move up by one: "2" selects entry
    // 3. A 7 is cut to 3 and selects entry 4, and text that is no number counts as 0 and selects
    // entry 1.
    if (!quay.isEmpty())
        quality = qBound(0, quay.trimmed().toInt(), 3) + 1;
    FactSourceQualityComboBox->setCurrentIndex(quality);
    // A linked citation shows the source tab, a text citation the text tab.
    const int textIndex = FactSourcePageControl->indexOf(SourcesTextTab);
    const int sourceIndex = FactSourcePageControl->indexOf(SourcesSourceTab);
    // The wanted tab is shown first and the other hidden last. Hiding the current tab first would
    // make the tab widget jump to some other page.
    FactSourcePageControl->setTabVisible(record ? sourceIndex : textIndex, true);
    if (FactSourcePageControl->currentIndex() == (record ? textIndex : sourceIndex))
        FactSourcePageControl->setCurrentIndex(record ? sourceIndex : textIndex);
    FactSourcePageControl->setTabVisible(record ? textIndex : sourceIndex, false);
    FactSourceMedia->ShowRecord(citation);
    UpdateListButtons();
}

// Writes the controls to the citation in row m_sourceShown. Of its special values, -1 means the
// controls belong to no entry yet and typing may create one, and -2 means there is nothing to
// store. An entry may appear or vanish here, so callers must read rows and nodes again afterwards.
void TFactPanel::StoreCitation()
{
    if (!m_fact || m_sourceShown == -2)
        return;
    FactSourceMedia->StoreTitle();
    if (m_sourceShown == -1) {
        // The controls held a citation that does not exist yet: only typed text creates it.
        const bool typed =
            !FactSourceMemo->toPlainText().isEmpty() || !FactSourceCitationMemo->toPlainText().isEmpty() ||
            !FactSourceNoteMemo->toPlainText().isEmpty() || FactSourceQualityComboBox->currentIndex() > 0;
        if (!typed)
            return;
        m_citation = m_fact->AddNodeAtPath("SOUR");
        auto *item = new QListWidgetItem(FactSourceList);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(m_citation)));
        m_sourceShown = FactSourceList->count() - 1;
        FactSourceList->setCurrentRow(m_sourceShown);
    }
    // Taken from the list by the shown row, not by the current row, which may already be the one
    // just clicked.
    TMyData *c = itemNode(FactSourceList, m_sourceShown);
    if (!c)
        return;
    if (factPanelListsLinkedSource(c)) {
        MarkChanged(c->SetValueAt("PAGE", QuelleSeiteEdit->text()));
        // Storing can start while the cursor is still in the date field; its exit handler is then
        // called by hand before the text is read.
        if (QuelleDatumEdit->hasFocus() && QuelleDatumEdit->isModified() && DateExit)
            DateExit(QuelleDatumEdit);
        // A date kept as it was read is written only when the text differs from what was shown.
        if (QuelleDatumEdit->text() != ShownDateAt(c, "DATA.DATE"))
            MarkChanged(c->SetValueAt("DATA.DATE", QuelleDatumEdit->text()));
        MarkChanged(c->SetValueAt("DATA.TEXT", FactSourceCitationMemo->toPlainText()));
        MarkChanged(c->SetValueAt("NOTE", FactSourceNoteMemo->toPlainText()));
        MarkChanged(c->SetValueAt("_LINK", QuelleInternetEdit->text()));
    } else {
        const QString text = FactSourceMemo->toPlainText();
        // SetValue is not asked for a result here, so the change is found by comparing beforehand.
        MarkChanged(c->GetValue() != text);
        c->SetValue(text);
        MarkChanged(c->SetSingleValue("TEXT", FactSourceCitationMemo->toPlainText()));
        MarkChanged(c->SetValueAt("NOTE", FactSourceNoteMemo->toPlainText()));
    }
    // Reverses the shift made in ShowCitation: entry 3 is written as "2", and entry 0 removes the
    // line.
    const int quality = FactSourceQualityComboBox->currentIndex();
    if (quality <= 0)
        MarkChanged(c->DeleteAt("QUAY"));
    else
        MarkChanged(c->SetValueAt("QUAY", QString::number(quality - 1)));
    if (QListWidgetItem *item = FactSourceList->item(m_sourceShown))
        item->setText(TextOrEllipsis(c->GetNoteOrSourceText()));
    // A citation left without content is not kept. The -2 stops the next StoreCitation from taking
    // the controls for a new citation, as -1 would.
    if (c->IsEmpty()) {
        delete FactSourceList->takeItem(m_sourceShown);
        removeChild(m_fact, c);
        m_citation = nullptr;
        m_sourceShown = -2;
    }
}

void TFactPanel::ShowTypedCitationText()
{
    QListWidgetItem *item = m_sourceShown >= 0 ? FactSourceList->item(m_sourceShown) : nullptr;
    TMyData *citation = itemNode(FactSourceList, m_sourceShown);
    // The label of a linked citation does not follow the memo, which then shows the record's
    // title.
    if (item && citation && !factPanelListsLinkedSource(citation))
        item->setText(TextOrEllipsis(FactSourceMemo->toPlainText()));
}

void TFactPanel::FactSourceListClick()
{
    const int wanted = FactSourceList->currentRow();
    // The node is remembered, not just the row, since StoreCitation may remove an empty entry and
    // shift the rest: with row 0 dropped, a click on row 2 has to end on row 1.
    TMyData *wantedNode = itemNode(FactSourceList, wanted);
    StoreCitation();
    int now = -1;
    for (int r = 0; r < FactSourceList->count(); ++r)
        if (itemNode(FactSourceList, r) == wantedNode)
            now = r;
    // The clicked entry itself was dropped, or none was selected: take the one before it, or the
    // first. The remembered pointer may be stale by now, so it is compared but never followed.
    if (now < 0 && FactSourceList->count() > 0)
        now = qMin(qMax(wanted - 1, 0), FactSourceList->count() - 1);
    FactSourceList->setCurrentRow(now);
    m_sourceShown = now >= 0 ? now : -1;
    ShowCitation(itemNode(FactSourceList, now));
}

void TFactPanel::FactSourceNewClick()
{
    if (!m_fact)
        return;
    // Also drops the citation shown so far if it is empty, so pressing New repeatedly does not
    // pile up empty ones.
    StoreCitation();
    m_citation = m_fact->AddNodeAtPath("SOUR");
    auto *item = new QListWidgetItem(TextOrEllipsis(QString()), FactSourceList);
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(m_citation)));
    m_sourceShown = FactSourceList->count() - 1;
    FactSourceList->setCurrentRow(m_sourceShown);
    ShowCitation(m_citation);
    FactSourcePageControl->setCurrentWidget(SourcesTextTab);
    FactSourceMemo->setFocus();
}

void TFactPanel::FactSourceDelClick()
{
    const int row = FactSourceList->currentRow();
    TMyData *c = itemNode(FactSourceList, row);
    if (!c ||
        ShowAppMessageBox(GetLangText("RemoveLink"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // Has to be asked while the node still exists.
    MarkChanged(!c->IsEmpty());
    delete FactSourceList->takeItem(row);
    removeChild(m_fact, c);
    const int next = qMin(row, FactSourceList->count() - 1);
    FactSourceList->setCurrentRow(next);
    m_sourceShown = next >= 0 ? next : -1;
    // Typing in the removed citation is not stored; the controls are simply filled from the next
    // one.
    ShowCitation(itemNode(FactSourceList, next));
}

// Works like FactNoteMove, with the same limit to a step of 1 or -1.
void TFactPanel::FactSourceMove(int step)
{
    const int row = FactSourceList->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= FactSourceList->count())
        return;
    StoreCitation();
    itemNode(FactSourceList, row)->SwapPosition(itemNode(FactSourceList, other));
    QListWidgetItem *item = FactSourceList->takeItem(row);
    FactSourceList->insertItem(other, item);
    FactSourceList->setCurrentRow(other);
    m_sourceShown = other;
    MarkChanged(true);
    UpdateListButtons();
}

// Turns the current citation into a link to a SOUR record and returns whether it did.
// Interactively the hook shows the record and its null result cancels; otherwise a text citation
// gets a new record without a search for the title.
bool TFactPanel::FactSourceAddAction(bool interactive)
{
    const TFactSourceHooks &hooks = FactSourceHooks();
    TAllData *db = CurrentFamily().Database;
    if (!m_fact || !db || (interactive && !hooks.ShowSource))
        return false;
    StoreCitation();
    // Read after the store, which may have just created this entry from typed text.
    TMyData *c = itemNode(FactSourceList, FactSourceList->currentRow());
    const QString memo = FactSourceMemo->toPlainText();
    TMyData *result = nullptr;
    if (TMyData *linked = factPanelListsLinkedSource(c)) {
        // A linked citation: the manager shows its record alone.
        result = interactive ? hooks.ShowSource(linked) : linked;
    } else if ((!c || c->IsEmpty()) && memo.isEmpty()) {
        // No source yet: the manager starts a new one (the user may pick another).
        result = hooks.ShowSource ? hooks.ShowSource(nullptr) : nullptr;
    } else {
        // A text citation: a record with the same title, else a new one; either takes over the
        // citation's quoted text, notes and media.
        TMyData *given = interactive ? db->FindSourceByTitle(memo) : nullptr;
        // Remembered for the cancel path, where a record made here is removed but one found by
        // title must stay.
        const bool made = !given;
        if (made) {
            given = db->NewRecord("SOUR");
            given->SetValueAt("TITL", memo);
        }
        const QList<TMyData *> moved = MoveCitationLinesTo(c, given);
        result = interactive ? hooks.ShowSource(given) : given;
        // Cancelled: the moved lines go back to the citation first, since removing the record
        // while it still held them would take them along.
        if (!result) {
            for (TMyData *line : moved)
                MoveNodeUnder(c, line);
            if (made)
                db->RemoveRecord("SOUR", given->GetXref());
            return false;
        }
    }
    if (!result)
        return false;
    // Without a citation, one is made only now that a record is known, so cancelling leaves no
    // empty entry behind.
    if (!c) {
        c = m_fact->AddNodeAtPath("SOUR");
        auto *item = new QListWidgetItem(FactSourceList);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(c)));
        FactSourceList->setCurrentRow(FactSourceList->count() - 1);
    }
    // The reference replaces the citation's own text, and from here on it counts as linked.
    c->SetValue(QString::fromLatin1(result->GetXref()));
    MarkChanged(true);
    // Several citations may name the record: every entry's text is read again.
    for (int row = 0; row < FactSourceList->count(); ++row)
        FactSourceList->item(row)->setText(
            TextOrEllipsis(itemNode(FactSourceList, row)->GetNoteOrSourceText()));
    m_sourceShown = FactSourceList->currentRow();
    ShowCitation(c);
    return true;
}

void TFactPanel::FactSourceEditClick()
{
    const TFactSourceHooks &hooks = FactSourceHooks();
    TMyData *record = factPanelListsLinkedSource(m_citation);
    if (!hooks.ShowSource || !record)
        return;
    // The controls are filled again below, so typing not stored before that would be lost.
    StoreCitation();
    if (!hooks.ShowSource(record))
        return;
    // The record may have a new title, and more than one entry can point to it.
    for (int row = 0; row < FactSourceList->count(); ++row)
        FactSourceList->item(row)->setText(
            TextOrEllipsis(itemNode(FactSourceList, row)->GetNoteOrSourceText()));
    ShowCitation(m_citation);
}
