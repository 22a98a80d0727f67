// The person editor's "Aufgaben" page: the research tasks of the edited person in a sortable
// list and the selected task's title, priority, status, dates and note. A task is written when
// the user leaves it, and only what the user changed; a task the user added and left empty, or
// emptied, is removed then, while an imported task without title or note stays as it is.
#pragma once

#include <QIcon>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMyData;
class TPerson;

/// The controls of one task's "Allgemein" page; the tasks page and the task manager both build
/// theirs with BuildTaskDataPage.
struct TTaskDataControls {
    QWidget *Page = nullptr;
    QLineEdit *_TaskTitel = nullptr;
    QComboBox *TaskPrioComboBox = nullptr;
    QComboBox *TaskStatusComboBox = nullptr;
    QLabel *_TaskDate = nullptr;
    QLabel *_TaskEndDate = nullptr;
};
TTaskDataControls BuildTaskDataPage();
/// The start and completion date of a task as the task pages show them.
QString ShownTaskStartDate(const TMyData *task);
QString ShownTaskEndDate(const TMyData *task);
/// Shows the task (or nothing for null) in the controls, none of them marked as edited; the
/// priority class and status shown are returned in the two numbers (-1 for none).
void ShowTaskData(const TTaskDataControls &controls, const TMyData *task, int &shownPriority,
                  int &shownStatus);

class TTaskPage : public QWidget
{
    Q_OBJECT
public:
    explicit TTaskPage(QWidget *parent = nullptr);

    QTreeWidget *IndiTaskDataTree = nullptr;
    QToolButton *TaskAdd = nullptr;
    QToolButton *TaskDel = nullptr;
    QTabWidget *TaskPageControl = nullptr;
    QWidget *TSTaskData = nullptr;
    QWidget *TSTaskNote = nullptr;
    QLineEdit *_TaskTitel = nullptr;
    QComboBox *TaskPrioComboBox = nullptr;
    QComboBox *TaskStatusComboBox = nullptr;
    QLabel *_TaskDate = nullptr;
    QLabel *_TaskEndDate = nullptr;
    QPlainTextEdit *_TaskDetails = nullptr;

    /// The task shown (the shared record for a link), or null.
    TMyData *CurrentTask = nullptr;

    /// Fills the list with the person's tasks (null: none) and shows the first.
    void ShowPerson(TPerson *person);
    /// Fills the list again and shows the task (null: the current one, else the first).
    void FillTaskTree(TMyData *select = nullptr);
    /// Writes the shown task; false when the user must still give it a title.
    bool StoreTask();
    void TaskAddClick();
    void TaskDelClick();
    /// The lowest status state of the listed tasks (-1 none).
    int GetMinTaskStatus() const;
    int RowCount() const;
    TPerson *Person() const { return m_person; }
    /// The "_TODO" node of a row (the link for a linked task).
    TMyData *NodeAt(int row) const;
    static QIcon PriorityIcon(int priorityClass);
    static QIcon StatusIcon(int state);

signals:
    /// The page's tab picture: the lowest status state (-1: no task).
    void StatusChanged(int minStatus);
    /// A store was refused: the page must be in front.
    void PageNeeded();

private:
    void showTask();
    void refreshRow(QTreeWidgetItem *item);
    void rowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    QTreeWidgetItem *rowOf(const TMyData *task) const;
    void removeRow(QTreeWidgetItem *item);
    void markChanged();

    TPerson *m_person = nullptr;
    TMyData *m_added = nullptr; ///< the task the add button made, until it is filled
    /// Writes the chosen priority and status into the shown task at once.
    void writeMarks();
    int m_shownPriority = -1;
    int m_shownStatus = -1;
    bool m_filling = false;
};
