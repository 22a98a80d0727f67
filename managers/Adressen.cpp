// The address book's window: the table of residences, showing and storing one, adding,
// deleting, going to the person, the notes of a residence, and the mail and web links.
#include "managers/Adressen.h"

#include "editor/DateEntry.h"

#include "editor/FormInstance.h"
#include "editor/MediaPage.h"
#include "editor/PersSuche3Form.h"
#include "foundation/DateSort.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/TextUtils.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/MediaDisplay.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/WhisperSplitter.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QCheckBox>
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
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace
{

// Builds the window and keeps its table in step with the family data. FillRows walks the persons
// and then the families, and addRow turns each RESI child into a row that carries a bare pointer
// to its node under this role. AddressAt, rowOf and rowChanged find their way back through that
// pointer, so a row has to go before its node is deleted. When the user changes the row, the shown
// residence is stored and the next one shown; m_filling silences that path while code moves the
// selection. CurrentAddress names the residence in the edit fields and must be set before
// ShowAddress is called.
constexpr int NodeRole = Qt::UserRole;

// A function-local static, so the holder is made by whichever of AdressenForm, AdressenFormIfMade
// and ReleaseAdressenForm is called first, and all three share it.
TFormInstance<TAdressenForm> &instance()
{
    static TFormInstance<TAdressenForm> form;
    return form;
}

/// Rows sort by the key of the sort column, without regard to case: the keys are kept case
/// folded in the row, so that a comparison copies nothing and folds nothing.
class TAddressItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // Without a tree the row compares by column 0, and a sort column of -1 is raised to 0 as
        // well, so the index stays within the four keys.
        const int column = treeWidget() ? std::clamp(treeWidget()->sortColumn(), 0, ColumnCount - 1) : 0;
        // The cast relies on addRow, which makes each row as a TAddressItem. A plain
        // QTreeWidgetItem must not be put into this table.
        const auto &otherKeys = static_cast<const TAddressItem &>(other).m_keys;
        const QString &a = m_keys[std::size_t(column)];
        const QString &b = otherKeys[std::size_t(column)];
        // The date key is already a sort string and is compared character by character; the three
        // text columns go through LessForUser.
        return column == DateColumn ? a < b : LessForUser(a, b);
    }
    static constexpr int ColumnCount = 4;
    static constexpr int DateColumn = 1; // its key is the date's sort string
    void SetSortKeys(const std::array<QString, ColumnCount> &keys) { m_keys = keys; }

private:
    // One key per column in the order person, date, place, address. refreshRow sets them together
    // with the shown texts.
    std::array<QString, ColumnCount> m_keys;
};

QString oneLine(const QString &text)
{
    QString line = text;
    // The pair goes first: replacing the line feed alone would leave a carriage return in front of
    // each comma. "Ring 5\r\nHinterhaus" becomes "Ring 5, Hinterhaus".
    line.replace(QLatin1String("\r\n"), QLatin1String(", "));
    line.replace(u'\n', QLatin1String(", "));
    return line;
}

// A missing partner shows as three dots, so a couple's row keeps its form: a family with only a
// husband reads "Name / ...".
QString partnerName(const TPerson *person)
{
    return person ? person->GetNameTextSurnameFirst(true) : QStringLiteral("...");
}

// Takes the first filled entry of PLAC, CITY and ADDR.CITY, and only then the residence's own
// value.
QString placeText(const TMyData *node)
{
    QString place = node->GetValueAt("PLAC");
    if (place.isEmpty())
        place = node->GetValueAt("CITY");
    if (place.isEmpty())
        place = node->GetValueAt("ADDR.CITY");
    // A value of "Y" only states that the fact took place, so it is no town and the place stays
    // empty. A value such as "Bonn" is shown.
    if (place.isEmpty() && node->GetValue() != QLatin1String("Y"))
        place = node->GetValue();
    return place;
}

QLineEdit *makeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The field is passed in as the label's buddy, so callers have to make the field before its label.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Looks at the direct parent only, so it expects the residence node itself and not one of its
// children. A null node gives null.
TMyData *AddressFamily(const TMyData *node)
{
    TMyData *parent = node ? node->GetParent() : nullptr;
    return parent && parent->GetTag() == "FAM" ? parent : nullptr;
}

TAdressenForm &AdressenForm()
{
    return instance().Get();
}

TAdressenForm *AdressenFormIfMade()
{
    return instance().IfMade();
}

void ReleaseAdressenForm()
{
    instance().Release();
}

// The pages and the button row are built before any connect, because the connections use the
// member pointers that building sets.
TAdressenForm::TAdressenForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("AdressenForm"));
    setWindowTitle(QStringLiteral("Adressen"));
    SetHelpContext(4223);
    setSizeGripEnabled(true);
    // The default choice opens the person search. As a replaceable function it lets
    // AddressAddClick work with any other way of choosing, as long as null stands for a cancelled
    // choice.
    ChoosePerson = [this](const QString &caption, TPerson *partnersOf) -> TPerson * {
        TPersSuche3Form &choice = PersSuche3Form();
        choice.SetMode(0);
        choice.setWindowTitle(caption);
        if (choice.PersonGroupBox)
            choice.PersonGroupBox->setTitle(QString());
        if (partnersOf)
            choice.FillPartnerList(partnersOf);
        return choice.exec() == QDialog::Accepted ? choice.ChosenPerson : nullptr;
    };

    auto *outer = new QVBoxLayout(this);
    auto *commands = new QHBoxLayout;
    AddressAdd = MakeManagerToolButton(this, "AddressAdd", QStyle::SP_FileDialogNewFolder,
                                       QStringLiteral("Adresse hinzufügen"));
    AddressDel = MakeManagerToolButton(this, "AddressDel", QStyle::SP_TrashIcon,
                                       QStringLiteral("ausgewählte Adresse löschen"));
    GotoPerson =
        MakeManagerToolButton(this, "GotoPerson", QStyle::SP_ArrowRight, QStringLiteral("Person aufrufen"));
    PrintThisList = MakeManagerToolButton(this, "PrintThisList", QStyle::SP_FileDialogDetailedView,
                                          QStringLiteral("Adressenliste erstellen"));
    for (QToolButton *button : {AddressAdd, AddressDel, GotoPerson, PrintThisList})
        commands->addWidget(button);
    commands->addStretch(1);
    outer->addLayout(commands);

    auto *splitter = new TWhisperSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    AddressDataTree = new QTreeWidget(splitter);
    AddressDataTree->setObjectName(QStringLiteral("AddressDataTree"));
    AddressDataTree->setColumnCount(4);
    AddressDataTree->setHeaderLabels({QStringLiteral("Person"), QStringLiteral("Datum"),
                                      QStringLiteral("Ort"), QStringLiteral("Adresse")});
    AddressDataTree->setRootIsDecorated(false);
    AddressDataTree->setAlternatingRowColors(true);
    QPalette palette = AddressDataTree->palette();
    palette.setColor(QPalette::AlternateBase, QColor(228, 244, 255));
    AddressDataTree->setPalette(palette);
    AddressDataTree->setUniformRowHeights(true);
    // The table sorts itself from here on, which is why FillRows switches this off while it adds
    // rows.
    AddressDataTree->setSortingEnabled(true);
    AddressDataTree->sortByColumn(0, Qt::AscendingOrder);
    AddressDataTree->header()->setSectionsMovable(true);
    AddressDataTree->header()->setStretchLastSection(true);
    // The fourth column gets no width, because the last section stretches over what is left.
    for (const auto &[column, width] : {std::pair{0, 150}, {1, 80}, {2, 120}})
        AddressDataTree->setColumnWidth(column, width);
    splitter->addWidget(AddressDataTree);

    AddressPageControl = new QTabWidget(splitter);
    AddressPageControl->setObjectName(QStringLiteral("AddressPageControl"));
    AddressTabSheet = buildAddressPage();
    AddressPageControl->addTab(AddressTabSheet, QStringLiteral("Adresse"));
    ContactTabSheet = buildContactPage();
    AddressPageControl->addTab(ContactTabSheet, QStringLiteral("Kontakt"));
    FactTabSheet = buildFactPage();
    AddressPageControl->addTab(FactTabSheet, QStringLiteral("Daten"));
    NotesTabSheet = buildNotesPage();
    AddressPageControl->addTab(NotesTabSheet, QStringLiteral("Notizen"));
    splitter->addWidget(AddressPageControl);
    // Only the table has a stretch factor, so it takes the extra height when the window grows and
    // the pages keep theirs.
    splitter->setStretchFactor(0, 1);
    outer->addWidget(splitter, 1);

    const TManagerButtonRow row =
        AddManagerButtonRow(this, outer, HelpButton(), QStringLiteral("Adressen:"), "_AddressCount");
    Treffer = row.Caption;
    _AddressCount = row.Count;
    OK = row.OK;
    Abbruch = row.Abbruch;
    Uebernahme = row.Uebernahme;

    connect(OK, &QPushButton::clicked, this, &TAdressenForm::OKClick);
    connect(Abbruch, &QPushButton::clicked, this, &TAdressenForm::AbbruchClick);
    connect(Uebernahme, &QPushButton::clicked, this, &TAdressenForm::UebernahmeClick);
    connect(AddressAdd, &QToolButton::clicked, this, &TAdressenForm::AddressAddClick);
    connect(AddressDel, &QToolButton::clicked, this, &TAdressenForm::AddressDelClick);
    connect(GotoPerson, &QToolButton::clicked, this, &TAdressenForm::GotoPersonClick);
    // The list is made by the main window once this window is closed.
    connect(PrintThisList, &QToolButton::clicked, this, [this] {
        // The flag has to be set before reject ends the modal loop, since it is what tells this
        // way out from a plain cancel.
        PrintList = true;
        reject();
    });
    // The first press of the double click has already made the row current, so GotoPersonClick
    // works on the row that was hit.
    connect(AddressDataTree, &QTreeWidget::itemDoubleClicked, this, [this] { GotoPersonClick(); });
    // The signal also comes when code moves the current row. Such code raises m_filling first, so
    // that rowChanged does not store and show in the middle of its work.
    connect(AddressDataTree, &QTreeWidget::currentItemChanged, this, &TAdressenForm::rowChanged);
    connect(MailLink, &QToolButton::clicked, this, &TAdressenForm::MailLinkClick);
    connect(WebLink, &QToolButton::clicked, this, &TAdressenForm::WebLinkClick);
    // textChanged also fires when ShowAddress fills the field, so the button follows the shown
    // address as well as typing.
    connect(_EmailEdit, &QLineEdit::textChanged, this,
            [this] { MailLink->setVisible(!_EmailEdit->text().isEmpty()); });
    connect(_WebsiteEdit, &QLineEdit::textChanged, this,
            [this] { WebLink->setVisible(!_WebsiteEdit->text().isEmpty()); });
    connect(_FaktDate, &QLineEdit::textChanged, this, &TAdressenForm::FaktChange);
    connect(_FaktDate, &QLineEdit::editingFinished, this, [this] {
        // The modified mark is set by typing and not by setText, so leaving a date that was merely
        // shown starts no check.
        if (_FaktDate->isModified())
            CheckDateEntry(_FaktDate);
    });
    connect(_FaktPlace, &QLineEdit::textChanged, this, &TAdressenForm::FaktChange);
    // Filling the list moves its current row too. Without this test a note would be stored and
    // loaded while the list is only half built.
    connect(FactNoteList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            FactNoteListClick();
    });
    connect(FactNoteAdd, &QToolButton::clicked, this, &TAdressenForm::FactNoteAddClick);
    connect(FactNoteDel, &QToolButton::clicked, this, &TAdressenForm::FactNoteDelClick);
    connect(FactNoteUp, &QToolButton::clicked, this, [this] { FactNoteMove(-1); });
    connect(FactNoteDown, &QToolButton::clicked, this, [this] { FactNoteMove(1); });

    resize(800, 560);
    setMinimumSize(600, 420);
    PutCaretAtEndOnEntry(this);
    LetTabLeaveMemos(this);
    PrepareForm(this);
}

TAdressenForm::~TAdressenForm() = default;

// The left side holds the address as free text, the right panel its single parts. The panel is a
// widget of its own so that ShowAddress can hide the parts together and StoreAddress can ask
// whether they were offered.
QWidget *TAdressenForm::buildAddressPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AddressTabSheet"));
    auto *row = new QHBoxLayout(page);
    auto *left = new QWidget(page);
    left->setObjectName(QStringLiteral("AddressPanel"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    StrassenMemo = new QPlainTextEdit(left);
    StrassenMemo->setObjectName(QStringLiteral("StrassenMemo"));
    leftLayout->addWidget(makeLabel(left, "StrassenLabel", QStringLiteral("Adresse:"), StrassenMemo));
    leftLayout->addWidget(StrassenMemo);
    OtherAddressPanel = new QWidget(page);
    OtherAddressPanel->setObjectName(QStringLiteral("OtherAddressPanel"));
    auto *grid = new QGridLayout(OtherAddressPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    _AddrPlaceEdit = makeEdit(OtherAddressPanel, "_AddrPlaceEdit");
    _AddrZipEdit = makeEdit(OtherAddressPanel, "_AddrZipEdit");
    _AddrStateEdit = makeEdit(OtherAddressPanel, "_AddrStateEdit");
    _AddrCountryEdit = makeEdit(OtherAddressPanel, "_AddrCountryEdit");
    grid->addWidget(makeLabel(OtherAddressPanel, "AddrPlaceLabel", QStringLiteral("Ort:"), _AddrPlaceEdit), 0,
                    0);
    grid->addWidget(_AddrPlaceEdit, 0, 1);
    grid->addWidget(
        makeLabel(OtherAddressPanel, "AddrZipLabel", QStringLiteral("Postleitzahl:"), _AddrZipEdit), 1, 0);
    grid->addWidget(_AddrZipEdit, 1, 1);
    grid->addWidget(
        makeLabel(OtherAddressPanel, "AddrStateLabel", QStringLiteral("Bundesland/Region:"), _AddrStateEdit),
        2, 0);
    grid->addWidget(_AddrStateEdit, 2, 1);
    grid->addWidget(
        makeLabel(OtherAddressPanel, "AddrCountryLabel", QStringLiteral("Land:"), _AddrCountryEdit), 3, 0);
    grid->addWidget(_AddrCountryEdit, 3, 1);
    // The empty row below the fields takes the spare height and keeps the fields together at the
    // top.
    grid->setRowStretch(4, 1);
    row->addWidget(left, 1);
    row->addWidget(OtherAddressPanel, 1);
    return page;
}

QWidget *TAdressenForm::buildContactPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ContactTabSheet"));
    auto *grid = new QGridLayout(page);
    _TelefonEdit = makeEdit(page, "_TelefonEdit");
    _FaxEdit = makeEdit(page, "_FaxEdit");
    _EmailEdit = makeEdit(page, "_EmailEdit");
    _WebsiteEdit = makeEdit(page, "_WebsiteEdit");
    MailLink =
        MakeManagerToolButton(page, "MailLink", QStyle::SP_DialogYesButton, QStringLiteral("E-Mail senden"));
    WebLink =
        MakeManagerToolButton(page, "WebLink", QStyle::SP_DriveNetIcon, QStringLiteral("Internet aufrufen"));
    grid->addWidget(makeLabel(page, "TelefonLabel", QStringLiteral("Telefon:"), _TelefonEdit), 0, 0);
    grid->addWidget(_TelefonEdit, 0, 1);
    grid->addWidget(makeLabel(page, "FaxLabel", QStringLiteral("Fax:"), _FaxEdit), 1, 0);
    grid->addWidget(_FaxEdit, 1, 1);
    grid->addWidget(makeLabel(page, "EmailLabel", QStringLiteral("E-Mail:"), _EmailEdit), 2, 0);
    grid->addWidget(_EmailEdit, 2, 1);
    grid->addWidget(MailLink, 2, 2);
    grid->addWidget(makeLabel(page, "WebsiteLabel", QStringLiteral("Internet:"), _WebsiteEdit), 3, 0);
    grid->addWidget(_WebsiteEdit, 3, 1);
    grid->addWidget(WebLink, 3, 2);
    grid->setRowStretch(4, 1);
    // Both start hidden to match the empty fields: putting an empty text into an empty field sends
    // no textChanged, so the first address without mail or web entry would otherwise still show
    // the buttons.
    MailLink->hide();
    WebLink->hide();
    // Puts each link button right after its field. By order of creation both buttons would come
    // after all four fields.
    SetTabOrderChain({_TelefonEdit, _FaxEdit, _EmailEdit, MailLink, _WebsiteEdit, WebLink});
    return page;
}

QWidget *TAdressenForm::buildFactPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FactTabSheet"));
    auto *grid = new QGridLayout(page);
    _FaktLabel = new QLabel(page);
    _FaktLabel->setObjectName(QStringLiteral("_FaktLabel"));
    _FaktDate = makeEdit(page, "_FaktDate");
    _FaktPlace = new TLookupEdit(page);
    _FaktPlace->setObjectName(QStringLiteral("_FaktPlace"));
    NoKnownData = new QCheckBox(QStringLiteral("Datum und Ort unbekannt"), page);
    NoKnownData->setObjectName(QStringLiteral("NoKnownData"));
    // The two labels are members because ShowAddress hides them along with their fields when the
    // tag has no date and place.
    FaktDateLabel = makeLabel(page, "FaktDateLabel", QStringLiteral("Datum/Zeitraum:"), _FaktDate);
    FaktPlaceLabel = makeLabel(page, "FaktPlaceLabel", QStringLiteral("Ort:"), _FaktPlace);
    grid->addWidget(_FaktLabel, 0, 0, 1, 2);
    grid->addWidget(FaktDateLabel, 1, 0);
    grid->addWidget(_FaktDate, 1, 1);
    grid->addWidget(FaktPlaceLabel, 2, 0);
    grid->addWidget(_FaktPlace, 2, 1);
    grid->addWidget(NoKnownData, 3, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// The memo holds one note at a time and the list chooses which one. With fewer than two notes
// updateNoteButtons hides the list, the arrows and the delete button, leaving the memo and the
// button for adding.
QWidget *TAdressenForm::buildNotesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("NotesTabSheet"));
    auto *row = new QHBoxLayout(page);
    FactNoteMemo = new QPlainTextEdit(page);
    FactNoteMemo->setObjectName(QStringLiteral("FactNoteMemo"));
    FactNoteList = new QListWidget(page);
    FactNoteList->setObjectName(QStringLiteral("_FactNoteList"));
    FactNoteList->setMaximumWidth(180);
    auto *side = new QVBoxLayout;
    FactNoteAdd = MakeManagerToolButton(page, "FactNoteAdd", QStyle::SP_FileDialogNewFolder,
                                        QStringLiteral("weitere Notiz hinzufügen"));
    FactNoteDel =
        MakeManagerToolButton(page, "FactNoteDel", QStyle::SP_TrashIcon, QStringLiteral("Notiz löschen"));
    FactNoteUp = MakeManagerToolButton(page, "FactNoteUp", QStyle::SP_ArrowUp, QStringLiteral("Notiz hoch"));
    FactNoteDown =
        MakeManagerToolButton(page, "FactNoteDown", QStyle::SP_ArrowDown, QStringLiteral("Notiz runter"));
    for (QToolButton *button : {FactNoteAdd, FactNoteDel, FactNoteUp, FactNoteDown})
        side->addWidget(button);
    side->addStretch(1);
    row->addWidget(FactNoteMemo, 1);
    row->addWidget(FactNoteList);
    row->addLayout(side);
    return page;
}

// ---- the table

int TAdressenForm::RowCount() const
{
    return AddressDataTree->topLevelItemCount();
}

// The row is the position in the current sort order, so it means another residence after sorting.
// A row outside the table gives null, as does row 0 of an empty one.
TMyData *TAdressenForm::AddressAt(int row) const
{
    const QTreeWidgetItem *item = AddressDataTree->topLevelItem(row);
    return item ? static_cast<TMyData *>(item->data(0, NodeRole).value<void *>()) : nullptr;
}

// Searches row by row, because sorting moves the rows and no row number is kept with a node. A
// null node finds nothing.
QTreeWidgetItem *TAdressenForm::rowOf(const TMyData *node) const
{
    for (int i = 0; node && i < RowCount(); ++i)
        if (AddressAt(i) == node)
            return AddressDataTree->topLevelItem(i);
    return nullptr;
}

// Texts and keys are set before the row enters the tree, so a sort has them from the start. The
// tree then owns the row, while the node stays with the family data.
QTreeWidgetItem *TAdressenForm::addRow(TMyData *node)
{
    auto *item = new TAddressItem;
    item->setData(0, NodeRole, QVariant::fromValue(static_cast<void *>(node)));
    refreshRow(item);
    AddressDataTree->addTopLevelItem(item);
    return item;
}

// Reads everything anew from the node. It serves new rows as well as rows whose residence
// StoreAddress has just written.
void TAdressenForm::refreshRow(QTreeWidgetItem *item)
{
    const TMyData *node = static_cast<TMyData *>(item->data(0, NodeRole).value<void *>());
    if (!node)
        return;
    QString person;
    QString personKey;
    // A family's residence is named after both partners, a person's after its owner. If no owner
    // is found either, the name stays empty.
    if (const TMyData *family = AddressFamily(node)) {
        TPerson *husband = nullptr;
        TPerson *wife = nullptr;
        family->GetPartners(husband, wife);
        person = partnerName(husband) + QStringLiteral(" / ") + partnerName(wife);
    } else if (const TPerson *owner = node->GetOwnerPerson()) {
        person = owner->GetFullNameSurnameFirst();
        // Only a person's residence gets a person key. The key of a couple stays empty, so the
        // couples stand together when sorted by person.
        personKey = person;
    }
    const QString date = node->GetValueAt("DATE");
    const QString address = oneLine(node->GetAddressText());
    item->setText(0, person);
    item->setText(1, date);
    item->setText(2, placeText(node));
    item->setText(3, address);
    // The keys follow the column order. An undated residence keeps an empty date key, which a
    // plain string comparison puts before any filled one, so it comes first in ascending order.
    static_cast<TAddressItem *>(item)->SetSortKeys(
        {personKey, date.isEmpty() ? QString() : DateSortString(CurrentDateContext(), date), node->GetValueAt("PLAC"),
         address});
}

void TAdressenForm::updateCount()
{
    _AddressCount->setText(QString::number(RowCount()));
}

// Leaves no residence selected and the edit fields untouched; SelectAddress or showEvent has to
// follow before the pages match the table.
void TAdressenForm::FillRows()
{
    TWaitCursor wait;
    // Clearing the table changes the current row, which would otherwise make rowChanged store the
    // fields during the refill.
    m_filling = true;
    // With sorting on, the rows could be sorted again and again while they are added. Switching it
    // back on below sorts them once, by the column and direction the header shows.
    AddressDataTree->setSortingEnabled(false);
    AddressDataTree->clear();
    // These three can still hold the outcome of an earlier showing and would be taken for that of
    // the next one.
    SelectedPerson = nullptr;
    CurrentAddress = nullptr;
    PrintList = false;
    for (TPerson *person = GetFirstPersonInChain(CurrentFamily()); person; person = person->GetNext()) {
        // A person without an INDI node is passed over by the loop condition.
        const TMyData *indi = person->GetIndiNode();
        for (int i = 0; indi && i < indi->GetChildCount(); ++i)
            if (TMyData *child = indi->GetChild(i); child && child->GetTag() == "RESI")
                addRow(child);
    }
    // A couple's residences hang under the FAM record and not under a person, so the walk above
    // does not meet them. Without a database or a FAM list there are none to add.
    if (const TRecordList *families = CurrentFamily().Database ? CurrentFamily().Database->GetRecordList("FAM") : nullptr) {
        for (int f = 0; f < families->Count(); ++f) {
            const TMyData *family = families->At(f);
            for (int i = 0; family && i < family->GetChildCount(); ++i)
                if (TMyData *child = family->GetChild(i); child && child->GetTag() == "RESI")
                    addRow(child);
        }
    }
    AddressDataTree->setSortingEnabled(true);
    m_filling = false;
    updateCount();
}

// Does not store what was typed for the address shown so far, since m_filling mutes rowChanged.
// Call StoreAddress first if that text is to be kept. A node without a row clears the selection
// and shows no address.
void TAdressenForm::SelectAddress(TMyData *node)
{
    QTreeWidgetItem *item = rowOf(node);
    m_filling = true;
    AddressDataTree->setCurrentItem(item);
    m_filling = false;
    CurrentAddress = item ? node : nullptr;
    ShowAddress(CurrentAddress);
}

void TAdressenForm::FillAddressTree()
{
    FillRows();
    // An empty table would leave nothing to edit, so the user is asked first. Any answer but Yes
    // returns without opening the window.
    if (RowCount() == 0) {
        const QString question =
            JoinNonEmpty(GetLangText("NoAddresses"), GetLangText("AddNewAddress"), QStringLiteral("\n\n"));
        if (ShowAppMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        AddressAddClick();
    }
    // If the choice of a person was cancelled, the table is still empty: AddressAt gives null and
    // ShowAddress hides the pages, but the window opens all the same.
    SelectAddress(AddressAt(0));
    updateCount();
    AddressPageControl->setCurrentIndex(0);
    // Returns once the window is closed; SelectedPerson and PrintList then tell how it was left.
    exec();
}

void TAdressenForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // Only the first showing sets the width, later ones keep the user's. A screen with 720 usable
    // pixels gives 720, one with 1920 gives 800.
    if (m_firstShow) {
        m_firstShow = false;
        resize(std::min(800, screen() ? screen()->availableGeometry().width() : 800), height());
    }
    // Comes after the resize, because the centre depends on the final width.
    CenterOnMainForm(this);
    // Covers a window filled by FillRows alone. After FillAddressTree an address is already
    // current and stays so.
    if (!CurrentAddress && RowCount() > 0)
        SelectAddress(AddressAt(0));
    FocusFirstEditField(AddressPageControl->currentWidget());
}

void TAdressenForm::rowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // The previous row is not needed, since CurrentAddress already names the residence whose data
    // is in the fields.
    Q_UNUSED(previous)
    if (m_filling)
        return;
    // Has to run before ShowAddress, which overwrites the fields this reads. Storing can also move
    // rows in the sorted table, but current points to the item itself, so it still means the row
    // the user chose.
    if (CurrentAddress)
        StoreAddress(CurrentAddress);
    // No current row, as after the last one has gone, gives null, and ShowAddress then hides the
    // edit pages.
    CurrentAddress = current ? static_cast<TMyData *>(current->data(0, NodeRole).value<void *>()) : nullptr;
    ShowAddress(CurrentAddress);
}
