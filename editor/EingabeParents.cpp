// The parents page of the editor: father and mother with their statuses, the siblings, and
// the further parent pairs (adoptive, step or foster parents) with their own statuses.
#include "editor/EingabeForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/RelativeControls.h"
#include "editor/RelativeLinks.h"

#include "foundation/CommonHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/TypingFocus.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// Status words by list index: each parent's own word, and the word of a joint store.
const char *const OwnWords[] = {"", "adopted", "step", "foster", "related", "guardian", "sealed", "unknown"};
// Both tables share the list index and differ at 6 alone, where a parent's own store says sealed
// and a joint store says sealing. statusIndexOfWord and SetParentStatus take the position as the
// meaning, so a word inserted in the middle would shift the statuses after it, and a longer table
// needs the limits 8 and 7 in those functions raised as well.
const char *const JointWords[] = {"",        "adopted",  "step",    "foster",
                                  "related", "guardian", "sealing", "unknown"};

// Turns a stored word into a list index, ignoring case: STEP gives 2, while no word, birth or
// Family member gives 0. A word outside the table gives -1, which SetParentStatus answers by
// writing nothing, so handing the result straight back leaves an unfamiliar word in the data
// alone.
int statusIndexOfWord(const QString &word)
{
    if (word.isEmpty() || word.compare(QLatin1String("birth"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("Family member"), Qt::CaseInsensitive) == 0)
        return 0;
    // The loop below finds sealed at 6; this brings the joint spelling to the same index.
    if (word.compare(QLatin1String("sealing"), Qt::CaseInsensitive) == 0)
        return 6;
    for (int i = 1; i < 8; ++i)
        if (word.compare(QLatin1String(OwnWords[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TPerson *editedPerson()
{
    return CurrentFamily().CurrentPerson;
}

// The pair number is the position among the person's FAMC lines: 0 is the primary pair, 1 and up
// are the further pairs. Moving or removing a FAMC line therefore changes what a remembered pair
// number refers to.
TMyData *famcLine(const TPerson *person, int pair)
{
    return person && pair >= 0 ? person->FindNthChild("FAMC", pair) : nullptr;
}

// The other end of the link: the family's CHIL line that points to this person. The separate
// statuses towards father and mother are kept below it.
TMyData *childLine(const TPerson *person, TMyData *family)
{
    return family ? family->FindChildWithValue("CHIL", LinkValue(person)) : nullptr;
}

// Null means no entry, or one freshly made by ParentsAddClick that has no family behind it yet.
// The entry holds a bare pointer, so the list has to be filled again once a family may have been
// destroyed.
TMyData *entryFamily(const QListWidgetItem *item)
{
    return item ? static_cast<TMyData *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

// The number is kept in the entry because it can differ from the row. It is -1 for a missing entry
// and for a fresh one without a family.
int entryPair(const QListWidgetItem *item)
{
    return item ? item->data(Qt::UserRole + 1).toInt() : -1;
}

// A parent's field: the parent's name with its details as hint, or, while there is none, how
// one is chosen.
void showParent(QLineEdit *field, const TPerson *parent)
{
    // A missing parent clears both the text and the hint, so nothing of the person shown before
    // stays in the field.
    field->setText(parent ? RelativeDisplayName(parent) : QString());
    field->setToolTip(parent ? GetPersonInfoText(parent) : QString());
    field->setPlaceholderText(GetLangText("ChoosePersonByClick"));
}

QPushButton *roleButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));
    return b;
}
} // namespace

// ---- building ------------------------------------------------------------------------------

QWidget *TEingabeForm::BuildParentsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *top = new QWidget(page);
    top->setObjectName(QStringLiteral("ParentTopPanel"));
    auto *grid = new QGridLayout(top);
    // Builds one parent's controls in four grid columns from the given one on, so the father takes
    // 0 to 3 and the mother 4 to 7. The value which is 1 for the father and 2 for the mother, here
    // and in the click handlers. Label and name field share one handler, so both either go to the
    // parent or choose one.
    auto parentRow = [&](int column, const char *label, const char *edit, const char *status,
                         const char *remove, int which) {
        QPushButton *button =
            roleButton(top, label, which == 1 ? QStringLiteral("Vater:") : QStringLiteral("Mutter:"));
        auto *nameEdit = new TClickEdit(top, [this, which] { ParentButtonClick(which); });
        nameEdit->setObjectName(QString::fromLatin1(edit));
        auto *statusLabel = new QLabel(QStringLiteral("Status:"), top);
        statusLabel->setObjectName(
            QString::fromLatin1(which == 1 ? "VaterStatusLabel" : "MutterStatusLabel"));
        QComboBox *list = MakeStatusList(top, status);
        QToolButton *del = MakeListButton(top, remove, QStringLiteral("−"), QString());
        connect(button, &QPushButton::clicked, this, [this, which] { ParentButtonClick(which); });
        connect(del, &QToolButton::clicked, this, [this, which] { RemoveParentClick(which); });
        grid->addWidget(button, 0, column);
        grid->addWidget(nameEdit, 0, column + 1, 1, 2);
        grid->addWidget(del, 0, column + 3);
        grid->addWidget(statusLabel, 1, column);
        grid->addWidget(list, 1, column + 1);
        return std::tuple{button, static_cast<QLineEdit *>(nameEdit), list, del};
    };
    // The tuple's order must match the members named in the tie: button, name field, status list,
    // remove button.
    std::tie(VaterButton, Vater, VaterStatus, VaterLoeschen) =
        parentRow(0, "VaterButton", "_Vater", "VaterStatus", "VaterLoeschen", 1);
    std::tie(MutterButton, Mutter, MutterStatus, MutterLoeschen) =
        parentRow(4, "MutterButton", "_Mutter", "MutterStatus", "MutterLoeschen", 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    layout->addWidget(top);

    ParentsSiblingsPageControl = new QTabWidget(page);
    ParentsSiblingsPageControl->setObjectName(QStringLiteral("ParentsSiblingsPageControl"));
    SiblingsTabSheet = new QWidget;
    SiblingsTabSheet->setObjectName(QStringLiteral("SiblingsTabSheet"));
    auto *siblings = new QVBoxLayout(SiblingsTabSheet);
    IndiSiblingList = MakeRelativesList(SiblingsTabSheet, QStringLiteral("_IndiSiblingList"));
    SiblingAdd = MakeListButton(SiblingsTabSheet, "SiblingAdd", QStringLiteral("+"),
                                QStringLiteral("Person hinzufügen"));
    SiblingDel = MakeListButton(SiblingsTabSheet, "SiblingDel", QStringLiteral("−"),
                                QStringLiteral("Eintrag löschen"));
    siblings->addLayout(ListWithButtons(IndiSiblingList, {SiblingAdd, SiblingDel}));
    ParentsSiblingsPageControl->addTab(SiblingsTabSheet, QStringLiteral("Geschwister"));

    ParentsTabSheet = new QWidget;
    ParentsTabSheet->setObjectName(QStringLiteral("ParentsTabSheet"));
    auto *pairs = new QVBoxLayout(ParentsTabSheet);
    IndiParentsList = new QListWidget(ParentsTabSheet);
    IndiParentsList->setObjectName(QStringLiteral("_IndiParentsList"));
    ParentsAdd = MakeListButton(ParentsTabSheet, "ParentsAdd", QStringLiteral("+"),
                                QStringLiteral("Elternpaar hinzufügen"));
    ParentsDel = MakeListButton(ParentsTabSheet, "ParentsDel", QStringLiteral("−"),
                                QStringLiteral("ausgewähltes Elternpaar löschen"));
    pairs->addLayout(ListWithButtons(IndiParentsList, {ParentsAdd, ParentsDel}), 1);
    ParentsGroupBox = new QGroupBox(QStringLiteral("Elternpaar"), ParentsTabSheet);
    ParentsGroupBox->setObjectName(QStringLiteral("ParentsGroupBox"));
    auto *box = new QGridLayout(ParentsGroupBox);
    // The counterpart of parentRow for the selected further pair, with a grid row for each parent.
    // Its handlers look up the current list entry when they are clicked, so the same controls
    // serve whichever pair is selected.
    auto pairParent = [&](int row, const char *label, const char *edit, const char *status,
                          const char *remove, int which) {
        QPushButton *button = roleButton(ParentsGroupBox, label,
                                         which == 1 ? QStringLiteral("Vater:") : QStringLiteral("Mutter:"));
        auto *nameEdit = new TClickEdit(ParentsGroupBox, [this, which] { MoreElternButtonClick(which); });
        nameEdit->setObjectName(QString::fromLatin1(edit));
        QComboBox *list = MakeStatusList(ParentsGroupBox, status);
        QToolButton *del =
            MakeListButton(ParentsGroupBox, remove, QStringLiteral("−"), QStringLiteral("Eintrag löschen"));
        connect(button, &QPushButton::clicked, this, [this, which] { MoreElternButtonClick(which); });
        // The pair number is read at the moment of the click; it is -1 when nothing is selected or
        // the entry is fresh.
        connect(del, &QToolButton::clicked, this,
                [this, which] { MoreElternLoeschenDoit(entryPair(IndiParentsList->currentItem()), which); });
        box->addWidget(button, row, 0);
        box->addWidget(nameEdit, row, 1);
        box->addWidget(list, row, 2);
        box->addWidget(del, row, 3);
        return std::tuple{button, static_cast<QLineEdit *>(nameEdit), list, del};
    };
    std::tie(MoreVaterButton, MoreVater, MoreVaterStatus, MoreVaterLoeschen) =
        pairParent(0, "MoreVaterButton", "_MoreVater", "MoreVaterStatus", "MoreVaterLoeschen", 1);
    std::tie(MoreMutterButton, MoreMutter, MoreMutterStatus, MoreMutterLoeschen) =
        pairParent(1, "MoreMutterButton", "_MoreMutter", "MoreMutterStatus", "MoreMutterLoeschen", 2);
    SetPrimParents = new QPushButton(QStringLiteral("zum primären Elternpaar machen"), ParentsGroupBox);
    SetPrimParents->setObjectName(QStringLiteral("SetPrimParents"));
    box->addWidget(SetPrimParents, 2, 1, 1, 2, Qt::AlignLeft);
    box->setColumnStretch(1, 1);
    pairs->addWidget(ParentsGroupBox);
    ParentsSiblingsPageControl->addTab(ParentsTabSheet, QStringLiteral("weitere Elternpaare"));
    layout->addWidget(ParentsSiblingsPageControl, 1);

    connect(SiblingAdd, &QToolButton::clicked, this, [this] {
        // The child list of the partner page opens the same menu with the value 1, so the property
        // has to be set before each popup or the menu would carry the value of its last use.
        PopupMenuGeschlecht->setProperty("what", 2);
        PopupMenuGeschlecht->popup(SiblingAdd->mapToGlobal(QPoint(0, SiblingAdd->height() + 3)));
    });
    connect(SiblingDel, &QToolButton::clicked, this,
            [this] { SiblingDelDoit(IndiSiblingList->currentRow()); });
    connect(IndiSiblingList, &QListWidget::currentRowChanged, this, [this] { UpdateSiblingButtons(); });
    connect(IndiSiblingList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (auto *sibling = static_cast<TPerson *>(item->data(Qt::UserRole).value<void *>()))
            GoToPerson(sibling);
    });
    // This also fires when code changes the row, not just on a click. ParentsAddClick relies on
    // that to empty the group box, while ShowParentsPage blocks it during filling.
    connect(IndiParentsList, &QListWidget::currentRowChanged, this, [this] { IndiParentsListClick(); });
    connect(ParentsAdd, &QToolButton::clicked, this, &TEingabeForm::ParentsAddClick);
    connect(ParentsDel, &QToolButton::clicked, this, &TEingabeForm::ParentsDelClick);
    connect(SetPrimParents, &QPushButton::clicked, this, &TEingabeForm::SetPrimParentsClick);
    // Each parent's name and status first, the button that goes to the parent after them.
    SetTabOrderChain({Vater, VaterStatus, VaterButton, Mutter, MutterStatus, MutterButton});
    SetTabOrderChain({MoreVater, MoreVaterStatus, MoreVaterButton, MoreMutter, MoreMutterStatus,
                      MoreMutterButton, SetPrimParents});
    return page;
}

// ---- statuses --------------------------------------------------------------------------------

int TEingabeForm::GetParentStatus(int pair, const QByteArray &tag) const
{
    // Looks for the status in order of precedence: PEDI on the FAMC line speaks for both parents,
    // then the tag on the family's CHIL line, then the same tag on the FAMC line. With PEDI
    // adopted, both _FREL and _MREL give 1 whatever the CHIL line says. The result is 0 without a
    // FAMC line or a word, and -1 for a word the tables don't know.
    TPerson *person = editedPerson();
    TMyData *famc = famcLine(person, pair);
    if (!famc)
        return 0;
    QString word = famc->GetValueAt("PEDI");
    TAllData *db = CurrentFamily().Database;
    TMyData *family = db ? db->FindRecord("FAM", QByteArrayView(famc->GetValue().toLatin1())) : nullptr;
    if (word.isEmpty() && family) {
        if (TMyData *chil = childLine(person, family))
            word = chil->GetValueAt(tag);
        if (word.isEmpty())
            word = famc->GetValueAt(tag);
    }
    return statusIndexOfWord(word);
}

// Writes one status. The tag PEDI means a joint store for both parents, _FREL or _MREL a store for
// one. A joint 1 puts adopted into PEDI and into both tags of the CHIL line; a joint 2 removes
// PEDI and puts step into both tags. A single store also removes PEDI, because GetParentStatus
// would otherwise keep reading it before the new tag.
void TEingabeForm::SetParentStatus(int pair, const QByteArray &tag, int index)
{
    // No selection, or a word that was not recognised, must not overwrite what is stored.
    if (index < 0)
        return;
    const bool joint = tag == "PEDI";
    // The tables end at 7; a higher index counts as no word, which makes put remove the tag.
    const QString word = index > 7 ? QString() : QString::fromLatin1((joint ? JointWords : OwnWords)[index]);
    // GEDCOM's PEDI has words for adopted, foster and sealing, but none for step, related or
    // guardian. Those statuses go to the CHIL line alone.
    const bool pediWord = joint && (index == 1 || index == 3 || index == 6);
    TPerson *person = editedPerson();
    TMyData *famc = famcLine(person, pair);
    if (!famc)
        return;
    bool changed = false;
    // An empty value removes the tag, in a loop because it may occur more than once. Other values
    // are written when they differ or the tag is absent. The flag records real modifications, so
    // storing an unchanged status does not mark the person as changed.
    auto put = [&changed](TMyData *node, QByteArrayView at, const QString &value) {
        if (value.isEmpty()) {
            while (node->FindChild(at)) {
                node->DeleteAt(at);
                changed = true;
            }
        } else if (node->GetValueAt(at) != value || !node->FindChild(at)) {
            node->SetValueAt(at, value);
            changed = true;
        }
    };
    put(famc, "PEDI", pediWord ? word : QString());
    TMyData *family =
        CurrentFamily().Database->FindRecord("FAM", QByteArrayView(famc->GetValue().toLatin1()));
    if (TMyData *chil = childLine(person, family)) {
        if (joint) {
            put(chil, "_MREL", word);
            put(chil, "_FREL", word);
        } else {
            put(chil, tag, word);
        }
    }
    if (changed)
        person->SetChanged(true);
}

// Stores a pair's two lists if at least one was changed. A list counts as changed when it is
// enabled and its index differs from its StatusMemory; the list of an absent parent is disabled
// and takes no part. Equal choices go into one joint store, different ones into separate stores.
void TEingabeForm::StorePairStatuses(int pair, QComboBox *father, QComboBox *mother)
{
    const bool fatherChanged = father->isEnabled() && father->currentIndex() != StatusMemory(father);
    const bool motherChanged = mother->isEnabled() && mother->currentIndex() != StatusMemory(mother);
    if (!fatherChanged && !motherChanged)
        return;
    if (father->currentIndex() == mother->currentIndex()) {
        SetParentStatus(pair, "PEDI", father->currentIndex());
    } else {
        // A status held only by PEDI speaks for both parents: the unchanged parent keeps it in
        // its own tag before the single store removes the PEDI.
        TMyData *famc = famcLine(editedPerson(), pair);
        if (famc && !famc->GetValueAt("PEDI").isEmpty()) {
            // Example: PEDI says adopted and the father's list is changed to step. First 1 is read
            // for the mother and stored in _MREL, which removes PEDI; then the father's 2 goes
            // into _FREL. In the reverse order PEDI would be gone before the mother's status had
            // been read.
            if (!fatherChanged)
                SetParentStatus(pair, "_FREL", GetParentStatus(pair, "_FREL"));
            if (!motherChanged)
                SetParentStatus(pair, "_MREL", GetParentStatus(pair, "_MREL"));
        }
        if (fatherChanged)
            SetParentStatus(pair, "_FREL", father->currentIndex());
        if (motherChanged)
            SetParentStatus(pair, "_MREL", mother->currentIndex());
    }
    // Hands the stored choices back to the lists, for the comparison with StatusMemory at the next
    // store.
    SetStatus(father, father->isEnabled(), father->currentIndex());
    SetStatus(mother, mother->isEnabled(), mother->currentIndex());
}

// Saves what the lists hold before an operation refills the page or renumbers the pairs. The
// operations below call it first, because ShowParentsPage itself overwrites the lists without
// storing them.
void TEingabeForm::StoreParentStatuses()
{
    if (!VaterStatus || !PageControlMain->isTabVisible(PageParents) || !editedPerson())
        return;
    StorePairStatuses(0, VaterStatus, MutterStatus);
    // Pair 0 belongs to the upper fields, so a further pair has to be above 0; -1 means that the
    // group box shows none.
    if (m_shownPair > 0 && ParentsGroupBox->isVisible())
        StorePairStatuses(m_shownPair, MoreVaterStatus, MoreMutterStatus);
}

// ---- showing -------------------------------------------------------------------------------

void TEingabeForm::SetRoleLabels(TMyData *family, QPushButton *fatherLabel, QPushButton *motherLabel)
{
    QString father = GetLangText("Father");
    QString mother = GetLangText("Mother");
    // The labels follow husband and wife position, not sex. In a family typed same-sex a female
    // husband is labelled as mother and a male wife as father; a person of unknown sex keeps the
    // label of the position.
    if (family && family->GetValueAt("_TYPE").compare(QLatin1String("same-sex"), Qt::CaseInsensitive) == 0) {
        if (TPerson *h = family->GetHusband(); h && h->GetSex() == SexFemale)
            father = GetLangText("Mother");
        if (TPerson *w = family->GetWife(); w && w->GetSex() == SexMale)
            mother = GetLangText("Father");
    }
    fatherLabel->setText(UpperFirstChar(father) + u':');
    motherLabel->setText(UpperFirstChar(mother) + u':');
}

// A missing parent is written as unknown in brackets. Without a family both sides are, which is
// the text of a fresh entry from ParentsAddClick.
QString TEingabeForm::GetParentPairText(TMyData *family) const
{
    const QString unknown = u'[' + GetLangText("unknown") + u']';
    TPerson *father = family ? family->GetHusband() : nullptr;
    TPerson *mother = family ? family->GetWife() : nullptr;
    return (father ? RelativeDisplayName(father) : unknown) + QStringLiteral(" / ") +
           (mother ? RelativeDisplayName(mother) : unknown);
}

void TEingabeForm::FillSiblingList()
{
    IndiSiblingList->clear();
    TPerson *person = editedPerson();
    for (int i = 0, n = person ? person->GetSiblingCount() : 0; i < n; ++i) {
        TPerson *sibling = person->GetSibling(i);
        // A sibling without a person still gets a row, so the row stays equal to the index given
        // to GetSibling. Its null pointer keeps the double click and the remove button from acting
        // on it.
        auto *item = new QListWidgetItem(sibling ? sibling->GetChildListName() : QStringLiteral("..."),
                                         IndiSiblingList);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(sibling)));
        if (sibling)
            item->setToolTip(GetPersonHintText(sibling));
    }
    ParentsSiblingsPageControl->setTabIcon(0, IndiSiblingList->count() ? SiblingAdd->icon() : QIcon());
    UpdateSiblingButtons();
}

QString TEingabeForm::GetGotoOrNewPersonText(bool exists)
{
    return GetLangText(exists ? "SmallGoto" : "SmallNewPerson");
}

void TEingabeForm::UpdateSiblingButtons()
{
    TPerson *person = editedPerson();
    const bool hasParent = person && (person->GetFather() || person->GetMother());
    QListWidgetItem *item = IndiSiblingList->currentItem();
    // Removing is offered only for a sibling with a person behind the row, and only while the
    // edited person has neither father nor mother.
    SiblingDel->setVisible(item && item->data(Qt::UserRole).value<void *>() && !hasParent);
    SiblingAdd->setEnabled(!CurrentFamily().PersonGroupHead);
}

// Fills the whole page from the model: the primary pair above, then the siblings, then the further
// pairs. Unsaved choices in the status lists are lost here, so callers that may have some run
// StoreParentStatuses beforehand.
void TEingabeForm::ShowParentsPage()
{
    TPerson *person = editedPerson();
    if (!person || !Vater)
        return;
    TPerson *father = person->GetFather();
    TPerson *mother = person->GetMother();
    SetRoleLabels(person->GetFirstParentFamily(), VaterButton, MutterButton);
    VaterButton->setToolTip(GetGotoOrNewPersonText(father));
    MutterButton->setToolTip(GetGotoOrNewPersonText(mother));
    showParent(Vater, father);
    showParent(Mutter, mother);
    // An absent parent gets a disabled list with index -1, which the store functions leave out.
    SetStatus(VaterStatus, father, father ? GetParentStatus(0, "_FREL") : -1);
    SetStatus(MutterStatus, mother, mother ? GetParentStatus(0, "_MREL") : -1);
    VaterLoeschen->setVisible(father);
    MutterLoeschen->setVisible(mother);
    // A closed group of persons is walked by its own order, not through relatives.
    Vater->setEnabled(!CurrentFamily().PersonGroupHead);
    Mutter->setEnabled(!CurrentFamily().PersonGroupHead);
    SetPageImage(TSEltern, father || mother || person->GetSiblingCount() > 0);
    FillSiblingList();

    // Without this, the IndiParentsListClick below would store the old contents of the lists under
    // the old number, which may by now stand for another pair or another person's pair.
    m_shownPair = -1; // the group box forgets the pair it showed
    {
        // Filling changes the current row. With the signal blocked, the group box is brought up to
        // date once, by the call after the list is complete.
        QSignalBlocker block(IndiParentsList);
        IndiParentsList->clear();
        const int links = person->CountParentFamilies();
        // One linked family is enough to show the tab, although the list is then empty, since this
        // is where a further pair is added.
        ParentsSiblingsPageControl->setTabVisible(1, links > 0);
        // Starts at 1 because the upper fields show pair 0. A link without a family is skipped, so
        // k is saved in the entry: if pair 1 is missing, row 0 holds pair 2.
        for (int k = 1; k < links; ++k) {
            TMyData *family = person->GetParentFamily(k);
            if (!family)
                continue;
            auto *item = new QListWidgetItem(GetParentPairText(family), IndiParentsList);
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(family)));
            item->setData(Qt::UserRole + 1, k);
        }
        if (IndiParentsList->count() > 0)
            IndiParentsList->setCurrentRow(0);
    }
    ParentsGroupBox->setVisible(IndiParentsList->count() > 0);
    IndiParentsListClick();
    const bool siblingsFilled = IndiSiblingList->count() > 0;
    const bool pairsFilled = IndiParentsList->count() > 0;
    // Turns to the filled tab when exactly one of the two lists has entries. With both filled or
    // both empty the user's tab stays.
    if (ParentsSiblingsPageControl->isTabVisible(1) && siblingsFilled != pairsFilled)
        ParentsSiblingsPageControl->setCurrentIndex(siblingsFilled ? 0 : 1);
}

void TEingabeForm::UpdateParentPairButtons()
{
    ParentsDel->setEnabled(IndiParentsList->currentItem());
    ParentsDel->setVisible(IndiParentsList->count() > 0);
}

// Moves the group box to the current entry. The old pair is stored first, while the lists still
// hold its statuses and m_shownPair its number; after the refill below they belong to the new
// pair.
void TEingabeForm::IndiParentsListClick()
{
    QListWidgetItem *item = IndiParentsList->currentItem();
    if (m_shownPair > 0)
        StorePairStatuses(m_shownPair, MoreVaterStatus, MoreMutterStatus);
    if (!item) {
        ParentsGroupBox->hide();
        m_shownPair = -1;
        UpdateParentPairButtons();
        return;
    }
    ParentsGroupBox->show();
    TMyData *family = entryFamily(item);
    const int pair = entryPair(item);
    SetRoleLabels(family, MoreVaterButton, MoreMutterButton);
    TPerson *father = family ? family->GetHusband() : nullptr;
    TPerson *mother = family ? family->GetWife() : nullptr;
    const bool group = CurrentFamily().PersonGroupHead;
    MoreVaterButton->setToolTip(GetGotoOrNewPersonText(father));
    MoreMutterButton->setToolTip(GetGotoOrNewPersonText(mother));
    showParent(MoreVater, father);
    showParent(MoreMutter, mother);
    MoreVater->setEnabled(!group);
    MoreMutter->setEnabled(!group);
    MoreVaterLoeschen->setVisible(father);
    MoreMutterLoeschen->setVisible(mother);
    // A fresh entry has pair -1 and no parents, so both lists are disabled and no status is looked
    // up.
    SetStatus(MoreVaterStatus, father, father && pair > 0 ? GetParentStatus(pair, "_FREL") : -1);
    SetStatus(MoreMutterStatus, mother, mother && pair > 0 ? GetParentStatus(pair, "_MREL") : -1);
    SetPrimParents->setVisible(family);
    // From here on, changes in the lists are stored under this number. For a fresh entry it stays
    // -1, because there is no FAMC line that could take them.
    m_shownPair = family ? pair : -1;
    UpdateParentPairButtons();
}

// ---- operations ----------------------------------------------------------------------------

void TEingabeForm::ParentButtonClick(int which)
{
    TPerson *person = editedPerson();
    if (!person)
        return;
    // A parent who is present is shown; the search for a new one starts only when the place is
    // empty.
    if (TPerson *parent = which == 1 ? person->GetFather() : person->GetMother()) {
        GoToPerson(parent);
        return;
    }
    StoreParentStatuses();
    TPerson *added = AddParent(person, QString(), true, which == 1 ? RelationFather : RelationMother);
    // Getting the edited person back means there is no new relative to continue with, so the
    // display is merely refreshed.
    if (added == person)
        RefreshRelatives();
    else
        AfterRelativeAdded(person, added);
}

void TEingabeForm::ParentsAddClick()
{
    // One fresh entry at a time is enough: an existing one is selected again instead of adding
    // another. It lives in the list alone and nothing is written to the data until
    // MoreElternButtonClick adds a parent.
    for (int i = 0; i < IndiParentsList->count(); ++i) {
        if (!entryFamily(IndiParentsList->item(i))) {
            IndiParentsList->setCurrentRow(i);
            return;
        }
    }
    auto *item = new QListWidgetItem(GetParentPairText(nullptr), IndiParentsList);
    // The data must be in place before setCurrentItem, which runs IndiParentsListClick and reads
    // family and pair from the entry.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(nullptr)));
    item->setData(Qt::UserRole + 1, -1);
    ParentsGroupBox->show();
    IndiParentsList->setCurrentItem(item);
}

void TEingabeForm::ParentsDelClick()
{
    TPerson *person = editedPerson();
    QListWidgetItem *item = IndiParentsList->currentItem();
    if (!person || !item)
        return;
    StoreParentStatuses(); // the page is filled again
    TMyData *family = entryFamily(item);
    // The question is asked for a real family, with No as the default. A fresh entry goes without
    // asking, since filling the list again leaves it out.
    if (family && ShowAppMessageBox(FormatLangTextStr("RemoveLink2", item->text()),
                                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (family) {
        // Only this person leaves the pair: the couple's family keeps its other children and
        // facts, and goes only when nothing is left in it.
        m_shownPair = -1;
        UnlinkChildFromFamily(person, family);
        DestroyWhenNearlyEmpty(family);
        person->SetChanged(true);
    }
    // Remembered before the refill, which deletes the entries. Removing row 2 of three selects row
    // 1 afterwards; when no entry is left the result is -1, no selection.
    const int row = IndiParentsList->currentRow();
    ShowParentsPage();
    IndiParentsList->setCurrentRow(std::min(row, IndiParentsList->count() - 1));
    FillRelativesTree();
}

void TEingabeForm::SetPrimParentsClick()
{
    TPerson *person = editedPerson();
    TMyData *family = entryFamily(IndiParentsList->currentItem());
    if (!person || !family)
        return;
    // Statuses are stored by pair number, so this has to happen before the lines change places.
    StoreParentStatuses();
    TMyData *line = person->FindChildWithValue("FAMC", LinkValue(family));
    TMyData *first = person->FindNthChild("FAMC", 0);
    if (!line || !first || line == first)
        return;
    line->SwapPosition(first);
    person->ClearLastParents();
    person->SetChanged(true);
    m_shownPair = -1;
    ShowParentsPage();
    FillRelativesTree();
}

// Goes to the parent if the pair has one, otherwise adds one. The new parent is not put into the
// existing family, whose other children would gain that parent too. Instead this child moves to a
// family of both parents, found or newly made.
void TEingabeForm::MoreElternButtonClick(int which)
{
    TPerson *person = editedPerson();
    QListWidgetItem *item = IndiParentsList->currentItem();
    if (!person || !item)
        return;
    TMyData *pairFamily = entryFamily(item);
    TPerson *present = !pairFamily ? nullptr : which == 1 ? pairFamily->GetHusband() : pairFamily->GetWife();
    if (present) {
        GoToPerson(present);
        return;
    }
    StoreParentStatuses();
    TOpenFamily &open = CurrentFamily();
    open.PickedSurname.clear();
    open.PickedGivenNames.clear();
    TPersSuche1Form &dialog = PersSuche1Form();
    dialog.PresetGender(which == 1 ? SexMale : SexFemale);
    dialog.RelationKind = which == 1 ? RelationFather : RelationMother;
    TPerson *chosen = nullptr;
    // Giving up in either step ends here, before links or families have been touched.
    if (!AskNewPersonName(chosen) || !OfferMatchingPersons(chosen, nullptr, true, dialog.GetGender()))
        return;
    TPerson *parent = TakeOrCreateRelative(person, chosen, dialog.GetGender());
    TPerson *other = !pairFamily ? nullptr : which == 1 ? pairFamily->GetWife() : pairFamily->GetHusband();
    // If the new parent already has a family with the pair's other parent, the child joins it, so
    // the couple gets no second one. Without another parent, a family with one parent is made
    // below.
    TMyData *pair = other ? parent->GetFamily(parent->GetFamilyIndexOfPartner(other)) : nullptr;
    if (!pair)
        pair = open.Database->CreateFamily(which == 1 ? parent : other, which == 1 ? other : parent, true);
    // Moving the CHIL line keeps what is below it, including the statuses towards each parent. A
    // new line is added only if the family doesn't list the person yet.
    if (TMyData *chil = childLine(person, pairFamily))
        MoveNodeUnder(pair, chil);
    else if (!childLine(person, pair))
        pair->AddValueAt("CHIL", LinkValue(person));
    // Redirecting the existing FAMC line keeps its position, and so the pair number, together with
    // its PEDI. A pair that began as a fresh entry gets a new line unless the link is already
    // there.
    if (TMyData *famc = pairFamily ? person->FindChildWithValue("FAMC", LinkValue(pairFamily)) : nullptr)
        famc->SetValue(LinkValue(pair));
    else if (!person->FindChildWithValue("FAMC", LinkValue(pair)))
        person->AddValueAt("FAMC", LinkValue(pair));
    RefreshParentCaches(pair, person);
    // The former family goes only when the move has left it almost empty; with other children or
    // facts it stays.
    if (pairFamily && pairFamily->HasAtMostOneEntry()) {
        RefreshParentCaches(pairFamily, person);
        DestroyWhenNearlyEmpty(pairFamily);
    }
    person->SetChanged(true);
    // The refill replaces the entries and selects row 0, so the pair is found again by its link.
    const QString pairXref = LinkValue(pair);
    ShowParentsPage();
    for (int i = 0; i < IndiParentsList->count(); ++i)
        if (LinkValue(entryFamily(IndiParentsList->item(i))) == pairXref)
            IndiParentsList->setCurrentRow(i);
    FillRelativesTree();
}
