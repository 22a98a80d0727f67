// The relatives panel beside every page of the editor (fathers, mothers, siblings, partners
// and children under group rows, a click goes to the relative), its add and remove buttons,
// and the new-relative and sex menus with what the editor does after a relative was added.
#include "editor/EingabeForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/RelativeLinks.h"

#include "foundation/CommonHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/LivingPrivacy.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/NameShortening.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// Shows the relatives of the current person as a two-level tree and starts adding and removing
// from menus. BuildRelativesPanel creates and connects the widgets; FillRelativesTree rebuilds the
// rows, while the remove menu is filled when it opens. Rows carry a raw person pointer and remove
// entries a kind and an index, so both hold only for the state they were filled from.
// NewRelativeClick hands a new relative to the visible relatives page or directly to an add
// method, and a successful addition ends in a refresh and the offer to open the new person.
enum RowKind { RowRelative = 0, RowSibOrChild = 255 };
constexpr int KindRole = Qt::UserRole + 1;

/// A small round mark in the colour of the sex (1 male, 2 female, others grey).
QIcon paintSexIcon(int sex)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = sex == SexMale     ? QColor(70, 120, 210)
                          : sex == SexFemale ? QColor(215, 80, 110)
                                             : QColor(150, 150, 150);
    painter.setBrush(colour);
    painter.setPen(colour.darker(130));
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QIcon(pixmap);
}

/// The mark of the sex, painted once for all rows and menu entries (kept to the end of the
/// program, as a picture must not outlive the application object).
QIcon sexIcon(int sex)
{
    // The first call must come after the application object exists, because it paints pixmaps. The
    // order in the array is the one the index below relies on: male 0, female 1, everything else
    // 2.
    static QIcon *const marks =
        new QIcon[3]{paintSexIcon(SexMale), paintSexIcon(SexFemale), paintSexIcon(SexNone)};
    return marks[sex == SexMale ? 0 : sex == SexFemale ? 1 : 2];
}

QString groupTitle(const char *key)
{
    return UpperFirstChar(GetLangText(key)) + QStringLiteral(" ...");
}

/// Deletes every entry of a menu but its first, the title.
void dropEntriesBelowTitle(QMenu *menu)
{
    const QList<QAction *> old = menu->actions();
    // Deleting an action also takes it out of the menu and ends its connections. The loop walks a
    // copied list, so the shrinking menu does not disturb it, and a menu with the title alone
    // stays as it is.
    for (int i = old.size() - 1; i >= 1; --i)
        delete old[i];
}

/// Calls visit(word key, kind, index, relative) for each entry of the remove menu, in its order:
/// fathers, mothers, siblings of a person without parents, partners that can go, children.
template <typename Visit> void forEachRemovableRelative(TPerson *person, Visit visit)
{
    const int fathers = person->CountFatherLinks();
    // The kinds passed to visit are the ones DelVerwandte dispatches on: 76 father, 78 mother, 1
    // sibling, 2 partner, 0 child. The index counts within one kind, so two fathers arrive as 76
    // with 0 and 76 with 1.
    for (int j = 0; j < fathers; ++j)
        visit("Father", 76, j, person->GetFatherByIndex(j));
    const int mothers = person->CountMotherLinks();
    for (int j = 0; j < mothers; ++j)
        visit("Mother", 78, j, person->GetMotherByIndex(j));
    if (fathers == 0 && mothers == 0)
        for (int j = 0; j < person->GetSiblingCount(); ++j)
            visit("SiblingSingular", 1, j, person->GetSibling(j));
    const QList<TMyData *> families = person->GetFamilies();
    for (int j = 0; j < int(families.size()); ++j) {
        const TMyData *family = families[j];
        TPerson *partner = family ? GetOtherPartner(family, person) : nullptr;
        // A family without a partner is skipped only if it has children, since there is no partner
        // link to end and the children still need it. The index j still advances for skipped
        // families: if family 0 has two children and no partner and family 1 has a partner, the
        // visit gets index 1, which is the position SpouseDelDoit expects.
        if (partner || !family || family->GetFamilyChildCount() == 0)
            visit("PartnerSingular", 2, j, partner);
    }
    for (int j = 0; j < person->GetChildCount(); ++j)
        visit("Child", 0, j, person->GetChild(j));
}

} // namespace

// Needs BasicPersonsPanel to exist and must run before the fill methods, which use the tree and
// the menus without a check.
void TEingabeForm::BuildRelativesPanel()
{
    auto *layout = new QVBoxLayout(BasicPersonsPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    BasicPersonsTree = new QTreeWidget(BasicPersonsPanel);
    BasicPersonsTree->setObjectName(QStringLiteral("BasicPersonsTree"));
    BasicPersonsTree->setColumnCount(1);
    BasicPersonsTree->setHeaderLabels({QStringLiteral("Verwandte")});
    BasicPersonsTree->setIndentation(0);
    BasicPersonsTree->setRootIsDecorated(false);
    // The user cannot fold a group, but expandAll in FillRelativesTree still opens the rows from
    // code.
    BasicPersonsTree->setItemsExpandable(false);
    // Without focus, a click on a row does not pull the keyboard focus out of the field being
    // edited.
    BasicPersonsTree->setFocusPolicy(Qt::NoFocus);
    BasicPersonsTree->setMouseTracking(true);
    layout->addWidget(BasicPersonsTree, 1);
    auto *bottom = new QWidget(BasicPersonsPanel);
    bottom->setObjectName(QStringLiteral("BasicPersonsBottomPanel"));
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    BasicPersonsButton = new QPushButton(QStringLiteral("Verwandte(n) hinzufügen"), bottom);
    BasicPersonsButton->setObjectName(QStringLiteral("BasicPersonsButton"));
    BasicPersonsDelButton = new QToolButton(bottom);
    BasicPersonsDelButton->setObjectName(QStringLiteral("BasicPersonsDelButton"));
    BasicPersonsDelButton->setText(QStringLiteral("–"));
    BasicPersonsDelButton->setToolTip(QStringLiteral("Verwandte(n) entfernen"));
    BasicPersonsDelButton->setFixedWidth(30);
    row->addWidget(BasicPersonsButton, 1);
    row->addWidget(BasicPersonsDelButton);
    layout->addWidget(bottom);

    PopupMenuVerwandte = new QMenu(this);
    PopupMenuVerwandte->setObjectName(QStringLiteral("PopupMenuVerwandte"));
    struct Entry {
        const char *name;
        const char *caption;
        int kind;
        int sex;
    };
    // The kind is the number NewRelativeClick switches on: 0 child, 1 sibling, 2 partner, and the
    // two parent constants. The object names are looked up again in PopupMenuVerwandtePopup, so
    // renaming one here would silently end its special handling there.
    const Entry entries[] = {{"PMVaterNeu", "Vater", RelationFather, SexMale},
                             {"PMMutterNeu", "Mutter", RelationMother, SexFemale},
                             {"PMBruderNeu", "Bruder", 1, SexMale},
                             {"PMSchwesterNeu", "Schwester", 1, SexFemale},
                             {"PMPartnerNeu", "Partner", 2, SexNone},
                             {"PMSohnNeu", "Sohn", 0, SexMale},
                             {"PMTochterNeu", "Tochter", 0, SexFemale}};
    for (const Entry &e : entries) {
        QAction *action = PopupMenuVerwandte->addAction(QString::fromUtf8(e.caption));
        action->setObjectName(QString::fromLatin1(e.name));
        action->setIcon(sexIcon(e.sex));
        // The entry is captured by value, because the table is local and gone by the time the
        // action is triggered.
        connect(action, &QAction::triggered, this, [this, e] { NewRelativeClick(e.kind, e.sex); });
    }
    connect(PopupMenuVerwandte, &QMenu::aboutToShow, this, &TEingabeForm::PopupMenuVerwandtePopup);

    PopupMenuDelVerwandte = new QMenu(this);
    PopupMenuDelVerwandte->setObjectName(QStringLiteral("PopupMenuDelVerwandte"));
    QAction *title = PopupMenuDelVerwandte->addAction(QStringLiteral("Welche Person entfernen?"));
    title->setObjectName(QStringLiteral("VerwandteDelTitle"));
    // The title must stay the first action, since dropEntriesBelowTitle keeps position 0 and
    // deletes the rest.
    title->setEnabled(false);
    // Filled only when it opens: a partner of thousands of families would otherwise carry an
    // action per family from the start.
    connect(PopupMenuDelVerwandte, &QMenu::aboutToShow, this, &TEingabeForm::FillRemoveRelativesMenu);

    PopupMenuGeschlecht = new QMenu(this);
    PopupMenuGeschlecht->setObjectName(QStringLiteral("PopupMenuGeschlecht"));
    const std::pair<const char *, const char *> sexes[] = {
        {"mnnlich1", "männlich"}, {"weiblich1", "weiblich"}, {"unbekannt1", "unbekannt"}};
    for (int i = 0; i < 3; ++i) {
        QAction *action = PopupMenuGeschlecht->addAction(QString::fromUtf8(sexes[i].second));
        action->setObjectName(QString::fromLatin1(sexes[i].first));
        // The property "what" is read at the click, so one menu serves children (1) and siblings
        // (any other value), and it must be set before the menu opens. The sex is the position
        // plus one: "weiblich" at index 1 passes 2, so the order of the table matters.
        connect(action, &QAction::triggered, this,
                [this, i] { GeschlechtClick(PopupMenuGeschlecht->property("what").toInt(), i + 1); });
    }

    auto popupBelow = [](QMenu *menu, QWidget *button) {
        menu->popup(button->mapToGlobal(QPoint(0, button->height() + 3)));
    };
    connect(BasicPersonsButton, &QPushButton::clicked, this,
            [this, popupBelow] { popupBelow(PopupMenuVerwandte, BasicPersonsButton); });
    connect(BasicPersonsDelButton, &QToolButton::clicked, this,
            [this, popupBelow] { popupBelow(PopupMenuDelVerwandte, BasicPersonsDelButton); });
    connect(BasicPersonsTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { RelativeRowClicked(item); });
}

void TEingabeForm::FillRelativesTree()
{
    // The old remove entries hold indexes into the previous state and go first, even when there is
    // no current person and the method ends with an empty tree.
    dropEntriesBelowTitle(PopupMenuDelVerwandte);
    BasicPersonsTree->clear();
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    // Today's date read once for the ages of all relatives (a partner of many families has many).
    const TLivingStateWalk clock(CurrentFamily());
    auto group = [&](int kind, const QString &title) {
        auto *item = new QTreeWidgetItem(BasicPersonsTree, {title});
        item->setData(0, KindRole, kind);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setBackground(0, QColor(0, 91, 152));
        item->setForeground(0, QColor(Qt::white));
        // Enabled without the selectable flag: a title row keeps its colours and never becomes a
        // selection. RelativeRowClicked recognises it by its missing parent item.
        item->setFlags(Qt::ItemIsEnabled);
        return item;
    };
    auto add = [&](QTreeWidgetItem *parent, TPerson *relative, int kind) {
        const QString text = !relative             ? QStringLiteral("... ...")
                             : kind == RowRelative ? RelativeDisplayName(relative)
                                                   : RelativeListName(relative);
        auto *item = new QTreeWidgetItem(parent, {text});
        // A row without relative and of the default kind holds its text alone (a partner of
        // many families has a row for every family).
        if (kind != RowRelative)
            item->setData(0, KindRole, kind);
        if (relative) {
            // The tree does not own the person. The pointer is only as good as the last fill, so
            // the rows must be rebuilt before a person shown here is deleted.
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(relative)));
            item->setToolTip(0, GetPersonHintText(relative));
        }
    };
    const int fathers = person->CountFatherLinks();
    if (fathers > 0) {
        // One father gives kind 1 with the singular title, two or more give kind 2 with the
        // plural; mothers do the same with 3 and 4.
        QTreeWidgetItem *g = group(fathers == 1 ? 1 : 2, groupTitle(fathers == 1 ? "Father" : "Fathers"));
        for (int j = 0; j < fathers; ++j)
            add(g, person->GetFatherByIndex(j), RowRelative);
    }
    const int mothers = person->CountMotherLinks();
    if (mothers > 0) {
        QTreeWidgetItem *g = group(mothers == 1 ? 3 : 4, groupTitle(mothers == 1 ? "Mother" : "Mothers"));
        for (int j = 0; j < mothers; ++j)
            add(g, person->GetMotherByIndex(j), RowRelative);
    }
    if (const int siblings = person->GetSiblingCount(); siblings > 0) {
        QTreeWidgetItem *g = group(5, groupTitle("Siblings"));
        for (int j = 0; j < siblings; ++j)
            add(g, person->GetSibling(j), RowSibOrChild);
    }
    if (const QList<TMyData *> families = person->GetFamilies(); !families.isEmpty()) {
        QTreeWidgetItem *g = group(6, groupTitle("Partner"));
        // A missing family or partner still gets its row of dots, so the group has one row for
        // each entry of the family list.
        for (const TMyData *family : families)
            add(g, family ? GetOtherPartner(family, person) : nullptr, RowRelative);
    }
    if (const int children = person->GetChildCount(); children > 0) {
        QTreeWidgetItem *g = group(7, groupTitle("Children"));
        for (int j = 0; j < children; ++j)
            add(g, person->GetChild(j), RowSibOrChild);
    }
    BasicPersonsTree->expandAll();
    BasicPersonsTree->setEnabled(!CurrentFamily().PersonGroupHead);
    bool removable = false;
    // The button uses the same walk as the remove menu, so it is shown only if that menu would
    // have at least one entry. Input mode 0 hides it in any case and disables the add button.
    forEachRemovableRelative(person, [&](const char *, int, int, TPerson *) { removable = true; });
    BasicPersonsDelButton->setVisible(Settings().Allgemein.InputMode != 0 && removable);
    BasicPersonsButton->setEnabled(Settings().Allgemein.InputMode != 0);
}

void TEingabeForm::FillRemoveRelativesMenu()
{
    // The menu is filled at every opening, so without this step a second opening would list each
    // relative twice.
    dropEntriesBelowTitle(PopupMenuDelVerwandte);
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    forEachRemovableRelative(person, [this](const char *wordKey, int kind, int index, TPerson *relative) {
        QString word = GetLangText(wordKey);
        if (kind == 1 || kind == 2)
            word = RemovePlusSigns(word);
        QAction *a = PopupMenuDelVerwandte->addAction(sexIcon(GetSexCodeOrUnknown(relative)),
                                                      UpperFirstChar(word) + QStringLiteral(": ") +
                                                          RelativeDisplayName(relative));
        // Kind and index travel apart, so no count of children can spill into the kind.
        a->setData(QVariantList{kind, index});
        // The name follows kind and index: the partner of the second family becomes
        // DelRelative_2_1.
        a->setObjectName(QStringLiteral("DelRelative_%1_%2").arg(kind).arg(index));
        // Kind and index are copied into the connection; they stay valid because the menu is
        // filled again from the current state at its next opening.
        connect(a, &QAction::triggered, this, [this, kind, index] { DelVerwandte(kind, index); });
    });
}

void TEingabeForm::RelativeRowClicked(QTreeWidgetItem *item)
{
    // Group titles have no parent item and do nothing when clicked.
    if (!item || !item->parent())
        return;
    if (auto *relative = static_cast<TPerson *>(item->data(0, Qt::UserRole).value<void *>()))
        GoToPerson(relative);
    else if (StorePerson())
        ShowPerson();
}

void TEingabeForm::PopupMenuVerwandtePopup()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    for (QAction *a : PopupMenuVerwandte->actions()) {
        // The entry for a father is offered only while the person has none, and likewise the one
        // for a mother; without a current person both are hidden.
        if (a->objectName() == QLatin1String("PMVaterNeu"))
            a->setVisible(person && !person->GetFather());
        else if (a->objectName() == QLatin1String("PMMutterNeu"))
            a->setVisible(person && !person->GetMother());
        else if (a->objectName() == QLatin1String("PMPartnerNeu"))
            a->setIcon(sexIcon(person && person->GetSex() == SexFemale ? SexMale : SexFemale));
    }
}

void TEingabeForm::AfterAdding(TPerson *relative)
{
    if (relative && AskOpenNewPerson())
        GoToPerson(relative);
}

// The question whether to open the relative comes last, because a yes moves the editor to another
// person; the change mark, the refresh and the caption still belong to the old one.
void TEingabeForm::AfterRelativeAdded(TPerson *person, TPerson *relative)
{
    person->SetChanged(true);
    RefreshRelatives();
    UpdateCaption();
    AfterAdding(relative);
}

void TEingabeForm::NewRelativeClick(int kind, int sex)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    StoreParentStatuses(); // the relatives pages are filled again
    const bool parentsPage = PageControlMain->isTabVisible(PageParents);
    const bool partnerPage = PageControlMain->isTabVisible(PagePartners);
    // A visible parents page takes over parents and siblings. Siblings go through GeschlechtClick
    // with 2, a father becomes button 1 and a mother button 2. Both routes do their own refresh,
    // so the method must return here and not add a second time.
    if ((kind == RelationFather || kind == RelationMother || kind == 1) && parentsPage) {
        if (kind == 1)
            GeschlechtClick(2, sex);
        else
            ParentButtonClick(kind == RelationFather ? 1 : 2);
        return;
    }
    // On a visible partners page the child goes to the family selected there, whereas the direct
    // way below uses the first partner.
    if (kind == 0 && partnerPage) {
        GeschlechtClick(1, sex);
        return;
    }
    if (kind == 2 && partnerPage) {
        SpouseAddClick();
        return;
    }
    // Values typed on the basics page are stored before the person is linked. For a partner this
    // happens whichever page is in front, for other kinds only when the basics page is.
    if (kind == 2 || PageControlMain->currentIndex() == PageBasics)
        StoreBasics();
    // The person itself stands for "nothing added". Any other result of the add methods counts as
    // an addition and leads to the change mark and the refresh.
    TPerson *added = person;
    switch (kind) {
    case RelationFather:
    case RelationMother:
        added = AddParent(person, QString(), true, kind);
        break;
    case 1:
        added = AddSibling(person, -1, sex);
        break;
    case 2:
        added = AddPartner(person, -1);
        break;
    default:
        // Partner 0 becomes the other parent, so with several partners the child joins the first
        // one.
        added = AddChild(person, person->GetPartner(0), sex, -1);
        break;
    }
    if (added != person)
        AfterRelativeAdded(person, added);
}

// A value of 1 for what adds a child, any other value a sibling.
void TEingabeForm::GeschlechtClick(int what, int sex)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    StoreParentStatuses(); // the relatives pages are filled again
    if (what == 1) {
        const int index = SelectedFamilyIndex();
        // A negative index means that no family is selected, and the child is then added without
        // another parent.
        TPerson *child = AddChild(person, index >= 0 ? person->GetPartner(index) : nullptr, sex, -1);
        if (child == person)
            return;
        person->SetChanged(true);
        RefreshRelatives();
        if (KinderChildList) {
            // The row of the new child is not known after the refresh, so it is found by the
            // stored pointer. It is selected before the buttons are updated, so that they can
            // follow the new selection.
            for (int i = 0; i < KinderChildList->count(); ++i)
                if (KinderChildList->item(i)->data(Qt::UserRole).value<void *>() == child)
                    KinderChildList->setCurrentRow(i);
            UpdateChildListButtons();
        }
        UpdateCaption();
        AfterAdding(child);
        return;
    }
    TPerson *sibling = AddSibling(person, -1, sex);
    if (sibling == person)
        return;
    sibling->SetSex(sex);
    AfterRelativeAdded(person, sibling);
}
