// The source manager's window: its controls, showing and closing, the source list, showing
// and storing a source, and the persons page.
#include "managers/Quellenverwaltung.h"

#include "editor/FormInstance.h"
#include "editor/MediaPage.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/NoteMemo.h"
#include "foundation/ui/RowGuard.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramFamily.h"
#include "managers/ManagerPersonsTree.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "model/SourceLinks.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Each list item carries its record as an untyped pointer under this role; SourceAt casts it back.
// The list does not own the records.
constexpr int QuellenverwaltungRecordRole = Qt::UserRole;

TFormInstance<TQuellenverwaltungForm> &quellenverwaltungInstance()
{
    static TFormInstance<TQuellenverwaltungForm> form;
    return form;
}

} // namespace

TQuellenverwaltungForm &QuellenverwaltungForm()
{
    return quellenverwaltungInstance().Get();
}

TQuellenverwaltungForm *QuellenverwaltungFormIfMade()
{
    return quellenverwaltungInstance().IfMade();
}

void ReleaseQuellenverwaltungForm()
{
    quellenverwaltungInstance().Release();
}

TQuellenverwaltungForm::TQuellenverwaltungForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("QuellenverwaltungForm"));
    setWindowTitle(QStringLiteral("Quellenverwaltung"));
    SetHelpContext(4221);
    setSizeGripEnabled(true);
    // FormShow asks this function whether to show the two rarer delete buttons. It queries the
    // keyboard at that moment instead of relying on the last event, and being a member it can be
    // replaced.
    ShiftHeld = [] { return bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier); };

    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    body->addWidget(buildListPanel());

    SourcePageControl = new QTabWidget(this);
    SourcePageControl->setObjectName(QStringLiteral("SourcePageControl"));
    SourceSourceTabSheet = buildSourcePage();
    SourcePageControl->addTab(SourceSourceTabSheet, QStringLiteral("Quelle"));
    SourceCitationTabSheet =
        buildMemoPage("SourceCitationTabSheet", SourceCitationMemo, "SourceCitationMemo");
    SourcePageControl->addTab(SourceCitationTabSheet, QStringLiteral("Zitat"));
    SourceNoteTabSheet = buildMemoPage("SourceNoteTabSheet", SourceNoteMemo, "SourceNoteMemo");
    SourcePageControl->addTab(SourceNoteTabSheet, QStringLiteral("Notiz"));
    SourcePicsTabSheet = new QWidget;
    SourcePicsTabSheet->setObjectName(QStringLiteral("SourcePicsTabSheet"));
    MediaPage = new TMediaPage(SourcePicsTabSheet);
    MediaPage->SetCategoryBoxVisible(true);
    (new QVBoxLayout(SourcePicsTabSheet))->addWidget(MediaPage);
    SourcePageControl->addTab(SourcePicsTabSheet, QStringLiteral("Medien"));
    SourcePersonsTabSheet = new QWidget;
    SourcePersonsTabSheet->setObjectName(QStringLiteral("SourcePersonsTabSheet"));
    PersonsTree = MakeManagerPersonsTree(SourcePersonsTabSheet);
    (new QVBoxLayout(SourcePersonsTabSheet))->addWidget(PersonsTree);
    SourcePageControl->addTab(SourcePersonsTabSheet, QStringLiteral("Personen"));
    body->addWidget(SourcePageControl, 1);
    outer->addLayout(body, 1);

    const TManagerButtonRow row =
        AddManagerButtonRow(this, outer, HelpButton(), QStringLiteral("Quellen:"), "_SourcesCount");
    Treffer = row.Caption;
    _SourcesCount = row.Count;
    OK = row.OK;
    Abbruch = row.Abbruch;
    Uebernahme = row.Uebernahme;

    connect(OK, &QPushButton::clicked, this, &TQuellenverwaltungForm::OKClick);
    connect(Abbruch, &QPushButton::clicked, this, &TQuellenverwaltungForm::AbbruchClick);
    connect(Uebernahme, &QPushButton::clicked, this, &TQuellenverwaltungForm::UebernahmeClick);
    connect(SourceAdd, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceAddClick);
    connect(SourceDel, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceDelClick);
    connect(SourceUnusedDel, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceUnusedDelClick);
    connect(SourceCitationDel, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceCitationDelClick);
    connect(SourceEmptyTitleDel, &QToolButton::clicked, this,
            &TQuellenverwaltungForm::SourceEmptyTitleDelClick);
    connect(QuellenListBox, &QListWidget::itemClicked, this, [this] { QuellenListBoxClick(); });
    KeepSelectionOnCurrentRow(QuellenListBox); // a refused move leaves the shown source chosen
    connect(QuellenListBox, &QListWidget::currentRowChanged, this, [this] {
        // A mouse click can arrive through both signals; the second call then ends at once because
        // the source is already shown. The focus test lets moves with the arrow keys through and
        // ignores row changes made while the list is not in use.
        if (QuellenListBox->hasFocus())
            QuellenListBoxClick();
    });
    connect(PersonsTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { PersonsTreeFocusChanged(item); });
    connect(PersonsTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { PersonsTreeFocusChanged(item); });
    // Connected only after all pages were added, because adding the first page to a tab widget
    // already changes the current page.
    connect(SourcePageControl, &QTabWidget::currentChanged, this, [this] { focusFirstField(); });
    connect(MediaPage, &TMediaPage::CountChanged, this, [this] { updateTabIcons(); });
    // Lets the media page obtain a record for a source that is still being entered: the record is
    // created at that moment, whether or not it has a title.
    MediaPage->EnsureRecord = [this] { return ensureSourceRecord(); };
    MediaPage->LinkAdded = [this](TMyData *record, int n, const QString &path) {
        SourceMediaAdded(record, n, path);
        return true;
    };

    resize(760, 440);
    setMinimumSize(630, 375);
    PutCaretAtEndOnEntry(this);
    LetTabLeaveMemos(this);
    PrepareForm(this);
}

TQuellenverwaltungForm::~TQuellenverwaltungForm() = default;

QWidget *TQuellenverwaltungForm::buildListPanel()
{
    QuellenGroupBox = new QGroupBox(QStringLiteral("Quellen"), this);
    QuellenGroupBox->setObjectName(QStringLiteral("QuellenGroupBox"));
    auto *group = new QVBoxLayout(QuellenGroupBox);
    auto *commands = new QHBoxLayout;
    SourceAdd = MakeManagerToolButton(QuellenGroupBox, "SourceAdd", QStyle::SP_FileDialogNewFolder,
                                      QStringLiteral("Quelle hinzufügen"));
    SourceDel = MakeManagerToolButton(QuellenGroupBox, "SourceDel", QStyle::SP_TrashIcon,
                                      QStringLiteral("Quelle löschen"));
    SourceUnusedDel = MakeManagerToolButton(QuellenGroupBox, "SourceUnusedDel", QStyle::SP_DialogResetButton,
                                            QStringLiteral("unbenutzte Quellen entfernen"));
    SourceEmptyTitleDel =
        MakeManagerToolButton(QuellenGroupBox, "SourceEmptyTitleDel", QStyle::SP_DialogDiscardButton,
                              QStringLiteral("Quellen mit leerem Titel löschen"));
    SourceCitationDel =
        MakeManagerToolButton(QuellenGroupBox, "SourceCitationDel", QStyle::SP_LineEditClearButton,
                              QStringLiteral("alle Zitate löschen"));
    for (QToolButton *button :
         {SourceAdd, SourceDel, SourceUnusedDel, SourceEmptyTitleDel, SourceCitationDel})
        commands->addWidget(button);
    // These two stay hidden until FormShow finds Shift held down.
    SourceEmptyTitleDel->hide();
    SourceCitationDel->hide();
    commands->addStretch(1);
    group->addLayout(commands);
    QuellenListBox = new QListWidget(QuellenGroupBox);
    QuellenListBox->setObjectName(QStringLiteral("_QuellenListBox"));
    QuellenListBox->setUniformItemSizes(true);
    QuellenListBox->setMinimumWidth(200);
    group->addWidget(QuellenListBox, 1);
    return QuellenGroupBox;
}

QWidget *TQuellenverwaltungForm::buildSourcePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SourceSourceTabSheet"));
    auto *grid = new QGridLayout(page);
    auto label = [page](const char *name, const QString &text, QWidget *buddy) {
        auto *caption = new QLabel(text, page);
        caption->setObjectName(QString::fromLatin1(name));
        caption->setBuddy(buddy);
        return caption;
    };
    QuelleTitelEdit = new QLineEdit(page);
    QuelleTitelEdit->setObjectName(QStringLiteral("QuelleTitelEdit"));
    QuelleAutorEdit = new QLineEdit(page);
    QuelleAutorEdit->setObjectName(QStringLiteral("QuelleAutorEdit"));
    QuellePublikationEdit = new QLineEdit(page);
    QuellePublikationEdit->setObjectName(QStringLiteral("QuellePublikationEdit"));
    QuelleTitelMemo = new QPlainTextEdit(page);
    QuelleTitelMemo->setObjectName(QStringLiteral("QuelleTitelMemo"));
    NameListInfo = new QLabel(
        QStringLiteral("Bei Büchern: Verlag, Ort und Jahr; bei Online-Quellen: die Internet-Adresse"), page);
    NameListInfo->setObjectName(QStringLiteral("NameListInfo"));
    NameListInfo->setWordWrap(true);
    grid->addWidget(label("KurztitelLabel", QStringLiteral("Kurztitel:"), QuelleTitelEdit), 0, 0);
    grid->addWidget(QuelleTitelEdit, 0, 1);
    grid->addWidget(label("AutorLabel", QStringLiteral("Autor:"), QuelleAutorEdit), 1, 0);
    grid->addWidget(QuelleAutorEdit, 1, 1);
    grid->addWidget(label("PublikationLabel", QStringLiteral("Publikation:"), QuellePublikationEdit), 2, 0);
    grid->addWidget(QuellePublikationEdit, 2, 1);
    grid->addWidget(NameListInfo, 3, 1);
    grid->addWidget(label("LangtitelLabel", QStringLiteral("Langtitel:"), QuelleTitelMemo), 4, 0,
                    Qt::AlignTop);
    grid->addWidget(QuelleTitelMemo, 4, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// The memo is passed as a reference to the pointer, so the caller's member is set to the new
// editor. The returned page has no parent yet; adding it to the tab control gives it one.
QWidget *TQuellenverwaltungForm::buildMemoPage(const char *name, QPlainTextEdit *&memo, const char *memoName)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    memo = new QPlainTextEdit(page);
    memo->setObjectName(QString::fromLatin1(memoName));
    (new QVBoxLayout(page))->addWidget(memo);
    return page;
}

// ---- the list

int TQuellenverwaltungForm::SourceCount() const
{
    return QuellenListBox->count();
}

// Returns null for -1 and for any index past the end, so callers can pass the current row without
// checking it first.
TMyData *TQuellenverwaltungForm::SourceAt(int i) const
{
    const QListWidgetItem *item = i >= 0 ? QuellenListBox->item(i) : nullptr;
    return item ? static_cast<TMyData *>(item->data(QuellenverwaltungRecordRole).value<void *>()) : nullptr;
}

void TQuellenverwaltungForm::LoadSourceList()
{
    // Remembers which source to select again after the rebuild, and must do so before the list is
    // cleared. The pointer is only compared with the new rows, never followed, so a record that
    // has since gone is simply not found.
    TMyData *kept =
        m_shownIndex >= 0 && m_shownIndex < SourceCount() ? SourceAt(m_shownIndex) : CurrentSource;
    std::vector<std::pair<QString, TMyData *>> entries;
    if (const TRecordList *list = CurrentFamily().Database ? CurrentFamily().Database->GetRecordList("SOUR") : nullptr) {
        entries.reserve(std::size_t(list->Count()));
        for (int i = 0; i < list->Count(); ++i) {
            if (TMyData *record = list->At(i))
                entries.emplace_back(GetSourceAbbreviation(record), record);
        }
    }
    // The stable sort leaves sources with equal titles in the order of the record list, so they do
    // not change places from one rebuild to the next.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return LessForUser(a.first, b.first); });
    // Clearing and refilling would otherwise report row changes and could start storing and
    // showing a source while the list is half built.
    const QSignalBlocker blocker(QuellenListBox);
    QuellenListBox->clear();
    for (const auto &[text, record] : entries) {
        auto *item = new QListWidgetItem(text);
        item->setData(QuellenverwaltungRecordRole, QVariant::fromValue(static_cast<void *>(record)));
        QuellenListBox->addItem(item);
    }
    UpdateListBoxScrollWidth(QuellenListBox);
    selectRecord(kept);
    // m_shownIndex is -1 when nothing is shown, a row number for a listed source, and equal to the
    // number of rows for a source not yet created. With 5 sources, 5 is the new one and is left
    // alone; any other value becomes the row now selected.
    if (m_shownIndex != SourceCount()) // a new source being entered stays new
        m_shownIndex = QuellenListBox->currentRow();
    // With no row shown, the old pointer must not linger, since StoreSource and ensureSourceRecord
    // would go on using it.
    if (m_shownIndex < 0)
        CurrentSource = nullptr;
    updateDeleteButtons();
}

void TQuellenverwaltungForm::clearListRow()
{
    // A new source has no row: none stays highlighted either.
    const QSignalBlocker blocker(QuellenListBox);
    QuellenListBox->setCurrentRow(-1);
    QuellenListBox->clearSelection();
}

// Only moves the highlight; signals are blocked, so the fields stay as they are and the caller
// decides whether to show the source. The row is reset first, so a null or unlisted record leaves
// nothing selected.
void TQuellenverwaltungForm::selectRecord(TMyData *record)
{
    const QSignalBlocker blocker(QuellenListBox);
    QuellenListBox->setCurrentRow(-1);
    for (int i = 0; record && i < SourceCount(); ++i) {
        if (SourceAt(i) == record) {
            QuellenListBox->setCurrentRow(i);
            QuellenListBox->scrollToItem(QuellenListBox->item(i));
            break;
        }
    }
}

void TQuellenverwaltungForm::updateDeleteButtons()
{
    const bool selected = QuellenListBox->currentRow() >= 0;
    SourceDel->setVisible(selected);
    SourceUnusedDel->setVisible(selected);
}

void TQuellenverwaltungForm::updateCountLabel()
{
    _SourcesCount->setText(QString::number(SourceCount()));
}

// ---- showing and closing

void TQuellenverwaltungForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
}

void TQuellenverwaltungForm::FormShow()
{
    // Read before LoadSourceList clears the rows, so the window reopens on the source it was left
    // at.
    TMyData *remembered = SourceAt(QuellenListBox->currentRow());
    ResultSource = nullptr;
    CurrentSource = nullptr;
    // Marks that nothing is shown, so the ShowSource call below does not store the fields left
    // over from the previous showing.
    m_shownIndex = -1;
    m_cancelMeansOk = false;
    // With ListPreloaded the caller has filled the list already, and it is used as it stands.
    if (!ListPreloaded)
        LoadSourceList();
    if (FixedSource) {
        // The normal width is noted once before the window is narrowed. If the window opens for a
        // fixed source twice in a row, the second time must not overwrite, say, 760 with the
        // narrow width.
        if (m_normalWidth <= 0)
            m_normalWidth = width();
        QuellenGroupBox->hide();
        setFixedWidth(SourcePageControl->width() + 32);
    } else {
        // A fixed width sets both the minimum and the maximum, so both limits are lifted before
        // the noted width can be restored. Setting it to -1 then lets the next narrowing note the
        // width afresh.
        setMinimumWidth(630);
        setMaximumWidth(QWIDGETSIZE_MAX);
        if (m_normalWidth > 0) {
            resize(m_normalWidth, height());
            m_normalWidth = -1;
        }
        QuellenGroupBox->show();
    }
    Treffer->setVisible(!FixedSource);
    _SourcesCount->setVisible(!FixedSource);
    if (FixedSource)
        selectRecord(FixedSource);
    else if (SourceCount() > 0) {
        selectRecord(remembered);
        // The remembered source may be gone or there may be none yet; the first row takes its
        // place.
        if (QuellenListBox->currentRow() < 0)
            selectRecord(SourceAt(0));
    }
    // SourceAddClick makes its own ShowSource call with null, so the two branches must not both
    // run.
    if (StartWithNewSource)
        SourceAddClick();
    else
        ShowSource(SourceAt(QuellenListBox->currentRow()));
    updateDeleteButtons();
    CenterOnMainForm(this);
    PersonToOpen = nullptr;
    SourcePageControl->setCurrentWidget(SourceSourceTabSheet);
    MediaPage->setAcceptDrops(true);
    updateCountLabel();
    const bool shift = ShiftHeld && ShiftHeld();
    SourceCitationDel->setVisible(shift);
    SourceEmptyTitleDel->setVisible(shift);
    focusFirstField();
}

// The settings last for one showing, so a caller sets them anew before each opening. ResultSource
// and PersonToOpen are left alone here, because the caller reads them after the window has closed.
void TQuellenverwaltungForm::hideEvent(QHideEvent *event)
{
    // Whatever closed the window: the caller's settings go, edits not stored are dropped.
    FixedSource = nullptr;
    OpenPersonAllowed = true;
    StartWithNewSource = false;
    ListPreloaded = false;
    MediaPage->PicView->setCurrentRow(-1);
    // Frees the width but keeps the noted value; the next FormShow resizes by it.
    if (m_normalWidth > 0) {
        setMinimumWidth(630);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    TTntForm::hideEvent(event);
}

void TQuellenverwaltungForm::closeEvent(QCloseEvent *event)
{
    // The event is refused and reject called instead, so the title bar's close button follows the
    // same path as Abbruch, including the result it reports.
    event->ignore();
    reject();
}

void TQuellenverwaltungForm::focusFirstField()
{
    FocusFirstEditField(SourcePageControl->currentWidget());
}

// ---- showing and storing a source

bool TQuellenverwaltungForm::titlesEmpty() const
{
    // Titles made of blanks or line breaks count as empty.
    return QuelleTitelEdit->text().trimmed().isEmpty() && QuelleTitelMemo->toPlainText().trimmed().isEmpty();
}

// True only for a source not yet created that has other text but no title. A completely empty new
// source gives false, so it can be left without a warning. The other fields are not trimmed: a
// single blank counts as typed text.
bool TQuellenverwaltungForm::newSourceWithoutTitle() const
{
    if (m_shownIndex != SourceCount() || !titlesEmpty())
        return false;
    return !QuelleAutorEdit->text().isEmpty() || !QuellePublikationEdit->text().isEmpty() ||
           !SourceCitationMemo->toPlainText().isEmpty() || !SourceNoteMemo->toPlainText().isEmpty();
}

void TQuellenverwaltungForm::warnMissingTitle()
{
    ShowAppMessageBox(GetLangText("MissingSourceTitle"), MB_ICONWARNING);
    SourcePageControl->setCurrentWidget(SourceSourceTabSheet);
    QuelleTitelEdit->setFocus();
}

// Stores the source on display before showing another. False means the move was refused and the
// fields are unchanged. The caller must set the list row beforehand, because m_shownIndex is taken
// from it.
bool TQuellenverwaltungForm::ShowSource(TMyData *record)
{
    if (m_shownIndex >= 0) {
        // A new source with typed fields but no title would be lost without a word.
        if (newSourceWithoutTitle()) {
            warnMissingTitle();
            // The click has already moved the highlight to another row, but the source still on
            // display has none.
            clearListRow();
            return false;
        }
        // Must run before CurrentSource changes: the fields still hold the old source's text and
        // would otherwise be written into the new record.
        StoreSource();
    }
    CurrentSource = record;
    showFields(record);
    m_shownIndex = QuellenListBox->currentRow();
    MediaPage->ShowRecord(record);
    fillPersonsTree();
    updateTabIcons();
    return true;
}

void TQuellenverwaltungForm::showFields(TMyData *record)
{
    m_shortTitleDerived = false;
    if (!record) {
        for (QLineEdit *edit : {QuelleTitelEdit, QuelleAutorEdit, QuellePublikationEdit})
            edit->clear();
        for (QPlainTextEdit *memo : {QuelleTitelMemo, SourceCitationMemo, SourceNoteMemo})
            SetMemoShown(memo, QString());
        return;
    }
    // Setting a line edit's text also clears its modified flag, so after loading only what the
    // user types counts as a change.
    QuelleTitelEdit->setText(record->GetValueAt("ABBR"));
    SetMemoShown(QuelleTitelMemo, record->GetValueAt("TITL"));
    if (QuelleTitelEdit->text().isEmpty() && !QuelleTitelMemo->toPlainText().isEmpty()) {
        // The list shows the long title's first line, and so does the field; showing changes
        // nothing of the source.
        QuelleTitelEdit->setText(QuelleTitelMemo->toPlainText().section(u'\n', 0, 0).trimmed());
        m_shortTitleDerived = true;
    }
    QuelleAutorEdit->setText(record->GetValueAt("AUTH"));
    QuellePublikationEdit->setText(record->GetValueAt("PUBL"));
    SetMemoShown(SourceCitationMemo, record->GetAllValuesOfTag("TEXT"));
    const TMyData *note = firstRealNote(record);
    SetMemoShown(SourceNoteMemo, note ? note->GetNoteOrSourceText() : QString());
}

// Stops at the last note even if all are empty. For two empty notes followed by a real one, n goes
// 0, 1, 2 and stops because there is no note 3, so the real one is returned. Without notes the
// result is null.
const TMyData *TQuellenverwaltungForm::firstRealNote(const TMyData *record)
{
    // Empty notes in front of a real one are left-overs: the real one is shown.
    int n = 0;
    while (record->FindNthChild("NOTE", n + 1) && isEmptyNote(record->FindNthChild("NOTE", n)))
        ++n;
    return record->FindNthChild("NOTE", n);
}

bool TQuellenverwaltungForm::isEmptyNote(const TMyData *note)
{
    // An empty value alone is not enough, since child nodes can hold further lines of the text.
    return note && note->GetValue().isEmpty() && note->GetChildCount() == 0;
}

void TQuellenverwaltungForm::dropEmptyNotesInFront(TMyData *record)
{
    // Index 0 is deleted each time because the following notes move up. The last note always
    // stays, so what remains at index 0 is the note firstRealNote picked for display.
    while (record->FindNthChild("NOTE", 1) && isEmptyNote(record->FindNthChild("NOTE", 0)))
        record->DeleteNthChildWithTag("NOTE", 0);
}

void TQuellenverwaltungForm::fillPersonsTree()
{
    QList<TPerson *> persons;
    QList<TMyData *> records;
    // Without a source both lists stay empty, and filling the tree with them removes the rows of
    // the previous source.
    if (CurrentSource) {
        persons = PersonsCitingSource(GetFirstPersonInChain(CurrentFamily()),
                                      QString::fromLatin1(CurrentSource->GetXref()));
        if (const TAllData *db = CurrentFamily().Database)
            records = RecordsCitingSource(*db, CurrentSource->GetXref());
    }
    FillManagerPersonsTree(PersonsTree, persons);
    // Families without partners, places, notes, media and other sources cite it too.
    AddManagerRecordRows(PersonsTree, records);
}

void TQuellenverwaltungForm::updateTabIcons()
{
    // An icon marks a page that has content; an empty icon takes the mark away again.
    auto icon = [this](QWidget *page, bool on, QStyle::StandardPixmap pixmap) {
        SourcePageControl->setTabIcon(SourcePageControl->indexOf(page),
                                      on ? style()->standardIcon(pixmap) : QIcon());
    };
    icon(SourceSourceTabSheet,
         !QuelleTitelEdit->text().isEmpty() || !QuelleTitelMemo->toPlainText().isEmpty() ||
             !QuelleAutorEdit->text().isEmpty() || !QuellePublikationEdit->text().isEmpty(),
         QStyle::SP_FileDialogContentsView);
    icon(SourceCitationTabSheet, !SourceCitationMemo->toPlainText().isEmpty(), QStyle::SP_FileDialogInfoView);
    icon(SourceNoteTabSheet, !SourceNoteMemo->toPlainText().isEmpty(), QStyle::SP_FileDialogDetailedView);
    icon(SourcePicsTabSheet, MediaPage->Count() > 0, QStyle::SP_DirIcon);
    icon(SourcePersonsTabSheet, PersonsTree->topLevelItemCount() > 0, QStyle::SP_DirHomeIcon);
}

// The picture title on the media page counts too, so changing only that still makes StoreSource go
// through to storing it.
bool TQuellenverwaltungForm::IsSourceModified() const
{
    for (const QLineEdit *edit :
         {QuelleTitelEdit, QuelleAutorEdit, QuellePublikationEdit, MediaPage->_PicTitle})
        if (edit->isModified())
            return true;
    for (const QPlainTextEdit *memo : {QuelleTitelMemo, SourceCitationMemo, SourceNoteMemo})
        if (MemoChanged(memo))
            return true;
    return false;
}

// The picture title is left out here, as StoreSource hands it to the media page after the fields
// are stored.
void TQuellenverwaltungForm::clearModifiedFlags()
{
    for (QLineEdit *edit : {QuelleTitelEdit, QuelleAutorEdit, QuellePublikationEdit})
        edit->setModified(false);
    for (QPlainTextEdit *memo : {QuelleTitelMemo, SourceCitationMemo, SourceNoteMemo})
        memo->document()->setModified(false);
}

TMyData *TQuellenverwaltungForm::createNewSource()
{
    TMyData *record = CurrentFamily().Database->NewRecord("SOUR");
    QString shortTitle = QuelleTitelEdit->text();
    // Without a short title the long title's first line is used, the same rule as in showFields.
    if (shortTitle.isEmpty())
        shortTitle = QuelleTitelMemo->toPlainText().section(u'\n', 0, 0).trimmed();
    record->SetValueAt("ABBR", shortTitle);
    record->SetValueAt("TITL", QuelleTitelMemo->toPlainText());
    // Setting the text clears the modified flag, and the next line does so for the long title.
    // storeFields, which follows in both callers, therefore skips the titles and writes only the
    // remaining typed fields.
    QuelleTitelEdit->setText(shortTitle);
    QuelleTitelMemo->document()->setModified(false);
    SetDataChanged(CurrentFamily(), true);
    CurrentSource = record;
    // Ends the state of entering a new source, so LoadSourceList selects by CurrentSource and
    // takes that record's row as the shown one.
    m_shownIndex = -1;
    LoadSourceList();
    selectRecord(record);
    m_shownIndex = QuellenListBox->currentRow();
    updateDeleteButtons();
    updateCountLabel();
    return record;
}

// Returns the source that now stands for the fields: the current one if nothing was edited, the
// created one for a new source with a title, or null when there is none. An untouched new source
// also gives null.
TMyData *TQuellenverwaltungForm::StoreSource()
{
    if (!IsSourceModified() || m_shownIndex < 0)
        return CurrentSource;
    TMyData *record = CurrentSource;
    if (m_shownIndex == SourceCount()) {
        // Nothing is created without a title. Callers that must not lose the other typed fields
        // check newSourceWithoutTitle beforehand.
        if (titlesEmpty())
            return nullptr;
        record = createNewSource();
    }
    if (!record)
        return nullptr;
    storeFields(record);
    MediaPage->StoreTitle();
    return record;
}

void TQuellenverwaltungForm::storeFields(TMyData *record)
{
    bool relist = false;
    // The family is marked as changed only when a value is written, so storing an unedited field
    // leaves the mark alone.
    auto store = [&](bool modified, const char *tag, const QString &text) {
        if (!modified)
            return;
        record->SetValueAt(tag, text);
        SetDataChanged(CurrentFamily(), true);
    };
    // A source stored for an edit keeps the short title it was shown with, and loses the empty
    // notes in front of its real one.
    dropEmptyNotesInFront(record);
    if (QuelleTitelEdit->isModified() || m_shortTitleDerived) {
        store(true, "ABBR", QuelleTitelEdit->text());
        // The list shows and sorts by title, so a title change calls for a rebuild, while author,
        // publication, citation and note do not.
        relist = true;
    }
    m_shortTitleDerived = false;
    if (MemoChanged(QuelleTitelMemo)) {
        store(true, "TITL", MemoNoteText(QuelleTitelMemo));
        relist = true;
    }
    store(QuelleAutorEdit->isModified(), "AUTH", QuelleAutorEdit->text());
    store(QuellePublikationEdit->isModified(), "PUBL", QuellePublikationEdit->text());
    if (MemoChanged(SourceCitationMemo)) {
        // The memo was filled from all TEXT values together, so its text goes back as one value.
        record->SetSingleValue("TEXT", MemoNoteText(SourceCitationMemo));
        SetDataChanged(CurrentFamily(), true);
    }
    if (MemoChanged(SourceNoteMemo)) {
        // With the empty notes in front dropped, index 0 is the note that was shown, so the edit
        // reaches the right one. A source without a note gets a new one.
        if (TMyData *note = record->FindNthChild("NOTE", 0))
            note->SetNoteOrSourceText(MemoNoteText(SourceNoteMemo));
        else
            record->SetValueAt("NOTE", MemoNoteText(SourceNoteMemo));
        SetDataChanged(CurrentFamily(), true);
    }
    // Cleared before the list is rebuilt, so a further StoreSource finds nothing left to write.
    clearModifiedFlags();
    if (relist) {
        LoadSourceList();
        selectRecord(record);
        // A renamed source can sort elsewhere, say from row 7 to row 2, and the shown index
        // follows it.
        if (m_shownIndex >= 0 && m_shownIndex < SourceCount())
            m_shownIndex = QuellenListBox->currentRow();
    }
}

// Unlike StoreSource this creates the record even with empty titles, because media need a record
// to hang on. Fields typed so far are stored at once; later edits then go to this record as to any
// listed source.
TMyData *TQuellenverwaltungForm::ensureSourceRecord()
{
    if (CurrentSource)
        return CurrentSource;
    TMyData *record = createNewSource();
    storeFields(record);
    return record;
}

// ---- commands

void TQuellenverwaltungForm::SourceAddClick()
{
    // The row is cleared first because ShowSource takes the shown index from it.
    clearListRow();
    if (!ShowSource(nullptr))
        return;
    clearListRow(); // storing the source left may have listed it anew
    // Set after ShowSource, which leaves -1, and after any storing, which can lengthen the list:
    // if the source left was itself new among 5, it is now the sixth and the next new one has
    // index 6.
    m_shownIndex = SourceCount();
    updateDeleteButtons();
    SourcePageControl->setCurrentWidget(SourceSourceTabSheet);
    updateCountLabel();
    focusFirstField();
}

void TQuellenverwaltungForm::QuellenListBoxClick()
{
    TMyData *clicked = SourceAt(QuellenListBox->currentRow());
    // A click on the source already shown does nothing, so typed text is neither stored nor
    // reloaded. While a new source is being entered, a click on any row goes on to ShowSource.
    if (!clicked || (clicked == CurrentSource && m_shownIndex >= 0 && m_shownIndex < SourceCount()))
        return;
    // Storing the source left can rebuild the list and put the current row back on that source, so
    // both the row and the index are set to the clicked one afterwards.
    if (ShowSource(clicked)) {
        selectRecord(clicked); // storing may have sorted the list anew
        m_shownIndex = QuellenListBox->currentRow();
    }
    // Also needed after a refusal, when no row is selected any more and the delete buttons have to
    // go.
    updateDeleteButtons();
}

void TQuellenverwaltungForm::OKClick()
{
    accept();
}

void TQuellenverwaltungForm::accept()
{
    // A caller that asked for one source or for a new one needs a titled result, so here even
    // completely empty fields are refused. Otherwise an empty new source passes both checks and
    // gives a null result.
    if ((FixedSource || StartWithNewSource) && titlesEmpty()) {
        warnMissingTitle();
        return;
    }
    if (newSourceWithoutTitle()) {
        warnMissingTitle();
        return;
    }
    // Stored and noted before the base class closes the window, since closing runs hideEvent and
    // hands control back to the caller.
    ResultSource = StoreSource();
    TTntForm::accept();
}

void TQuellenverwaltungForm::UebernahmeClick()
{
    if (m_shownIndex < 0)
        return;
    if (newSourceWithoutTitle()) {
        warnMissingTitle();
        return;
    }
    StoreSource();
    // The edits are already in the record, so a later cancel has to report acceptance for the
    // caller to learn of the change.
    if (FixedSource)
        m_cancelMeansOk = true;
}

void TQuellenverwaltungForm::AbbruchClick()
{
    reject();
}

// Drops whatever was typed since the last storing. After an earlier Uebernahme on a fixed source
// the dialog returns Accepted, though ResultSource is null. It calls done directly, because accept
// would check the titles and store the very edits being cancelled.
void TQuellenverwaltungForm::reject()
{
    ResultSource = nullptr;
    if (m_cancelMeansOk)
        TTntForm::done(QDialog::Accepted);
    else
        TTntForm::reject();
}

void TQuellenverwaltungForm::PersonsTreeFocusChanged(QTreeWidgetItem *item)
{
    // Rows of citing records have no person, so choosing them does nothing; neither does any row
    // when the caller has forbidden opening persons.
    TPerson *person = ManagerPersonAt(item);
    if (!OpenPersonAllowed || !person)
        return;
    PersonToOpen = person;
    // Closes through the form's own accept, so pending edits are stored and the title is checked
    // before the caller turns to the person.
    accept();
}
