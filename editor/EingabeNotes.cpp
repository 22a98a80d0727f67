// The notes and sources pages of the person editor: the person's first note and its first
// record-level citation as one free text each.
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// One hook shared by all editors, empty until SetEditorSourceManager fills it. The users below
// test it before they call it or offer the edit button.
TSourceManagerHook &sourceManager()
{
    static TSourceManagerHook hook;
    return hook;
}

QPlainTextEdit *makeMemo(QWidget *page, const char *name)
{
    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the text.
    memo->setTabChangesFocus(true);
    return memo;
}

QToolButton *makeSideButton(QWidget *panel, const char *name, const QString &hint,
                            QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(panel->style()->standardIcon(icon));
    button->setAutoRaise(true);
    // The details open on the full facts page, which comes with the fact pages.
    button->hide();
    return button;
}

/// A page of a memo and, right of it, a panel whose buttons stand at its foot.
QWidget *makeMemoPage(const char *memoName, const char *panelName, QPlainTextEdit *&memo, QWidget *&panel)
{
    // Made without a parent, so the caller must place the page somewhere that takes it over. The
    // memo and the panel are handed back through the reference parameters and belong to the page.
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    memo = makeMemo(page, memoName);
    panel = new QWidget(page);
    panel->setObjectName(QString::fromLatin1(panelName));
    auto *side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    // The stretch goes in first, so buttons the callers add to this layout later end up below it.
    side->addStretch(1);
    row->addWidget(memo, 1);
    row->addWidget(panel);
    return page;
}

// Loads a text as unmodified. StoreNotes and StoreSources go by the modified flag, so a text that
// was merely shown is not written back.
void setMemo(QPlainTextEdit *memo, const QString &text)
{
    memo->setPlainText(text);
    memo->document()->setModified(false);
}

// The source record a citation names; null for a plain text or a dead link.
TMyData *linkedSource(const TMyData *citation)
{
    if (!citation->ValueIsXref())
        return nullptr;
    const TAllData *db = CurrentFamily().Database;
    return db ? db->FindRecord("SOUR", citation->GetValue().trimmed()) : nullptr;
}

/// Writes the memo's text into the person's first `tag` line (added when missing); the
/// person counts as changed when the text differs from what `shown` says the line shows.
void storeMemo(TPerson *person, QPlainTextEdit *memo, const QByteArray &tag,
               QString (*shown)(const TMyData *))
{
    // The line is created before the comparison, so shown() has a node to work on in either case.
    TMyData *node = person->GetNthTagNode(tag, 0);
    if (!node)
        node = person->AddNodeAtPath(tag);
    const QString text = memo->toPlainText();
    // Compared before the write below, after which the old text is gone. Typing a letter and
    // deleting it again sets the memo's modified flag but does not mark the person or the file as
    // changed.
    if (text != shown(node)) {
        SetDataChanged(CurrentFamily(), true);
        person->SetChanged(true);
    }
    node->SetNoteOrSourceText(text);
    // A second store without further typing then finds nothing to do.
    memo->document()->setModified(false);
}
} // namespace

// Sets or replaces the hook for all editors. An edit button already on display follows at the next
// ShowPersonSourceMemo.
void SetEditorSourceManager(TSourceManagerHook hook)
{
    sourceManager() = std::move(hook);
}

// Builds the notes page. The tab's mark follows each change of the memo's text, whether typed or
// loaded by ShowNotes.
QWidget *TEingabeForm::BuildNotesPage()
{
    QWidget *panel = nullptr;
    QWidget *page = makeMemoPage("NoteMemo", "NotePanel", NoteMemo, panel);
    NoteDetails =
        makeSideButton(panel, "NoteDetails", QStringLiteral("Details"), QStyle::SP_FileDialogContentsView);
    panel->layout()->addWidget(NoteDetails);
    connect(NoteMemo, &QPlainTextEdit::textChanged, this,
            [this] { SetPageImage(TSAnmerkungen, !NoteMemo->toPlainText().isEmpty()); });
    connect(NoteDetails, &QToolButton::clicked, this, &TEingabeForm::NoteDetailsClick);
    return page;
}

// Builds the sources page in the same way, with two buttons; the order in which they are added
// puts the edit button above the details button.
QWidget *TEingabeForm::BuildSourcesPage()
{
    QWidget *panel = nullptr;
    QWidget *page = makeMemoPage("SourceMemo", "SourcePanel", SourceMemo, panel);
    SourceEdit =
        makeSideButton(panel, "SourceEdit", QStringLiteral("Quelle bearbeiten"), QStyle::SP_FileIcon);
    SourceDetails =
        makeSideButton(panel, "SourceDetails", QStringLiteral("Details"), QStyle::SP_FileDialogContentsView);
    panel->layout()->addWidget(SourceEdit);
    panel->layout()->addWidget(SourceDetails);
    connect(SourceMemo, &QPlainTextEdit::textChanged, this,
            [this] { SetPageImage(TSQuellen, !SourceMemo->toPlainText().isEmpty()); });
    connect(SourceEdit, &QToolButton::clicked, this, &TEingabeForm::EditPersonSource);
    connect(SourceDetails, &QToolButton::clicked, this, &TEingabeForm::SourceDetailsClick);
    return page;
}

void TEingabeForm::ShowNotes()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    TMyData *note = person ? person->FindNthChild("NOTE", 0) : nullptr;
    setMemo(NoteMemo, note ? note->GetNoteOrSourceText() : QString());
    SetPageImage(TSAnmerkungen, !NoteMemo->toPlainText().isEmpty());
    // The details lead to the facts page, so the button is offered only while that tab is visible.
    NoteDetails->setVisible(PageControlMain->isTabVisible(PageFacts));
    // The focus is taken only when the memo is on screen; filling a page in the background must
    // not pull it away from another control.
    if (NoteMemo->isVisible())
        NoteMemo->setFocus();
}

void TEingabeForm::StoreNotes()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    // A hidden page or an untouched memo leaves the person's data alone, so no empty note line is
    // added just by looking at a person.
    if (!person || !PageControlMain->isTabVisible(PageNotes) || !NoteMemo->document()->isModified())
        return;
    storeMemo(person, NoteMemo, "NOTE", [](const TMyData *note) { return note->GetNoteOrSourceText(); });
}

// Shows the first citation in one of three ways: a plain text can be edited, a linked source shows
// its title read-only, and no citation leaves an empty memo ready for typing.
void TEingabeForm::ShowPersonSourceMemo()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    TMyData *citation = person ? person->FindNthChild("SOUR", 0) : nullptr;
    if (citation) {
        const bool plain = !citation->ValueIsXref();
        // A link locks the memo, because text typed here would be stored over the reference to the
        // source record.
        SourceMemo->setEnabled(plain);
        const TMyData *source = plain ? nullptr : linkedSource(citation);
        // A link whose record is not found leaves source null, and the memo stays empty and
        // locked.
        setMemo(SourceMemo, plain ? citation->GetValue() : source ? GetSourceTitle(source) : QString());
        // A linked source is edited in the source manager; a plain text stays a text.
        SourceEdit->setVisible(bool(sourceManager()) && source);
    } else {
        SourceMemo->setEnabled(true);
        setMemo(SourceMemo, QString());
        SourceEdit->setVisible(false);
    }
    SetPageImage(TSQuellen, !SourceMemo->toPlainText().isEmpty());
    SourceDetails->setVisible(PageControlMain->isTabVisible(PageFacts));
    if (SourceMemo->isVisible())
        SourceMemo->setFocus();
}

// Stores the memo first, so that the facts page can show what was just typed, and then opens the
// notes there.
void TEingabeForm::NoteDetailsClick()
{
    StoreNotes();
    ShowIndiData(QByteArray());
    // The switch may not have happened; then the facts panel is left as it is.
    if (PageControlMain->currentIndex() != PageFacts)
        return;
    FactsPanel->PageControl->setCurrentWidget(FactsPanel->NotesTab);
    // With several notes the first is selected, the one the memo page shows. Setting the row in
    // code causes no click signal, so the handler is called directly.
    if (FactsPanel->FactNoteList->count() > 1) {
        FactsPanel->FactNoteList->setCurrentRow(0);
        FactsPanel->FactNoteListClick();
    }
    FactsPanel->FactNoteMemo->setFocus();
}

// The counterpart for sources: store, switch to the facts page, and open the first citation there.
void TEingabeForm::SourceDetailsClick()
{
    StoreSources();
    ShowIndiData(QByteArray());
    if (PageControlMain->currentIndex() != PageFacts)
        return;
    FactsPanel->PageControl->setCurrentWidget(FactsPanel->SourcesTab);
    QTabWidget *sub = FactsPanel->FactSourcePageControl;
    // Whichever of the two sub-tabs is in use is opened: the text tab when it is visible,
    // otherwise the source tab.
    const bool text = sub->isTabVisible(sub->indexOf(FactsPanel->SourcesTextTab));
    sub->setCurrentWidget(text ? FactsPanel->SourcesTextTab : FactsPanel->SourcesSourceTab);
    if (FactsPanel->FactSourceList->count() > 1) {
        FactsPanel->FactSourceList->setCurrentRow(0);
        FactsPanel->FactSourceListClick();
    }
    FactsPanel->FactSourceList->setFocus();
}

void TEingabeForm::StoreSources()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person || !PageControlMain->isTabVisible(PageSources) || !SourceMemo->document()->isModified())
        return;
    // For a linked source the comparison is with its title, because the memo shows that and not
    // the reference held in the line.
    storeMemo(person, SourceMemo, "SOUR", [](const TMyData *citation) {
        const TMyData *source = linkedSource(citation);
        return source ? GetSourceTitle(source) : citation->GetValue();
    });
}

void TEingabeForm::EditPersonSource()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person || !sourceManager())
        return;
    // Only a linked source is edited in the manager; a text typed here stays the person's text.
    TMyData *citation = person->GetNthTagNode("SOUR", 0);
    TMyData *source = citation ? linkedSource(citation) : nullptr;
    if (!source)
        return;
    // The manager may change the record, so the memo is filled anew afterwards to show the current
    // title.
    sourceManager()(source);
    ShowPersonSourceMemo();
}
