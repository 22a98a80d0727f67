// The research task manager: every "_TODO" of every person of the open file in one sortable
// list with a status filter, and the selected task edited (title, priority, status, note).
// A task linked from a person to a shared "_TODO" record is edited in that record; deleting
// such a row removes only the link. Tasks are written only when the user changed something,
// so browsing leaves the data as it was.
#pragma once

#include "foundation/ui/TntForm.h"
#include "model/TaskRecords.h" // ResolveTask, TaskPriorityClass

#include <QIcon>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMyData;
class TPerson;

class TTasksForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TTasksForm(QWidget *parent = nullptr);
    ~TTasksForm() override;

    QTreeWidget *IndiTaskDataTree = nullptr;
    QTabWidget *TaskPageControl = nullptr;
    QWidget *TSTaskData = nullptr;
    QWidget *TSTaskNote = nullptr;
    QLineEdit *_TaskTitel = nullptr;
    QComboBox *TaskPrioComboBox = nullptr;
    QComboBox *TaskStatusComboBox = nullptr;
    QLabel *_TaskDate = nullptr;
    QLabel *_TaskEndDate = nullptr;
    QPlainTextEdit *_TaskDetails = nullptr;
    QToolButton *TaskDel = nullptr;
    QToolButton *TasksDoneShow = nullptr;
    QToolButton *TasksDoneHide = nullptr;
    QToolButton *GotoPerson = nullptr;
    QToolButton *PrintThisList = nullptr; ///< closes the window asking for the task list
    QLabel *Treffer = nullptr;
    QLabel *_TasksCount = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Uebernahme = nullptr;
    QMenu *TaskView = nullptr;
    QAction *TasksOpen = nullptr;
    QAction *TasksPending = nullptr;
    QAction *TasksDone = nullptr;
    QAction *ShowAll = nullptr;

    TMyData *CurrentTask = nullptr;
    TPerson *SelectedPerson = nullptr;
    bool PrintList = false;
    int StatusFilter = 7;

    /// Fills the list and shows the window modally ("NoTasks" when the file has none).
    void FillTaskTree();
    /// Fills the list only; returns the number of rows.
    int FillRows();
    int RowCount() const;
    int VisibleRowCount() const;
    /// The "_TODO" node of a row (a link or the task itself).
    TMyData *NodeAt(int row) const;
    QTreeWidgetItem *RowOfNode(const TMyData *node) const;
    void SelectRow(QTreeWidgetItem *item);
    void ShowTask();
    /// Writes the edits into the task; false (nothing written) for an empty title.
    bool StoreTask(TMyData *task);
    void ApplyStatusFilter();

    // ---- handlers
    void OKClick();
    void UebernahmeClick();
    void AbbruchClick();
    void TaskDelClick();
    void GotoPersonClick();
    void TasksViewChangeClick();
    void ShowAllClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildDataPage();
    QTreeWidgetItem *addRow(TMyData *node);
    void refreshRow(QTreeWidgetItem *item);
    void rowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void selectFirstVisibleRow();
    void updateCount();
    void resort();
    bool isEdited() const;

    bool m_filling = false;
    int m_shownPriority = -1;
    int m_shownStatus = -1;
    QIcon m_priorityIcons[3];
    QIcon m_statusIcons[3];
};

TTasksForm &TasksForm();
TTasksForm *TasksFormIfMade();
void ReleaseTasksForm();
