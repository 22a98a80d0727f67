/*
 * Shows the most recently changed persons of the current family in a tree and remembers the one
 * that was picked. BuildHistoryList collects the entries when they are stale; PersonenzahlChange
 * turns the newest of them into rows, so a new limit refills the tree without collecting again.
 * Family notices set the stale mark or empty the list, and the next showing rebuilds it.
 * ChosenPerson has to be read after the window closes and before it is shown again, since showing
 * it resets the choice.
 */
#include "tools/HistorieForm.h"

#include "foundation/TextFormat.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{

std::unique_ptr<THistorieForm> g_historieFormForm;

// Column 0 keeps the person pointer under Qt::UserRole, so the sort keys take the next role.
constexpr int SortRole = Qt::UserRole + 1;

/// Column 0 sorts by the stamp's key, column 1 by the name, both without regard to case.
class THistoryItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = data(column, SortRole).toString();
        const QString b = other.data(column, SortRole).toString();
        return column == 0 ? a < b : LessForUser(a, b); // column 0 holds the change date's key
    }
};

QTreeWidgetItem *makeItem(TPerson *person)
{
    const QString sortName = person->GetFullNameSurnameFirst();
    auto *item = new THistoryItem({person->GetLastChangeText(), GetPersonNameWithLifeSummary(person)});
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(person)));
    // Date key and time text are joined into one string, so rows with the same date are ordered by
    // time. The visible stamp is not used for sorting.
    item->setData(0, SortRole,
                  ChangeDateKey(CurrentFamily(), person->GetValueAt("CHAN.DATE")) +
                      person->GetValueAt("CHAN.DATE.TIME"));
    item->setData(1, SortRole, sortName);
    const QString hint = GetPersonHintText(person);
    item->setToolTip(0, hint);
    item->setToolTip(1, hint);
    return item;
}

} // namespace

THistorieForm::THistorieForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("HistorieForm"));
    setWindowTitle(QStringLiteral("Änderungshistorie"));
    auto *layout = new QVBoxLayout(this);
    PersonsTree = new QTreeWidget(this);
    PersonsTree->setObjectName(QStringLiteral("PersonsTree"));
    PersonsTree->setColumnCount(2);
    PersonsTree->setHeaderLabels({QStringLiteral("Zeitpunkt"), QStringLiteral("Name")});
    PersonsTree->setRootIsDecorated(false);
    // The stylesheet's light blue is a fixed colour that would not follow a high contrast palette,
    // so striping is switched off there.
    PersonsTree->setAlternatingRowColors(!IsHighContrast());
    PersonsTree->setStyleSheet(QStringLiteral("QTreeView { alternate-background-color: #E4F4FF; }"));
    PersonsTree->setColumnWidth(0, 150);
    PersonsTree->setMinimumSize(560, 360);
    PersonsTree->setSortingEnabled(true);
    layout->addWidget(PersonsTree, 1);

    auto *row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Personen:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    _PersCount = new QLabel(QStringLiteral("0"), this);
    _PersCount->setObjectName(QStringLiteral("_PersCount"));
    Personenzahl = new QComboBox(this);
    Personenzahl->setObjectName(QStringLiteral("Personenzahl"));
    Personenzahl->addItems({QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("500"),
                            QStringLiteral("1000"), QStringLiteral("alle")});
    // Set before the signal is connected, so it triggers no fill; showEvent replaces it with the
    // stored choice.
    Personenzahl->setCurrentIndex(1);
    row->addWidget(Label1);
    row->addWidget(_PersCount);
    row->addSpacing(16);
    row->addWidget(Personenzahl);
    row->addStretch(1);
    PrintThisList = new QPushButton(QStringLiteral("Liste erstellen"), this);
    PrintThisList->setObjectName(QStringLiteral("PrintThisList"));
    // The list is made by the main window once this window is closed.
    connect(PrintThisList, &QPushButton::clicked, this, [this] {
        PrintList = true;
        reject();
    });
    Abbruch = new QPushButton(QStringLiteral("Schließen"), this);
    Abbruch->setObjectName(QStringLiteral("Abbruch"));
    row->addWidget(PrintThisList);
    row->addWidget(Abbruch);
    layout->addLayout(row);

    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrintThisList, &QPushButton::clicked, this, [this] {
        m_print = true;
        reject();
    });
    connect(Personenzahl, &QComboBox::currentIndexChanged, this, [this] { PersonenzahlChange(); });
    connect(PersonsTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { choose(item); });
    connect(PersonsTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { choose(item); });
    // Any change of the data makes the list stale; another family empties it.
    TFamilyNotices &notices = CurrentFamily().Notices();
    connect(&notices, &TFamilyNotices::PersonListsStale, this, [this] { m_stale = true; });
    connect(&notices, &TFamilyNotices::FamilyClosing, this, [this] { ClearHistoryList(); });
    connect(&notices, &TFamilyNotices::FamilyReplaced, this, [this] { ClearHistoryList(); });
    // Rows and entries hold plain person pointers, so they are dropped when a person goes and not
    // merely marked stale as after other changes.
    connect(&notices, &TFamilyNotices::PersonRemoving, this, [this] { ClearHistoryList(); });
    PrepareForm(this);
}

void THistorieForm::BuildHistoryList()
{
    // An empty list is collected again even when it is not stale, so a family without entries
    // costs a build at each showing.
    if (!m_stale && !m_entries.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++Builds;
    // The leading :: picks the free function; without it the name would mean this method itself.
    m_entries = ::BuildHistoryList(CurrentFamily());
    m_stale = false;
    QApplication::restoreOverrideCursor();
    PersonenzahlChange();
}

void THistorieForm::ClearHistoryList()
{
    m_entries.clear();
    PersonsTree->clear();
    m_stale = true;
}

void THistorieForm::PersonenzahlChange()
{
    const int count = int(m_entries.size());
    const int limit = GetPersonLimit(Personenzahl->currentIndex(), count);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PersonsTree->setUpdatesEnabled(false);
    // Sorting stays off while the rows are added, so the tree is not sorted again for each.
    // Afterwards newest first is set again, whatever column the user had chosen.
    PersonsTree->setSortingEnabled(false);
    PersonsTree->clear();
    QList<QTreeWidgetItem *> items;
    // The newest entries stand at the end of the list: with 250 entries and a limit of 100, i runs
    // from 249 down to 150. A limit above the count stops at 0.
    for (int i = count - 1; i >= std::max(count - limit, 0); --i)
        items.append(makeItem(m_entries[i].Person));
    PersonsTree->addTopLevelItems(items);
    PersonsTree->setSortingEnabled(true);
    PersonsTree->sortByColumn(0, Qt::DescendingOrder);
    PersonsTree->setUpdatesEnabled(true);
    _PersCount->setText(QString::number(items.size()));
    m_rowsLanguage = LanguageGeneration();
    QApplication::restoreOverrideCursor();
}

void THistorieForm::choose(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_chosen = static_cast<TPerson *>(item->data(0, Qt::UserRole).value<void *>());
    if (m_chosen)
        accept();
}

void THistorieForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    m_chosen = nullptr;
    m_print = false;
    const int stored = Settings().Allgemein.MaxHistorie;
    if (Personenzahl->currentIndex() != stored) {
        // Without the blocker the changed index would fill the tree at once, even from stale
        // entries that BuildHistoryList replaces below. With fresh entries that call returns
        // early, so the refill has to happen here.
        const QSignalBlocker blocker(Personenzahl);
        Personenzahl->setCurrentIndex(stored);
        if (!m_stale)
            PersonenzahlChange();
    }
    BuildHistoryList();
    // A rebuild has already stamped the rows with the current language, so this refill concerns
    // rows kept from an earlier showing.
    if (m_rowsLanguage != LanguageGeneration())
        PersonenzahlChange(); // the rows' words follow a change of language
    CenterOnMainForm(this);
}

void THistorieForm::done(int result)
{
    // accept, reject and the close button all end in done, so the chosen limit is stored however
    // the window is left.
    Settings().Allgemein.MaxHistorie = Personenzahl->currentIndex();
    TTntForm::done(result);
}

THistorieForm &HistorieForm()
{
    if (!g_historieFormForm)
        g_historieFormForm = std::make_unique<THistorieForm>();
    return *g_historieFormForm;
}

void ReleaseHistorieForm()
{
    g_historieFormForm.reset();
}
