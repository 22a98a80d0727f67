// The partner page of the editor: the list of the person's families (by partner) with its
// add, remove and order buttons, the children of the selected family with theirs, and the
// area below them where the family's facts are shown.
#include "editor/EingabeForm.h"
#include "editor/FavouriteFacts.h"
#include "editor/RelativeControls.h"
#include "editor/RelativeLinks.h"
#include "foundation/ui/ExtendedListBox.h"
#include "foundation/ui/RowGuard.h"
#include "foundation/ui/WhisperSplitter.h"

#include "localisation/LangTexts.h"
#include "mainwindow/ProgramFamily.h"
#include "model/GedcomTagInfo.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{
// Asked for at each use, because going to a partner or child changes who is current.
TPerson *eingabePartnersEditedPerson()
{
    return CurrentFamily().CurrentPerson;
}

// Null for a missing entry, for a family without a partner and for a child line without a person.
// Callers have to tell these apart by the row.
TPerson *itemPerson(const QListWidgetItem *item)
{
    return item ? static_cast<TPerson *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

// Builds a captioned panel with a list and its buttons. The list is returned through the
// reference, but the buttons are passed by value and must have been made before the call.
QWidget *listWithButtons(QWidget *parent, const char *panelName, const QString &caption, QListWidget *&list,
                         const char *listName, QList<QToolButton *> buttons)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(panelName));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, panel);
    label->setObjectName(QString::fromLatin1(panelName) + QStringLiteral("Label"));
    layout->addWidget(label);
    list = MakeRelativesList(panel, QString::fromLatin1(listName));
    layout->addLayout(ListWithButtons(list, buttons), 1);
    return panel;
}
} // namespace

// Builds two lists side by side above the facts area. The selected row on the left is the family
// the rest works on: its change runs IndiSpouseListClick, which refills the children and reports
// the family through SelectedFamilyChanged.
QWidget *TEingabeForm::BuildPartnersPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SpousePanel"));
    auto *layout = new QVBoxLayout(page);
    auto *spouses = new TWhisperSplitter(Qt::Vertical, page);
    spouses->setObjectName(QStringLiteral("LittleSpousesSplitter"));
    auto *lists = new TWhisperSplitter(Qt::Horizontal, spouses);
    lists->setObjectName(QStringLiteral("SpousePartnerChildSplitter"));
    SpouseAdd = MakeListButton(page, "SpouseAdd", QStringLiteral("+"), QStringLiteral("Person hinzufügen"));
    SpouseDel = MakeListButton(page, "SpouseDel", QStringLiteral("−"), QStringLiteral("Eintrag löschen"));
    SpouseUp = MakeListButton(page, "SpouseUp", QStringLiteral("▲"), QStringLiteral("nach oben"));
    SpouseDown = MakeListButton(page, "SpouseDown", QStringLiteral("▼"), QStringLiteral("nach unten"));
    lists->addWidget(listWithButtons(lists, "SpousePartnerPanel", QStringLiteral("Partner:"), IndiSpouseList,
                                     "_IndiSpouseList", {SpouseAdd, SpouseDel, SpouseUp, SpouseDown}));
    KinderChildAdd =
        MakeListButton(page, "KinderChildAdd", QStringLiteral("+"), QStringLiteral("Person hinzufügen"));
    KinderChildDel =
        MakeListButton(page, "KinderChildDel", QStringLiteral("−"), QStringLiteral("Eintrag löschen"));
    KinderChildUp = MakeListButton(page, "KinderChildUp", QStringLiteral("▲"), QStringLiteral("nach oben"));
    KinderChildDown =
        MakeListButton(page, "KinderChildDown", QStringLiteral("▼"), QStringLiteral("nach unten"));
    lists->addWidget(listWithButtons(lists, "SpouseChildPanel", QStringLiteral("Kinder:"), KinderChildList,
                                     "_KinderChildList",
                                     {KinderChildAdd, KinderChildDel, KinderChildUp, KinderChildDown}));
    spouses->addWidget(lists);
    // The family's facts are shown below the two lists.
    PartnerFactsArea = new QWidget(spouses);
    PartnerFactsArea->setObjectName(QStringLiteral("PartnerFactsArea"));
    auto *facts = new QVBoxLayout(PartnerFactsArea);
    facts->setContentsMargins(0, 0, 0, 0);
    spouses->addWidget(PartnerFactsArea);
    spouses->setStretchFactor(0, 1);
    spouses->setStretchFactor(1, 1);
    spouses->setChildrenCollapsible(false);
    layout->addWidget(spouses, 1);
    // A double click on a bar halves the room again.
    connect(spouses, &TWhisperSplitter::OnDblClick, this, [spouses] {
        // The bar's own width is taken off first: a height of 605 with a bar of 5 gives 300 to
        // each half.
        spouses->SetPaneSize(0, (spouses->height() - spouses->handleWidth()) / 2);
        spouses->parentWidget()->update();
    });
    connect(lists, &TWhisperSplitter::OnDblClick, this,
            [lists] { lists->SetPaneSize(0, (lists->width() - lists->handleWidth()) / 2); });

    connect(IndiSpouseList, &QListWidget::currentRowChanged, this, [this] { IndiSpouseListClick(); });
    KeepSelectionOnCurrentRow(IndiSpouseList); // a refused move leaves the shown partner chosen
    connect(IndiSpouseList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        TPerson *person = eingabePartnersEditedPerson();
        if (TPerson *partner = itemPerson(item)) {
            GoToPerson(partner);
            return;
        }
        // A family without partner gets one (not in a closed group, which adds nobody).
        if (!person || CurrentFamily().PersonGroupHead || !StorePerson())
            return;
        // The row says which family is to receive the partner, where SpouseAddClick passes -1.
        // Getting the edited person back means nobody was added, and the current person stays.
        if (TPerson *partner = AddPartner(person, IndiSpouseList->row(item)); partner != person)
            CurrentFamily().MoveCurrentPerson(partner);
        ShowPerson();
    });
    connect(SpouseAdd, &QToolButton::clicked, this, &TEingabeForm::SpouseAddClick);
    connect(SpouseDel, &QToolButton::clicked, this, [this] { SpouseDelDoit(IndiSpouseList->currentRow()); });
    connect(SpouseUp, &QToolButton::clicked, this, [this] { SpouseMove(-1); });
    connect(SpouseDown, &QToolButton::clicked, this, [this] { SpouseMove(1); });
    connect(KinderChildList, &QListWidget::currentRowChanged, this, [this] { UpdateChildListButtons(); });
    connect(KinderChildList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (TPerson *child = itemPerson(item))
            GoToPerson(child);
    });
    connect(KinderChildAdd, &QToolButton::clicked, this, [this] {
        // The value 1 asks for a child; the sibling button of the parents page uses the same menu
        // with 2.
        PopupMenuGeschlecht->setProperty("what", 1);
        PopupMenuGeschlecht->popup(KinderChildAdd->mapToGlobal(QPoint(0, KinderChildAdd->height() + 3)));
    });
    connect(KinderChildDel, &QToolButton::clicked, this,
            [this] { ChildDelDoit(SelectedFamilyIndex(), KinderChildList->currentRow()); });
    connect(KinderChildUp, &QToolButton::clicked, this, [this] { ChildMove(-1); });
    connect(KinderChildDown, &QToolButton::clicked, this, [this] { ChildMove(1); });
    return page;
}

// The row serves as index into the person's families, which holds because FillSpouseList makes a
// row for each of them. It is -1 without a selection or before the page is built.
int TEingabeForm::SelectedFamilyIndex() const
{
    return IndiSpouseList ? IndiSpouseList->currentRow() : -1;
}

// Refills the partners and keeps the row where possible. Signals are blocked meanwhile, so the
// children and buttons don't follow by themselves: the caller has to run IndiSpouseListClick or
// select another row afterwards.
void TEingabeForm::FillSpouseList()
{
    TPerson *person = eingabePartnersEditedPerson();
    const int keep = IndiSpouseList->currentRow();
    QSignalBlocker block(IndiSpouseList);
    IndiSpouseList->clear();
    for (const TMyData *family : person ? person->GetFamilies() : QList<TMyData *>()) {
        // A family without a partner still gets its row, shown as unknown. Leaving it out would
        // shift the family index of the rows below.
        TPerson *partner = family ? GetOtherPartner(family, person) : nullptr;
        QString text = RelativeDisplayName(partner);
        if (text.isEmpty())
            text = u'[' + GetLangText("unknown") + u']';
        auto *item = new QListWidgetItem(text, IndiSpouseList);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(partner)));
        item->setToolTip(GetPersonHintText(partner));
    }
    if (IndiSpouseList->count() > 0)
        IndiSpouseList->setCurrentRow(std::clamp(keep, 0, IndiSpouseList->count() - 1));
}

void TEingabeForm::ShowPartnersPage()
{
    if (!IndiSpouseList)
        return;
    FillSpouseList();
    IndiSpouseListClick();
}

void TEingabeForm::IndiSpouseListClick()
{
    // If the change of family is refused, the children, the buttons and the listener stay with the
    // family shown so far.
    if (!PartnerFamilyChange(SelectedFamilyIndex()))
        return;
    // The children come before the partner buttons, because the remove button's visibility depends
    // on the number of children in the list.
    FillFamilyChildList();
    UpdateSpouseListButtons();
    SetPageImage(TSPartner, IndiSpouseList->count() > 0);
    if (SelectedFamilyChanged)
        SelectedFamilyChanged(SelectedFamilyIndex());
}

void TEingabeForm::FillFamilyChildList()
{
    TPerson *person = eingabePartnersEditedPerson();
    const int index = SelectedFamilyIndex();
    TMyData *family = person && index >= 0 ? person->GetFamily(index) : nullptr;
    KinderChildList->clear();
    for (int i = 0, n = family ? family->GetFamilyChildCount() : 0; i < n; ++i) {
        TPerson *child = family->GetFamilyChild(i);
        auto *item =
            new QListWidgetItem(child ? RelativeListName(child) : QStringLiteral("..."), KinderChildList);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(child)));
        QString hint = GetPersonHintText(child);
        if (child) {
            // The hint names the child's other parent as the child's own record has it. If the
            // edited person is neither father nor mother there, for instance because this family
            // is one of the child's further pairs, no parent is added.
            TPerson *other = child->GetFather() == person   ? child->GetMother()
                             : child->GetMother() == person ? child->GetFather()
                                                            : nullptr;
            if (other)
                hint += (hint.isEmpty() ? QString() : QStringLiteral("\n")) +
                        GetLangText(child->GetFather() == person ? "Mother" : "Father") +
                        QStringLiteral(": ") + other->GetDisplayName();
        }
        item->setToolTip(hint);
    }
    if (KinderChildList->count() > 0)
        KinderChildList->setCurrentRow(0);
    // A closed group of persons is walked by its own order: no jumps to the children.
    if (auto *list = qobject_cast<TTntExtendedListBox *>(KinderChildList))
        list->SetButtonOrientation(CurrentFamily().PersonGroupHead ? boNone : boLeft);
    // Needed for an empty list too, where no row is selected and the buttons must be switched off.
    UpdateChildListButtons();
}

void TEingabeForm::UpdateSpouseListButtons()
{
    const int row = IndiSpouseList->currentRow();
    const int count = IndiSpouseList->count();
    SpouseUp->setEnabled(row > 0);
    SpouseDown->setEnabled(row >= 0 && row < count - 1);
    // A family with a partner can be removed here; one without a partner only while it lists no
    // children.
    SpouseDel->setVisible(row >= 0 &&
                          (itemPerson(IndiSpouseList->currentItem()) || KinderChildList->count() == 0));
    KinderChildAdd->setEnabled(!CurrentFamily().PersonGroupHead);
}

void TEingabeForm::UpdateChildListButtons()
{
    const int row = KinderChildList->currentRow();
    const int count = KinderChildList->count();
    KinderChildUp->setEnabled(row > 0);
    KinderChildDown->setEnabled(row >= 0 && row < count - 1);
    KinderChildDel->setEnabled(row >= 0);
}

void TEingabeForm::SpouseAddClick()
{
    TPerson *person = eingabePartnersEditedPerson();
    if (!person)
        return;
    TPerson *partner = AddPartner(person, -1);
    if (partner == person)
        return;
    person->SetChanged(true);
    FillSpouseList();
    // The new family is expected at the end, so the last row is selected and the same number is
    // used to fetch the family for its favourite facts.
    IndiSpouseList->setCurrentRow(IndiSpouseList->count() - 1);
    if (TMyData *family = person->GetFamily(IndiSpouseList->count() - 1))
        AddFavouriteFamilyFacts(family);
    // Called even if the row change above has already run it: the favourite facts were added after
    // that, and a first family at row 0 changes no row and sends no signal.
    IndiSpouseListClick();
    FillRelativesTree();
    UpdateCaption();
    AfterAdding(partner);
}

// Swaps the person's FAMS lines of this row and its neighbour, so row 2 with delta -1 changes
// places with row 1. This is the person's own order of families; the partners' lines are not
// touched. A step past either end does nothing.
void TEingabeForm::SpouseMove(int delta)
{
    TPerson *person = eingabePartnersEditedPerson();
    const int row = IndiSpouseList->currentRow();
    const int other = row + delta;
    if (!person || row < 0 || other < 0 || other >= IndiSpouseList->count())
        return;
    TMyData *a = person->FindNthChild("FAMS", row);
    TMyData *b = person->FindNthChild("FAMS", other);
    if (!a || !b)
        return;
    a->SwapPosition(b);
    person->SetChanged(true);
    FillSpouseList();
    // The refill has kept the old row number, which now holds the other family. Selecting the new
    // row follows the moved one and brings children and facts up to date.
    IndiSpouseList->setCurrentRow(other);
    FillRelativesTree();
}

// Changes the order of the children in the family record, which both partners share. That is why a
// successful swap marks the edited person and stamps the partner's change date too.
void TEingabeForm::ChildMove(int delta)
{
    TPerson *person = eingabePartnersEditedPerson();
    const int index = SelectedFamilyIndex();
    TMyData *family = person && index >= 0 ? person->GetFamily(index) : nullptr;
    const int row = KinderChildList->currentRow();
    const int other = row + delta;
    if (!family || row < 0 || other < 0 || other >= KinderChildList->count())
        return;
    if (SwapFamilyChildren(family, row, other)) {
        person->SetChanged(true);
        if (TPerson *partner = person->GetPartner(index))
            partner->StampChangeDate();
    }
    FillFamilyChildList();
    // The refill selects the first child, so the moved one is selected again and can be moved
    // further with the next click.
    KinderChildList->setCurrentRow(other);
    FillRelativesTree();
}
