/*
 * Shows islands of persons, one line per island on the left and the members of the selected one on
 * the right. Fill takes the finished islands and selects the first; a change of line then fills
 * the tree through InselnListBoxClick, which asks for the members by the group number stored on
 * the line. Members are therefore fetched for one island at a time, when its line is selected.
 * Clicking a member remembers the person and closes the window with accept.
 */
#include "tools/InselnForm.h"

#include "foundation/TextFormat.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{

std::unique_ptr<TInselnForm> g_inselnFormForm;

QString memberText(const TPerson *person)
{
    return GetPersonNameWithLifeSummary(person);
}

/// Members sort by their surname-first names without regard to case.
class TMemberItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the surname-first key that InselnListBoxClick stores and not the visible text; an
    // item without the key would sort as an empty string.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        return LessForUser(data(0, Qt::UserRole + 1).toString(), other.data(0, Qt::UserRole + 1).toString());
    }
};

} // namespace

TInselnForm::TInselnForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("InselnForm"));
    setWindowTitle(QStringLiteral("Inseln"));
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    InselnListBox = new QListWidget(this);
    InselnListBox->setObjectName(QStringLiteral("InselnListBox"));
    InselnListBox->setMaximumWidth(180);
    lists->addWidget(InselnListBox);
    PersonsTree = new QTreeWidget(this);
    PersonsTree->setObjectName(QStringLiteral("PersonsTree"));
    PersonsTree->setColumnCount(1);
    PersonsTree->setHeaderLabels({QStringLiteral("Personen")});
    PersonsTree->setRootIsDecorated(false);
    PersonsTree->setAlternatingRowColors(!IsHighContrast());
    PersonsTree->setStyleSheet(QStringLiteral("QTreeView { alternate-background-color: #E4F4FF; }"));
    PersonsTree->setMinimumSize(420, 320);
    lists->addWidget(PersonsTree, 1);
    layout->addLayout(lists, 1);

    auto *row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Inseln:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    _IsleCount = new QLabel(QStringLiteral("0"), this);
    _IsleCount->setObjectName(QStringLiteral("_IsleCount"));
    row->addWidget(Label1);
    row->addWidget(_IsleCount);
    row->addSpacing(20);
    GeschlosseneGruppe = new QCheckBox(QStringLiteral("geschlossene Personengruppe"), this);
    GeschlosseneGruppe->setObjectName(QStringLiteral("GeschlosseneGruppe"));
    row->addWidget(GeschlosseneGruppe);
    row->addStretch(1);
    Abbruch = new QPushButton(QStringLiteral("Schließen"), this);
    Abbruch->setObjectName(QStringLiteral("Abbruch"));
    row->addWidget(Abbruch);
    layout->addLayout(row);

    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(InselnListBox, &QListWidget::currentRowChanged, this, [this] { InselnListBoxClick(); });
    connect(PersonsTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { choose(item); });
    connect(PersonsTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { choose(item); });
    PrepareForm(this);
}

void TInselnForm::Fill(const QList<TIsland> &islands)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Clearing the list and selecting a row would fire currentRowChanged and could fill the tree
    // before m_shownLine is reset, so the signals are blocked and InselnListBoxClick is called
    // directly at the end.
    const QSignalBlocker blocker(InselnListBox);
    InselnListBox->clear();
    for (const TIsland &island : islands) {
        auto *item = new QListWidgetItem(island.Size == 1 ? GetLangText("1Person")
                                                          : FormatLangTextCount("xPersonen", island.Size));
        item->setData(Qt::UserRole, island.Group);
        InselnListBox->addItem(item);
    }
    _IsleCount->setText(QString::number(islands.size()));
    QApplication::restoreOverrideCursor();
    m_shownLine = -1;
    m_chosen = nullptr;
    PersonsTree->clear();
    if (!islands.isEmpty()) {
        InselnListBox->setCurrentRow(0);
        InselnListBoxClick();
    }
}

int TInselnForm::SelectedGroup() const
{
    const QListWidgetItem *item = InselnListBox->currentItem();
    // Without a current line the result is 0; InselnListBoxClick returns before asking in that
    // case.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TInselnForm::InselnListBoxClick()
{
    const int line = InselnListBox->currentRow();
    // A second call for the same line is ignored, which saves collecting the members again. Row -1
    // means that no line is current, and the tree is left as it was.
    if (line < 0 || line == m_shownLine)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++TreeFills;
    PersonsTree->setUpdatesEnabled(false);
    PersonsTree->setSortingEnabled(false);
    PersonsTree->clear();
    QList<QTreeWidgetItem *> items;
    for (TPerson *person : IslandMembers(CurrentFamily(), SelectedGroup())) {
        auto *item = new TMemberItem({memberText(person)});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(person)));
        // The sort keys are set before the items join the tree, and sorting is off until all are
        // in, so the members are sorted together and not one by one.
        item->setData(0, Qt::UserRole + 1, person->GetFullNameSurnameFirst());
        item->setToolTip(0, GetPersonHintText(person));
        items.append(item);
    }
    PersonsTree->addTopLevelItems(items);
    PersonsTree->setSortingEnabled(true);
    PersonsTree->sortByColumn(0, Qt::AscendingOrder);
    PersonsTree->setUpdatesEnabled(true);
    m_shownLine = line;
    QApplication::restoreOverrideCursor();
}

void TInselnForm::choose(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_chosen = static_cast<TPerson *>(item->data(0, Qt::UserRole).value<void *>());
    if (m_chosen)
        accept();
}

void TInselnForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    GeschlosseneGruppe->setChecked(Settings().Allgemein.InselnGeschlosseneSuchgruppe);
}

void TInselnForm::done(int result)
{
    // done is reached by accept, reject and closing alike, so the tick is kept for the next
    // showing, where showEvent reads it back.
    Settings().Allgemein.InselnGeschlosseneSuchgruppe = GeschlosseneGruppe->isChecked();
    TTntForm::done(result);
}

TInselnForm &InselnForm()
{
    if (!g_inselnFormForm)
        g_inselnFormForm = std::make_unique<TInselnForm>();
    return *g_inselnFormForm;
}

void ReleaseInselnForm()
{
    // Deletes the window; references from InselnForm must not be used afterwards, and the next
    // call creates a new one.
    g_inselnFormForm.reset();
}
