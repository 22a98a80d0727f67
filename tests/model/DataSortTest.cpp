// The data sort: children of a family by birth, a person's marriages by date, the
// whole sort with its settings, and the closing message with its show-again box.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/DataSort.h"
#include "model/ModelHooks.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"

using namespace wzhtest;

namespace
{

// A child of the family F1: its xref, birth and christening date; "missing" names no person.
struct Child {
    const char *xref;
    // Text for the DATE line; an empty one leaves out the whole event.
    const char *birth;
    const char *christening;
};

class DataSort : public PersonTestBase
{
protected:
    // Builds F1 with the children in the given order; `between` puts a MARR after the first CHIL.
    TMyData *family(std::initializer_list<Child> children, bool between = false)
    {
        QByteArray text = "0 @I0@ INDI\n1 SEX M\n1 FAMS @F1@\n";
        QByteArray fam = "0 @F1@ FAM\n1 HUSB @I0@\n";
        bool first = true;
        for (const Child &c : children) {
            fam += QByteArray("1 CHIL ") + c.xref + "\n";
            if (first && between)
                fam += "1 MARR\n2 DATE 1830\n";
            first = false;
            // The CHIL line is already written, so the family links to a person that does not
            // exist.
            if (QByteArray(c.xref) == "@missing@")
                continue;
            text += QByteArray("0 ") + c.xref + " INDI\n1 FAMC @F1@\n";
            if (*c.birth)
                text += QByteArray("1 BIRT\n2 DATE ") + c.birth + "\n";
            if (*c.christening)
                text += QByteArray("1 CHR\n2 DATE ") + c.christening + "\n";
        }
        LoadPersons(db, (text + fam).constData());
        return db.FindRecord("FAM", QByteArrayView("@F1@"));
    }
    static std::string lines(const TMyData *family)
    {
        // Keeps the order of the CHIL and MARR lines and passes over the rest, so the result reads
        // like @B@ MARR @A@.
        QStringList out;
        for (int i = 0; i < family->GetChildCount(); ++i) {
            const TMyData *c = family->GetChild(i);
            if (c->GetTag() == "CHIL")
                out.append(c->GetValue());
            else if (c->GetTag() == "MARR")
                out.append(QStringLiteral("MARR"));
        }
        return out.join(u' ').toStdString();
    }
};

struct ChildOrderCase {
    const char *name;
    std::initializer_list<Child> children;
    bool between;
    const char *expected;
    // Stands for both the sort's return value and the DataChanged flag after it.
    bool changed;
};

TEST_F(DataSort, ChildrenByBirth)
{
    // The expected order is dated children by birth or else christening, then unreadable dates,
    // undated ones and links without a person; equals keep their order. In the last case H 1880, D
    // 1890, A and E 1900 come first, then C and G, B and F, and missing. The MARR line stays
    // second, as the children move among the places of the CHIL lines.
    const ChildOrderCase cases[] = {
        {"by year",
         {{"@A@", "1850", ""}, {"@B@", "1840", ""}, {"@C@", "1845", ""}},
         false,
         "@B@ @C@ @A@",
         true},
        {"undated behind", {{"@A@", "", ""}, {"@B@", "1900", ""}}, false, "@B@ @A@", true},
        {"christening", {{"@A@", "", "1890"}, {"@B@", "1880", ""}}, false, "@B@ @A@", true},
        {"equal dates keep order",
         {{"@A@", "1.2.1900", ""}, {"@B@", "1.2.1900", ""}},
         false,
         "@A@ @B@",
         false},
        {"unreadable before", {{"@A@", "sometime", ""}, {"@B@", "1900", ""}}, false, "@B@ @A@", true},
        {"unreadable after", {{"@A@", "1900", ""}, {"@B@", "sometime", ""}}, false, "@A@ @B@", false},
        {"no person to the end", {{"@missing@", "", ""}, {"@A@", "", ""}}, false, "@A@ @missing@", true},
        {"dated, unreadable, undated",
         {{"@A@", "", ""}, {"@B@", "sometime", ""}, {"@C@", "1900", ""}, {"@D@", "", "1850"}},
         false,
         "@D@ @C@ @B@ @A@",
         true},
        {"other lines stay", {{"@A@", "1850", ""}, {"@B@", "1840", ""}}, true, "@B@ MARR @A@", true},
        {"each kind in turn, equal ones as they stood",
         {{"@A@", "1900", ""},
          {"@B@", "", ""},
          {"@C@", "sometime", ""},
          {"@D@", "1890", ""},
          {"@missing@", "", ""},
          {"@E@", "1900", ""},
          {"@F@", "", ""},
          {"@G@", "sometime", ""},
          {"@H@", "1880", ""}},
         true,
         "@H@ MARR @D@ @A@ @E@ @C@ @G@ @B@ @F@ @missing@",
         true},
    };
    for (const ChildOrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        TMyData *f = family(c.children, c.between);
        // Cleared after the load, so that the flag checked below can come from the sort alone.
        CurrentFamily().DataChanged = false;
        EXPECT_EQ(db.SortFamilyChildren(CurrentFamily(), 0, 0), c.changed);
        EXPECT_EQ(lines(f), c.expected);
        EXPECT_EQ(CurrentFamily().DataChanged, c.changed);
        EXPECT_FALSE(db.SortFamilyChildren(CurrentFamily(), 0, 0)); // a second run changes nothing
        // Each case builds I0 and F1 anew, so the data of this one has to go first.
        CloseFamilyData(CurrentFamily());
    }
}

TEST_F(DataSort, MarriagesByDateAroundUndatedOnes)
{
    LoadPersons(db, R"(
0 @I1@ INDI
1 SEX M
1 FAMS @F1@
1 FAMS @F2@
1 FAMS @F3@
1 FAMS @F4@
0 @I9@ INDI
1 BIRT
2 DATE 1915
1 FAMC @F4@
0 @F1@ FAM
1 HUSB @I1@
1 MARR
2 DATE 1920
0 @F2@ FAM
1 HUSB @I1@
1 NOTE undated
0 @F3@ FAM
1 HUSB @I1@
1 MARR
2 DATE 1910
0 @F4@ FAM
1 HUSB @I1@
1 CHIL @I9@
)");
    TPerson *p1 = p("@I1@");
    // The undated F2 keeps its second place and the dated families fill the others: 1920, undated,
    // 1910, 1915 becomes 1910, undated, 1915, 1920. The result tells whether the order changed.
    EXPECT_TRUE(SortPersonFamiliesByDate(CurrentFamily(), p1));
    QStringList order;
    for (int i = 0; i < p1->GetFamilyCount(); ++i)
        order.append(p1->GetFamilyLink(i)->GetValue());
    // 1910, undated, 1915 (dated by the child's birth), 1920.
    EXPECT_EQ(order.join(u' ').toStdString(), "@F3@ @F2@ @F4@ @F1@");
    EXPECT_FALSE(SortPersonFamiliesByDate(CurrentFamily(), p1));
}

TEST_F(DataSort, PersonsOnlyLeavesFamiliesAlone)
{
    family({{"@Z@", "1850", ""}, {"@B@", "1840", ""}});
    p("@Z@")->SetSurname(QStringLiteral("Zahn"));
    p("@B@")->SetSurname(QStringLiteral("Bach"));
    TMyData *f = db.FindRecord("FAM", QByteArrayView("@F1@"));
    CurrentFamily().DataChanged = false;
    // By birth B (1840) would go before Z (1850), so the unchanged family shows that the children
    // were not sorted.
    SortData(CurrentFamily(), true, false);
    EXPECT_EQ(lines(f), "@Z@ @B@");
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_EQ(GetFirstPersonInChain(CurrentFamily()), p("@I0@")); // no surname sorts first
    EXPECT_EQ(GetLastPersonInChain(CurrentFamily().PersonChainHead), p("@Z@"));

    // With every sort setting off only the chain is sorted.
    TFamilySortSettings &sort = Settings().Sort;
    // A copy, since sort refers to the shared settings; they are put back below, where the last
    // run needs SortAllChildren on.
    const TFamilySortSettings saved = sort;
    sort.SortAllChildren = sort.SortAllPartners = sort.SortAllEvents = false;
    // Aal comes before Bach, so B must now be last in the chain, which proves that this run did
    // sort the persons.
    p("@Z@")->SetSurname(QStringLiteral("Aal"));
    SortData(CurrentFamily(), false, false);
    EXPECT_EQ(lines(f), "@Z@ @B@");
    EXPECT_EQ(GetLastPersonInChain(CurrentFamily().PersonChainHead), p("@B@"));
    sort = saved;

    SortData(CurrentFamily(), false, false);
    EXPECT_EQ(lines(f), "@B@ @Z@");
}

TEST_F(DataSort, ClosingMessageStoresItsBoxAtOnce)
{
    // Drops messages from earlier, so the count of one below belongs to this sort.
    ClearUnhandledMessageBoxes();
    SortData(CurrentFamily(), false, true); // no persons
    ASSERT_EQ(UnhandledMessageBoxes().size(), 1);
    EXPECT_TRUE(UnhandledMessageBoxes().front().text.contains(GetLangText("NoFamilyAvailable")));

    family({{"@A@", "1850", ""}});
    Settings().Allgemein.EndOfSortInfo = true;
    // Starts as false, so true at the end proves that the hook ran and was given true.
    bool shownWith = false;
    ModelHooks().ShowInfoWithShowAgain = [&](const QString &, bool showAlways) {
        shownWith = showAlways;
        return false; // the user unticks the box
    };
    SortData(CurrentFamily(), false, true);
    // The hook holds a reference to the local shownWith and must be gone before the test ends.
    ModelHooks().ShowInfoWithShowAgain = nullptr;
    EXPECT_TRUE(shownWith);
    EXPECT_FALSE(Settings().Allgemein.EndOfSortInfo);
    // Undoes the stored choice, since Settings() is shared with other tests.
    Settings().Allgemein.EndOfSortInfo = true;
}

} // namespace
