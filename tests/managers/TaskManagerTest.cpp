// The research task manager and the automatic tasks through the real main window: status and
// priority readings, filter and sorting, storing only what was edited, deleting a link, and the
// four rules of the automatic tasks with their proposals accepted.
#include "PlaceManagerSupport.h"

#include "editor/EingabeForm.h"
#include "editor/TaskPage.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "managers/Autotasks.h"
#include "managers/PersonResultsForm.h"
#include "managers/Tasks.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using wzhtest::OnceShown;

namespace
{

// Every task of I1 differs in priority and status; I2 links to a shared record of record style.
const char *const kTasks = "0 @I1@ INDI\n1 NAME Anna /Alt/\n"
                           "1 _TODO\n2 DESC hoch offen\n2 PRTY 2\n2 STAT 0\n2 DATE 01.01.2020\n"
                           "1 _TODO\n2 DESC mittel erledigt\n2 PRTY 3\n2 STAT 1\n"
                           "1 _TODO\n2 DESC sechs in Arbeit\n2 PRTY 6\n2 STAT pending\n"
                           "1 _TODO\n2 DESC niedrig sonstig\n2 PRTY 7\n2 STAT vielleicht\n"
                           "1 _TODO\n2 DESC ohne alles\n"
                           "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 _TODO @T1@\n"
                           "0 @T1@ _TODO\n1 DESC geteilt\n1 _PRIORITY 8\n1 STAT 0\n1 _DATE2 05 MAR 2024";

/// Every value of every record, to see that nothing was written.
QStringList taskManagerTestAllValues()
{
    // The roots of all record types go onto one explicit stack, and each popped node then pushes
    // its own children. The resulting order runs back to front, but it is the same for an
    // unchanged tree, so two snapshots can be compared with a plain ==.
    QStringList values;
    std::vector<const TMyData *> stack;
    for (int t = 0; t < CurrentFamily().Database->GetRecordTypeCount(); ++t) {
        const TRecordList *list = CurrentFamily().Database->GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            stack.push_back(list->At(i));
    }
    while (!stack.empty()) {
        const TMyData *node = stack.back();
        stack.pop_back();
        values << QString::fromLatin1(node->GetTag()) + u' ' + node->GetValue();
        for (int c = 0; c < node->GetChildCount(); ++c)
            stack.push_back(node->GetChild(c));
    }
    return values;
}

// Finds a row by the title in column 3 and takes the first match, so it relies on the test data
// giving each task its own title. Returns null when nothing matches; hidden rows are found as
// well.
QTreeWidgetItem *rowWithTitle(TTasksForm &window, const QString &title)
{
    for (int i = 0; i < window.RowCount(); ++i)
        if (window.IndiTaskDataTree->topLevelItem(i)->text(3) == title)
            return window.IndiTaskDataTree->topLevelItem(i);
    return nullptr;
}

// Reads column 3 from top to bottom, so the list follows the current sorting. Hidden rows are
// skipped by default, which means an index in the result counts visible rows and not tree
// positions.
QStringList titlesInOrder(TTasksForm &window, bool visibleOnly = true)
{
    QStringList titles;
    for (int i = 0; i < window.RowCount(); ++i)
        if (!visibleOnly || !window.IndiTaskDataTree->topLevelItem(i)->isHidden())
            titles << window.IndiTaskDataTree->topLevelItem(i)->text(3);
    return titles;
}

} // namespace

class TaskManagerTest : public PlaceManagerTest
{
protected:
    // Puts the task window into a known state without showing it: all three status kinds visible,
    // rows built from the open family, sorted by status. Open must have run before. The filter is
    // set before FillRows so that a filter left from earlier use cannot affect the rows.
    TTasksForm &Fill()
    {
        TTasksForm &window = TasksForm();
        for (QAction *action : {window.TasksOpen, window.TasksPending, window.TasksDone})
            action->setChecked(true);
        // Setting the actions from code does not trigger them, so the mask is set by hand to agree
        // with them. It is a bit mask: 7 shows all three kinds, and clearing the bit for open
        // tasks leaves 6.
        window.StatusFilter = 7;
        window.FillRows();
        window.IndiTaskDataTree->sortByColumn(1, Qt::AscendingOrder);
        return window;
    }
};

TEST_F(TaskManagerTest, StatusAndPriorityReadingsAndTheirOrder)
{
    Open(kTasks);
    TTasksForm &window = Fill();
    // Five tasks stand directly under I1 and one row comes from the link of I2. The shared record
    // gets no second row of its own.
    ASSERT_EQ(window.RowCount(), 6);
    // A null statusText stands for the unknown status, which must appear as its raw text; an empty
    // one means an empty cell; anything else is a language key. The two numbers are the expected
    // combo box positions, with -1 for no selection.
    struct Case {
        const char *title;
        const char *statusText;
        int priorityClass;
        int statusItem;
    };
    // Priority 2 falls into class 0, 3 and 6 into class 1, 7 and 8 into class 2, and a missing
    // priority also into class 1. The digits 0 and 1 read as open and completed, just like the
    // status words. An unknown status keeps its text in the row but selects item 0 in the box.
    const Case cases[] = {
        {"hoch offen", "GEDCOM.STAT.OPEN", 0, 0},
        {"mittel erledigt", "GEDCOM.STAT.COMPLETED", 1, 2},
        {"sechs in Arbeit", "GEDCOM.STAT.PENDING", 1, 1},
        {"niedrig sonstig", nullptr, 2, 0},
        {"ohne alles", "", 1, -1},
        {"geteilt", "GEDCOM.STAT.OPEN", 2, 0},
    };
    for (const Case &c : cases) {
        QTreeWidgetItem *row = rowWithTitle(window, QString::fromLatin1(c.title));
        ASSERT_TRUE(row) << c.title;
        // The null test has to come first: a QByteArray made from a null pointer is empty too, so
        // the unknown status would otherwise be taken for the missing one.
        const QString status = !c.statusText                        ? QStringLiteral("vielleicht")
                               : QByteArray(c.statusText).isEmpty() ? QString()
                                                                    : GetLangText(c.statusText);
        EXPECT_EQ(row->text(1), status) << c.title;
        // Making the row current loads its task into the two combo boxes, so this must happen
        // before they are read.
        window.IndiTaskDataTree->setCurrentItem(row);
        EXPECT_EQ(window.TaskPrioComboBox->currentIndex(), c.priorityClass) << c.title;
        EXPECT_EQ(window.TaskStatusComboBox->currentIndex(), c.statusItem) << c.title;
    }
    // Status order: open, pending, completed, then anything else.
    window.IndiTaskDataTree->sortByColumn(1, Qt::AscendingOrder);
    // The two open tasks take positions 0 and 1 in either order, which is why the checks start
    // with the pending task at 2 and the completed one at 3.
    const QStringList byStatus = titlesInOrder(window);
    EXPECT_EQ(byStatus.indexOf("sechs in Arbeit"), 2);
    EXPECT_EQ(byStatus.indexOf("mittel erledigt"), 3);
    // Priority order: a missing priority reads 0 and comes first; the shared record reads 7.
    window.IndiTaskDataTree->sortByColumn(0, Qt::AscendingOrder);
    // The sort keys are 0, 2, 3, 6, 7 and 7. The first four are distinct and can be checked as a
    // list; the last two tie, so their order is left open. The missing priority sorts first
    // although its combo box shows the middle class.
    const QStringList byPriority = titlesInOrder(window);
    ASSERT_EQ(byPriority.size(), 6);
    EXPECT_EQ(byPriority.mid(0, 4),
              QStringList({"ohne alles", "hoch offen", "mittel erledigt", "sechs in Arbeit"}));
    EXPECT_TRUE(byPriority.mid(4).contains("geteilt")); // 7, as "niedrig sonstig"
    EXPECT_FALSE(FamilyDataChanged());
}

TEST_F(TaskManagerTest, TheFilterHidesOnlyKnownStatusesAndKeepsACurrentTask)
{
    Open(kTasks);
    TTasksForm &window = Fill();
    // The selected task is one that the next step hides, so the window has to move on to another
    // current task.
    window.SelectRow(rowWithTitle(window, QStringLiteral("hoch offen")));
    window.TasksOpen->setChecked(false);
    // Unticking the action from code does not run its handler, so it is called here to rebuild the
    // mask and hide the rows.
    window.TasksViewChangeClick();
    EXPECT_EQ(window.StatusFilter, 6);
    // Six rows minus the two open ones. The unknown and the missing status belong to none of the
    // three filter kinds and stay visible.
    EXPECT_EQ(window._TasksCount->text(), QStringLiteral("4"));
    EXPECT_FALSE(titlesInOrder(window).contains("hoch offen"));
    EXPECT_TRUE(titlesInOrder(window).contains("niedrig sonstig"));
    ASSERT_NE(window.CurrentTask, nullptr);
    EXPECT_FALSE(window.IndiTaskDataTree->currentItem()->isHidden());
    EXPECT_TRUE(window.ShowAll->isEnabled());
    // The window itself is not shown in this test, so isVisible would be false in any case;
    // isVisibleTo tells whether the widget would appear together with the window.
    EXPECT_TRUE(window.TasksDoneHide->isVisibleTo(&window));

    // Showing everything restores the full mask and the count, and disables its own button since
    // nothing is filtered any more.
    window.ShowAllClick();
    EXPECT_EQ(window.StatusFilter, 7);
    EXPECT_EQ(window._TasksCount->text(), QStringLiteral("6"));
    EXPECT_FALSE(window.ShowAll->isEnabled());
}

TEST_F(TaskManagerTest, BrowsingAndCancelWriteNothing)
{
    Open(kTasks);
    // The snapshot complements the changed flag: it also reveals a write that leaves the flag
    // unset.
    const QStringList before = taskManagerTestAllValues();
    // The callback is registered before the menu item is triggered, because the checks after the
    // trigger depend on it having run.
    OnceShown<TTasksForm>([](TTasksForm *window) {
        // Each task is loaded into the edit fields once and left again, so a field that counts
        // loading as an edit would show up as a changed value.
        for (int i = 0; i < window->RowCount(); ++i)
            window->IndiTaskDataTree->setCurrentItem(window->IndiTaskDataTree->topLevelItem(i));
        window->ShowAllClick();
        window->AbbruchClick();
    });
    form->Item("Aufgabenverwaltung")->trigger();
    EXPECT_EQ(taskManagerTestAllValues(), before);
    EXPECT_FALSE(FamilyDataChanged());
}

TEST_F(TaskManagerTest, APickedTaskOpensTheEditorOnItsTasksPage)
{
    Open(kTasks);
    Settings().Allgemein.InputMode = 2; // the page is offered in complete input mode
    // The start values null and -1 make the final checks fail if the editor never opens, instead
    // of letting the test pass unnoticed.
    TPerson *shown = nullptr;
    int page = -1;
    OnceShown<TTasksForm>([&](TTasksForm *window) {
        // This inner callback is registered while the task window is up, ready for the editor that
        // the GotoPerson click opens. Person and page are read before the editor is rejected.
        OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
            shown = CurrentFamily().CurrentPerson;
            page = editor->PageControlMain->currentIndex();
            editor->reject();
        });
        window->IndiTaskDataTree->setCurrentItem(rowWithTitle(*window, QStringLiteral("hoch offen")));
        window->GotoPerson->click();
    });
    // The scripted answers must exist before the trigger, since the message boxes come up while it
    // runs.
    TScriptedMessageBoxes boxes{IDNO, IDNO}; // no sex to enter now
    form->Item("Aufgabenverwaltung")->trigger();
    EXPECT_EQ(shown, Person("@I1@"));
    EXPECT_EQ(page, int(PageTasks));
}

// The task manager's rows and the editor's task page show the same picture for the same
// priority and status.
TEST_F(TaskManagerTest, TheManagerAndTheEditorShowTheSamePriorityAndStatusPictures)
{
    Open(kTasks);
    Settings().Allgemein.InputMode = 2;
    // QIcon offers no comparison by content, so both sides are rendered at the same 14 by 14 size
    // and compared as images.
    const auto picture = [](QTreeWidgetItem *row, int column) {
        return row->icon(column).pixmap(QSize(14, 14)).toImage();
    };
    // The manager's priority and status pictures, keyed by task title. They are collected before
    // the editor opens, so that its rows can be looked up by the same titles.
    QMap<QString, std::pair<QImage, QImage>> inManager;
    // Counts the compared rows, because an empty tree in the editor would otherwise pass without a
    // single comparison.
    int compared = 0;
    OnceShown<TTasksForm>([&](TTasksForm *window) {
        for (int i = 0; i < window->RowCount(); ++i) {
            QTreeWidgetItem *row = window->IndiTaskDataTree->topLevelItem(i);
            inManager[row->text(3)] = {picture(row, 0), picture(row, 1)};
        }
        OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
            auto *tree = editor->findChild<QTreeWidget *>(QStringLiteral("IndiTaskDataTree"));
            ASSERT_TRUE(tree);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = tree->topLevelItem(i);
                ASSERT_TRUE(inManager.contains(row->text(3))) << row->text(3).toStdString();
                // operator[] would insert a pair of empty images for an unknown title; the
                // assertion before it rules that out.
                const auto &[priority, status] = inManager[row->text(3)];
                EXPECT_EQ(picture(row, 0), priority) << "priority of " << row->text(3).toStdString();
                EXPECT_EQ(picture(row, 1), status) << "status of " << row->text(3).toStdString();
                ++compared;
            }
            editor->reject();
        });
        // The current row decides whose editor opens, here that of I1.
        window->IndiTaskDataTree->setCurrentItem(rowWithTitle(*window, QStringLiteral("hoch offen")));
        window->GotoPerson->click();
    });
    TScriptedMessageBoxes boxes{IDNO, IDNO}; // no sex to enter now
    form->Item("Aufgabenverwaltung")->trigger();
    // Five and not six: the shared task hangs on I2 and does not appear in the editor of I1.
    EXPECT_EQ(compared, 5); // Anna's own tasks
}

TEST_F(TaskManagerTest, StoringWritesTheEditedFieldsInTheTasksOwnStyle)
{
    Open(kTasks);
    TTasksForm &window = Fill();
    // The index counts from 0, so 4 is the fifth task of I1, the one with nothing but a title.
    TMyData *inlineTask = Person("@I1@")->FindNthChild("_TODO", 4); // "ohne alles"
    window.SelectRow(rowWithTitle(window, QStringLiteral("ohne alles")));
    window.TaskStatusComboBox->setCurrentIndex(2);
    window.UebernahmeClick();
    // A task below a person gets its status as a word, and completing it adds an end date in
    // _CDATE.
    EXPECT_EQ(inlineTask->GetValueAt("STAT"), QStringLiteral("completed"));
    EXPECT_FALSE(inlineTask->GetValueAt("_CDATE").isEmpty());
    EXPECT_FALSE(inlineTask->GetValueAt("DATE").isEmpty()); // stored after an edit: today
    EXPECT_EQ(inlineTask->GetValueAt("PRTY"), QString());   // the priority was not touched
    window.TaskStatusComboBox->setCurrentIndex(0);
    window.UebernahmeClick();
    EXPECT_EQ(inlineTask->GetValueAt("STAT"), QStringLiteral("open"));
    // Reopening removes the end date line altogether, so the check asks for the child and not for
    // an empty value.
    EXPECT_FALSE(inlineTask->HasChild("_CDATE"));

    // The shared record keeps its style; its change marks the data changed.
    SetFamilyDataChanged(false);
    TMyData *shared = Record("_TODO", "@T1@");
    window.SelectRow(rowWithTitle(window, QStringLiteral("geteilt")));
    // The row comes from the link under I2, but the current task is the linked record itself, so
    // edits reach that record and not the link line.
    ASSERT_EQ(window.CurrentTask, shared);
    window.TaskPrioComboBox->setCurrentIndex(0);
    window.TaskStatusComboBox->setCurrentIndex(2);
    window.UebernahmeClick();
    // The record uses other tags and digits: box position 0 is stored as _PRIORITY 1, completed as
    // STAT 1, and the end date goes to _DATE3. No PRTY line may appear beside it.
    EXPECT_EQ(shared->GetValueAt("_PRIORITY"), QStringLiteral("1"));
    EXPECT_EQ(shared->GetValueAt("STAT"), QStringLiteral("1"));
    EXPECT_FALSE(shared->GetValueAt("_DATE3").isEmpty());
    EXPECT_FALSE(shared->HasChild("PRTY"));
    EXPECT_TRUE(FamilyDataChanged());

    // An empty title is refused and nothing is written.
    window._TaskTitel->selectAll();
    window._TaskTitel->del();
    TScriptedMessageBoxes boxes{IDOK};
    // The false result reports the refusal, and the old title still stands in the record
    // afterwards.
    EXPECT_FALSE(window.StoreTask(shared));
    EXPECT_EQ(boxes.LastText(), GetLangText("MissingTaskName"));
    EXPECT_EQ(shared->GetValueAt("DESC"), QStringLiteral("geteilt"));
}

TEST_F(TaskManagerTest, DeletingALinkRowKeepsTheSharedRecord)
{
    Open(kTasks);
    TTasksForm &window = Fill();
    window.SelectRow(rowWithTitle(window, QStringLiteral("geteilt")));
    // Answers the question asked before deletion with yes.
    TScriptedMessageBoxes boxes{IDYES};
    window.TaskDelClick();
    // Just the link line under I2 goes away and the table loses its row. The record survives, and
    // another task becomes current.
    EXPECT_EQ(Person("@I2@")->FindNthChild("_TODO", 0), nullptr);
    EXPECT_NE(Record("_TODO", "@T1@"), nullptr);
    EXPECT_EQ(window.RowCount(), 5);
    EXPECT_NE(window.CurrentTask, nullptr);
    EXPECT_TRUE(FamilyDataChanged());
}

// ---- automatic tasks

namespace
{

// I1 (living, no source) has a question mark; I2 (dead) has a dated fact without source; I3 is
// I2's father and has a source; I4 is a parent of nobody.
const char *const kRules = "0 @I1@ INDI\n1 NAME Anna /Alt?/\n1 BIRT\n2 DATE 2000\n1 FAMC @F1@\n"
                           "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 BIRT\n2 DATE 1930\n1 DEAT\n2 DATE 1990\n"
                           "1 FAMS @F1@\n1 FAMC @F2@\n"
                           "0 @I3@ INDI\n1 NAME Carl /Alt/\n1 SOUR @S1@\n1 DEAT Y\n1 FAMS @F2@\n"
                           "0 @I4@ INDI\n1 NAME Dora /Berg/\n1 DEAT Y\n"
                           "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"
                           "0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I2@\n"
                           "0 @S1@ SOUR\n1 TITL Kirchenbuch";

} // namespace

TEST_F(TaskManagerTest, TheFourRulesProposeTasksForTheChosenGroup)
{
    Open(kRules);
    TAutoTasksForm &window = AutoTasksForm();
    // Reduces the proposals to sorted record ids, so that the group and rule checks compare
    // persons without depending on the proposal texts.
    auto personsOf = [](const QList<std::pair<TPerson *, QString>> &proposals) {
        QStringList xrefs;
        for (const auto &[person, text] : proposals)
            xrefs << QString::fromLatin1(CurrentFamily().Database->GetPersonXref(person));
        xrefs.sort(); // chain order is not file order
        return xrefs;
    };
    window.rbNoSources->setChecked(true);
    window.rbAllPersons->setChecked(true);
    // I3 is missing because that person has a source. The rule stays selected while the group
    // changes below, so the following lists also cover persons without sources only.
    EXPECT_EQ(personsOf(window.CollectProposals()), QStringList({"@I1@", "@I2@", "@I4@"}));
    window.rbAncestors->setChecked(true);
    // From I1 the path leads through F1 to I2 and through F2 to I3. I3 drops out because of the
    // source, which leaves I1 and I2.
    window.SetStartPerson(Person("@I1@"));
    EXPECT_EQ(personsOf(window.CollectProposals()), QStringList({"@I1@", "@I2@"})); // the start person too
    // Without a start person the ancestor group is empty and yields no proposals; it does not fall
    // back to all persons.
    window.SetStartPerson(nullptr);
    EXPECT_TRUE(window.CollectProposals().isEmpty());

    window.rbLivingPersons->setChecked(true);
    // I1 has no death entry and was born in 2000. I2 and I4 have one, and for I4 a bare DEAT Y is
    // enough. I3 is dead too but has a source.
    const QStringList living = personsOf(window.CollectProposals());
    window.rbDeadPersons->setChecked(true);
    const QStringList dead = personsOf(window.CollectProposals());
    EXPECT_EQ(living, QStringList({"@I1@"}));
    EXPECT_EQ(dead, QStringList({"@I2@", "@I4@"}));

    // The group goes back to all persons first, otherwise the question mark in the name of I1
    // would be searched among the dead.
    window.rbAllPersons->setChecked(true);
    window.rbQuestionMark->setChecked(true);
    EXPECT_EQ(personsOf(window.CollectProposals()), QStringList({"@I1@"}));
    window.rbFactsNoSources->setChecked(true);
    const QStringList facts = personsOf(window.CollectProposals());
    // Membership is checked one by one here, which leaves the result for I4 open.
    EXPECT_TRUE(facts.contains("@I1@"));
    EXPECT_TRUE(facts.contains("@I2@"));
    EXPECT_FALSE(facts.contains("@I3@"));
    window.rbFixedText->setChecked(true);
    const auto fixed = window.CollectProposals();
    // The fixed text needs no condition on the person, so all four get a proposal, including I3
    // with a source.
    ASSERT_EQ(fixed.size(), 4);
    EXPECT_EQ(fixed.first().second, QStringLiteral("???"));
    EXPECT_FALSE(FamilyDataChanged());
}

TEST_F(TaskManagerTest, AcceptingTheSameProposalsTwiceAddsThemOnce)
{
    Open(kRules);
    // The menu states are refreshed after loading, before the item is queried and later triggered.
    form->UpdateMenuStates();
    ASSERT_TRUE(form->Item("AutoAufgaben")->isEnabled());
    QStringList reports;
    // One full pass through the user's path: the menu opens the rule window, its OK collects the
    // proposals and shows the results window, and closing that stores the tasks and reports the
    // counts in a message box. Each callback is registered before the step that opens its window.
    auto acceptOnce = [&] {
        OnceShown<TAutoTasksForm>([&](TAutoTasksForm *window) {
            window->rbNoSources->setChecked(true);
            window->rbAllPersons->setChecked(true);
            OnceShown<TPersonResultsForm>([&](TPersonResultsForm *results) {
                TScriptedMessageBoxes boxes{IDOK};
                results->CloseClick();
                reports << boxes.LastText();
            });
            window->OKClick();
            // The rule window is still open once the results are accepted and has to be dismissed
            // separately.
            window->reject();
        });
        form->Item("AutoAufgaben")->trigger();
    };
    acceptOnce();
    // Adding a task gives nobody a source, so the second pass proposes the same three persons
    // again. Their titles already exist, hence 0 inserted and 3 already there.
    acceptOnce();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].contains(FormatLangTextInt("XInserted", 3)));
    EXPECT_TRUE(reports[1].contains(FormatLangTextInt("XInserted", 0)));
    EXPECT_TRUE(reports[1].contains(FormatLangTextInt("XAlreadyExisting", 3)));
    EXPECT_EQ(Person("@I1@")->GetTagCount("_TODO"), 1);
    EXPECT_EQ(Person("@I1@")->GetValueAt("_TODO.DESC"), GetLangText("PersonHasNoSources"));
    EXPECT_EQ(Person("@I1@")->GetValueAt("_TODO.PRTY"), QStringLiteral("5"));
    EXPECT_EQ(Person("@I3@")->GetTagCount("_TODO"), 0);

    TAutoTasksForm &window = AutoTasksForm();
    window.rbFixedText->setChecked(true);
    // An empty fixed text is refused with the same message as an empty title in the task manager.
    window.FixedTextEdit->clear();
    TScriptedMessageBoxes boxes{IDOK};
    window.OKClick();
    EXPECT_EQ(boxes.LastText(), GetLangText("MissingTaskName"));
}

// The proposals dialog on its own: a title equal only in case or held only by a linked task
// record is proposed anew, a repeated proposal finds the task made a moment before, and
// nothing to propose shows only a notice.
TEST_F(TaskManagerTest, ProposalsCompareOwnTaskTitlesExactly)
{
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 _TODO\n2 DESC Taufe suchen\n1 _TODO @T1@\n"
         "0 @T1@ _TODO\n1 DESC Grab suchen\n");
    TPerson *anna = Person("@I1@");
    TPersonResultsForm &results = PersonResultsForm();
    // Proposals pile up in the form through AddProposal, so leftovers would distort both the empty
    // case and the counts.
    results.ClearProposals();
    {
        // The inner scope ends this script before the next one is set up for the closing report.
        TScriptedMessageBoxes boxes{IDOK};
        results.ShowResults();
        EXPECT_EQ(boxes.LastText(), GetLangText("NoPersonFound"));
        EXPECT_FALSE(results.isVisible());
    }
    const struct {
        const char *text;
        bool inserted;
    } cases[] = {
        {"Taufe suchen", false}, {"taufe suchen", true}, {"Grab suchen", true}, {"Grab suchen", false}};
    for (const auto &c : cases)
        results.AddProposal(anna, QString::fromUtf8(c.text));
    TScriptedMessageBoxes boxes{IDOK};
    results.CloseClick();
    // In order: the first title exists already, the second differs in case and is new, the third
    // is held by the linked record alone and is new, the fourth matches the task just made from
    // the third. That gives two inserted and two existing.
    EXPECT_TRUE(boxes.LastText().contains(FormatLangTextInt("XInserted", 2)))
        << boxes.LastText().toStdString();
    EXPECT_TRUE(boxes.LastText().contains(FormatLangTextInt("XAlreadyExisting", 2)));
    QStringList own;
    for (int n = 0; n < anna->GetTagCount("_TODO"); ++n)
        own << anna->FindNthChild("_TODO", n)->GetValueAt("DESC");
    // The empty second entry is the link line, which counts as a _TODO but has no DESC of its own.
    // New tasks follow at the end in the order of their proposals.
    EXPECT_EQ(own, QStringList({"Taufe suchen", "", "taufe suchen", "Grab suchen"}));
}

TEST_F(TaskManagerTest, TheEndDateShowsAsSoonAsADoneStatusIsApplied)
{
    Open(kTasks);
    QString shownDone, stored, shownOpen;
    OnceShown<TTasksForm>([&](TTasksForm *window) {
        window->IndiTaskDataTree->setCurrentItem(rowWithTitle(*window, QStringLiteral("hoch offen")));
        ASSERT_TRUE(window->_TaskEndDate->text().isEmpty());
        window->TaskStatusComboBox->setCurrentIndex(2); // "erledigt"
        // A real mouse click also covers the button's connection and its enabled state, which a
        // direct call of the handler would bypass.
        QTest::mouseClick(window->Uebernahme, Qt::LeftButton);
        // Read straight after the click, without changing the row, because the date has to appear
        // at once and not just when the task is loaded again.
        shownDone = window->_TaskEndDate->text();
        stored = ShownTaskEndDate(window->CurrentTask);
        window->TaskStatusComboBox->setCurrentIndex(0); // open again: no end date
        QTest::mouseClick(window->Uebernahme, Qt::LeftButton);
        shownOpen = window->_TaskEndDate->text();
        QTest::mouseClick(window->OK, Qt::LeftButton);
    });
    form->Item("Aufgabenverwaltung")->trigger();
    // Checked first because two empty strings would also satisfy the comparison that follows.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(shownDone, stored);
    EXPECT_TRUE(shownOpen.isEmpty()) << shownOpen.toStdString();
}
