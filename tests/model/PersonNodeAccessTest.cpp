// Person-level node access: texts for output without comment lines, the last-change
// text, task priorities, the search below the record and its families, the fact filter.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/ModelHooks.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonNodeAccess.h"

#include "GedcomFixture.h"

using namespace wzhtest;

namespace
{

// Person @I1@ holds the birth and the notes itself and reaches a marriage in Köln through FAMS, so
// the tests can tell a hit in the record from one in a family.
class NodeAccess : public PersonTestBase
{
protected:
    void SetUp() override
    {
        LoadPersons(db, R"(
0 @I1@ INDI
1 BIRT
2 PLAC Bonn
1 NOTE first
1 NOTE // hidden
1 NOTE /
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I1@
1 MARR
2 PLAC Köln
)");
    }
};

TEST_F(NodeAccess, NotesForOutputLeaveOutCommentLines)
{
    TPerson *p1 = p("@I1@");
    // A value that starts with two slashes is dropped, while the single slash of the third note
    // stays. The kept values are joined with CRLF.
    EXPECT_EQ(p1->GetNotesForOutput(), "first\r\n/");
    EXPECT_TRUE(p1->GetNotesText().contains(QLatin1String("// hidden")));
}

TEST_F(NodeAccess, LastChangeTextAndStamp)
{
    TPerson *p1 = p("@I1@");
    // Deleting a node must also take it out of its parent, since otherwise this loop would find
    // the same CHAN again and not end.
    while (TMyData *chan = p1->FindNode("CHAN", 0))
        delete chan;
    EXPECT_EQ(p1->GetLastChangeText(), "");
    // With no DATE value yet, the time stands alone and gets no leading comma.
    p1->SetValueAt("CHAN.DATE.TIME", QStringLiteral("10:11:12"));
    EXPECT_EQ(p1->GetLastChangeText(), "10:11:12");
    ModelHooks().TodayText = [] { return QStringLiteral("1999"); };
    ModelHooks().NowTimeText = [] { return QStringLiteral("08:09:10"); };
    p1->StampChangeDate();
    // The second stamp has to reuse the CHAN node of the first, which the count of 1 below checks.
    p1->StampChangeDate();
    ModelHooks().TodayText = nullptr;
    ModelHooks().NowTimeText = nullptr;
    EXPECT_EQ(p1->CountTagChildren("CHAN"), 1);
    EXPECT_EQ(p1->GetLastChangeText(), "1999, 08:09:10");
    p1->FindNode("CHAN", 0)->FindChild("DATE")->DeleteAt("TIME");
    EXPECT_EQ(p1->GetLastChangeText(), "1999");

    // A replacement that finds nothing leaves the change record and the state alone.
    CurrentFamily().DataChanged = false;
    EXPECT_EQ(p1->ReplaceText(QStringLiteral("Nowhere"), QStringLiteral("X")), 0);
    EXPECT_FALSE(CurrentFamily().DataChanged);
}

TEST_F(NodeAccess, DescendantSearchPrefersTheOwnRecord)
{
    TPerson *p1 = p("@I1@");
    TMyData *marriagePlace = p1->FindDescendantWithValue("PLAC", QStringLiteral("Köln"));
    ASSERT_NE(marriagePlace, nullptr);
    EXPECT_EQ(marriagePlace->GetParent()->GetTag(), "MARR");
    p1->AddValueAt("DEAT.PLAC", QStringLiteral("Köln"));
    EXPECT_EQ(p1->FindDescendantWithValue("PLAC", QStringLiteral("Köln"))->GetParent()->GetTag(), "DEAT");
    EXPECT_EQ(p1->FindDescendantWithValue("PLAC", QStringLiteral("Rom")), nullptr);
}

TEST_F(NodeAccess, TaskPriorities)
{
    // PRTY decides when it is present: the unreadable "high" gives the caller's default 7,
    // although a _PRIORITY stands beside it. A _PRIORITY of 3 comes back as 2, while a PRTY of 2
    // comes back as it stands.
    struct Case {
        const char *task;
        int expected;
    } cases[] = {
        {"0 _TODO\n1 PRTY 2", 2},      {"0 _TODO\n1 _PRIORITY 3", 2},
        {"0 _TODO\n1 DESC x", 7},      {"0 _TODO\n1 PRTY high\n1 _PRIORITY 3", 7},
        {"0 _TODO\n1 _PRIORITY x", 7},
    };
    for (const Case &c : cases) {
        TMyData *task = BuildNode(c.task);
        EXPECT_EQ(GetTaskPriority(task, 7), c.expected) << c.task;
        delete task;
    }
}

TEST_F(NodeAccess, FactFilterByTagsAndPlaces)
{
    const TMyData *record = p("@I1@")->GetIndiNode();
    EXPECT_TRUE(HasFactMatchingFilter(record, {}, {}));
    TMyData *empty = BuildNode("0 @X@ INDI");
    // Empty lists set no limit on tag or place, yet the record must hold a fact, so a bare INDI
    // fails.
    EXPECT_FALSE(HasFactMatchingFilter(empty, {}, {}));
    delete empty;
    EXPECT_TRUE(HasFactMatchingFilter(record, {QStringLiteral("birt")}, {QStringLiteral("bonn")}));
    // The tag matches the birth, but its place is Bonn; a match on one of the two filters is not
    // enough.
    EXPECT_FALSE(HasFactMatchingFilter(record, {QStringLiteral("BIRT")}, {QStringLiteral("Köln")}));
    EXPECT_TRUE(HasFactMatchingFilter(record, {}, {QStringLiteral("Bonn")}));
}

} // namespace
