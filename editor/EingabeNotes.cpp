// The notes and sources pages of the person editor: the person's first note and its first
// record-level citation as one free text each.
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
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
    const TAllData *db = GetAllData();
    return db ? db->FindRecord("SOUR", citation->GetValue().trimmed()) : nullptr;
}
} // namespace

void SetEditorSourceManager(TSourceManagerHook hook)
{
    sourceManager() = std::move(hook);
}

QWidget *TEingabeForm::BuildNotesPage()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    NoteMemo = makeMemo(page, "NoteMemo");
    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("NotePanel"));
    auto *side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    side->addStretch(1);
    NoteDetails =
        makeSideButton(panel, "NoteDetails", QStringLiteral("Details"), QStyle::SP_FileDialogContentsView);
    side->addWidget(NoteDetails);
    row->addWidget(NoteMemo, 1);
    row->addWidget(panel);
    connect(NoteMemo, &QPlainTextEdit::textChanged, this,
            [this] { SetPageImage(TSAnmerkungen, !NoteMemo->toPlainText().isEmpty()); });
    connect(NoteDetails, &QToolButton::clicked, this, &TEingabeForm::NoteDetailsClick);
    return page;
}

QWidget *TEingabeForm::BuildSourcesPage()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    SourceMemo = makeMemo(page, "SourceMemo");
    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("SourcePanel"));
    auto *side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    side->addStretch(1);
    SourceEdit =
        makeSideButton(panel, "SourceEdit", QStringLiteral("Quelle bearbeiten"), QStyle::SP_FileIcon);
    SourceDetails =
        makeSideButton(panel, "SourceDetails", QStringLiteral("Details"), QStyle::SP_FileDialogContentsView);
    side->addWidget(SourceEdit);
    side->addWidget(SourceDetails);
    row->addWidget(SourceMemo, 1);
    row->addWidget(panel);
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
    NoteDetails->setVisible(PageControlMain->isTabVisible(PageFacts));
    if (NoteMemo->isVisible())
        NoteMemo->setFocus();
}

void TEingabeForm::StoreNotes()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person || !PageControlMain->isTabVisible(PageNotes) || !NoteMemo->document()->isModified())
        return;
    TMyData *note = person->GetNthTagNode("NOTE", 0);
    if (!note)
        note = person->AddNodeAtPath("NOTE");
    const QString text = NoteMemo->toPlainText();
    if (text != note->GetNoteOrSourceText()) {
        SetDataChanged(true);
        person->SetChanged(true);
    }
    note->SetNoteOrSourceText(text);
    NoteMemo->document()->setModified(false);
}

void TEingabeForm::ShowPersonSourceMemo()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    TMyData *citation = person ? person->FindNthChild("SOUR", 0) : nullptr;
    if (citation) {
        const bool plain = !citation->ValueIsXref();
        SourceMemo->setEnabled(plain);
        const TMyData *source = plain ? nullptr : linkedSource(citation);
        setMemo(SourceMemo, plain ? citation->GetValue() : source ? source->GetValueAt("TITL") : QString());
        // A linked source is edited in the source manager; a plain text stays a text.
        SourceEdit->setVisible(bool(sourceManager()) && (source || citation->GetValue().isEmpty()));
    } else {
        SourceMemo->setEnabled(true);
        setMemo(SourceMemo, QString());
        SourceEdit->setVisible(bool(sourceManager()));
    }
    SetPageImage(TSQuellen, !SourceMemo->toPlainText().isEmpty());
    SourceDetails->setVisible(PageControlMain->isTabVisible(PageFacts));
    if (SourceMemo->isVisible())
        SourceMemo->setFocus();
}

void TEingabeForm::NoteDetailsClick()
{
    StoreNotes();
    ShowIndiData(QByteArray());
    if (PageControlMain->currentIndex() != PageFacts)
        return;
    FactsPanel->PageControl->setCurrentWidget(FactsPanel->NotesTab);
    if (FactsPanel->FactNoteList->count() > 1) {
        FactsPanel->FactNoteList->setCurrentRow(0);
        FactsPanel->FactNoteListClick();
    }
    FactsPanel->FactNoteMemo->setFocus();
}

void TEingabeForm::SourceDetailsClick()
{
    StoreSources();
    ShowIndiData(QByteArray());
    if (PageControlMain->currentIndex() != PageFacts)
        return;
    FactsPanel->PageControl->setCurrentWidget(FactsPanel->SourcesTab);
    QTabWidget *sub = FactsPanel->FactSourcePageControl;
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
    TMyData *citation = person->GetNthTagNode("SOUR", 0);
    if (!citation)
        citation = person->AddNodeAtPath("SOUR");
    const TMyData *source = linkedSource(citation);
    const QString old = source ? source->GetValueAt("TITL") : citation->GetValue();
    const QString text = SourceMemo->toPlainText();
    if (text != old) {
        SetDataChanged(true);
        person->SetChanged(true);
    }
    citation->SetNoteOrSourceText(text);
    SourceMemo->document()->setModified(false);
}

void TEingabeForm::EditPersonSource()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person || !sourceManager())
        return;
    TMyData *citation = person->GetNthTagNode("SOUR", 0);
    TMyData *source = citation ? linkedSource(citation) : nullptr;
    if (citation && !source && !citation->GetValue().isEmpty())
        return; // a plain text citation is edited here
    TMyData *result = sourceManager()(source);
    if (!source && result) {
        // A new source: the person cites it.
        if (!citation)
            citation = person->AddNodeAtPath("SOUR");
        citation->SetValue(QString::fromLatin1(result->GetXref()));
        SetDataChanged(true);
        person->SetChanged(true);
    }
    ShowPersonSourceMemo();
}
