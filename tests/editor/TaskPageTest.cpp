// The research tasks of the person editor: the writes in both task shapes, and which tasks the
// page removes when the user leaves them.
#include "EditorTestSupport.h"

#include "editor/TaskPage.h"
#include "model/MyData.h"
#include "model/TaskRecords.h"
#include "model/ValueTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

using editortest::EditorFamily;

// Runs the same steps on both shapes: one writes the status as words, the other as digits, and
// each has its own tags for end date and priority.
TEST(TaskRecords, StatusAndPriorityAreWrittenInTheTaskShape)
{
    struct Case {
        bool record;
        const char *open, *done, *endTag, *priorityTag;
    };
    for (const Case &c :
         {Case{false, "open", "completed", "_CDATE", "PRTY"}, Case{true, "0", "1", "_DATE3", "_PRIORITY"}}) {
        TMyData task;
        // This start date is the only thing that sets the two tasks apart, and the functions
        // choose the shape by it.
        if (c.record)
            task.AddValueAt("_DATE2", QStringLiteral("1 JAN 2020"));
        const QString today = QStringLiteral("05 MAR 2024");
        EXPECT_TRUE(SetTaskStatus(&task, 2, today));
        EXPECT_EQ(task.GetValueAt("STAT"), QLatin1String(c.done));
        EXPECT_EQ(task.GetValueAt(c.endTag), today);
        // The result tells whether something was written: the task already has status 2, so a
        // later day changes nothing.
        EXPECT_FALSE(SetTaskStatus(&task, 2, QStringLiteral("06 MAR 2024"))); // the date stays
        EXPECT_TRUE(SetTaskStatus(&task, 0, today));
        EXPECT_EQ(task.GetValueAt("STAT"), QLatin1String(c.open));
        // Reopening the task takes its end date away again.
        EXPECT_FALSE(task.HasChild(c.endTag));
        EXPECT_EQ(GetTaskStatusState(&task), 0);
        EXPECT_TRUE(SetTaskPriorityClass(&task, 2));
        // Class 2 is stored as 8 and read back as class 2.
        EXPECT_EQ(task.GetValueAt(c.priorityTag), QStringLiteral("8"));
        EXPECT_EQ(TaskPriorityClass(&task), 2);
        // The record shape already has its start date from above, so only the other task gets one.
        EXPECT_EQ(EnsureTaskStartDate(&task, today), !c.record);
    }
}

TEST_F(EditorFamily, TasksLeftEmptyByTheUserGoWhileImportedTitlelessTasksStay)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *imported = anna->GetIndiNode()->AddValueAt("_TODO", QString());
    imported->AddValueAt("STAT", QStringLiteral("open"));
    TMyData *named = anna->GetIndiNode()->AddValueAt("_TODO", QString());
    named->AddValueAt("DESC", QStringLiteral("Taufbuch"));
    named->AddValueAt("STAT", QStringLiteral("pending"));
    TTaskPage page;
    page.ShowPerson(anna);
    ASSERT_EQ(page.RowCount(), 2);
    // Browsing over the task without title or note keeps it and writes nothing.
    for (int round = 0; round < 2; ++round)
        for (int row = 0; row < 2; ++row)
            page.IndiTaskDataTree->setCurrentItem(page.IndiTaskDataTree->topLevelItem(row));
    // Two rounds are needed: the first leaves row 0 for row 1, and the second also leaves row 1
    // for row 0.
    EXPECT_EQ(anna->GetTagCount("_TODO"), 2);
    EXPECT_FALSE(anna->IsChanged());
    // A task added and left empty goes when the user moves on.
    page.TaskAddClick();
    ASSERT_EQ(anna->GetTagCount("_TODO"), 3);
    page.IndiTaskDataTree->setCurrentItem(page.IndiTaskDataTree->topLevelItem(0));
    EXPECT_EQ(anna->GetTagCount("_TODO"), 2);
    EXPECT_EQ(page.RowCount(), 2);
    // Title and note cleared by the user: the task goes too.
    page.IndiTaskDataTree->setCurrentItem(nullptr);
    // The row is searched by its node, so the test does not depend on how the page orders the
    // tasks.
    for (int row = 0; row < page.RowCount(); ++row)
        if (page.NodeAt(row) == named)
            page.IndiTaskDataTree->setCurrentItem(page.IndiTaskDataTree->topLevelItem(row));
    ASSERT_EQ(page.CurrentTask, named);
    page._TaskTitel->clear();
    // Marks the emptied title as the user's own edit, as typing would.
    page._TaskTitel->setModified(true);
    EXPECT_TRUE(page.StoreTask());
    EXPECT_EQ(anna->GetTagCount("_TODO"), 1);
    // The imported task has no title either, but nobody edited it, so it is the one that remains.
    EXPECT_EQ(anna->FindNthChild("_TODO", 0), imported);
}

TEST_F(EditorFamily, PriorityAndStatusAreWrittenTheMomentTheyArePicked)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *task = anna->GetIndiNode()->AddValueAt("_TODO", QString());
    task->AddValueAt("DESC", QStringLiteral("Taufbuch"));
    task->AddValueAt("STAT", QStringLiteral("open"));
    TTaskPage page;
    page.ShowPerson(anna);
    page.IndiTaskDataTree->setCurrentItem(page.IndiTaskDataTree->topLevelItem(0));
    ASSERT_EQ(page.CurrentTask, task);
    page.TaskPrioComboBox->setCurrentIndex(0);
    // Setting the index from code does not emit activated(), which Qt sends only for a choice by
    // the user, so the test emits it itself.
    emit page.TaskPrioComboBox->activated(0);
    page.TaskStatusComboBox->setCurrentIndex(2);
    emit page.TaskStatusComboBox->activated(2);
    EXPECT_EQ(TaskPriorityClass(task), 0) << "without leaving the task";
    EXPECT_EQ(GetTaskStatusState(task), 2);
    EXPECT_TRUE(anna->IsChanged());
}
