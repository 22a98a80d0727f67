// The place manager's window: its controls, showing and closing, the place list, the commands
// of the button row and the persons page.
#include "managers/Ortsverwaltung.h"

#include "editor/FormInstance.h"
#include "editor/MediaPage.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/NoteMemo.h"
#include "foundation/ui/RowGuard.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/WhisperSplitter.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramFamily.h"
#include "managers/ManagerPersonsTree.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

TFormInstance<TOrtsverwaltungForm> &ortsverwaltungInstance()
{
    // A static inside the function is made at the first call and not at program start, when no
    // QApplication exists yet.
    static TFormInstance<TOrtsverwaltungForm> form;
    return form;
}

} // namespace

TOrtsverwaltungForm &OrtsverwaltungForm()
{
    return ortsverwaltungInstance().Get();
}

TOrtsverwaltungForm *OrtsverwaltungFormIfMade()
{
    return ortsverwaltungInstance().IfMade();
}

void ReleaseOrtsverwaltungForm()
{
    ortsverwaltungInstance().Release();
}

// Builds the controls first and connects them afterwards, since the connections use the member
// pointers that the build functions set. No place is loaded here; that happens in FormShow each
// time the window appears.
TOrtsverwaltungForm::TOrtsverwaltungForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("OrtsverwaltungForm"));
    setWindowTitle(QStringLiteral("Ortsverwaltung"));
    SetHelpContext(422);
    setSizeGripEnabled(true);

    auto *outer = new QVBoxLayout(this);
    auto *body = new TWhisperSplitter(Qt::Horizontal, this);
    body->setObjectName(QStringLiteral("Splitter1"));
    buildLeftPanel();
    body->addWidget(LeftPanel);

    auto *rightPanel = new QWidget(body);
    rightPanel->setObjectName(QStringLiteral("RightPanel"));
    auto *right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    OrtsnameGroupBox = new QGroupBox(QStringLiteral("Ortsname"), this);
    OrtsnameGroupBox->setObjectName(QStringLiteral("OrtsnameGroupBox"));
    auto *nameRow = new QHBoxLayout(OrtsnameGroupBox);
    OrtsnameEdit = new QLineEdit(OrtsnameGroupBox);
    OrtsnameEdit->setObjectName(QStringLiteral("OrtsnameEdit"));
    OKImage = MakeManagerToolButton(OrtsnameGroupBox, "OKImage", QStyle::SP_DialogApplyButton,
                                    QStringLiteral("neuen Ortsnamen bestätigen"));
    nameRow->addWidget(OrtsnameEdit, 1);
    nameRow->addWidget(OKImage);
    right->addWidget(OrtsnameGroupBox);

    PageControlMain = new QTabWidget(this);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    TSPersonen = buildPersonsPage();
    PageControlMain->addTab(TSPersonen, QStringLiteral("Personen"));
    // buildMemoPage fills the memo pointer passed to it, so the memo can be named in the next
    // line.
    TSAnmerkungen = buildMemoPage("TSAnmerkungen", MemoAnmerk);
    MemoAnmerk->setObjectName(QStringLiteral("MemoAnmerk"));
    PageControlMain->addTab(TSAnmerkungen, QStringLiteral("Notiz"));
    TSQuellen = buildMemoPage("TSQuellen", MemoQuell);
    MemoQuell->setObjectName(QStringLiteral("MemoQuell"));
    QuellLinkLabel = new QLabel(TSQuellen);
    QuellLinkLabel->setObjectName(QStringLiteral("_QuellLinkLabel"));
    QuellLinkLabel->setWordWrap(true);
    QuellLinkLabel->hide();
    TSQuellen->layout()->addWidget(QuellLinkLabel);
    PageControlMain->addTab(TSQuellen, QStringLiteral("Quellen"));
    TSBilder = new QWidget;
    TSBilder->setObjectName(QStringLiteral("TSBilder"));
    auto *mediaLayout = new QVBoxLayout(TSBilder);
    MediaPage = new TMediaPage(TSBilder);
    mediaLayout->addWidget(MediaPage);
    PageControlMain->addTab(TSBilder, QStringLiteral("Medien"));
    TSKoordinaten = buildCoordinatesPage();
    PageControlMain->addTab(TSKoordinaten, QStringLiteral("Koordinaten"));
    TSSonstiges = buildOtherPage();
    PageControlMain->addTab(TSSonstiges, QStringLiteral("Sonstiges"));
    right->addWidget(PageControlMain, 1);
    body->addWidget(rightPanel);
    body->setStretchFactor(1, 1);
    outer->addWidget(body, 1);

    const TManagerButtonRow row = AddManagerButtonRow(this, outer, HelpButton());
    OK = row.OK;
    Abbruch = row.Abbruch;
    Uebernahme = row.Uebernahme;

    connect(OK, &QPushButton::clicked, this, &TOrtsverwaltungForm::OKClick);
    connect(Abbruch, &QPushButton::clicked, this, &TOrtsverwaltungForm::AbbruchClick);
    connect(Uebernahme, &QPushButton::clicked, this, &TOrtsverwaltungForm::UebernahmeClick);
    connect(OKImage, &QToolButton::clicked, this, &TOrtsverwaltungForm::OKImageClick);
    // textEdited fires for typing only, so loading a place does not enable the button.
    // UebernahmeClick relies on this state to tell whether a typed name still waits to be
    // confirmed.
    connect(OrtsnameEdit, &QLineEdit::textEdited, this,
            [this] { OKImage->setEnabled(OrtsnameEdit->isModified() && !OrtsnameEdit->text().isEmpty()); });
    connect(OrteListBox, &QListWidget::itemClicked, this, [this] { OrteListBoxClick(); });
    KeepSelectionOnCurrentRow(OrteListBox); // a refused move leaves the shown place chosen
    // Serves the arrow keys. Changes made by the program are kept out by m_showing, and those made
    // while the focus is elsewhere by hasFocus. A mouse click may arrive here and through
    // itemClicked; OrteListBoxClick turns away a row that is already shown.
    connect(OrteListBox, &QListWidget::currentRowChanged, this, [this] {
        if (!m_showing && OrteListBox->hasFocus())
            OrteListBoxClick();
    });
    connect(PlaceAdd, &QToolButton::clicked, this, &TOrtsverwaltungForm::PlaceAddClick);
    connect(PlaceDel, &QToolButton::clicked, this, &TOrtsverwaltungForm::PlaceDelClick);
    connect(PlaceUnusedDel, &QToolButton::clicked, this, &TOrtsverwaltungForm::PlaceUnusedDelClick);
    connect(PersonsTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { PersonPicked(item); });
    // Activation adds the keyboard, so Enter on a row picks the person as a click does.
    connect(PersonsTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { PersonPicked(item); });
    connect(PageControlMain, &QTabWidget::currentChanged, this, [this] { activePageChanged(); });
    connect(MediaPage, &TMediaPage::CountChanged, this,
            [this](int count) { setTabIcon(TSBilder, count > 0, 6); });
    // Lets a medium be added to a place that has no record yet: the media page asks for one only
    // at that moment.
    MediaPage->EnsureRecord = [this] { return EnsurePlaceRecord(); };
    connectCoordinates();

    resize(820, 480);
    setMinimumSize(720, 350);
    // The view of a single place overrides the window's limits and size; FormShow restores the
    // full view from these two values.
    m_savedMinWidth = minimumWidth();
    m_savedWidth = width();
    LetTabLeaveMemos(this);
    PrepareForm(this);
}

TOrtsverwaltungForm::~TOrtsverwaltungForm() = default;

void TOrtsverwaltungForm::buildLeftPanel()
{
    LeftPanel = new QWidget(this);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    auto *layout = new QVBoxLayout(LeftPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    OrteGroupBox = new QGroupBox(QStringLiteral("Orte"), LeftPanel);
    OrteGroupBox->setObjectName(QStringLiteral("OrteGroupBox"));
    auto *group = new QVBoxLayout(OrteGroupBox);
    auto *commands = new QHBoxLayout;
    PlaceAdd = MakeManagerToolButton(OrteGroupBox, "PlaceAdd", QStyle::SP_FileDialogNewFolder,
                                     QStringLiteral("Ort hinzufügen"));
    PlaceDel =
        MakeManagerToolButton(OrteGroupBox, "PlaceDel", QStyle::SP_TrashIcon, QStringLiteral("Ort löschen"));
    PlaceUnusedDel = MakeManagerToolButton(OrteGroupBox, "PlaceUnusedDel", QStyle::SP_DialogResetButton,
                                           QStringLiteral("unbenutzte Orte entfernen"));
    commands->addWidget(PlaceAdd);
    commands->addWidget(PlaceDel);
    commands->addWidget(PlaceUnusedDel);
    commands->addStretch(1);
    group->addLayout(commands);
    OrteListBox = new QListWidget(OrteGroupBox);
    OrteListBox->setObjectName(QStringLiteral("_OrteListBox"));
    OrteListBox->setUniformItemSizes(true);
    OrteListBox->setMinimumWidth(230);
    group->addWidget(OrteListBox, 1);
    layout->addWidget(OrteGroupBox, 1);
    auto *count = new QHBoxLayout;
    Treffer = new QLabel(QStringLiteral("Orte:"), LeftPanel);
    Treffer->setObjectName(QStringLiteral("Treffer"));
    _PlacesCount = new QLabel(LeftPanel);
    _PlacesCount->setObjectName(QStringLiteral("_PlacesCount"));
    count->addWidget(Treffer);
    count->addWidget(_PlacesCount, 1);
    layout->addLayout(count);
}

QWidget *TOrtsverwaltungForm::buildPersonsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSPersonen"));
    auto *layout = new QVBoxLayout(page);
    PersonsTree = MakeManagerPersonsTree(page);
    layout->addWidget(PersonsTree);
    return page;
}

// Hands the new memo back through the reference and the page as the result. Key presses in the
// memo pass through this form's eventFilter, which compares against MemoAnmerk and MemoQuell, so a
// further memo page needs its own entry there.
QWidget *TOrtsverwaltungForm::buildMemoPage(const char *name, QPlainTextEdit *&memo)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    memo = new QPlainTextEdit(page);
    memo->installEventFilter(this); // Ctrl+A selects all and inserts nothing
    layout->addWidget(memo);
    return page;
}

QWidget *TOrtsverwaltungForm::buildOtherPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSSonstiges"));
    auto *layout = new QVBoxLayout(page);
    auto *postBox = new QGroupBox(QStringLiteral("Postleitzahl"), page);
    postBox->setObjectName(QStringLiteral("PLZGroupBox"));
    auto *postRow = new QHBoxLayout(postBox);
    PLZEdit = new QLineEdit(postBox);
    PLZEdit->setObjectName(QStringLiteral("PLZEdit"));
    postRow->addWidget(PLZEdit);
    layout->addWidget(postBox);
    auto *govBox = new QGroupBox(QStringLiteral("GOV-Kennung"), page);
    govBox->setObjectName(QStringLiteral("GOVGroupBox"));
    auto *govRow = new QHBoxLayout(govBox);
    _GOVEdit = new QLineEdit(govBox);
    _GOVEdit->setObjectName(QStringLiteral("_GOVEdit"));
    GOVDetailsWeblink = MakeManagerPushButton(govBox, "GOVDetailsWeblink", QStringLiteral("Details..."));
    GOVSearchWeblink = MakeManagerPushButton(govBox, "GOVSearchWeblink", QStringLiteral("Suche..."));
    govRow->addWidget(_GOVEdit, 1);
    govRow->addWidget(GOVDetailsWeblink);
    govRow->addWidget(GOVSearchWeblink);
    layout->addWidget(govBox);
    layout->addStretch(1);
    // textChanged also fires when the program sets the text, so the button follows when another
    // place is loaded.
    connect(_GOVEdit, &QLineEdit::textChanged, this,
            [this] { GOVDetailsWeblink->setEnabled(!_GOVEdit->text().isEmpty()); });
    connect(GOVDetailsWeblink, &QPushButton::clicked, this, &TOrtsverwaltungForm::GOVDetailsWeblinkClick);
    connect(GOVSearchWeblink, &QPushButton::clicked, this, &TOrtsverwaltungForm::GOVSearchWeblinkClick);
    return page;
}

// A negative m_state means that no list entry is shown and is returned as it is, so it can never
// equal a real row. Otherwise the row is looked up by name each time, because rows shift whenever
// the list is reloaded. The match ignores case.
int TOrtsverwaltungForm::ShownPosition() const
{
    if (m_state < 0)
        return m_state;
    const QList<QListWidgetItem *> found = OrteListBox->findItems(m_entryName, Qt::MatchFixedString);
    return found.isEmpty() ? -1 : OrteListBox->row(found.first());
}

// Searches all line edits and memos of the window, so a field added to any page later is counted
// without a change here. The title of the media page is left out of the loop and tested at the
// end.
bool TOrtsverwaltungForm::HasUnsavedChanges() const
{
    if (GetTag() > 0)
        return true;
    for (const QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit->isModified() && edit != MediaPage->_PicTitle)
            return true;
    }
    for (const QPlainTextEdit *memo : findChildren<QPlainTextEdit *>()) {
        if (MemoChanged(memo))
            return true;
    }
    return MediaPage->_PicTitle->isModified();
}

void TOrtsverwaltungForm::reloadListItems()
{
    // Clearing the list changes its current row; the flag keeps that from opening a place.
    m_showing = true;
    OrteListBox->clear();
    QStringList names;
    names.reserve(qsizetype(CurrentFamily().PlaceNameIndex.size()));
    for (const auto &entry : CurrentFamily().PlaceNameIndex)
        names.append(entry.first);
    // The list is in the user's sort order and not in that of the index, so a row number says
    // nothing about a position in PlaceNameIndex. Always go by the name.
    SortForUser(names);
    OrteListBox->addItems(names);
    m_showing = false;
}

// Reloads the names after the index has changed and forgets which entry was shown; the caller has
// to choose a place again. When no place is left, the record pointer is dropped but nothing is
// deleted.
void TOrtsverwaltungForm::RefreshPlaceList()
{
    m_state = -1;
    reloadListItems();
    if (OrteListBox->count() == 0)
        FPlaceRecord = nullptr;
    updateDeleteButtons();
}

// Marks a name in the list without opening the place. An empty or unknown name leaves no row
// chosen, which also hides the delete buttons.
void TOrtsverwaltungForm::selectListName(const QString &name)
{
    // Setting the current row signals currentRowChanged; without the flag a list with the focus
    // would load the place again.
    m_showing = true;
    const QList<QListWidgetItem *> found =
        name.isEmpty() ? QList<QListWidgetItem *>() : OrteListBox->findItems(name, Qt::MatchFixedString);
    if (found.isEmpty()) {
        OrteListBox->setCurrentRow(-1);
        OrteListBox->clearSelection();
    } else {
        OrteListBox->setCurrentItem(found.first());
        OrteListBox->scrollToItem(found.first());
    }
    m_showing = false;
    updateDeleteButtons();
}

void TOrtsverwaltungForm::updateDeleteButtons()
{
    const bool selected = OrteListBox->currentRow() >= 0;
    PlaceDel->setVisible(selected);
    PlaceUnusedDel->setVisible(selected);
}

void TOrtsverwaltungForm::updateCountLabel()
{
    _PlacesCount->setText(QString::number(OrteListBox->count()));
}

// Every showing starts afresh through FormShow, so the one window can be used again and again, for
// all places or for a single one.
void TOrtsverwaltungForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
}

void TOrtsverwaltungForm::FormShow()
{
    // The state left from the last showing is cleared before the list is filled, so that nothing
    // of the earlier place counts as shown or is taken for a pending entry.
    m_state = -2;
    FPlaceRecord = nullptr;
    m_transientName.clear();
    reloadListItems();
    // FSinglePlaceName decides between the whole manager and the dialog for one place, so the
    // caller has to set or clear it before showing the window.
    const bool full = FSinglePlaceName.isEmpty();
    LeftPanel->setVisible(full);
    if (full) {
        setSizeGripEnabled(true);
        setMinimumSize(m_savedMinWidth, 350);
        // setFixedSize in the other branch sets both the minimum and the maximum. Both have to be
        // lifted, or the window would stay fixed after it has once shown a single place.
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The largest of the three widths wins: with 820 saved, a minimum of 720 and 250 + 600 for
        // panel and tabs, the window becomes 850 wide.
        resize(std::max({m_savedWidth, m_savedMinWidth, LeftPanel->sizeHint().width() + tabsWidth()}),
               height());
    } else {
        // One place: a dialog of fixed size without the list, wide enough for every tab.
        setSizeGripEnabled(false);
        setMinimumWidth(0);
        // At least 540 wide: tabs needing 480 give 540, tabs needing 700 give 700.
        setFixedSize(std::max(540, tabsWidth()), height());
    }
    const bool personsActive = m_closedOnPersons;
    // The full view begins with the first name of the sorted list, or with an empty name when
    // there are no places.
    ShowPlace(full ? (OrteListBox->count() > 0 ? OrteListBox->item(0)->text() : QString())
                   : FSinglePlaceName);
    // The tab widget keeps its page while hidden, so a full view closed on the persons page opens
    // there again. In all other cases the note page comes first.
    if (!full || !personsActive)
        PageControlMain->setCurrentWidget(TSAnmerkungen);
    // Called directly, because the tab widget sends no signal when the page was already the
    // current one, and the focus would not be set.
    activePageChanged();
    KoordinatenPageControl->setCurrentIndex(0);
    CenterOnMainForm(this);
    // The last pick is cleared, so after closing the caller finds a person only if one was picked
    // during this showing.
    FPickedPerson = nullptr;
    FPickedPlaceName.clear();
    updateCountLabel();
}

int TOrtsverwaltungForm::tabsWidth() const
{
    // The tab captions change with the language and the icons with the place: the window
    // grows to show every tab whole, with room for the icons a tab lacks now.
    const QTabBar *bar = PageControlMain->tabBar();
    int missingIcons = 0;
    for (int i = 0; i < bar->count(); ++i)
        missingIcons += bar->tabIcon(i).isNull() ? 1 : 0;
    // For example, four tabs without an icon and icons 16 wide add 4 * (16 + 6) + 48 = 136 to the
    // width the tab bar asks for now.
    return bar->sizeHint().width() + missingIcons * (bar->iconSize().width() + 6) + 48;
}

// The pages for notes, sources and other data put the focus into their main field, unless it is
// disabled. The remaining pages leave the focus where it is.
void TOrtsverwaltungForm::activePageChanged()
{
    QWidget *page = PageControlMain->currentWidget();
    QWidget *focus = page == TSAnmerkungen ? static_cast<QWidget *>(MemoAnmerk)
                     : page == TSQuellen   ? static_cast<QWidget *>(MemoQuell)
                     : page == TSSonstiges ? static_cast<QWidget *>(PLZEdit)
                                           : nullptr;
    if (focus && focus->isEnabled())
        focus->setFocus();
}

void TOrtsverwaltungForm::OrteListBoxClick()
{
    const int row = OrteListBox->currentRow();
    // A click on the place already shown must not load it again, as that would touch what the user
    // is typing.
    if (row < 0 || row == ShownPosition())
        return;
    // A place from the list can't be left while its name is blank: the list goes back to the shown
    // entry and the name field gets the focus.
    if (OrtsnameEdit->text().isEmpty() && m_state >= 0) {
        ShowAppMessageBox(GetLangText("PlaceShouldntBeEmpty"), MB_ICONINFORMATION);
        selectListName(FPlaceRecord || m_state >= 0 ? m_entryName : QString());
        OrtsnameEdit->setFocus();
        return;
    }
    ShowPlace(OrteListBox->item(row)->text());
    // Showing a place may have moved the focus into a page. The list needs it back, because the
    // arrow keys open places only while the list has the focus.
    OrteListBox->setFocus();
}

void TOrtsverwaltungForm::OKImageClick()
{
    ShowPlace(OrtsnameEdit->text());
}

// While a typed name is still unconfirmed, Apply acts like the confirm button beside it; otherwise
// it stores the shown place.
void TOrtsverwaltungForm::UebernahmeClick()
{
    if (OKImage->isEnabled())
        OKImageClick();
    else
        StorePlace();
}

void TOrtsverwaltungForm::OKClick()
{
    accept();
}

void TOrtsverwaltungForm::accept()
{
    // OK (and Enter) store the shown place; a refused store keeps the window open.
    if (!StorePlace())
        return;
    dropTransientEntry(); // a name only looked at leaves the index again
    TTntForm::accept();
}

void TOrtsverwaltungForm::AbbruchClick()
{
    reject();
}

// Cancel and the close box both come through here, and so does Escape, which a QDialog turns into
// reject. Cleaning up in this one place covers every way of discarding.
void TOrtsverwaltungForm::reject()
{
    dropTransientEntry();
    // State -1 together with a record marks one that only this window holds, so it is deleted
    // here. With any other state the record is not touched.
    if (m_state == -1 && FPlaceRecord) {
        // The record of a place that was never stored leaves with it.
        delete FPlaceRecord;
        // The form is used again for the next showing, so the pointer must not outlive the record.
        FPlaceRecord = nullptr;
    }
    TTntForm::reject();
}

void TOrtsverwaltungForm::resizeEvent(QResizeEvent *event)
{
    // Only the width of the full view is remembered; the fixed width of the dialog for one place
    // must not replace it.
    if (LeftPanel->isVisible())
        m_savedWidth = width();
    TTntForm::resizeEvent(event);
}

void TOrtsverwaltungForm::hideEvent(QHideEvent *event)
{
    // Read by the next FormShow, which may then open on the persons page again.
    m_closedOnPersons = PageControlMain->currentWidget() == TSPersonen;
    TTntForm::hideEvent(event);
}

void TOrtsverwaltungForm::closeEvent(QCloseEvent *event)
{
    // The close box discards like Cancel.
    event->ignore();
    reject();
}

void TOrtsverwaltungForm::PersonPicked(QTreeWidgetItem *item)
{
    TPerson *person = ManagerPersonAt(item);
    if (!person)
        return;
    // Remembered before storing, as a fallback in case the name field is empty afterwards.
    const QString name = OrtsnameEdit->text();
    // A refused store keeps the window open and records no pick, so the caller never gets a person
    // from a place that could not be stored.
    if (!StorePlace())
        return;
    FPickedPerson = person;
    FPickedPlaceName = OrtsnameEdit->text().isEmpty() ? name : OrtsnameEdit->text();
    // Goes to the base class, since the place was stored just above and this form's accept would
    // store it again.
    TTntForm::accept();
}

void TOrtsverwaltungForm::fillPersonsTree(const TOrteBackList *entry)
{
    QList<TPerson *> persons;
    // Without an entry the database pointer stays null too, so this one test also protects the use
    // of entry in the loop. The tree is then filled with an empty list, which clears the rows of
    // the previous place.
    if (TAllData *db = entry ? CurrentFamily().Database : nullptr) {
        for (const QByteArray &xref : entry->Xrefs()) {
            // An xref that finds no person is passed over and gets no row.
            if (TPerson *person = db->FindPerson(QByteArrayView(xref)))
                persons.append(person);
        }
    }
    FillManagerPersonsTree(PersonsTree, persons);
}

bool TOrtsverwaltungForm::eventFilter(QObject *watched, QEvent *event)
{
    // The comparison with the two boxes settles the type, so the static cast needs no check of its
    // own.
    if (event->type() == QEvent::KeyPress && (watched == NordSuedComboBox || watched == OstWestComboBox))
        return hemisphereKey(static_cast<QComboBox *>(watched), static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::KeyPress && (watched == MemoAnmerk || watched == MemoQuell)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers have to be exactly Ctrl; Ctrl+Shift+A goes on to the memo. Returning true
        // ends the handling, so the memo itself does not see the key.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            static_cast<QPlainTextEdit *>(watched)->selectAll();
            return true;
        }
    }
    return TTntForm::eventFilter(watched, event);
}

// The icon shows that a page has content: with on false the tab gets an empty icon. A kind not
// listed in the switch falls back to the plain file picture, and two pages may share a kind, as
// the note page and the last page do with 4.
void TOrtsverwaltungForm::setTabIcon(QWidget *page, bool on, int kind)
{
    QStyle::StandardPixmap icon = QStyle::SP_FileIcon;
    switch (kind) {
    case 4:
        icon = QStyle::SP_FileDialogDetailedView;
        break;
    case 6:
        icon = QStyle::SP_DirIcon;
        break;
    case 17:
        icon = QStyle::SP_DirHomeIcon;
        break;
    case 19:
        icon = QStyle::SP_FileDialogContentsView;
        break;
    case 42:
        icon = QStyle::SP_DriveNetIcon;
        break;
    default:
        break;
    }
    PageControlMain->setTabIcon(PageControlMain->indexOf(page), on ? style()->standardIcon(icon) : QIcon());
}

// Reads what the controls hold now, so it belongs after all pages have been filled for a place.
// The media tab is also kept up to date on its own through CountChanged.
void TOrtsverwaltungForm::updateTabIcons()
{
    setTabIcon(TSPersonen, PersonsTree->topLevelItemCount() > 0, 17);
    setTabIcon(TSAnmerkungen, !MemoAnmerk->toPlainText().isEmpty(), 4);
    setTabIcon(TSQuellen, !MemoQuell->toPlainText().isEmpty(), 19);
    setTabIcon(TSBilder, MediaPage->Count() > 0, 6);
    // The map button serves as the sign that there are coordinates, so its enabled state has to be
    // set before this runs.
    setTabIcon(TSKoordinaten, GooglemapsWeblink->isEnabled(), 42);
    setTabIcon(TSSonstiges, !PLZEdit->text().isEmpty() || !_GOVEdit->text().isEmpty(), 4);
}
