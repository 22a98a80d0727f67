// The research task manager's window: the list of tasks, its sorting and status filter,
// showing and storing a task, deleting a row and going to the task's person.
#include "managers/Tasks.h"

#include "editor/FormInstance.h"
#include "editor/MediaPage.h"
#include "editor/TaskPage.h"
#include "fileformats/GedcomExport.h"
#include "foundation/DateSort.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/RowGuard.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonNodeAccess.h"
#include "model/ValueTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

constexpr int TasksNodeRole = Qt::UserRole;
constexpr int HiddenRole = Qt::UserRole + 10;
constexpr int TasksKeyRole = Qt::UserRole + 1; // + column

// The item's own hidden flag asks the model for the item's row, a walk over all rows; the
// filter keeps its answer in the item so that a whole list is filtered in linear time.
bool rowHidden(const QTreeWidgetItem *item)
{
    return item->data(0, HiddenRole).toBool();
}

void setRowHidden(QTreeWidgetItem *item, bool hide)
{
    if (rowHidden(item) == hide)
        return;
    item->setData(0, HiddenRole, hide);
    item->setHidden(hide);
}
enum Column { ColPriority, ColStatus, ColDate, ColTitle, ColPerson };

TFormInstance<TTasksForm> &tasksInstance()
{
    static TFormInstance<TTasksForm> form;
    return form;
}

/// Rows sort by the key of the sort column: numbers for priority and status, texts otherwise.
class TTaskItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(0, TasksKeyRole + column);
        const QVariant b = other.data(0, TasksKeyRole + column);
        if (!a.isValid() || !b.isValid())
            return false; // a link to a missing task compares equal to every row
        if (column == ColPriority || column == ColStatus)
            return a.toInt() < b.toInt();
        return LessForUser(a.toString(), b.toString());
    }
};

} // namespace

TTasksForm &TasksForm()
{
    return tasksInstance().Get();
}

TTasksForm *TasksFormIfMade()
{
    return tasksInstance().IfMade();
}

void ReleaseTasksForm()
{
    tasksInstance().Release();
}

TTasksForm::TTasksForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("TasksForm"));
    setWindowTitle(QStringLiteral("Aufgaben"));
    SetHelpContext(4222);
    setSizeGripEnabled(true);

    // The row pictures, made once, the same the editor's task page shows.
    for (int i = 0; i < 3; ++i) {
        m_priorityIcons[i] = TTaskPage::PriorityIcon(i);
        m_statusIcons[i] = TTaskPage::StatusIcon(i);
    }

    auto *outer = new QVBoxLayout(this);
    auto *commands = new QHBoxLayout;
    TaskDel = MakeManagerToolButton(this, "TaskDel", QStyle::SP_TrashIcon,
                                    QStringLiteral("ausgewählte Aufgabe löschen"));
    TasksDoneShow = MakeManagerToolButton(this, "TasksDoneShow", QStyle::SP_FileDialogListView,
                                          QStringLiteral("Auswahl angezeigter Aufgaben"));
    TasksDoneHide = MakeManagerToolButton(this, "TasksDoneHide", QStyle::SP_FileDialogDetailedView,
                                          QStringLiteral("Auswahl angezeigter Aufgaben"));
    GotoPerson =
        MakeManagerToolButton(this, "GotoPerson", QStyle::SP_ArrowRight, QStringLiteral("Person aufrufen"));
    PrintThisList = MakeManagerToolButton(this, "PrintThisList", QStyle::SP_FileDialogContentsView,
                                          QStringLiteral("Aufgabenliste erstellen"));
    TasksDoneHide->hide();
    for (QToolButton *button : {TaskDel, TasksDoneShow, TasksDoneHide, GotoPerson, PrintThisList})
        commands->addWidget(button);
    commands->addStretch(1);
    outer->addLayout(commands);

    TaskView = new QMenu(this);
    TaskView->setObjectName(QStringLiteral("TaskView"));
    auto filterItem = [this](const char *name, const QString &text) {
        QAction *action = TaskView->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::triggered, this, &TTasksForm::TasksViewChangeClick);
        return action;
    };
    TasksOpen = filterItem("TasksOpen", QStringLiteral("offen"));
    TasksPending = filterItem("TasksPending", QStringLiteral("in Arbeit"));
    TasksDone = filterItem("TasksDone", QStringLiteral("erledigt"));
    TaskView->addSeparator();
    ShowAll = TaskView->addAction(QStringLiteral("alle anzeigen"));
    ShowAll->setObjectName(QStringLiteral("ShowAll"));
    ShowAll->setEnabled(false);
    connect(ShowAll, &QAction::triggered, this, &TTasksForm::ShowAllClick);
    for (QToolButton *button : {TasksDoneShow, TasksDoneHide})
        connect(button, &QToolButton::clicked, this,
                [this, button] { TaskView->popup(button->mapToGlobal(QPoint(0, button->height() + 3))); });

    IndiTaskDataTree = new QTreeWidget(this);
    IndiTaskDataTree->setObjectName(QStringLiteral("IndiTaskDataTree"));
    IndiTaskDataTree->setColumnCount(5);
    IndiTaskDataTree->setHeaderLabels({QString(), QStringLiteral("Status"), QStringLiteral("Datum"),
                                       QStringLiteral("Aufgabe"), QStringLiteral("Person")});
    IndiTaskDataTree->headerItem()->setToolTip(ColPriority, QStringLiteral("Priorität"));
    IndiTaskDataTree->setRootIsDecorated(false);
    IndiTaskDataTree->setAlternatingRowColors(true);
    QPalette palette = IndiTaskDataTree->palette();
    palette.setColor(QPalette::AlternateBase, QColor(228, 244, 255));
    IndiTaskDataTree->setPalette(palette);
    IndiTaskDataTree->setUniformRowHeights(true);
    IndiTaskDataTree->header()->setSectionsMovable(true);
    IndiTaskDataTree->header()->moveSection(ColPerson, 0); // the person comes first on screen
    IndiTaskDataTree->header()->setStretchLastSection(false);
    IndiTaskDataTree->header()->setSectionResizeMode(ColTitle, QHeaderView::Stretch);
    for (const auto &[column, width] :
         {std::pair{int(ColPriority), 28}, {int(ColStatus), 120}, {int(ColDate), 90}, {int(ColPerson), 170}})
        IndiTaskDataTree->setColumnWidth(column, width);
    IndiTaskDataTree->setSortingEnabled(true);
    IndiTaskDataTree->sortByColumn(ColStatus, Qt::AscendingOrder);
    outer->addWidget(IndiTaskDataTree, 1);

    TaskPageControl = new QTabWidget(this);
    TaskPageControl->setObjectName(QStringLiteral("TaskPageControl"));
    TSTaskData = buildDataPage();
    TaskPageControl->addTab(TSTaskData, style()->standardIcon(QStyle::SP_FileDialogInfoView),
                            QStringLiteral("Allgemein"));
    TSTaskNote = new QWidget;
    TSTaskNote->setObjectName(QStringLiteral("TSTaskNote"));
    _TaskDetails = new QPlainTextEdit(TSTaskNote);
    _TaskDetails->setObjectName(QStringLiteral("_TaskDetails"));
    (new QVBoxLayout(TSTaskNote))->addWidget(_TaskDetails);
    TaskPageControl->addTab(TSTaskNote, QStringLiteral("Notiz"));
    outer->addWidget(TaskPageControl);

    const TManagerButtonRow row =
        AddManagerButtonRow(this, outer, HelpButton(), QStringLiteral("Aufgaben:"), "_TasksCount");
    Treffer = row.Caption;
    _TasksCount = row.Count;
    OK = row.OK;
    Abbruch = row.Abbruch;
    Uebernahme = row.Uebernahme;

    connect(OK, &QPushButton::clicked, this, &TTasksForm::OKClick);
    connect(Abbruch, &QPushButton::clicked, this, &TTasksForm::AbbruchClick);
    connect(Uebernahme, &QPushButton::clicked, this, &TTasksForm::UebernahmeClick);
    connect(TaskDel, &QToolButton::clicked, this, &TTasksForm::TaskDelClick);
    connect(GotoPerson, &QToolButton::clicked, this, &TTasksForm::GotoPersonClick);
    // The list is made by the main window once this window is closed.
    connect(PrintThisList, &QToolButton::clicked, this, [this] {
        PrintList = true;
        reject();
    });
    connect(IndiTaskDataTree, &QTreeWidget::itemDoubleClicked, this, [this] { GotoPersonClick(); });
    connect(IndiTaskDataTree, &QTreeWidget::currentItemChanged, this, &TTasksForm::rowChanged);
    KeepSelectionOnCurrentRow(IndiTaskDataTree); // a refused move leaves the shown row chosen

    resize(820, 540);
    setMinimumSize(600, 400);
    PutCaretAtEndOnEntry(this);
    LetTabLeaveMemos(this);
    PrepareForm(this);
}

TTasksForm::~TTasksForm() = default;

QWidget *TTasksForm::buildDataPage()
{
    const TTaskDataControls data = BuildTaskDataPage();
    _TaskTitel = data._TaskTitel;
    TaskPrioComboBox = data.TaskPrioComboBox;
    TaskStatusComboBox = data.TaskStatusComboBox;
    _TaskDate = data._TaskDate;
    _TaskEndDate = data._TaskEndDate;
    return data.Page;
}

// ---- the list

int TTasksForm::RowCount() const
{
    return IndiTaskDataTree->topLevelItemCount();
}

int TTasksForm::VisibleRowCount() const
{
    int visible = 0;
    for (int i = 0; i < RowCount(); ++i)
        visible += rowHidden(IndiTaskDataTree->topLevelItem(i)) ? 0 : 1;
    return visible;
}

TMyData *TTasksForm::NodeAt(int row) const
{
    const QTreeWidgetItem *item = IndiTaskDataTree->topLevelItem(row);
    return item ? static_cast<TMyData *>(item->data(0, TasksNodeRole).value<void *>()) : nullptr;
}

QTreeWidgetItem *TTasksForm::RowOfNode(const TMyData *node) const
{
    for (int i = 0; node && i < RowCount(); ++i)
        if (NodeAt(i) == node)
            return IndiTaskDataTree->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *TTasksForm::addRow(TMyData *node)
{
    auto *item = new TTaskItem;
    item->setData(0, TasksNodeRole, QVariant::fromValue(static_cast<void *>(node)));
    refreshRow(item);
    IndiTaskDataTree->addTopLevelItem(item);
    return item;
}

void TTasksForm::refreshRow(QTreeWidgetItem *item)
{
    TMyData *node = static_cast<TMyData *>(item->data(0, TasksNodeRole).value<void *>());
    const TPerson *owner = node ? node->GetOwnerPerson() : nullptr;
    const QString person = owner ? owner->GetFullNameSurnameFirst() : QString();
    item->setText(ColPerson, person);
    item->setData(0, TasksKeyRole + ColPerson, person);
    const TMyData *task = ResolveTask(node);
    if (!task) {
        for (int column : {ColPriority, ColStatus, ColDate, ColTitle}) {
            item->setText(column, QString());
            item->setIcon(column, QIcon());
            item->setData(0, TasksKeyRole + column, QVariant());
        }
        return;
    }
    item->setIcon(ColPriority, m_priorityIcons[TaskPriorityClass(task)]);
    item->setToolTip(ColPriority, TaskPrioComboBox->itemText(TaskPriorityClass(task)));
    item->setData(0, TasksKeyRole + ColPriority, GetTaskPriority(task, 0));
    const int state = GetTaskStatusState(task);
    item->setIcon(ColStatus, state < 0 ? QIcon() : m_statusIcons[state]);
    item->setText(ColStatus, GetTaskStatusText(task));
    item->setData(0, TasksKeyRole + ColStatus, GetTaskStatusIndex(task));
    const QString date = ShownTaskStartDate(task);
    item->setText(ColDate, date);
    item->setData(0, TasksKeyRole + ColDate,
                  date.isEmpty() ? QString() : DateSortString(CurrentDateContext(), date));
    item->setText(ColTitle, task->GetValueAt("DESC"));
    item->setData(0, TasksKeyRole + ColTitle, task->GetValueAt("DESC"));
}

int TTasksForm::FillRows()
{
    m_filling = true;
    IndiTaskDataTree->setSortingEnabled(false);
    IndiTaskDataTree->clear();
    SelectedPerson = nullptr;
    CurrentTask = nullptr;
    PrintList = false;
    for (TPerson *person = GetFirstPersonInChain(CurrentFamily()); person; person = person->GetNext()) {
        const TMyData *indi = person->GetIndiNode();
        for (int i = 0; indi && i < indi->GetChildCount(); ++i)
            if (TMyData *child = indi->GetChild(i); child && child->GetTag() == "_TODO")
                addRow(child);
    }
    IndiTaskDataTree->setSortingEnabled(true);
    m_filling = false;
    ApplyStatusFilter();
    return RowCount();
}

void TTasksForm::FillTaskTree()
{
    if (FillRows() == 0) {
        ShowAppMessage(GetLangText("NoTasks"));
        return;
    }
    selectFirstVisibleRow();
    updateCount();
    TaskPageControl->setCurrentIndex(0);
    exec();
}

void TTasksForm::updateCount()
{
    _TasksCount->setText(QString::number(VisibleRowCount()));
}

void TTasksForm::resort()
{
    IndiTaskDataTree->sortItems(IndiTaskDataTree->sortColumn(),
                                IndiTaskDataTree->header()->sortIndicatorOrder());
}

void TTasksForm::SelectRow(QTreeWidgetItem *item)
{
    m_filling = true;
    IndiTaskDataTree->setCurrentItem(item);
    m_filling = false;
    CurrentTask =
        item ? ResolveTask(static_cast<TMyData *>(item->data(0, TasksNodeRole).value<void *>())) : nullptr;
    ShowTask();
}

void TTasksForm::selectFirstVisibleRow()
{
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < RowCount() && !first; ++i)
        if (!rowHidden(IndiTaskDataTree->topLevelItem(i)))
            first = IndiTaskDataTree->topLevelItem(i);
    SelectRow(first);
}

void TTasksForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FocusFirstEditField(TaskPageControl->currentWidget());
}

void TTasksForm::rowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_filling)
        return;
    if (CurrentTask && !StoreTask(CurrentTask)) {
        // An empty title keeps the focus on its row.
        m_filling = true;
        IndiTaskDataTree->setCurrentItem(previous);
        m_filling = false;
        return;
    }
    CurrentTask =
        current ? ResolveTask(static_cast<TMyData *>(current->data(0, TasksNodeRole).value<void *>())) : nullptr;
    ShowTask();
}

void TTasksForm::ApplyStatusFilter()
{
    for (int i = 0; i < RowCount(); ++i) {
        QTreeWidgetItem *item = IndiTaskDataTree->topLevelItem(i);
        const TMyData *task = ResolveTask(NodeAt(i));
        const int index = task ? GetTaskStatusIndex(task) : 99;
        setRowHidden(item, index <= 2 && !(StatusFilter & (1 << index)));
    }
    QTreeWidgetItem *current = IndiTaskDataTree->currentItem();
    if (CurrentTask && (!current || rowHidden(current))) {
        if (VisibleRowCount() > 0) {
            selectFirstVisibleRow();
        } else {
            CurrentTask = nullptr;
            ShowTask();
        }
    }
    updateCount();
}
