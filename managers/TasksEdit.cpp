// The research task manager's edit area: showing and storing one task, the status filter
// menu, deleting a row and going to the task's person.
#include "managers/Tasks.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/TaskPage.h"

#include "fileformats/GedcomExport.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/NoteMemo.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/ValueTexts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

// Carries one task between its record and the edit fields. ShowTask fills the fields and has the
// shown priority and status remembered; isEdited compares the fields with them, and StoreTask
// writes the differences, then refreshes, sorts and filters the rows. The handlers for changing
// the filter and for going to a person store first, so pending edits reach the task they were made
// in before the selection can move on. CurrentTask is the resolved task, while a row holds its own
// node, which may be a link; deletion works on the row's node.
QString todayGedcom()
{
    return QString::fromLatin1(GetTodayGedcomDate());
}

} // namespace

void TTasksForm::ShowTask()
{
    TaskPageControl->setUpdatesEnabled(false);
    // With no row visible the edit area has nothing to belong to, so the current task is dropped
    // and the page, the delete button and the person button are hidden.
    if (!CurrentTask || VisibleRowCount() == 0)
        CurrentTask = nullptr;
    TMyData *task = CurrentTask;
    TaskPageControl->setVisible(task != nullptr);
    // m_shownPriority and m_shownStatus go along as the baseline for isEdited; without a fresh
    // baseline the next task would look edited as soon as it is shown.
    ShowTaskData({nullptr, _TaskTitel, TaskPrioComboBox, TaskStatusComboBox, _TaskDate, _TaskEndDate}, task,
                 m_shownPriority, m_shownStatus);
    SetMemoShown(_TaskDetails, task ? task->GetValueAt("NOTE") : QString());
    TaskPageControl->setTabIcon(TaskPageControl->indexOf(TSTaskNote),
                                _TaskDetails->toPlainText().isEmpty()
                                    ? QIcon()
                                    : style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    TaskDel->setVisible(task != nullptr);
    GotoPerson->setVisible(task != nullptr);
    TaskPageControl->setUpdatesEnabled(true);
    if (isVisible())
        FocusFirstEditField(TaskPageControl->currentWidget());
}

// A combo box counts as edited only while it differs from the baseline: going from index 1 to 2
// and back to 1 leaves nothing to store.
bool TTasksForm::isEdited() const
{
    return _TaskTitel->isModified() || TaskPrioComboBox->currentIndex() != m_shownPriority ||
           TaskStatusComboBox->currentIndex() != m_shownStatus || MemoChanged(_TaskDetails);
}

bool TTasksForm::StoreTask(TMyData *task)
{
    if (!task)
        return true;
    if (!isEdited())
        return true; // browsing writes nothing, also past an imported task without title
    if (_TaskTitel->text().isEmpty()) {
        ShowAppMessageBox(GetLangText("MissingTaskName"), MB_ICONWARNING);
        _TaskTitel->setFocus();
        return false;
    }
    // The writes are joined with |=, which evaluates its right side even when changed is already
    // true; a short-circuiting || would skip the later writes.
    bool changed = false;
    if (_TaskTitel->isModified())
        changed |= task->SetValueAt("DESC", _TaskTitel->text());
    // An index of -1 means that no entry is selected, and then the task keeps its priority. The
    // baseline moves along after the write, so a second StoreTask finds nothing to do.
    if (TaskPrioComboBox->currentIndex() != m_shownPriority && TaskPrioComboBox->currentIndex() >= 0) {
        changed |= SetTaskPriorityClass(task, TaskPrioComboBox->currentIndex());
        m_shownPriority = TaskPrioComboBox->currentIndex();
    }
    const int status = TaskStatusComboBox->currentIndex();
    if (status != m_shownStatus && status >= 0) {
        changed |= SetTaskStatus(task, status, todayGedcom());
        m_shownStatus = status;
    }
    changed |= EnsureTaskStartDate(task, GedcomDateToDisplay(CurrentDateContext(), todayGedcom()));
    if (MemoChanged(_TaskDetails))
        changed |= task->SetValueAt("NOTE", MemoNoteText(_TaskDetails));
    // Clearing both modified flags completes the new baseline; the texts stay in the fields and
    // are no longer pending.
    _TaskTitel->setModified(false);
    _TaskDetails->document()->setModified(false);
    if (task == CurrentTask) {
        // A status set or taken back gives or takes the end date; the start date may be new.
        _TaskDate->setText(ShownTaskStartDate(task));
        _TaskEndDate->setText(ShownTaskEndDate(task));
    }
    if (changed) {
        // A shared task record has no owner: the data still counts as changed.
        SetDataChanged(CurrentFamily(), true);
        if (TPerson *owner = task->GetOwnerPerson()) {
            owner->SetChanged(true);
            owner->StampChangeDate();
        }
    }
    // Several rows can link to the same shared record, so the rows are compared by their resolved
    // task and each match is refreshed, not just the current one.
    for (int i = 0; i < RowCount(); ++i)
        if (ResolveTask(NodeAt(i)) == task)
            refreshRow(IndiTaskDataTree->topLevelItem(i));
    m_filling = true;
    resort();
    m_filling = false;
    // The filter runs last because a new status can take the task out of the shown set.
    ApplyStatusFilter();
    return true;
}

void TTasksForm::OKClick()
{
    StoreTask(CurrentTask);
    accept();
}

void TTasksForm::UebernahmeClick()
{
    StoreTask(CurrentTask);
}

void TTasksForm::AbbruchClick()
{
    reject();
}

void TTasksForm::TaskDelClick()
{
    QTreeWidgetItem *item = IndiTaskDataTree->currentItem();
    if (item && ShowAppMessageBox(FormatLangTextStr("DeleteThisTask", _TaskTitel->text()),
                                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        const int index = IndiTaskDataTree->indexOfTopLevelItem(item);
        // The neighbour is looked up before the row goes. Of rows 0 to 2, deleting row 2 finds
        // nothing at 3 and takes row 1; deleting the sole row leaves next null.
        QTreeWidgetItem *next = IndiTaskDataTree->topLevelItem(index + 1);
        if (!next)
            next = IndiTaskDataTree->topLevelItem(index - 1);
        TMyData *node = static_cast<TMyData *>(item->data(0, Qt::UserRole).value<void *>());
        // The owner is reached through the node, so it has to be marked before DeleteChildAt takes
        // the node away.
        if (TPerson *owner = node ? node->GetOwnerPerson() : nullptr)
            owner->SetChanged(true);
        SetDataChanged(CurrentFamily(), true);
        m_filling = true;
        delete item;
        m_filling = false;
        // For a link only the link goes; the shared record stays.
        if (TMyData *parent = node ? node->GetParent() : nullptr)
            parent->DeleteChildAt(parent->IndexOfChild(node));
        // CurrentTask may be the very node just deleted, so it is cleared before another row is
        // selected.
        CurrentTask = nullptr;
        SelectRow(next);
        updateCount();
    }
    FocusFirstEditField(TaskPageControl->currentWidget());
}

void TTasksForm::GotoPersonClick()
{
    QTreeWidgetItem *item = IndiTaskDataTree->currentItem();
    if (!item)
        return;
    TPerson *person = nullptr;
    if (CurrentTask) {
        StoreTask(CurrentTask);
        person = CurrentTask->GetOwnerPerson();
    }
    // A shared record has no owner person; the link in the row does, and it names the person the
    // task was listed for.
    if (!person) {
        TMyData *node = static_cast<TMyData *>(item->data(0, Qt::UserRole).value<void *>());
        person = node ? node->GetOwnerPerson() : nullptr;
    }
    if (!person)
        return;
    SelectedPerson = person;
    reject();
}

void TTasksForm::TasksViewChangeClick()
{
    if (CurrentTask)
        StoreTask(CurrentTask);
    // One bit per status: open 1, pending 2, done 4. Open and done checked give 5, all three give
    // 7, and at 7 "show all" has nothing to add and is disabled.
    StatusFilter = (TasksOpen->isChecked() ? 1 : 0) + (TasksPending->isChecked() ? 2 : 0) +
                   (TasksDone->isChecked() ? 4 : 0);
    ShowAll->setEnabled(StatusFilter != 7);
    TasksDoneShow->setVisible(!ShowAll->isEnabled());
    TasksDoneHide->setVisible(ShowAll->isEnabled());
    ApplyStatusFilter();
    // If the earlier filter left no current task and the new one shows rows, the first of them is
    // selected so that the edit area is filled again.
    if (!CurrentTask && VisibleRowCount() > 0)
        selectFirstVisibleRow();
}

void TTasksForm::ShowAllClick()
{
    if (CurrentTask)
        StoreTask(CurrentTask);
    for (QAction *action : {TasksOpen, TasksPending, TasksDone})
        action->setChecked(true);
    // The shared path computes the filter from the three checked actions, which gives 7, and sets
    // the buttons to match.
    TasksViewChangeClick();
}
