/*
 * Lists a person's task nodes as sortable rows and edits the current one in the controls below.
 * Rows keep a pointer to the person's own node, which may be a link, while CurrentTask holds the
 * record that ResolveTask finds for it. Selecting another row first runs StoreTask on the old task
 * and then showTask on the new one. Edits are found by the modified flags of title and note and by
 * comparing the two boxes with m_shownPriority and m_shownStatus. While m_filling is set, the page
 * moves the current row itself and rowChanged must not store.
 */
#include "editor/TaskPage.h"

#include "fileformats/GedcomExport.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/RowGuard.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonNodeAccess.h"
#include "model/ShownDates.h"
#include "model/TaskRecords.h"
#include "model/ValueTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// The order has to match the header labels set in the constructor, as these values index the
// columns directly.
enum { ColPriority, ColStatus, ColDate, ColTitle };
// The node pointer is kept in column 0 alone, whereas the sort key is kept in every cell of the
// row.
constexpr int NodeRole = Qt::UserRole;
constexpr int KeyRole = Qt::UserRole + 1;

QString todayGedcom()
{
    return QString::fromLatin1(GetTodayGedcomDate());
}

// The circle is 10 wide inside a 14 pixel picture, which leaves a margin of 2 for the outline and
// its smoothing. A ring keeps the coloured outline but is filled white.
QIcon dot(const QColor &colour, bool ring = false)
{
    QPixmap picture(14, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(ring ? QBrush(Qt::white) : QBrush(colour));
    painter.drawEllipse(QRectF(2, 2, 10, 10));
    return QIcon(picture);
}

/// Sorts by the key each cell keeps, numbers as numbers.
class TTaskItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Qt calls this for each pair of rows while sorting. Two integer keys compare by value, so 9
    // comes before 10, which a text comparison would turn round; other keys compare as text
    // through LessForUser.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item that is not in a tree has no sort column, so column 0 is used.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(column, KeyRole), b = other.data(column, KeyRole);
        if (a.typeId() == QMetaType::Int && b.typeId() == QMetaType::Int)
            return a.toInt() < b.toInt();
        return LessForUser(a.toString(), b.toString());
    }
};

} // namespace

QString ShownTaskStartDate(const TMyData *task)
{
    if (!task)
        return {};
    // A start date kept as the file wrote it ("Abt 1430") shows in the words of the language.
    return HasDate2(task) ? GedcomDateToDisplay(CurrentDateContext(), task->GetValueAt("_DATE2"))
                          : ShownDateAt(task, "DATE");
}

QString ShownTaskEndDate(const TMyData *task)
{
    if (!task)
        return {};
    // The end date comes from the field that belongs to the start date's form: _DATE3 beside
    // _DATE2, otherwise _CDATE.
    return GedcomDateToDisplay(CurrentDateContext(), task->GetValueAt(HasDate2(task) ? "_DATE3" : "_CDATE"));
}

void ShowTaskData(const TTaskDataControls &controls, const TMyData *task, int &shownPriority,
                  int &shownStatus)
{
    controls._TaskTitel->setText(task ? task->GetValueAt("DESC") : QString());
    controls._TaskTitel->setModified(false);
    // These two numbers are the baseline for later edits: a box whose index differs from its
    // number was changed by the user. An index of -1 leaves the box without a choice.
    shownPriority = task ? TaskPriorityClass(task) : -1;
    controls.TaskPrioComboBox->setCurrentIndex(shownPriority);
    shownStatus = task ? GetTaskStatusState(task) : -1;
    controls.TaskStatusComboBox->setCurrentIndex(shownStatus);
    controls._TaskDate->setText(ShownTaskStartDate(task));
    controls._TaskEndDate->setText(ShownTaskEndDate(task));
}

// The page is created without a parent, so whoever calls this has to put it into a widget that
// takes ownership, as addTab does in the constructor below. The controls are children of the page
// and are deleted with it.
TTaskDataControls BuildTaskDataPage()
{
    TTaskDataControls c;
    auto *page = new QWidget;
    c.Page = page;
    page->setObjectName(QStringLiteral("TSTaskData"));
    auto *form = new QFormLayout(page);
    c._TaskTitel = new QLineEdit(page);
    c._TaskTitel->setObjectName(QStringLiteral("_TaskTitel"));
    c.TaskPrioComboBox = new QComboBox(page);
    c.TaskPrioComboBox->setObjectName(QStringLiteral("TaskPrioComboBox"));
    c.TaskStatusComboBox = new QComboBox(page);
    c.TaskStatusComboBox->setObjectName(QStringLiteral("TaskStatusComboBox"));
    const QString priorities[] = {QStringLiteral("hoch"), QStringLiteral("mittel"),
                                  QStringLiteral("niedrig")};
    const QString states[] = {QStringLiteral("offen"), QStringLiteral("in Arbeit"),
                              QStringLiteral("erledigt")};
    // The position in each box is itself the priority class or status state that is read and
    // written, 0 to 2. Reordering the entries would change the meaning of the stored choice, and
    // the icons are picked by the same number.
    for (int i = 0; i < 3; ++i) {
        c.TaskPrioComboBox->addItem(TTaskPage::PriorityIcon(i), priorities[i]);
        c.TaskStatusComboBox->addItem(TTaskPage::StatusIcon(i), states[i]);
    }
    c._TaskDate = new QLabel(page);
    c._TaskDate->setObjectName(QStringLiteral("_TaskDate"));
    c._TaskEndDate = new QLabel(page);
    c._TaskEndDate->setObjectName(QStringLiteral("_TaskEndDate"));
    auto label = [page](const char *name, const QString &text, QWidget *buddy) {
        auto *caption = new QLabel(text, page);
        caption->setObjectName(QString::fromLatin1(name));
        caption->setBuddy(buddy);
        return caption;
    };
    form->addRow(label("TaskTitelLabel", QStringLiteral("Name:"), c._TaskTitel), c._TaskTitel);
    form->addRow(label("TaskPrioLabel", QStringLiteral("Priorität:"), c.TaskPrioComboBox),
                 c.TaskPrioComboBox);
    form->addRow(label("TaskStatusLabel", QStringLiteral("Status:"), c.TaskStatusComboBox),
                 c.TaskStatusComboBox);
    form->addRow(label("TaskDateLabel", QStringLiteral("Startdatum:"), c._TaskDate), c._TaskDate);
    form->addRow(label("TaskEndDateLabel", QStringLiteral("Enddatum:"), c._TaskEndDate), c._TaskEndDate);
    return c;
}

QIcon TTaskPage::PriorityIcon(int priorityClass)
{
    static const QColor colours[] = {QColor(0xd0, 0x30, 0x30), QColor(0xe0, 0xa0, 0x20),
                                     QColor(0x50, 0x90, 0x50)};
    // Any class outside 0 to 2, such as the -1 used for no task, gets an empty icon instead of
    // reading past the array.
    return priorityClass >= 0 && priorityClass <= 2 ? dot(colours[priorityClass]) : QIcon();
}

QIcon TTaskPage::StatusIcon(int state)
{
    static const QColor colours[] = {QColor(0x40, 0x70, 0xc0), QColor(0xe0, 0xa0, 0x20),
                                     QColor(0x40, 0xa0, 0x40)};
    // State 0 is drawn as a ring, so it differs from the other two in shape and not in colour
    // alone.
    return state >= 0 && state <= 2 ? dot(colours[state], state == 0) : QIcon();
}

// Builds the list with its buttons above the detail tabs and connects the signals last, when every
// control exists.
TTaskPage::TTaskPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskPage"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    IndiTaskDataTree = new QTreeWidget(this);
    IndiTaskDataTree->setObjectName(QStringLiteral("IndiTaskDataTree"));
    IndiTaskDataTree->setColumnCount(4);
    IndiTaskDataTree->setHeaderLabels(
        {QString(), QStringLiteral("Status"), QStringLiteral("Datum"), QStringLiteral("Aufgabe")});
    IndiTaskDataTree->headerItem()->setToolTip(ColPriority, QStringLiteral("Priorität"));
    IndiTaskDataTree->setRootIsDecorated(false);
    IndiTaskDataTree->setAlternatingRowColors(true);
    IndiTaskDataTree->setUniformRowHeights(true);
    IndiTaskDataTree->setColumnWidth(ColPriority, 26);
    IndiTaskDataTree->setColumnWidth(ColStatus, 120);
    IndiTaskDataTree->setColumnWidth(ColDate, 90);
    // With sorting on, a row's number is not a lasting handle. The other methods therefore keep
    // the item or node pointer and look the number up when they need it.
    IndiTaskDataTree->setSortingEnabled(true);
    IndiTaskDataTree->sortByColumn(ColStatus, Qt::AscendingOrder);
    row->addWidget(IndiTaskDataTree, 1);
    auto *buttons = new QVBoxLayout;
    auto button = [this](const char *name, QStyle::StandardPixmap icon, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    TaskAdd = button("TaskAdd", QStyle::SP_FileDialogNewFolder, QStringLiteral("Aufgabe hinzufügen"));
    TaskDel = button("TaskDel", QStyle::SP_TrashIcon, QStringLiteral("ausgewählte Aufgabe löschen"));
    buttons->addWidget(TaskAdd);
    buttons->addWidget(TaskDel);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    TaskPageControl = new QTabWidget(this);
    TaskPageControl->setObjectName(QStringLiteral("TaskPageControl"));
    // The page keeps its own copies of the control pointers; the struct is only a carrier and owns
    // nothing.
    const TTaskDataControls data = BuildTaskDataPage();
    TSTaskData = data.Page;
    _TaskTitel = data._TaskTitel;
    TaskPrioComboBox = data.TaskPrioComboBox;
    TaskStatusComboBox = data.TaskStatusComboBox;
    _TaskDate = data._TaskDate;
    _TaskEndDate = data._TaskEndDate;
    TaskPageControl->addTab(TSTaskData, QStringLiteral("Allgemein"));
    TSTaskNote = new QWidget;
    TSTaskNote->setObjectName(QStringLiteral("TSTaskNote"));
    auto *note = new QVBoxLayout(TSTaskNote);
    _TaskDetails = new QPlainTextEdit(TSTaskNote);
    _TaskDetails->setObjectName(QStringLiteral("_TaskDetails"));
    note->addWidget(_TaskDetails);
    TaskPageControl->addTab(TSTaskNote, QStringLiteral("Notiz"));
    layout->addWidget(TaskPageControl, 1);

    connect(TaskAdd, &QToolButton::clicked, this, &TTaskPage::TaskAddClick);
    connect(TaskDel, &QToolButton::clicked, this, &TTaskPage::TaskDelClick);
    connect(IndiTaskDataTree, &QTreeWidget::currentItemChanged, this, &TTaskPage::rowChanged);
    KeepSelectionOnCurrentRow(IndiTaskDataTree); // a refused move leaves the shown task chosen
    // A task picked with the mouse is named or noted next: the keys go to the detail page.
    connect(IndiTaskDataTree, &QTreeWidget::itemClicked, this,
            [this] { FocusFirstEditField(TaskPageControl->currentWidget()); });
    // The list shows the name as it is typed; it is written when the user leaves the task.
    connect(_TaskTitel, &QLineEdit::textEdited, this, [this] {
        if (QTreeWidgetItem *item = CurrentTask ? rowOf(CurrentTask) : nullptr)
            refreshRow(item);
    });
    // Priority and status are written the moment the user picks them.
    for (QComboBox *box : {TaskPrioComboBox, TaskStatusComboBox})
        connect(box, &QComboBox::activated, this, &TTaskPage::writeMarks);
    // Puts the page into its empty state. It has to stay at the end, because showTask touches the
    // controls built above.
    ShowPerson(nullptr);
}

int TTaskPage::RowCount() const
{
    return IndiTaskDataTree->topLevelItemCount();
}

// Gives the node exactly as the row holds it, unresolved, and null for a row number outside the
// list.
TMyData *TTaskPage::NodeAt(int row) const
{
    const QTreeWidgetItem *item = IndiTaskDataTree->topLevelItem(row);
    return item ? static_cast<TMyData *>(item->data(0, NodeRole).value<void *>()) : nullptr;
}

// Matches on the row's own node as well as on the record it resolves to, so callers can pass
// either a link or CurrentTask. If several rows lead to the same record, the first in the present
// order is returned.
QTreeWidgetItem *TTaskPage::rowOf(const TMyData *task) const
{
    for (int i = 0; i < RowCount(); ++i)
        if (ResolveTask(NodeAt(i)) == task || NodeAt(i) == task)
            return IndiTaskDataTree->topLevelItem(i);
    return nullptr;
}

void TTaskPage::markChanged()
{
    if (m_person)
        m_person->SetChanged(true);
}

// Fills the icons, texts and sort keys of one row from its resolved task. When ResolveTask gives
// null, the row stays in the list with empty texts and icons and 99 for both number keys.
void TTaskPage::refreshRow(QTreeWidgetItem *item)
{
    const TMyData *task = ResolveTask(static_cast<TMyData *>(item->data(0, NodeRole).value<void *>()));
    const int priorityClass = task ? TaskPriorityClass(task) : -1;
    const int state = task ? GetTaskStatusState(task) : -1;
    item->setIcon(ColPriority, PriorityIcon(priorityClass));
    // The key is the priority number itself, while the icon shows only its class, so rows with the
    // same icon can still be in a definite order.
    item->setData(ColPriority, KeyRole, task ? GetTaskPriority(task, 5) : 99);
    item->setIcon(ColStatus, StatusIcon(state));
    item->setText(ColStatus, task ? GetTaskStatusText(task) : QString());
    item->setData(ColStatus, KeyRole, task ? GetTaskStatusIndex(task) : 99);
    item->setText(ColDate, ShownTaskStartDate(task));
    item->setData(ColDate, KeyRole, item->text(ColDate));
    // The shown task's row has the name being typed, which is written only when the task is left.
    const bool typing = task && task == CurrentTask && _TaskTitel->isModified();
    item->setText(ColTitle, typing ? _TaskTitel->text() : task ? task->GetValueAt("DESC") : QString());
    item->setData(ColTitle, KeyRole, item->text(ColTitle));
}

// Nothing is stored here: edits still in the controls are replaced by the new person's data, so a
// caller that wants them kept has to call StoreTask first.
void TTaskPage::ShowPerson(TPerson *person)
{
    m_person = person;
    m_added = nullptr;
    // FillTaskTree falls back to CurrentTask when given null, so the previous person's task must
    // be forgotten before the call.
    CurrentTask = nullptr;
    FillTaskTree(nullptr);
}

void TTaskPage::FillTaskTree(TMyData *select)
{
    if (!select)
        select = CurrentTask;
    // Clearing the tree and choosing a row both send currentItemChanged. Without this flag
    // rowChanged would call StoreTask in the middle of the rebuild.
    m_filling = true;
    IndiTaskDataTree->clear();
    TMyData *record = m_person ? m_person->GetIndiNode() : nullptr;
    for (int i = 0; record && i < record->GetChildCount(); ++i) {
        TMyData *todo = record->GetChild(i);
        if (todo->GetTag() != "_TODO")
            continue;
        auto *item = new TTaskItem(IndiTaskDataTree);
        item->setData(0, NodeRole, QVariant::fromValue(static_cast<void *>(todo)));
        refreshRow(item);
    }
    // Sorts by the column and direction the user last chose in the header, before the first row is
    // looked up below.
    IndiTaskDataTree->sortItems(IndiTaskDataTree->sortColumn(),
                                IndiTaskDataTree->header()->sortIndicatorOrder());
    QTreeWidgetItem *current = select ? rowOf(select) : nullptr;
    // The wanted task may be absent from this list, in which case the first row is taken. For an
    // empty list that is null too, which leaves no current row and no CurrentTask.
    if (!current)
        current = IndiTaskDataTree->topLevelItem(0);
    IndiTaskDataTree->setCurrentItem(current);
    m_filling = false;
    CurrentTask = current ? ResolveTask(NodeAt(IndiTaskDataTree->indexOfTopLevelItem(current))) : nullptr;
    showTask();
}

// Loads the controls from CurrentTask, so that has to be set beforehand. Anything typed and not
// yet stored is overwritten, and the change baselines start anew.
void TTaskPage::showTask()
{
    // Repainting is held back until all fields are filled, so that no mixture of two tasks is
    // seen.
    TaskPageControl->setUpdatesEnabled(false);
    TMyData *task = CurrentTask;
    TaskPageControl->setVisible(task);
    // The page pointer may be null here, as ShowTaskData uses only the input controls and labels.
    ShowTaskData({nullptr, _TaskTitel, TaskPrioComboBox, TaskStatusComboBox, _TaskDate, _TaskEndDate}, task,
                 m_shownPriority, m_shownStatus);
    _TaskDetails->setPlainText(task ? task->GetValueAt("NOTE") : QString());
    _TaskDetails->document()->setModified(false);
    TaskPageControl->setTabIcon(TaskPageControl->indexOf(TSTaskNote),
                                _TaskDetails->toPlainText().isEmpty()
                                    ? QIcon()
                                    : style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    TaskDel->setVisible(task);
    TaskPageControl->setUpdatesEnabled(true);
    emit StatusChanged(GetMinTaskStatus());
}

int TTaskPage::GetMinTaskStatus() const
{
    int lowest = -1;
    for (int i = 0; i < RowCount(); ++i) {
        const TMyData *task = ResolveTask(NodeAt(i));
        const int state = task ? GetTaskStatusState(task) : -1;
        // A state of -1 never lowers the result: for the states 2, -1 and 1 the value goes from -1
        // to 2, stays 2 and ends at 1.
        lowest = lowest == -1 ? state : state == -1 ? lowest : std::min(lowest, state);
    }
    return lowest;
}

// Deletes the row together with its task and makes the neighbour current, the row below or else
// the one above. The controls still show the old task afterwards, so callers follow up with
// showTask.
void TTaskPage::removeRow(QTreeWidgetItem *item)
{
    const int index = IndiTaskDataTree->indexOfTopLevelItem(item);
    QTreeWidgetItem *next = IndiTaskDataTree->topLevelItem(index + 1);
    if (!next)
        next = IndiTaskDataTree->topLevelItem(index - 1);
    // The node has to be read while its item exists, since the item is deleted a few lines further
    // on.
    TMyData *node = NodeAt(index);
    m_filling = true;
    IndiTaskDataTree->setCurrentItem(next);
    delete item;
    m_filling = false;
    // This check resolves the node and so has to come before DeletePersonTask. A stale m_added
    // would otherwise still point to the deleted task.
    if (node == m_added || ResolveTask(node) == m_added)
        m_added = nullptr;
    DeletePersonTask(node);
    markChanged();
    // The neighbour's row number may have moved up by one, so it is looked up again from the item.
    CurrentTask = next ? ResolveTask(NodeAt(IndiTaskDataTree->indexOfTopLevelItem(next))) : nullptr;
}

// Returns true when the page may move on, including when there was nothing to write or the task
// was removed. After a removal CurrentTask is the neighbour or null.
bool TTaskPage::StoreTask()
{
    TMyData *task = CurrentTask;
    if (!task)
        return true;
    const bool edited = _TaskTitel->isModified() || _TaskDetails->document()->isModified() ||
                        TaskPrioComboBox->currentIndex() != m_shownPriority ||
                        TaskStatusComboBox->currentIndex() != m_shownStatus;
    const bool noTitle = _TaskTitel->text().isEmpty();
    const bool noNote = _TaskDetails->toPlainText().isEmpty();
    // Only what the user left empty goes: a task just added, or one whose title and note were
    // cleared. An imported task without title or note is kept as it is while it is browsed.
    const bool emptied =
        task == m_added || _TaskTitel->isModified() || _TaskDetails->document()->isModified();
    if (noTitle && noNote && emptied) {
        if (QTreeWidgetItem *item = rowOf(task)) {
            removeRow(item);
            showTask();
            return true;
        }
    }
    if (!edited && task != m_added)
        return true; // browsing writes nothing
    // A note without a title is refused and the task stays as it was. Unedited tasks have already
    // returned above, so an imported one in this state does not block browsing.
    if (noTitle && !noNote) {
        ShowAppMessageBox(GetLangText("MissingTaskName"), MB_ICONEXCLAMATION);
        // The page is asked to the front first, then the tab is changed, so that the title field
        // is in view when it gets the focus.
        emit PageNeeded();
        TaskPageControl->setCurrentWidget(TSTaskData);
        _TaskTitel->setFocus();
        return false;
    }
    // The setters' results are gathered with |=, which still runs each call, and the person is
    // marked as changed only if one of them reports a change.
    bool changed = false;
    if (_TaskTitel->isModified())
        changed |= task->SetValueAt("DESC", _TaskTitel->text());
    if (TaskPrioComboBox->currentIndex() != m_shownPriority)
        changed |= SetTaskPriorityClass(task, TaskPrioComboBox->currentIndex());
    if (TaskStatusComboBox->currentIndex() != m_shownStatus)
        changed |= SetTaskStatus(task, TaskStatusComboBox->currentIndex(), todayGedcom());
    // Runs for every task that gets this far, whichever field was edited.
    changed |= EnsureTaskStartDate(task, todayGedcom());
    if (_TaskDetails->document()->isModified())
        changed |= task->SetValueAt("NOTE", _TaskDetails->toPlainText());
    // The stored values become the new baseline, so a second call writes nothing. It also has to
    // happen before refreshRow, which shows the typed title while the modified flag is set.
    _TaskTitel->setModified(false);
    _TaskDetails->document()->setModified(false);
    m_shownPriority = TaskPrioComboBox->currentIndex();
    m_shownStatus = TaskStatusComboBox->currentIndex();
    if (!noTitle || !noNote)
        m_added = nullptr;
    if (changed)
        markChanged();
    if (QTreeWidgetItem *item = rowOf(task))
        refreshRow(item);
    // The new values can move the row. The flag keeps any change of the current row during sorting
    // from starting another store.
    m_filling = true;
    IndiTaskDataTree->sortItems(IndiTaskDataTree->sortColumn(),
                                IndiTaskDataTree->header()->sortIndicatorOrder());
    m_filling = false;
    emit StatusChanged(GetMinTaskStatus());
    return true;
}

// Writes the two marks only; title and note wait for StoreTask.
void TTaskPage::writeMarks()
{
    TMyData *task = CurrentTask;
    if (!task || m_filling)
        return;
    bool changed = false;
    if (TaskPrioComboBox->currentIndex() != m_shownPriority)
        changed |= SetTaskPriorityClass(task, TaskPrioComboBox->currentIndex());
    if (TaskStatusComboBox->currentIndex() != m_shownStatus)
        changed |= SetTaskStatus(task, TaskStatusComboBox->currentIndex(), todayGedcom());
    // Moving the baseline keeps StoreTask from writing the same mark again. With status 0 shown
    // and 2 picked, SetTaskStatus gets 2, m_shownStatus becomes 2, and the later comparison finds
    // no difference.
    m_shownPriority = TaskPrioComboBox->currentIndex();
    m_shownStatus = TaskStatusComboBox->currentIndex();
    if (changed)
        markChanged();
    if (QTreeWidgetItem *item = rowOf(task))
        refreshRow(item);
    emit StatusChanged(GetMinTaskStatus());
}

void TTaskPage::rowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_filling)
        return;
    // The node is remembered instead of the row, because the store below may remove or reorder
    // rows.
    TMyData *wanted = current ? NodeAt(IndiTaskDataTree->indexOfTopLevelItem(current)) : nullptr;
    // The previous item is still valid after a refusal: StoreTask refuses only when there is a
    // note, and it removes a row only when there is none.
    if (!StoreTask()) {
        m_filling = true;
        IndiTaskDataTree->setCurrentItem(previous);
        m_filling = false;
        return;
    }
    // The store may have removed a row: find the wanted one again.
    QTreeWidgetItem *row = wanted ? rowOf(wanted) : nullptr;
    // If the store removed the old row, removeRow made its neighbour current, which need not be
    // the row the user clicked.
    if (row && IndiTaskDataTree->currentItem() != row) {
        m_filling = true;
        IndiTaskDataTree->setCurrentItem(row);
        m_filling = false;
    }
    if (row)
        CurrentTask = ResolveTask(wanted);
    showTask();
}

void TTaskPage::TaskAddClick()
{
    if (!m_person)
        return;
    // A task that is still empty is offered for filling instead of adding a second empty one
    // beside it.
    if (CurrentTask && _TaskTitel->text().isEmpty() && _TaskDetails->toPlainText().isEmpty()) {
        TaskPageControl->setCurrentWidget(TSTaskData);
        _TaskTitel->setFocus();
        return;
    }
    // The old task must be stored before CurrentTask is replaced, and a refusal keeps the user
    // there without adding anything.
    if (!StoreTask())
        return;
    // The start date is passed here as display text, unlike SetTaskStatus and EnsureTaskStartDate,
    // which get the GEDCOM form.
    m_added = AppendPersonTask(m_person, 1, GedcomDateToDisplay(CurrentDateContext(), todayGedcom()),
                               QString(), QString());
    markChanged();
    CurrentTask = m_added;
    FillTaskTree(m_added);
    // The focus is moved only when the page is on screen, so adding a task to a hidden page does
    // not take it from elsewhere.
    if (isVisible())
        _TaskTitel->setFocus();
}

// The task is removed without a store, so unsaved edits go with it. The second button is the
// default, which means pressing Enter at the question deletes nothing.
void TTaskPage::TaskDelClick()
{
    QTreeWidgetItem *item = IndiTaskDataTree->currentItem();
    if (!item)
        return;
    if (ShowAppMessageBox(FormatLangTextStr("DeleteThisTask", _TaskTitel->text()),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        removeRow(item);
        showTask();
    }
    FocusFirstEditField(TaskPageControl->currentWidget());
}
