// The research task list written as a text file: status boxes and detail lines, the
// status filter, the three orders, shared task records and the full-text search.
#include "ListTestSupport.h"

#include "foundation/MessageBox.h"
#include "localisation/Settings.h"
#include "reports/ListDruckForm.h"
#include "reports/ListWriterState.h"
#include "reports/TaskList.h"

namespace
{

const char *const kTasks = R"(
0 @I1@ INDI
1 NAME Hans /Meier/
1 _TODO
2 DESC Taufe suchen
2 STAT open
2 PRTY 1
2 DATE 01.02.2020
1 _TODO @T1@
0 @I2@ INDI
1 NAME Eva /Adler/
1 OCCU Lehrerin
1 _TODO @T1@
1 _TODO
2 DESC Grab finden
2 NOTE Friedhof Nord
2 PRTY x
0 @I3@ INDI
1 NAME Otto /Kunz/
0 @T1@ _TODO
1 DESC Volkszählung prüfen
1 STAT completed
1 PRTY 10
1 _CDATE 3 MAR 2021
)";

class TaskListTest : public listtest::BuilderTest
{
protected:
    TaskListTest() { load(kTasks); }
    ~TaskListTest() override { ListRuntimeChoices() = TListRuntimeChoices(); }
    std::string tasks(int sort, int status = 7)
    {
        Settings().Druck.TLSort = sort;
        Settings().Druck.TLStatus = status;
        return writeText([](int target) { return int(CreateTaskList(target)); })
            .mid(1)
            .join(u'|')
            .toStdString();
    }
};

} // namespace

TEST_F(TaskListTest, OrdersStatusFilterAndSharedRecords)
{
    const std::string grab = "Grab finden|Friedhof Nord|Priority: medium";
    const std::string taufe = "[ ]  Taufe suchen|Status: open|Priority: high|Started: 01.02.2020";
    const std::string census = "[X]  Volkszählung prüfen|Status: done|Priority: low|Finished: 03/03/2021";
    // The person heading is the name alone (no occupation or dates), whatever the list settings.
    const std::string eva = "Adler, Eva";
    const std::string hans = "Meier, Hans";
    // By status: without status first; the heading comes again when the person changes.
    EXPECT_EQ(tasks(0), eva + "|" + grab + "|" + hans + "|" + taufe + "|" + eva + "|" + census + "|" + hans +
                            "|" + census);
    // By priority: 1, 5 ("x" is not a number), then 10 after them.
    EXPECT_EQ(tasks(1),
              hans + "|" + taufe + "|" + eva + "|" + grab + "|" + census + "|" + hans + "|" + census);
    // By person: one heading per person; the shared record under each of its persons.
    EXPECT_EQ(tasks(2), eva + "|" + grab + "|" + census + "|" + hans + "|" + taufe + "|" + census);
    // Open only: tasks without status count as open.
    EXPECT_EQ(tasks(2, 1), eva + "|" + grab + "|" + hans + "|" + taufe);
}

TEST_F(TaskListTest, FullTextSearchWithinPersonOrTask)
{
    TListRuntimeChoices &run = ListRuntimeChoices();
    run.TaskFullText = true;
    run.TaskSearchText = QStringLiteral("Lehrerin");
    run.TaskWithinPerson = true;
    EXPECT_EQ(tasks(2), "Adler, Eva|Grab finden|Friedhof Nord|Priority: medium|[X]  Volkszählung prüfen|"
                        "Status: done|Priority: low|Finished: 03/03/2021");
    run.TaskSearchText = QStringLiteral("Grab");
    run.TaskWithinPerson = false;
    EXPECT_EQ(tasks(2), "Adler, Eva|Grab finden|Friedhof Nord|Priority: medium");
}

TEST_F(TaskListTest, AllStatusBoxesOffFindNothing)
{
    Settings().Druck.TLStatus = 0;
    TScriptedMessageBoxes boxes{IDOK};
    EXPECT_FALSE(CreateTaskList(ListTargetFile));
    EXPECT_EQ(boxes.Texts().value(0), QStringLiteral("No match found."));
}
