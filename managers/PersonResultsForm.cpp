/*
 * Shows a modal dialog of proposed tasks and enters them on confirmation. Each proposal is held
 * twice: as a pair in Proposals, which is what gets stored, and as a tree row, which is only for
 * viewing, so sorting the tree never affects the storing. The caller empties both with
 * ClearProposals, adds proposals one by one, then calls ShowResults; from there the OK button
 * leads to CloseClick, and the Close button leaves without touching the pairs. The dialog is
 * reached through one static instance holder shared by the three free functions.
 */
#include "managers/PersonResultsForm.h"

#include "editor/FormInstance.h"
#include "editor/MediaPage.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "model/TaskFromText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

TFormInstance<TPersonResultsForm> &personResultsFormInstance()
{
    static TFormInstance<TPersonResultsForm> form;
    return form;
}

/// Rows sort by their texts without regard to case.
class TProposalItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item that is not in a tree has no sort column, so column 0 is compared then.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return LessForUser(text(column), other.text(column));
    }
};

/// Rows at even positions are light blue, the others white (not in high-contrast mode).
class TRowColourDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option from the model first; the brush is set afterwards so
        // that it is not overwritten. The row is the position after sorting, so the stripes stay
        // regular whatever the order: row 0 is blue, row 1 white, row 2 blue.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!IsHighContrast())
            option->backgroundBrush = index.row() % 2 == 0 ? QColor(228, 244, 255) : QColor(Qt::white);
    }
};

} // namespace

TPersonResultsForm &PersonResultsForm()
{
    return personResultsFormInstance().Get();
}

TPersonResultsForm *PersonResultsFormIfMade()
{
    return personResultsFormInstance().IfMade();
}

void ReleasePersonResultsForm()
{
    personResultsFormInstance().Release();
}

TPersonResultsForm::TPersonResultsForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PersonResultsForm"));
    setWindowTitle(QStringLiteral("Aufgaben"));
    SetHelpContext(468);
    setSizeGripEnabled(true);
    auto *outer = new QVBoxLayout(this);
    PersonsDataTree = new QTreeWidget(this);
    PersonsDataTree->setObjectName(QStringLiteral("PersonsDataTree"));
    PersonsDataTree->setColumnCount(2);
    PersonsDataTree->setHeaderLabels({QStringLiteral("Person"), QStringLiteral("Aufgabe")});
    PersonsDataTree->setColumnWidth(0, 250);
    PersonsDataTree->setRootIsDecorated(false);
    // The tree is the delegate's parent and frees it; setItemDelegate itself takes no ownership.
    PersonsDataTree->setItemDelegate(new TRowColourDelegate(PersonsDataTree));
    PersonsDataTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    PersonsDataTree->setSortingEnabled(true);
    PersonsDataTree->sortByColumn(0, Qt::AscendingOrder);
    PersonsDataTree->setMinimumSize(600, 220);
    outer->addWidget(PersonsDataTree, 1);
    auto *buttons = new QHBoxLayout;
    Treffer = new QLabel(QStringLiteral("Aufgaben:"), this);
    Treffer->setObjectName(QStringLiteral("Treffer"));
    _TaskCount = new QLabel(this);
    _TaskCount->setObjectName(QStringLiteral("_TaskCount"));
    buttons->addWidget(Treffer);
    buttons->addWidget(_TaskCount);
    buttons->addWidget(HelpButton());
    buttons->addStretch(1);
    OK = MakeManagerPushButton(this, "OK", QStringLiteral("Übernehmen"));
    OK->setDefault(true);
    Close = MakeManagerPushButton(this, "Close", QStringLiteral("Verwerfen"));
    buttons->addWidget(OK);
    buttons->addWidget(Close);
    outer->addLayout(buttons);
    // OK runs CloseClick, which stores the proposals, while the button named Close goes straight
    // to reject.
    connect(OK, &QPushButton::clicked, this, &TPersonResultsForm::CloseClick);
    connect(Close, &QPushButton::clicked, this, &TPersonResultsForm::reject);
    resize(680, 420);
    PrepareForm(this);
}

// Rows and pairs must be emptied together, because AddProposal numbers its rows by the size of
// Proposals.
void TPersonResultsForm::ClearProposals()
{
    PersonsDataTree->clear();
    Proposals.clear();
    _TaskCount->clear();
}

void TPersonResultsForm::AddProposal(TPerson *person, const QString &text)
{
    // A proposal without a person still gets a row and a pair; only its name is replaced by dots.
    const QString name = person ? GetPersonNameWithLifeSummary(person) : QStringLiteral("...");
    auto *item = new TProposalItem(QStringList{name, text});
    // The size before the append is the index the pair is about to get, so the first row carries
    // 0. The number travels with the row when the tree is sorted.
    item->setData(0, Qt::UserRole, int(Proposals.size()));
    Proposals.append({person, text});
    // Sorting is off while the row goes in and is then switched on again, which makes the tree
    // sort at once by its current column and direction.
    PersonsDataTree->setSortingEnabled(false);
    PersonsDataTree->addTopLevelItem(item);
    PersonsDataTree->setSortingEnabled(true);
    _TaskCount->setText(QString::number(PersonsDataTree->topLevelItemCount()));
}

void TPersonResultsForm::ShowResults()
{
    PersonsDataTree->sortItems(PersonsDataTree->sortColumn(),
                               PersonsDataTree->header()->sortIndicatorOrder());
    // With no rows the dialog never opens, so the call returns after the message.
    if (PersonsDataTree->topLevelItemCount() == 0) {
        ShowAppMessage(GetLangText("NoPersonFound"));
        return;
    }
    _TaskCount->setText(QString::number(PersonsDataTree->topLevelItemCount()));
    CenterOnMainForm(this);
    exec();
}

void TPersonResultsForm::CloseClick()
{
    int inserted = 0;
    int existing = 0;
    // Runs in the order of adding, not in the order shown. A true result counts as a new task, a
    // false one as existing: five proposals with two false results report 3 inserted and 2
    // existing.
    for (const auto &[person, text] : Proposals) {
        if (AddResearchTaskFromText(CurrentFamily(), person, text))
            ++inserted;
        else
            ++existing;
    }
    QString report =
        GetLangText("NewTasks") + QStringLiteral("\r\n") + FormatLangTextInt("XInserted", inserted);
    // The inserted line appears even for 0, the existing line only from 1 upwards.
    if (existing > 0)
        report += QStringLiteral("\r\n") + FormatLangTextInt("XAlreadyExisting", existing);
    ShowAppMessageBox(report, MB_ICONINFORMATION);
    // Accepting comes last, so the dialog stays open behind the report until that is confirmed.
    accept();
}
