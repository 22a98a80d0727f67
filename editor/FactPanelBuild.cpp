// Building the fact panel: the tree with its buttons and the sub-pages.
#include "editor/FactPanel.h"

#include "editor/ChangeGuard.h"
#include "editor/FactTexts.h"
#include "editor/RelativeControls.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/WhisperSplitter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{
// The least height of the pages below the fact list.
constexpr int kLeastPagesHeight = 132;

// Names of the partner page that do not follow the "Spouse" prefix rule.
struct TNameException {
    const char *person;
    const char *family;
};
constexpr TNameException nameExceptions[] = {
    {"IndiBasicDataTree", "IndiSpouseDataTree"},
    {"FactsPageControl", "SpousePageControl"},
    {"GodParentsTabSheet", "SpouseWitnessesTabSheet"},
    {"Taufpaten", "Trauzeugen"},
    {"TaufpatenList", "TrauzeugenList"},
    {"TaufpateAdd", "TrauzeugeAdd"},
    {"TaufpateDel", "TrauzeugeDel"},
    {"TaufpateUp", "TrauzeugeUp"},
    {"TaufpateDown", "TrauzeugeDown"},
    {"TaufpateGoTo", "TrauzeugeGoTo"},
    {"TaufpatenInfoImage", "TrauzeugenInfoImage"},
    {"TaufpatenInfoText", "TrauzeugenInfoText"},
};
} // namespace

void SetFieldText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setModified(false);
}

void SetMemoText(QPlainTextEdit *memo, const QString &text)
{
    memo->setPlainText(text);
    memo->document()->setModified(false);
}

QString TFactPanel::ControlName(const char *personName) const
{
    const QString name = QString::fromLatin1(personName);
    if (!ForFamily())
        return name;
    for (const TNameException &e : nameExceptions)
        if (qstrcmp(e.person, personName) == 0)
            return QString::fromLatin1(e.family);
    if (name.startsWith(u"FactNote") || name.startsWith(u"FactSource"))
        return QStringLiteral("Spouse") + name.mid(4);
    if (name.startsWith(u'_'))
        return QStringLiteral("_Spouse") + name.mid(1);
    return QStringLiteral("Spouse") + name;
}

TFactPanel::TFactPanel(TFactOwner owner, QWidget *parent) : QWidget(parent), m_owner(owner)
{
    setObjectName(ForFamily() ? QStringLiteral("PartnerFactsPanel") : QStringLiteral("FactsPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new TWhisperSplitter(Qt::Vertical, this);
    splitter->setObjectName(ControlName("FactSplitter"));
    auto *top = new QWidget(splitter);
    BuildTree(top);
    PageControl = new QTabWidget(splitter);
    PageControl->setObjectName(ControlName("FactsPageControl"));
    if (!ForFamily()) {
        BuildNamePage();
        BuildSexPage();
        BuildAssoPage();
    }
    BuildFactPage();
    BuildAddressPages();
    BuildGodparentPage();
    BuildNotesPage();
    BuildSourcesPage();
    BuildPrivacyAndMorePages();
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Neither part is squeezed away: the pages keep their fields whole (FitPagesHeight).
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);
    // On the partner page a double click on the bar gives the pages their least height.
    if (ForFamily())
        connect(splitter, &TWhisperSplitter::OnDblClick, this, [this, splitter] {
            splitter->SetPaneSize(1, qMax(kLeastPagesHeight, PageControl->minimumHeight()));
        });
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
    if (!ForFamily())
        ConnectNamePage();
    ConnectTabMarkers();
    KeepIconButtonsOutOfTabOrder(this);
    LetTabLeaveMemos(this);
}

namespace
{
QToolButton *makeButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon,
                        const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QLineEdit *addLine(QFormLayout *form, QWidget *page, const QString &labelName, const QString &caption,
                   QLineEdit *edit, const QString &editName)
{
    auto *label = new QLabel(caption, page);
    label->setObjectName(labelName);
    edit->setParent(page);
    edit->setObjectName(editName);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

// A "mehr" or "weniger" button; the variant for hidden fields that hold text is bold.
QPushButton *addMoreButton(QWidget *page, QHBoxLayout *row, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, page);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    if (name.endsWith(u"Plus")) {
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
    }
    row->addWidget(b);
    return b;
}

QPlainTextEdit *factPanelBuildMakeMemo(QWidget *page, const QString &name)
{
    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    return memo;
}

// A list with its add, delete, up and down buttons beside it.
QWidget *factPanelBuildListWithButtons(QWidget *page, QListWidget *list, std::initializer_list<QToolButton *> buttons)
{
    auto *box = new QWidget(page);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(list, 1);
    auto *column = new QVBoxLayout;
    for (QToolButton *b : buttons)
        column->addWidget(b);
    column->addStretch(1);
    row->addLayout(column);
    return box;
}
} // namespace

QWidget *TFactPanel::AddPage(QWidget *&page, const char *name, const QString &caption)
{
    page = new QWidget(PageControl);
    page->setObjectName(ControlName(name));
    PageControl->addTab(page, caption);
    return page;
}

void TFactPanel::SetTreeShown(bool shown)
{
    Tree->parentWidget()->setVisible(shown);
}

void TFactPanel::BuildTree(QWidget *top)
{
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    Tree = new QTreeView(top);
    Tree->setObjectName(ControlName("IndiBasicDataTree"));
    Model = new QStandardItemModel(0, FactColumnCount, Tree);
    Tree->setModel(Model);
    Tree->setRootIsDecorated(false);
    Tree->setUniformRowHeights(true);
    Tree->setAlternatingRowColors(false); // the rows are painted in bands of their own
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setAllColumnsShowFocus(true);
    Tree->header()->setSectionsMovable(true);
    Tree->header()->setStretchLastSection(false);
    Tree->header()->setSortIndicatorShown(true);
    Tree->header()->setSectionsClickable(true);
    Tree->header()->setMinimumSectionSize(16);
    const QStringList captions = {QStringLiteral("Ereignis/Fakt"), QStringLiteral("Datum"),
                                  QStringLiteral("Ort/Beschreibung")};
    const QStringList hints = {QString(),
                               QString(),
                               QString(),
                               QStringLiteral("Alter (in Jahren)"),
                               QStringLiteral("Adressen"),
                               QStringLiteral("Notizen"),
                               QStringLiteral("Quellen"),
                               QStringLiteral("Medien"),
                               QStringLiteral("Vertraulich")};
    const QStringList marks = {QString(),           QString(),           QString(),
                               QStringLiteral("±"), QStringLiteral("✉"), QStringLiteral("✎"),
                               QStringLiteral("§"), QStringLiteral("▣"), QStringLiteral("*")};
    for (int c = 0; c < FactColumnCount; ++c) {
        auto *item = new QStandardItem(c < 3 ? captions[c] : marks[c]);
        item->setToolTip(hints[c]);
        item->setTextAlignment(c < 3 ? Qt::AlignLeft : Qt::AlignCenter);
        Model->setHorizontalHeaderItem(c, item);
    }
    const int widths[] = {150, 100, 200, 34, 22, 22, 22, 22, 22};
    const int familyWidths[] = {100, 170, 160, 34, 22, 22, 22, 22, 22};
    for (int c = 0; c < FactColumnCount; ++c)
        Tree->setColumnWidth(c, ForFamily() ? familyWidths[c] : widths[c]);
    Tree->header()->setSortIndicator(m_sortColumn, Qt::AscendingOrder);
    FitTreeColumns();
    Tree->viewport()->installEventFilter(this);
    Tree->installEventFilter(this); // keys typed in the list go to the fact's fields
    connect(Tree->header(), &QHeaderView::sectionClicked, this, &TFactPanel::HeaderClick);
    connect(Tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                OnCurrentRowChanged(current.isValid() ? current.row() : -1,
                                    previous.isValid() ? previous.row() : -1);
            });
    // A click or key that leaves the row stores the fact first and is refused when the store is.
    TChangeGuard::GuardRows(Tree, [this](int) {
        if (!StoreFact())
            return false;
        m_storedFact = m_fact;
        return true;
    });
    connect(Tree, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { OnTreeClick(index.column()); });
    row->addWidget(Tree, 1);
    auto *buttons = new QVBoxLayout;
    FactAdd = makeButton(top, ControlName("FactAdd"), QStyle::SP_FileDialogNewFolder,
                         QStringLiteral("Ereignis/Fakt hinzufügen"));
    FactDel = makeButton(top, ControlName("FactDel"), QStyle::SP_TrashIcon,
                         QStringLiteral("Ereignis/Fakt löschen"));
    FactReplace = makeButton(top, ControlName("FactReplace"), QStyle::SP_BrowserReload,
                             QStringLiteral("Ereignis/Fakt ersetzen"));
    for (QToolButton *b : {FactAdd, FactDel, FactReplace})
        buttons->addWidget(b);
    if (!ForFamily()) {
        GodparentAt = makeButton(top, QStringLiteral("GodparentAt"), QStyle::SP_FileDialogInfoView,
                                 QStringLiteral("Taufpate bei ..."));
        WitnessAt = makeButton(top, QStringLiteral("WitnessAt"), QStyle::SP_FileDialogListView,
                               QStringLiteral("Trauzeuge bei ..."));
        for (QToolButton *b : {GodparentAt, WitnessAt}) {
            buttons->addWidget(b);
            b->hide();
        }
        PopupMenuPateZeuge = new QMenu(this);
        PopupMenuPateZeuge->setObjectName(QStringLiteral("PopupMenuPateZeuge"));
        connect(GodparentAt, &QToolButton::clicked, this, [this] { ShowBackReferenceMenu(false); });
        connect(WitnessAt, &QToolButton::clicked, this, [this] { ShowBackReferenceMenu(true); });
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    connect(FactAdd, &QToolButton::clicked, this, &TFactPanel::FactAddClick);
    connect(FactDel, &QToolButton::clicked, this, [this] { FactDelClick(true); });
    connect(FactReplace, &QToolButton::clicked, this, &TFactPanel::FactReplaceClick);
}

void TFactPanel::BuildFactPage()
{
    QWidget *page = AddPage(FactTab, "FactTabSheet", QStringLiteral("Daten"));
    auto *outer = new QVBoxLayout(page);
    FaktLabel = new QLabel(page);
    FaktLabel->setObjectName(ControlName("_FaktLabel"));
    QFont bold = FaktLabel->font();
    bold.setBold(true);
    FaktLabel->setFont(bold);
    outer->addWidget(FaktLabel);
    auto *form = new QFormLayout;
    outer->addLayout(form);
    FaktValue = new TLookupEdit(page);
    FaktValue->setObjectName(ControlName("_FaktValue"));
    form->addRow(FaktValue);
    auto *dateLabel = new QLabel(QStringLiteral("Datum/Zeitraum:"), page);
    DateLabel = dateLabel;
    DateLabel->setObjectName(ControlName("DateLabel"));
    FaktDate = new QLineEdit(page);
    FaktDate->setObjectName(ControlName("_FaktDate"));
    form->addRow(DateLabel, FaktDate);
    PlaceLabel = new QLabel(QStringLiteral("Ort:"), page);
    PlaceLabel->setObjectName(ControlName("PlaceLabel"));
    auto *placeRow = new QHBoxLayout;
    FaktPlace = new TLookupEdit(page);
    FaktPlace->setObjectName(ControlName("_FaktPlace"));
    OrtsOv =
        makeButton(page, ControlName("OrtsOv"), QStyle::SP_DirHomeIcon, QStringLiteral("Ortsverwaltung"));
    OrtsOv->hide();
    placeRow->addWidget(FaktPlace, 1);
    placeRow->addWidget(OrtsOv);
    form->addRow(PlaceLabel, placeRow);
    ReliLabel = new QLabel(QStringLiteral("Religion:"), page);
    ReliLabel->setObjectName(ControlName("ReliLabel"));
    FaktReli = new TLookupEdit(page);
    FaktReli->setObjectName(ControlName("_FaktReli"));
    form->addRow(ReliLabel, FaktReli);
    CauseLabel = new QLabel(QStringLiteral("Grund:"), page);
    CauseLabel->setObjectName(ControlName("CauseLabel"));
    FaktCause = new QLineEdit(page);
    FaktCause->setObjectName(ControlName("_FaktCause"));
    form->addRow(CauseLabel, FaktCause);
    TypeLabel = new QLabel(QStringLiteral("Typ:"), page);
    TypeLabel->setObjectName(ControlName("TypeLabel"));
    FaktType = new QLineEdit(page);
    FaktType->setObjectName(ControlName("_FaktType"));
    form->addRow(TypeLabel, FaktType);
    auto *boxes = new QHBoxLayout;
    NoKnownData = new QCheckBox(QStringLiteral("Datum und Ort unbekannt"), page);
    NoKnownData->setObjectName(ControlName("NoKnownData"));
    boxes->addWidget(NoKnownData);
    if (ForFamily()) {
        CivilCheckBox = new QCheckBox(QStringLiteral("(standes)amtlich"), page);
        CivilCheckBox->setObjectName(ControlName("CivilCheckBox"));
        ReliCheckBox = new QCheckBox(QStringLiteral("kirchlich/religiös"), page);
        ReliCheckBox->setObjectName(ControlName("ReliCheckBox"));
        boxes->addWidget(CivilCheckBox);
        boxes->addWidget(ReliCheckBox);
        auto follow = [this](QCheckBox *other, bool on) {
            if (on) {
                QSignalBlocker block(other);
                other->setChecked(false);
            }
            const bool reli = ReliCheckBox->isChecked() && FlagOf(m_fact, TagFlag::Religion);
            ReliLabel->setVisible(reli);
            FaktReli->setVisible(reli);
            UpdateNoKnownData();
        };
        connect(CivilCheckBox, &QCheckBox::toggled, this,
                [this, follow](bool on) { follow(ReliCheckBox, on); });
        connect(ReliCheckBox, &QCheckBox::toggled, this,
                [this, follow](bool on) { follow(CivilCheckBox, on); });
    } else {
        cbPrimJob = new QCheckBox(QStringLiteral("Hauptberuf"), page);
        cbPrimJob->setObjectName(ControlName("cbPrimJob"));
        boxes->addWidget(cbPrimJob);
    }
    boxes->addStretch(1);
    outer->addLayout(boxes);
    outer->addStretch(1);
    connect(FaktDate, &QLineEdit::textChanged, this, &TFactPanel::UpdateNoKnownData);
    connect(FaktDate, &QLineEdit::editingFinished, this, [this] {
        if (DateExit && FaktDate->isModified())
            DateExit(FaktDate);
    });
    connect(FaktPlace, &QLineEdit::textChanged, this, [this](const QString &text) {
        OrtsOv->setVisible(!text.isEmpty() && OrtsOv->property("installed").toBool());
        if (AddrPlaceCopy)
            AddrPlaceCopy->setEnabled(!text.isEmpty());
        UpdateNoKnownData();
    });
}

void TFactPanel::BuildNamePage()
{
    QWidget *page = AddPage(NameTab, "NameTabSheet", QStringLiteral("Name"));
    auto *outer = new QVBoxLayout(page);
    cbPrimName = new QCheckBox(QStringLiteral("Hauptname"), page);
    cbPrimName->setObjectName(QStringLiteral("cbPrimName"));
    outer->addWidget(cbPrimName);
    auto *grid = new QHBoxLayout;
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    grid->addLayout(left, 1);
    grid->addLayout(right, 1);
    outer->addLayout(grid);
    // The surname's two labels share one place; the name type chooses which one shows.
    auto *surnameLabels = new QWidget(page);
    auto *labelRow = new QHBoxLayout(surnameLabels);
    labelRow->setContentsMargins(0, 0, 0, 0);
    LabelGN = new QLabel(QStringLiteral("Geburtsname:"), surnameLabels);
    LabelGN->setObjectName(QStringLiteral("LabelGeburtsname"));
    LabelFN = new QLabel(QStringLiteral("Nachname:"), surnameLabels);
    LabelFN->setObjectName(QStringLiteral("LabelFN"));
    LabelFN->hide();
    labelRow->addWidget(LabelGN);
    labelRow->addWidget(LabelFN);
    EditGeburtsname = new TLookupEdit(page);
    EditGeburtsname->setObjectName(QStringLiteral("EditGeburtsname"));
    LabelGN->setBuddy(EditGeburtsname);
    LabelFN->setBuddy(EditGeburtsname);
    left->addRow(surnameLabels, EditGeburtsname);
    EditVornamen = addLine(left, page, QStringLiteral("LabelVornamen"), QStringLiteral("Vornamen:"),
                           new QLineEdit, QStringLiteral("EditVornamen"));
    EditRufname = addLine(left, page, QStringLiteral("LabelRufname"), QStringLiteral("Rufname:"),
                          new QLineEdit, QStringLiteral("EditRufname"));
    EditMARNM = static_cast<TLookupEdit *>(addLine(left, page, QStringLiteral("LabelMARNM"),
                                                   QStringLiteral("Ehename:"), new TLookupEdit,
                                                   QStringLiteral("EditMARNM")));
    EditNICK = addLine(right, page, QStringLiteral("LabelNICK"), QStringLiteral("Spitzname:"), new QLineEdit,
                       QStringLiteral("EditNICK"));
    EditNPFX = addLine(right, page, QStringLiteral("LabelNPFX"), QStringLiteral("Titel/Präfix:"),
                       new QLineEdit, QStringLiteral("EditNPFX"));
    EditSPFX = addLine(right, page, QStringLiteral("LabelSPFX"), QStringLiteral("Namenszusatz:"),
                       new QLineEdit, QStringLiteral("EditSPFX"));
    EditNSFX = addLine(right, page, QStringLiteral("LabelNSFX"), QStringLiteral("Suffix:"), new QLineEdit,
                       QStringLiteral("EditNSFX"));
    LabelNameType = new QLabel(QStringLiteral("Namenstyp:"), page);
    LabelNameType->setObjectName(QStringLiteral("LabelNameType"));
    NameTypeComboBox = new QComboBox(page);
    NameTypeComboBox->setObjectName(QStringLiteral("NameTypeComboBox"));
    right->addRow(LabelNameType, NameTypeComboBox);
    m_nameForm = right;
    m_nameFormLeft = left;
    auto *moreRow = new QHBoxLayout;
    moreRow->addStretch(1);
    MoreName = addMoreButton(page, moreRow, QStringLiteral("MoreName"), QStringLiteral("mehr"));
    MoreNamePlus = addMoreButton(page, moreRow, QStringLiteral("MoreNamePlus"), QStringLiteral("mehr"));
    LessName = addMoreButton(page, moreRow, QStringLiteral("LessName"), QStringLiteral("weniger"));
    outer->addStretch(1);
    outer->addLayout(moreRow);
    for (QPushButton *b : {MoreName, MoreNamePlus})
        connect(b, &QPushButton::clicked, this, &TFactPanel::MoreNameClick);
    connect(LessName, &QPushButton::clicked, this, &TFactPanel::LessNameClick);
}

void TFactPanel::BuildSexPage()
{
    QWidget *page = AddPage(SexTab, "SexTabSheet", QStringLiteral("Geschlecht"));
    auto *column = new QVBoxLayout(page);
    MaleButton = new QRadioButton(QStringLiteral("männlich"), page);
    MaleButton->setObjectName(QStringLiteral("MaleButton"));
    FemaleButton = new QRadioButton(QStringLiteral("weiblich"), page);
    FemaleButton->setObjectName(QStringLiteral("FemaleButton"));
    UnknownButton = new QRadioButton(QStringLiteral("unbekannt"), page);
    UnknownButton->setObjectName(QStringLiteral("UnknownButton"));
    auto *group = new QButtonGroup(page);
    for (QRadioButton *b : {MaleButton, FemaleButton, UnknownButton}) {
        group->addButton(b);
        column->addWidget(b);
    }
    column->addStretch(1);
}

void TFactPanel::BuildAssoPage()
{
    QWidget *page = AddPage(AssoTab, "AssoTabSheet", QStringLiteral("Beziehung"));
    auto *form = new QFormLayout(page);
    auto *personRow = new QHBoxLayout;
    auto *personLabel = new QLabel(QStringLiteral("Person:"), page);
    personLabel->setObjectName(QStringLiteral("FactAssoPersonLabel"));
    // The person is chosen, not typed: a click or Return into the field acts like the go-to
    // button (or lets the user choose while the association names nobody).
    FactAssoPersonEdit = new TClickEdit(page, [this] { FactAssoPersonEditClick(); });
    FactAssoPersonEdit->setObjectName(QStringLiteral("FactAssoPersonEdit"));
    FactAssoChoose = makeButton(page, QStringLiteral("FactAssoChoose"), QStyle::SP_FileDialogContentsView,
                                QStringLiteral("Person auswählen"));
    GoToAssoButton = makeButton(page, QStringLiteral("GoToAssoButton"), QStyle::SP_ArrowForward,
                                QStringLiteral("gehe zu..."));
    personRow->addWidget(FactAssoPersonEdit, 1);
    personRow->addWidget(FactAssoChoose);
    personRow->addWidget(GoToAssoButton);
    form->addRow(personLabel, personRow);
    FactAssoRelaEdit = addLine(form, page, QStringLiteral("FactAssoRelaLabel"), QStringLiteral("Beziehung:"),
                               new QLineEdit, QStringLiteral("FactAssoRelaEdit"));
    FactPersonAddAsso = new QPushButton(QStringLiteral("auch bei Bezugsperson eintragen"), page);
    FactPersonAddAsso->setObjectName(QStringLiteral("FactPersonAddAsso"));
    form->addRow(QString(), FactPersonAddAsso);
    connect(FactAssoChoose, &QToolButton::clicked, this, &TFactPanel::ChooseAssoPerson);
    connect(GoToAssoButton, &QToolButton::clicked, this, &TFactPanel::FactAssoPersonEditClick);
    connect(FactPersonAddAsso, &QPushButton::clicked, this, &TFactPanel::FactPersonAddAssoClick);
}

void TFactPanel::BuildAddressPages()
{
    QWidget *page = AddPage(AddressTab, "AddressTabSheet", QStringLiteral("Adresse"));
    auto *form = new QFormLayout(page);
    StrassenMemo = factPanelBuildMakeMemo(page, ControlName("StrassenMemo"));
    StrassenMemo->setMaximumHeight(70);
    auto *streetLabel = new QLabel(QStringLiteral("Adresse:"), page);
    streetLabel->setObjectName(ControlName("StrassenLabel"));
    form->addRow(streetLabel, StrassenMemo);
    auto *placeRow = new QHBoxLayout;
    AddrPlaceEdit = new QLineEdit(page);
    AddrPlaceEdit->setObjectName(ControlName("_AddrPlaceEdit"));
    AddrPlaceCopy = makeButton(page, ControlName("AddrPlaceCopy"), QStyle::SP_ArrowDown,
                               QStringLiteral("Ort hierher kopieren"));
    placeRow->addWidget(AddrPlaceEdit, 1);
    placeRow->addWidget(AddrPlaceCopy);
    auto *placeLabel = new QLabel(QStringLiteral("Ort:"), page);
    placeLabel->setObjectName(ControlName("AddrPlaceLabel"));
    form->addRow(placeLabel, placeRow);
    AddrZipEdit = addLine(form, page, ControlName("AddrZipLabel"), QStringLiteral("Postleitzahl:"),
                          new QLineEdit, ControlName("_AddrZipEdit"));
    AddrStateEdit = addLine(form, page, ControlName("AddrStateLabel"), QStringLiteral("Bundesland/Region:"),
                            new QLineEdit, ControlName("_AddrStateEdit"));
    AddrCountryEdit = addLine(form, page, ControlName("AddrCountryLabel"), QStringLiteral("Land:"),
                              new QLineEdit, ControlName("_AddrCountryEdit"));
    connect(AddrPlaceCopy, &QToolButton::clicked, this, [this] {
        AddrPlaceEdit->setText(FaktPlace->text());
        AddrPlaceEdit->setModified(true);
    });

    QWidget *contact = AddPage(ContactTab, "ContactTabSheet", QStringLiteral("Kontakt"));
    auto *cform = new QFormLayout(contact);
    TelefonEdit = addLine(cform, contact, ControlName("TelefonLabel"), QStringLiteral("Telefon:"),
                          new QLineEdit, ControlName("_TelefonEdit"));
    FaxEdit = addLine(cform, contact, ControlName("FaxLabel"), QStringLiteral("Fax:"), new QLineEdit,
                      ControlName("_FaxEdit"));
    auto linkRow = [&](QLineEdit *&edit, QToolButton *&link, const char *editName, const char *labelName,
                       const char *linkName, const QString &caption, const QString &hint) {
        auto *row = new QHBoxLayout;
        edit = new QLineEdit(contact);
        edit->setObjectName(ControlName(editName));
        link = makeButton(contact, ControlName(linkName), QStyle::SP_CommandLink, hint);
        link->hide();
        row->addWidget(edit, 1);
        row->addWidget(link);
        auto *label = new QLabel(caption, contact);
        label->setObjectName(ControlName(labelName));
        cform->addRow(label, row);
        QToolButton *shown = link;
        connect(edit, &QLineEdit::textChanged, shown,
                [shown](const QString &text) { shown->setVisible(!text.isEmpty()); });
    };
    linkRow(EmailEdit, MailLink, "_EmailEdit", "EmailLabel", "MailLink", QStringLiteral("E-Mail:"),
            QStringLiteral("E-Mail schreiben"));
    linkRow(WebsiteEdit, WebLink, "_WebsiteEdit", "WebsiteLabel", "WebLink", QStringLiteral("Internet:"),
            QStringLiteral("Internet aufrufen"));
    connect(MailLink, &QToolButton::clicked, this, &TFactPanel::MailLinkClick);
    connect(WebLink, &QToolButton::clicked, this, &TFactPanel::WebLinkClick);
}

void TFactPanel::BuildGodparentPage()
{
    QWidget *page = AddPage(GodParentsTab, "GodParentsTabSheet",
                            ForFamily() ? QStringLiteral("Trauzeugen") : QStringLiteral("Paten"));
    auto *column = new QVBoxLayout(page);
    GodParentsPageControl = new QTabWidget(page);
    GodParentsPageControl->setObjectName(ControlName("GodParentsPageControl"));
    column->addWidget(GodParentsPageControl);
    buildGodparentInfo(page, column);
    TextPatenTab = new QWidget(GodParentsPageControl);
    TextPatenTab->setObjectName(ControlName("TextPatenTabSheet"));
    GodParentsPageControl->addTab(TextPatenTab, QStringLiteral("Text"));
    PersonenPatenTab = new QWidget(GodParentsPageControl);
    PersonenPatenTab->setObjectName(ControlName("PersonenPatenTabSheet"));
    GodParentsPageControl->addTab(PersonenPatenTab, QStringLiteral("Personen"));

    auto *textColumn = new QVBoxLayout(TextPatenTab);
    Taufpaten = factPanelBuildMakeMemo(TextPatenTab, ControlName("Taufpaten"));
    textColumn->addWidget(Taufpaten);
    connect(Taufpaten, &QPlainTextEdit::textChanged, this, &TFactPanel::UpdateGodparentTabs);

    auto *listColumn = new QVBoxLayout(PersonenPatenTab);
    TaufpatenList = MakeRelativesList(PersonenPatenTab, ControlName("TaufpatenList"));
    TaufpateAdd = makeButton(PersonenPatenTab, ControlName("TaufpateAdd"), QStyle::SP_FileDialogNewFolder,
                             QStringLiteral("Person hinzufügen"));
    TaufpateDel = makeButton(PersonenPatenTab, ControlName("TaufpateDel"), QStyle::SP_TrashIcon,
                             QStringLiteral("Person entfernen"));
    TaufpateUp = makeButton(PersonenPatenTab, ControlName("TaufpateUp"), QStyle::SP_ArrowUp,
                            QStringLiteral("nach oben"));
    TaufpateDown = makeButton(PersonenPatenTab, ControlName("TaufpateDown"), QStyle::SP_ArrowDown,
                              QStringLiteral("nach unten"));
    TaufpateGoTo = makeButton(PersonenPatenTab, ControlName("TaufpateGoTo"), QStyle::SP_ArrowForward,
                              QStringLiteral("gehe zu..."));
    // The inner page is low: the buttons stand in one row beside the list.
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(TaufpatenList, 1);
    for (QToolButton *b : {TaufpateAdd, TaufpateDel, TaufpateUp, TaufpateDown, TaufpateGoTo})
        listRow->addWidget(b, 0, Qt::AlignTop);
    listColumn->addLayout(listRow, 1);
    connect(TaufpateAdd, &QToolButton::clicked, this, &TFactPanel::GodparentAddClick);
    connect(TaufpateDel, &QToolButton::clicked, this, &TFactPanel::GodparentDelClick);
    connect(TaufpateUp, &QToolButton::clicked, this, [this] { GodparentMove(-1); });
    connect(TaufpateDown, &QToolButton::clicked, this, [this] { GodparentMove(1); });
    connect(TaufpateGoTo, &QToolButton::clicked, this, &TFactPanel::TaufpatenGoToClick);
    connect(TaufpatenList, &QListWidget::itemDoubleClicked, this, &TFactPanel::TaufpatenGoToClick);
    connect(TaufpatenList, &QListWidget::currentRowChanged, this, &TFactPanel::UpdateListButtons);
}

// The icon and the blue "Info" below the text and person pages: their hint tells how the text and
// the linked persons go together.
void TFactPanel::buildGodparentInfo(QWidget *page, QBoxLayout *column)
{
    TaufpatenInfoImage = new QLabel(page);
    TaufpatenInfoImage->setObjectName(ControlName("TaufpatenInfoImage"));
    TaufpatenInfoImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    TaufpatenInfoText = new QLabel(QStringLiteral("Info"), page);
    TaufpatenInfoText->setObjectName(ControlName("TaufpatenInfoText"));
    TaufpatenInfoText->setStyleSheet(QStringLiteral("color: blue"));
    auto *row = new QHBoxLayout;
    row->addWidget(TaufpatenInfoImage);
    row->addWidget(TaufpatenInfoText);
    row->addStretch(1);
    column->addLayout(row);
}

void TFactPanel::BuildNotesPage()
{
    QWidget *page = AddPage(NotesTab, "NotesTabSheet", QStringLiteral("Notizen"));
    auto *row = new QHBoxLayout(page);
    FactNoteMemo = factPanelBuildMakeMemo(page, ControlName("FactNoteMemo"));
    row->addWidget(FactNoteMemo, 2);
    FactNoteList = new QListWidget(page);
    FactNoteList->setObjectName(ControlName("FactNoteList"));
    FactNoteAdd = makeButton(page, ControlName("FactNoteAdd"), QStyle::SP_FileDialogNewFolder,
                             QStringLiteral("weitere Notiz hinzufügen"));
    FactNoteDel =
        makeButton(page, ControlName("FactNoteDel"), QStyle::SP_TrashIcon, QStringLiteral("Notiz löschen"));
    FactNoteUp = makeButton(page, ControlName("FactNoteUp"), QStyle::SP_ArrowUp, QStringLiteral("nach oben"));
    FactNoteDown =
        makeButton(page, ControlName("FactNoteDown"), QStyle::SP_ArrowDown, QStringLiteral("nach unten"));
    row->addWidget(factPanelBuildListWithButtons(page, FactNoteList, {FactNoteAdd, FactNoteDel, FactNoteUp, FactNoteDown}),
                   1);
    connect(FactNoteList, &QListWidget::itemClicked, this, &TFactPanel::FactNoteListClick);
    connect(FactNoteMemo, &QPlainTextEdit::textChanged, this, &TFactPanel::FactNoteMemoChange);
    connect(FactNoteAdd, &QToolButton::clicked, this, &TFactPanel::FactNoteAddClick);
    connect(FactNoteDel, &QToolButton::clicked, this, &TFactPanel::FactNoteDelClick);
    connect(FactNoteUp, &QToolButton::clicked, this, [this] { FactNoteMove(-1); });
    connect(FactNoteDown, &QToolButton::clicked, this, [this] { FactNoteMove(1); });
}

void TFactPanel::BuildSourcesPage()
{
    QWidget *page = AddPage(SourcesTab, "SourcesTabSheet", QStringLiteral("Quellen"));
    auto *row = new QHBoxLayout(page);
    FactSourceList = new QListWidget(page);
    FactSourceList->setObjectName(ControlName("FactSourceList"));
    FactSourceNew = makeButton(page, ControlName("FactSourceNew"), QStyle::SP_FileDialogNewFolder,
                               QStringLiteral("weitere Quelle hinzufügen"));
    FactSourceDel = makeButton(page, ControlName("FactSourceDel"), QStyle::SP_TrashIcon,
                               QStringLiteral("Quelle löschen"));
    FactSourceUp =
        makeButton(page, ControlName("FactSourceUp"), QStyle::SP_ArrowUp, QStringLiteral("nach oben"));
    FactSourceDown =
        makeButton(page, ControlName("FactSourceDown"), QStyle::SP_ArrowDown, QStringLiteral("nach unten"));
    FactSourceCopy = makeButton(page, ControlName("FactSourceCopy"), QStyle::SP_FileLinkIcon,
                                QStringLiteral("ausgewählte Quelle kopieren"));
    FactSourceAdd2 = makeButton(page, ControlName("FactSourceAdd2"), QStyle::SP_DirLinkIcon,
                                QStringLiteral("Quellenverwaltung: auswählen/hinzufügen"));
    FactSourceEdit = makeButton(page, ControlName("FactSourceEdit"), QStyle::SP_FileDialogDetailedView,
                                QStringLiteral("Quelle bearbeiten"));
    row->addWidget(factPanelBuildListWithButtons(page, FactSourceList,
                                   {FactSourceNew, FactSourceDel, FactSourceUp, FactSourceDown,
                                    FactSourceCopy, FactSourceAdd2, FactSourceEdit}),
                   1);
    FactSourcePageControl = new QTabWidget(page);
    FactSourcePageControl->setObjectName(ControlName("FactSourcePageControl"));
    row->addWidget(FactSourcePageControl, 2);
    auto sub = [this](QWidget *&tab, const char *name, const QString &caption) {
        tab = new QWidget(FactSourcePageControl);
        tab->setObjectName(ControlName(name));
        FactSourcePageControl->addTab(tab, caption);
        return tab;
    };
    auto *text = new QVBoxLayout(sub(SourcesTextTab, "FactSourcesTextTabSheet", QStringLiteral("Text")));
    FactSourceMemo = factPanelBuildMakeMemo(SourcesTextTab, ControlName("FactSourceMemo"));
    text->addWidget(FactSourceMemo);
    // Typed text makes a citation that can be copied.
    connect(FactSourceMemo, &QPlainTextEdit::textChanged, this, &TFactPanel::UpdateSourceCopyButton);
    // The list entry of a text citation shows what is typed as it is typed.
    connect(FactSourceMemo, &QPlainTextEdit::textChanged, this, &TFactPanel::ShowTypedCitationText);
    auto *sform =
        new QFormLayout(sub(SourcesSourceTab, "FactSourcesSourceTabSheet", QStringLiteral("Quelle")));
    QuelleTitelEdit = addLine(sform, SourcesSourceTab, ControlName("QuelleTitelLabel"),
                              QStringLiteral("Titel:"), new QLineEdit, ControlName("QuelleTitelEdit"));
    QuelleTitelEdit->setEnabled(false);
    QuelleSeiteEdit = addLine(sform, SourcesSourceTab, ControlName("QuelleSeiteLabel"),
                              QStringLiteral("Seite:"), new QLineEdit, ControlName("QuelleSeiteEdit"));
    QuelleDatumEdit = addLine(sform, SourcesSourceTab, ControlName("QuelleDatumLabel"),
                              QStringLiteral("Datum:"), new QLineEdit, ControlName("QuelleDatumEdit"));
    // A citation's date is put into the date form as an event's date is.
    connect(QuelleDatumEdit, &QLineEdit::editingFinished, this, [this] {
        if (DateExit && QuelleDatumEdit->isModified())
            DateExit(QuelleDatumEdit);
    });
    auto *webRow = new QHBoxLayout;
    QuelleInternetEdit = new QLineEdit(SourcesSourceTab);
    QuelleInternetEdit->setObjectName(ControlName("QuelleInternetEdit"));
    SourceWebLink = makeButton(SourcesSourceTab, ControlName("SourceWebLink"), QStyle::SP_CommandLink,
                               QStringLiteral("Internet aufrufen"));
    SourceWebLink->hide();
    webRow->addWidget(QuelleInternetEdit, 1);
    webRow->addWidget(SourceWebLink);
    auto *webLabel = new QLabel(QStringLiteral("Internet:"), SourcesSourceTab);
    webLabel->setObjectName(ControlName("QuelleInternetLabel"));
    sform->addRow(webLabel, webRow);
    m_sourceForm = sform;
    SourceWebLabel = webLabel;
    auto *moreRow = new QHBoxLayout;
    moreRow->addStretch(1);
    MoreSourceInfos =
        addMoreButton(SourcesSourceTab, moreRow, ControlName("MoreSourceInfos"), QStringLiteral("mehr"));
    MoreSourceInfosPlus =
        addMoreButton(SourcesSourceTab, moreRow, ControlName("MoreSourceInfosPlus"), QStringLiteral("mehr"));
    LessSourceInfos =
        addMoreButton(SourcesSourceTab, moreRow, ControlName("LessSourceInfos"), QStringLiteral("weniger"));
    sform->addRow(moreRow);
    for (QPushButton *b : {MoreSourceInfos, MoreSourceInfosPlus})
        connect(b, &QPushButton::clicked, this, &TFactPanel::MoreNameClick);
    connect(LessSourceInfos, &QPushButton::clicked, this, &TFactPanel::LessNameClick);
    auto *cite =
        new QVBoxLayout(sub(SourcesCitationTab, "FactSourcesCitationTabSheet", QStringLiteral("Zitat")));
    FactSourceCitationMemo = factPanelBuildMakeMemo(SourcesCitationTab, ControlName("FactSourceCitationMemo"));
    cite->addWidget(FactSourceCitationMemo);
    auto *note = new QVBoxLayout(sub(SourcesNoteTab, "FactSourcesNoteTabSheet", QStringLiteral("Notizen")));
    FactSourceNoteMemo = factPanelBuildMakeMemo(SourcesNoteTab, ControlName("FactSourceNoteMemo"));
    note->addWidget(FactSourceNoteMemo);
    auto *quality =
        new QVBoxLayout(sub(SourcesQualityTab, "FactSourceQualityTabSheet", QStringLiteral("Qualität")));
    FactSourceQualityComboBox = new QComboBox(SourcesQualityTab);
    FactSourceQualityComboBox->setObjectName(ControlName("FactSourceQualityComboBox"));
    FactSourceQualityComboBox->addItems({QStringLiteral("keine Angabe"),
                                         QStringLiteral("unzuverlässig/geschätzt"),
                                         QStringLiteral("fragwürdig"), QStringLiteral("Sekundärquelle"),
                                         QStringLiteral("sicher/Primärquelle")});
    quality->addWidget(FactSourceQualityComboBox);
    quality->addStretch(1);
    connect(FactSourceList, &QListWidget::itemClicked, this, &TFactPanel::FactSourceListClick);
    connect(FactSourceNew, &QToolButton::clicked, this, &TFactPanel::FactSourceNewClick);
    connect(FactSourceDel, &QToolButton::clicked, this, &TFactPanel::FactSourceDelClick);
    connect(FactSourceUp, &QToolButton::clicked, this, [this] { FactSourceMove(-1); });
    connect(FactSourceCopy, &QToolButton::clicked, this, &TFactPanel::FactSourceCopyClick);
    connect(FactSourceDown, &QToolButton::clicked, this, [this] { FactSourceMove(1); });
    connect(FactSourceAdd2, &QToolButton::clicked, this, &TFactPanel::FactSourceAddClick);
    connect(FactSourceEdit, &QToolButton::clicked, this, &TFactPanel::FactSourceEditClick);
    connect(SourceWebLink, &QToolButton::clicked, this, &TFactPanel::SourceWebLinkClick);
    // The link icon and the "mehr" variant follow the web address.
    connect(QuelleInternetEdit, &QLineEdit::textChanged, this, &TFactPanel::ApplyMoreOrLess);
}

void TFactPanel::BuildPrivacyAndMorePages()
{
    BuildMediaPages();
    QWidget *page = AddPage(PrivacyTab, "PrivacyTabSheet", QStringLiteral("Vertraulich"));
    auto *column = new QVBoxLayout(page);
    PrivacyCheckBox = new QCheckBox(QStringLiteral("Vertrauliche Daten"), page);
    PrivacyCheckBox->setObjectName(ControlName("PrivacyCheckBox"));
    column->addWidget(PrivacyCheckBox);
    if (!ForFamily()) {
        PrivacyPersonCheckBox = new QCheckBox(QStringLiteral("Vertrauliche Person"), page);
        PrivacyPersonCheckBox->setObjectName(QStringLiteral("PrivacyPersonCheckBox"));
        column->addWidget(PrivacyPersonCheckBox);
    }
    column->addStretch(1);
    if (!ForFamily())
        return;
    QWidget *more = AddPage(MoreTab, "MoreTabSheet", QStringLiteral("Sonstiges"));
    auto *boxes = new QVBoxLayout(more);
    UnmarriedCheckBox = new QCheckBox(QStringLiteral("unverheiratet"), more);
    UnmarriedCheckBox->setObjectName(QStringLiteral("SpouseUnmarriedCheckBox"));
    SameSexCheckBox = new QCheckBox(QStringLiteral("gleichgeschlechtlich"), more);
    SameSexCheckBox->setObjectName(QStringLiteral("SpouseSameSexCheckBox"));
    NoChildrenCheckBox = new QCheckBox(QStringLiteral("kinderlos"), more);
    NoChildrenCheckBox->setObjectName(QStringLiteral("SpouseNoChildrenCheckBox"));
    for (QCheckBox *b : {UnmarriedCheckBox, SameSexCheckBox, NoChildrenCheckBox})
        boxes->addWidget(b);
    boxes->addStretch(1);
}
