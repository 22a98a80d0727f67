// Relatives of a person over three generations with a second marriage, a
// stepchild with two parent families and half siblings: navigation, and links
// that stay two-sided through a series of edits.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"

using namespace wzhtest;

namespace
{

// Georg+Gisela (F1) -> Anna, Bernd.  Otto+Olga (F2) -> Karl.
// Karl+Anna (F3, married 1950, divorced) -> Clara, David.
// Karl+Maria (F4, married 1960) -> Emil, and Fritz as stepchild.
// Peter+Maria (F5, not married) -> Fritz, whose second FAMC is F4.
const char *const ThreeGenerations = R"(
0 @I1@ INDI
1 NAME
2 GIVN Georg
2 SURN Berger
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 NAME
2 GIVN Gisela
2 SURN Berger
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Anna
2 SURN Berger
1 SEX F
1 FAMC @F1@
1 FAMS @F3@
0 @I4@ INDI
1 NAME
2 GIVN Bernd
2 SURN Berger
1 SEX M
1 FAMC @F1@
0 @I5@ INDI
1 NAME
2 GIVN Otto
2 SURN Klein
1 SEX M
1 FAMS @F2@
0 @I6@ INDI
1 NAME
2 GIVN Olga
2 SURN Klein
1 SEX F
1 FAMS @F2@
0 @I7@ INDI
1 NAME
2 GIVN Karl
2 SURN Klein
1 SEX M
1 FAMC @F2@
1 FAMS @F3@
1 FAMS @F4@
0 @I8@ INDI
1 NAME
2 GIVN Maria
2 SURN Lang
1 SEX F
1 FAMS @F5@
1 FAMS @F4@
0 @I9@ INDI
1 NAME
2 GIVN Peter
2 SURN Lang
1 SEX M
1 FAMS @F5@
0 @I10@ INDI
1 NAME
2 GIVN Clara
2 SURN Klein
1 SEX F
1 BIRT
2 DATE 12.03.1952
1 FAMC @F3@
0 @I11@ INDI
1 NAME
2 GIVN David
2 SURN Klein
1 SEX M
1 FAMC @F3@
0 @I12@ INDI
1 NAME
2 GIVN Emil
2 SURN Klein
1 SEX M
1 FAMC @F4@
0 @I13@ INDI
1 NAME
2 GIVN Fritz
2 SURN Lang
1 SEX M
1 FAMC @F5@
1 FAMC @F4@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 CHIL @I4@
1 MARR
2 DATE 1925
0 @F2@ FAM
1 HUSB @I5@
1 WIFE @I6@
1 CHIL @I7@
1 MARR Y
0 @F3@ FAM
1 HUSB @I7@
1 WIFE @I3@
1 CHIL @I10@
1 CHIL @I11@
1 MARR
2 DATE 1950
1 DIV Y
0 @F4@ FAM
1 HUSB @I7@
1 WIFE @I8@
1 CHIL @I12@
1 CHIL @I13@
1 MARR
2 DATE 1960
0 @F5@ FAM
1 HUSB @I9@
1 WIFE @I8@
1 CHIL @I13@
)";

// Loads the three generations for each test and turns relatives into one string of names joined by
// commas, so that an expectation checks members, order and duplicates at once.
class FamilyNavigation : public PersonTestBase
{
protected:
    FamilyNavigation() { LoadPersons(db, ThreeGenerations); }

    QString siblings(const char *xref)
    {
        QList<TPerson *> list;
        p(xref)->CollectSiblings(list);
        return Names(list);
    }
    QString partners(const char *xref)
    {
        QList<TPerson *> list;
        p(xref)->CollectPartners(list);
        return Names(list);
    }
    // Walks by count, so every child link is included: a stepchild appears, and a child linked in
    // two families of the person appears twice.
    QString children(const char *xref)
    {
        QList<TPerson *> list;
        TPerson *person = p(xref);
        for (int n = 0; n < person->GetChildCount(); ++n)
            list.append(person->GetChild(n));
        return Names(list);
    }
    QString ownChildren(const char *xref)
    {
        QList<TPerson *> list;
        TPerson *person = p(xref);
        // The walk has no count and ends at the first null, so it relies on GetOwnChild returning
        // null just past the last own child and not before.
        for (int n = 0; TPerson *c = person->GetOwnChild(n); ++n)
            list.append(c);
        return Names(list);
    }
};

TEST_F(FamilyNavigation, FixtureIsConsistent)
{
    // An empty string means that no link problem was found. The edit script below compares against
    // the same empty string, so the data must start out without any.
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(FamilyNavigation, ParentsComeFromTheFirstParentFamily)
{
    struct Row {
        const char *person;
        const char *father;
        const char *mother;
    };
    // Fritz has FAMC F5 before F4, so Peter is his father although Karl is the husband in F4. "-"
    // is the name given for a null person, as for Georg, who has no parent family.
    for (const Row &r : {Row{"@I10@", "Karl Klein", "Anna Berger"}, Row{"@I12@", "Karl Klein", "Maria Lang"},
                         Row{"@I13@", "Peter Lang", "Maria Lang"}, Row{"@I7@", "Otto Klein", "Olga Klein"},
                         Row{"@I1@", "-", "-"}}) {
        EXPECT_EQ(Name(p(r.person)->GetFather()), r.father) << r.person;
        EXPECT_EQ(Name(p(r.person)->GetMother()), r.mother) << r.person;
    }
    TPerson *fritz = p("@I13@");
    EXPECT_EQ(fritz->CountParentFamilies(), 2);
    EXPECT_EQ(fritz->CountFatherLinks(), 2);
    // The index runs over the fathers of all parent families: 0 is Peter from F5, 1 is Karl from
    // F4. An index outside 0 to 1 gives null.
    EXPECT_EQ(Name(fritz->GetFatherByIndex(1)), "Karl Klein");
    EXPECT_EQ(fritz->GetFatherByIndex(2), nullptr);
    EXPECT_EQ(fritz->GetFatherByIndex(-1), nullptr);
    // Maria is a partner in both of Fritz's parent families; only the pair with Karl singles out
    // F4.
    EXPECT_EQ(fritz->FindParentFamilyOf(p("@I8@"), p("@I7@")), db.FindRecord("FAM", QByteArrayView("@F4@")));
    EXPECT_EQ(p("@I1@")->CountParents(), 0);
    // Only the parents of the first family count here, so the result stays 2 although Fritz's two
    // families name three different people.
    EXPECT_EQ(fritz->CountParents(), 2);
}

TEST_F(FamilyNavigation, SiblingsListFullThenHalfSiblings)
{
    struct Row {
        const char *person;
        const char *siblings;
    };
    // Clara's list starts with David from F3, then Karl's other family F4 adds Emil and Fritz.
    // Fritz is seen from F5, so he gets Emil through Maria, but Karl's children from F3 are not
    // his siblings.
    for (const Row &r : {
             Row{"@I10@", "David Klein, Emil Klein, Fritz Lang"},
             // Fritz stands in two of Maria's families and is listed twice.
             Row{"@I12@", "Clara Klein, David Klein, Fritz Lang, Fritz Lang"},
             Row{"@I13@", "Emil Klein"},
             Row{"@I3@", "Bernd Berger"},
             Row{"@I1@", ""},
         })
        EXPECT_EQ(siblings(r.person), r.siblings) << r.person;
    EXPECT_TRUE(p("@I13@")->HasSiblings());
    EXPECT_FALSE(p("@I7@")->HasSiblings());
    // The count includes the second entry for Fritz, so valid indexes run from 0 to 3 and 4 gives
    // null.
    EXPECT_EQ(p("@I12@")->GetSiblingCount(), 4);
    EXPECT_EQ(Name(p("@I12@")->GetSibling(0)), "Clara Klein");
    EXPECT_EQ(p("@I12@")->GetSibling(4), nullptr);
    // Among Emil's siblings: Clara first through the father; the person itself
    // is found at its own child line of the parent family.
    EXPECT_EQ(p("@I12@")->IndexOfSibling(p("@I10@")), 0);
    // This 0 is a position among the CHIL lines of F4, while Clara's 0 above is a position in the
    // sibling list. The result alone therefore does not tell who is meant.
    EXPECT_EQ(p("@I12@")->IndexOfSibling(p("@I12@")), 0);
    EXPECT_EQ(p("@I12@")->IndexOfSibling(p("@I1@")), -1);
}

TEST_F(FamilyNavigation, PartnersAndChildrenInOrder)
{
    // Partners follow the FAMS lines, not the marriage dates: Maria's F5 stands before F4, so
    // Peter comes first.
    EXPECT_EQ(partners("@I7@"), "Anna Berger, Maria Lang");
    EXPECT_EQ(partners("@I8@"), "Peter Lang, Karl Klein");
    EXPECT_EQ(partners("@I4@"), "");
    EXPECT_EQ(children("@I7@"), "Clara Klein, David Klein, Emil Klein, Fritz Lang");
    // A child is a person's own when its first parent family names that person. Fritz's first one
    // is F5, which leaves him out for Karl.
    EXPECT_EQ(ownChildren("@I7@"), "Clara Klein, David Klein, Emil Klein");
    EXPECT_EQ(children("@I8@"), "Fritz Lang, Emil Klein, Fritz Lang");

    TPerson *karl = p("@I7@");
    TPerson *maria = p("@I8@");
    EXPECT_EQ(karl->GetChildCount(), 4);
    EXPECT_EQ(karl->CountOwnChildren(), 3);
    // The index counts on across families: Clara and David of F3 take 0 and 1, so 2 is the first
    // child of F4. The four links end at 3, and 4 has no family.
    EXPECT_EQ(karl->GetFamilyOfChild(2), db.FindRecord("FAM", QByteArrayView("@F4@")));
    EXPECT_EQ(karl->GetFamilyOfChild(4), nullptr);
    EXPECT_EQ(karl->CountChildLinksOfFamily(1), 2);
    EXPECT_EQ(karl->CountChildLinksWithPartner(maria), 2);
    // F4 has two child links, Emil and Fritz, but only Emil is Karl's own. The own index with
    // Maria therefore ends at 0, while the plain one reaches Fritz at 1.
    EXPECT_EQ(karl->CountOwnChildrenWithPartner(maria), 1);
    EXPECT_EQ(Name(karl->GetChildWithPartner(1, maria)), "Fritz Lang");
    EXPECT_EQ(Name(karl->GetOwnChildWithPartner(0, maria)), "Emil Klein");
    EXPECT_EQ(karl->GetOwnChildWithPartner(1, maria), nullptr);
    EXPECT_EQ(karl->GetChildIndex(p("@I12@")), 2);
    // Leaving out F3 takes its two children out of the count, so Emil moves from 2 to 0.
    EXPECT_EQ(karl->GetChildIndexExcluding(p("@I12@"), db.FindRecord("FAM", QByteArrayView("@F3@")), nullptr),
              0);
    EXPECT_EQ(karl->GetChildLinkIndexWithPartner(0, p("@I9@")), 3); // Fritz's father is Peter
    EXPECT_TRUE(karl->HasAtLeastChildren(4));
    EXPECT_FALSE(karl->HasAtLeastChildren(5));
    // For a person without any family even a demand for 0 children is not met, so 0 does not work
    // as a condition that is always true.
    EXPECT_FALSE(p("@I4@")->HasAtLeastChildren(0));

    // Unlike the walk by index, the rebuilt list holds a child once: Maria's three links Fritz,
    // Emil, Fritz become two entries.
    karl->RebuildChildList();
    EXPECT_EQ(karl->GetChildList().size(), 4u);
    maria->RebuildChildList();
    EXPECT_EQ(maria->GetChildList().size(), 2u); // Fritz once
}

// A family's children in one walk are those one at a time: CHIL lines in order among the
// family's other lines, a line naming nobody as null.
TEST_F(FamilyNavigation, FamilyChildrenInOneWalk)
{
    // F90 mixes CHIL with other lines, and its first CHIL names a person who does not exist. Its
    // links are one-sided, which does no harm here because the children are read from the family
    // alone.
    AddRecords(db, "0 @F90@ FAM\n1 CHIL @I404@\n1 HUSB @I7@\n1 CHIL @I12@\n1 NOTE dazwischen\n1 CHIL @I9@\n");
    for (const char *xref : {"@F1@", "@F2@", "@F3@", "@F4@", "@F90@"}) {
        const TMyData *family = db.FindRecord("FAM", QByteArrayView(xref));
        // ASSERT stops the test here, since the next lines use the pointer.
        ASSERT_NE(family, nullptr) << xref;
        QList<TPerson *> oneByOne;
        // The count includes the CHIL line that names nobody, so in F90 index 0 gives null and
        // Emil is at 1.
        for (int n = 0; n < family->GetFamilyChildCount(); ++n)
            oneByOne.append(family->GetFamilyChild(n));
        EXPECT_EQ(family->GetFamilyChildren(), oneByOne) << xref;
    }
    EXPECT_EQ(db.FindRecord("FAM", QByteArrayView("@F90@"))->GetFamilyChildren(),
              (QList<TPerson *>{nullptr, p("@I12@"), p("@I9@")}));
}

TEST_F(FamilyNavigation, MarriagesAndFamilyDates)
{
    TPerson *karl = p("@I7@");
    TPerson *maria = p("@I8@");
    EXPECT_EQ(karl->CountPartners(), 2);
    EXPECT_EQ(karl->CountMarriages(), 2);
    // Maria has two families, but F5 has no MARR, so only F4 counts as a marriage.
    EXPECT_EQ(maria->CountMarriages(), 1);
    EXPECT_TRUE(karl->IsMarriedTo(maria));
    EXPECT_FALSE(maria->IsMarriedTo(p("@I9@")));
    EXPECT_TRUE(karl->IsDivorcedFrom(p("@I3@")));
    EXPECT_FALSE(karl->IsDivorcedFrom(maria));
    EXPECT_EQ(karl->GetMarriageDate(0), "1950");
    EXPECT_EQ(karl->GetFamilySortDate(0), "1950");
    EXPECT_EQ(p("@I3@")->GetFamilyIndexOfPartner(karl), 0);
    // A null partner asks for a family without partner. Karl has none, so the answer is -1 and not
    // his first family.
    EXPECT_EQ(karl->GetFamilyIndexOfPartner(nullptr), -1);
    EXPECT_EQ(karl->CountFamiliesWithPartner(maria), 1);

    // Without marriage and divorce dates the first child with a birth date decides.
    db.FindRecord("FAM", QByteArrayView("@F3@"))->DeleteAt("MARR");
    EXPECT_EQ(karl->GetFamilySortDate(0), "12.03.1952");
    EXPECT_EQ(karl->GetFamilySortDate(7), "");
}

TEST_F(FamilyNavigation, GuessSexFromChildrenThenPartners)
{
    // The result is 0 for somebody found in the father's role, 1 in the mother's, and -1 when
    // there is neither child nor partner to go by, as for Bernd.
    EXPECT_EQ(p("@I7@")->GuessSexFromFamilies(), 0);
    EXPECT_EQ(p("@I8@")->GuessSexFromFamilies(), 1);
    // Peter's only child line names Fritz, whose first parent family is F5.
    EXPECT_EQ(p("@I9@")->GuessSexFromFamilies(), 0);
    EXPECT_EQ(p("@I4@")->GuessSexFromFamilies(), -1);
}

TEST_F(FamilyNavigation, ScriptedEditsKeepEveryLinkTwoSided)
{
    // Each step works on the families left by the step before, so the steps cannot be reordered or
    // dropped without changing the counts that follow. The steps remove families but no persons,
    // so these pointers are used to the end.
    TPerson *bernd = p("@I4@");
    TPerson *karl = p("@I7@");
    TPerson *maria = p("@I8@");
    TPerson *peter = p("@I9@");
    TPerson *otto = p("@I5@");
    TPerson *anna = p("@I3@");
    TPerson *clara = p("@I10@");
    TPerson *david = p("@I11@");
    TPerson *emil = p("@I12@");
    TPerson *fritz = p("@I13@");

    // I20 and I21 are free in the loaded data. Both persons are entered in the chain before the
    // first link to them is made.
    auto *lisa = new TPerson(QByteArray("@I20@"), CurrentFamily().Database);
    lisa->SetGivenNames(QStringLiteral("Lisa"));
    lisa->SetSex(SexFemale);
    InsertPersonIntoChainSorted(CurrentFamily(), lisa);
    auto *max = new TPerson(QByteArray("@I21@"), CurrentFamily().Database);
    max->SetGivenNames(QStringLiteral("Max"));
    InsertPersonIntoChainSorted(CurrentFamily(), max);

    // A first marriage for Bernd, then a child with him alone and then with Lisa.
    EXPECT_TRUE(bernd->SetPartner(0, lisa));
    EXPECT_EQ(lisa->GetPartner(0), bernd);
    // With no partner named, Max goes into a family of Bernd alone beside the one with Lisa.
    // Lisa's call then brings him into the couple's family, and the second identical call has
    // nothing to do and returns false.
    EXPECT_TRUE(bernd->AddChild(max));
    EXPECT_EQ(max->GetFather(), bernd);
    EXPECT_EQ(max->GetMother(), nullptr);
    EXPECT_TRUE(lisa->AddChild(max));
    EXPECT_EQ(max->GetFather(), bernd);
    EXPECT_EQ(max->GetMother(), lisa);
    EXPECT_EQ(bernd->GetFamilyCount(), 1) << "the family of Bernd alone was dropped";
    EXPECT_FALSE(lisa->AddChild(max));
    EXPECT_EQ(LinkProblems(db), "");

    // Karl becomes Fritz's father: F5 stays with Peter and Maria, Fritz's two
    // FAMC lines to F4 become one.
    fritz->SetFather(karl);
    EXPECT_EQ(fritz->GetFather(), karl);
    EXPECT_EQ(fritz->GetMother(), maria);
    EXPECT_EQ(fritz->CountParentFamilies(), 1);
    // F5 has lost its only child but still joins Peter and Maria, so it stays in Peter's count.
    EXPECT_EQ(peter->GetFamilyCount(), 1);
    EXPECT_EQ(LinkProblems(db), "");

    // Maria's first partner Peter is replaced by Otto: Peter loses his FAMS line.
    EXPECT_TRUE(maria->SetPartner(0, otto));
    EXPECT_EQ(maria->GetPartner(0), otto);
    EXPECT_EQ(peter->GetFamilyCount(), 0);
    EXPECT_EQ(otto->GetFamilyCount(), 2);
    EXPECT_EQ(LinkProblems(db), "");

    // Emil loses his father and stays with Maria in a family of her alone.
    karl->UnlinkChild(emil);
    EXPECT_EQ(emil->GetFather(), nullptr);
    EXPECT_EQ(emil->GetMother(), maria);
    // The three are F5, now with Otto, F4 with Karl, and the new family that holds Emil and Maria.
    EXPECT_EQ(maria->GetFamilyCount(), 3);
    EXPECT_EQ(LinkProblems(db), "");

    // The first marriage of Karl and Anna goes with its links.
    const int before = familyCount();
    // Index 0 of Anna is F3. Deleting it also takes the FAMC lines of Clara and David, so both are
    // without parents for the next step, and Karl keeps F4 alone.
    EXPECT_TRUE(anna->DeleteFamily(0));
    EXPECT_EQ(familyCount(), before - 1);
    EXPECT_EQ(clara->GetFather(), nullptr);
    EXPECT_EQ(clara->CountParentFamilies(), 0);
    EXPECT_EQ(karl->GetFamilyCount(), 1);
    EXPECT_EQ(LinkProblems(db), "");

    // David gets Anna back as mother; Max marries Clara as his second family.
    david->SetMother(anna);
    EXPECT_EQ(david->GetMother(), anna);
    // Max has no family of his own so far, so index 1 leads to two families, with Clara in the
    // second.
    EXPECT_TRUE(max->SetPartner(1, clara));
    EXPECT_EQ(max->GetFamilyCount(), 2);
    EXPECT_EQ(max->GetPartner(1), clara);
    EXPECT_EQ(clara->GetPartner(0), max);
    EXPECT_EQ(LinkProblems(db), "");

    // Lisa takes Max out of their family; Karl's marriage to Maria ends.
    EXPECT_TRUE(lisa->RemoveChildOfFamily(0, max));
    EXPECT_EQ(max->CountParentFamilies(), 0);
    // The return value is false although the family is deleted, as the checks after it show. With
    // a null partner, false therefore does not mean that nothing changed.
    EXPECT_FALSE(karl->SetPartner(0, nullptr));
    EXPECT_EQ(karl->GetFamilyCount(), 0);
    EXPECT_EQ(fritz->GetFather(), nullptr);
    EXPECT_EQ(LinkProblems(db), "");

    // Mother changes twice and back: no family is left behind empty.
    const int families = familyCount();
    clara->SetMother(maria);
    clara->SetMother(nullptr);
    EXPECT_EQ(familyCount(), families);
    EXPECT_EQ(LinkProblems(db), "");
}

// ---- parents -------------------------------------------------------------------------------

class ParentLinks : public PersonTestBase
{
protected:
    // Two starting points for the parent edits: I3 has both parents in F1, and I5 has only a
    // mother in F2. I4 is a man without any family who can be put in as a father.
    ParentLinks()
    {
        LoadPersons(db, R"(
0 @I1@ INDI
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 FAMC @F1@
0 @I4@ INDI
1 SEX M
0 @I5@ INDI
1 FAMC @F2@
0 @I6@ INDI
1 SEX F
1 FAMS @F2@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
0 @F2@ FAM
1 WIFE @I6@
1 CHIL @I5@
)");
    }
};

TEST_F(ParentLinks, SetFatherNullMovesTheChildToTheMotherAlone)
{
    // Taking the father out of F1 itself would part the couple, so the child moves to another
    // family with the mother, and F1 stays with both partners and no child.
    p("@I3@")->SetFather(nullptr);
    EXPECT_EQ(p("@I3@")->GetFather(), nullptr);
    EXPECT_EQ(p("@I3@")->GetMother(), p("@I2@"));
    EXPECT_NE(db.FindRecord("FAM", QByteArrayView("@F1@")), nullptr) << "the couple's family stays";
    EXPECT_NE(p("@I3@")->GetFirstParentFamily(), db.FindRecord("FAM", QByteArrayView("@F1@")));
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(ParentLinks, SetFatherOnTheOnlyChildOfAMotherDropsHerLoneFamily)
{
    // The equal count hides two changes: F2, the mother's family with its only child, goes (-1)
    // and the family of I4 and I6 is added (+1). The HUSB check below shows that the child really
    // stands in a family with the father.
    const int families = familyCount();
    p("@I5@")->SetFather(p("@I4@"));
    EXPECT_EQ(familyCount(), families) << "one family gone, the couple's family new";
    EXPECT_EQ(p("@I5@")->GetFirstParentFamily()->GetValueAt("HUSB"), "@I4@");
    EXPECT_EQ(p("@I5@")->GetFather(), p("@I4@"));
    EXPECT_EQ(p("@I5@")->GetMother(), p("@I6@"));
    EXPECT_EQ(p("@I6@")->GetFamilyCount(), 1);
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(ParentLinks, UnlinkFatherWithoutDeletingKeepsTheChildlessCouple)
{
    // With false, F1 must stay although I3 was its only child. The child then stands with its
    // mother alone, and unlinking her as well ends its last parent family.
    p("@I3@")->UnlinkFather(false);
    EXPECT_NE(db.FindRecord("FAM", QByteArrayView("@F1@")), nullptr);
    EXPECT_EQ(p("@I1@")->GetChildCount(), 0);
    EXPECT_EQ(p("@I3@")->GetMother(), p("@I2@"));
    EXPECT_EQ(LinkProblems(db), "");
    // Unlinking the mother too leaves the child without any parent family.
    p("@I3@")->UnlinkMother(true);
    EXPECT_EQ(p("@I3@")->CountParentFamilies(), 0);
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(ParentLinks, AddChildReplacesTheParentOfTheSameRole)
{
    // I4 (a man) becomes father of I3 in place of I1; the mother stays.
    EXPECT_TRUE(p("@I4@")->AddChild(p("@I3@")));
    EXPECT_EQ(p("@I3@")->GetFather(), p("@I4@"));
    EXPECT_EQ(p("@I3@")->GetMother(), p("@I2@"));
    EXPECT_FALSE(p("@I1@")->HasChild(p("@I3@")));
    EXPECT_EQ(LinkProblems(db), "");
    // A null child and the person itself are refused with false.
    EXPECT_FALSE(p("@I4@")->AddChild(nullptr));
    EXPECT_FALSE(p("@I4@")->AddChild(p("@I4@")));
}

TEST_F(ParentLinks, SetParentsOfChildWithTheCurrentParentsChangesNothing)
{
    const int families = familyCount();
    TMyData *f1 = db.FindRecord("FAM", QByteArrayView("@F1@"));
    // When the child already has exactly these parents, the existing family is returned and no
    // second one is made for the same couple.
    EXPECT_EQ(db.SetParentsOfChild(p("@I1@"), p("@I2@"), p("@I3@")), f1);
    EXPECT_EQ(familyCount(), families);
}

TEST_F(ParentLinks, MoveChildHereKeepsFurtherParentFamilies)
{
    TMyData *f2 = db.FindRecord("FAM", QByteArrayView("@F2@"));
    TPerson *child = p("@I3@");
    // These calls write one line each, so FAMC on the child and CHIL on the family both have to be
    // added to make the link two-sided.
    child->AddValueAt("FAMC", QStringLiteral("@F2@"));
    f2->AddValueAt("CHIL", QStringLiteral("@I3@"));
    TMyData *f1 = db.FindRecord("FAM", QByteArrayView("@F1@"));
    // Into a new family of I4 and I6: the first parent family F1 is left, the
    // second FAMC line to F2 stays where it is.
    TMyData *target = db.CreateFamily(p("@I4@"), p("@I6@"), true);
    target->MoveChildHere(child);
    EXPECT_EQ(child->GetFirstParentFamily(), target);
    // The new family takes the place of F1 at index 0, so F2 keeps index 1.
    EXPECT_EQ(child->GetParentFamily(1), f2);
    EXPECT_FALSE(f1->HasChildPerson(child));
    EXPECT_EQ(LinkProblems(db), "");
}

// ---- families by index and partner linking ---------------------------------------------------

class FamilyIndex : public PersonTestBase
{
protected:
    // The second FAMS line of I1 names F9, which has no record; the tests on dangling links use it
    // and others remove it first. I4 and I5 have sex U, for the case in which sex does not decide
    // the roles.
    FamilyIndex()
    {
        LoadPersons(db, R"(
0 @I1@ INDI
1 SEX M
1 FAMS @F1@
1 FAMS @F9@
0 @I2@ INDI
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 SEX F
0 @I4@ INDI
1 SEX U
0 @I5@ INDI
1 SEX U
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
)");
        // Both change flags are cleared after loading, so that a flag found set later comes from
        // the call being tested.
        CurrentFamily().DataChanged = false;
        p("@I1@")->ClearChangedFlag();
    }
};

TEST_F(FamilyIndex, ReadingADanglingFamilyLinkChangesNothing)
{
    TPerson *hans = p("@I1@");
    const int families = familyCount();
    // The count is that of the FAMS lines, so the line to F9 is included, and index 1 is valid
    // although it yields no family.
    EXPECT_EQ(hans->GetFamilyCount(), 2);
    EXPECT_EQ(hans->GetFamily(1), nullptr);
    EXPECT_EQ(hans->GetPartner(1), nullptr);
    EXPECT_FALSE(hans->IsMarriedInFamily(1));
    EXPECT_EQ(hans->GetMarriageDate(1), "");
    EXPECT_EQ(hans->CountPartners(), 1);
    QList<TPerson *> partners;
    hans->CollectPartners(partners);
    // The collected list has an entry for the dangling line too, while CountPartners above leaves
    // it out: 2 against 1. Code that walks the list cannot take its size as the number of
    // partners.
    EXPECT_EQ(partners.size(), 2);
    EXPECT_EQ(familyCount(), families);
    EXPECT_FALSE(hans->IsChanged());
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_EQ(hans->GetFamilyIndexOfPartner(nullptr), -1) << "a missing record is no family without partner";
}

TEST_F(FamilyIndex, RepairGivesTheDanglingLineANewFamily)
{
    TPerson *hans = p("@I1@");
    // The result is the number of lines repaired, so the second call further down returns 0. The
    // line keeps its index but points to a family with a new xref, in which Hans is the husband.
    EXPECT_EQ(hans->RepairDanglingFamilyLinks(), 1);
    TMyData *repaired = hans->GetFamily(1);
    ASSERT_NE(repaired, nullptr);
    EXPECT_NE(repaired->GetXref(), QByteArray("@F9@"));
    EXPECT_EQ(repaired->GetValueAt("HUSB"), "@I1@");
    EXPECT_TRUE(hans->IsChanged());
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_EQ(hans->RepairDanglingFamilyLinks(), 0);
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(FamilyIndex, GetFamilyExCreatesMissingFamiliesUpToTheIndex)
{
    // The dangling line is removed first so that the final link check can come out empty.
    p("@I1@")->DeleteFamily(1);
    TPerson *anna = p("@I2@");
    EXPECT_EQ(anna->GetFamilyEx(-1, true), nullptr);
    EXPECT_EQ(anna->GetFamily(1), nullptr);
    // Anna has one family at index 0. Index 3 creates those at 1, 2 and 3, which makes four, and
    // each names her as wife so that no link is one-sided. A negative index creates nothing, even
    // with true.
    TMyData *third = anna->GetFamilyEx(3, true);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(anna->GetFamilyCount(), 4);
    EXPECT_EQ(anna->GetFamily(3), third);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(anna->GetFamily(i)->GetValueAt("WIFE"), "@I2@") << i;
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(FamilyIndex, DeleteFamilyOnADanglingLineRemovesOnlyTheLine)
{
    TPerson *hans = p("@I1@");
    const int families = familyCount();
    // Returns true for the removed line although the number of FAM records stays the same. An
    // index beyond the last line returns false.
    EXPECT_TRUE(hans->DeleteFamily(1));
    EXPECT_EQ(hans->GetFamilyCount(), 1);
    EXPECT_EQ(familyCount(), families);
    EXPECT_FALSE(hans->DeleteFamily(5));
}

TEST_F(FamilyIndex, SetPartnerCreatesFamiliesAndKeepsBothSides)
{
    TPerson *hans = p("@I1@");
    TPerson *eva = p("@I3@");
    hans->DeleteFamily(1);
    // Hans has one family left, so index 2 creates two more and Eva goes into the last. Repeating
    // the call returns false and must not give her a second FAMS line for the same family.
    EXPECT_TRUE(hans->SetPartner(2, eva));
    EXPECT_EQ(hans->GetFamilyCount(), 3);
    EXPECT_EQ(hans->GetPartner(2), eva);
    EXPECT_EQ(eva->GetFamilyCount(), 1);
    EXPECT_FALSE(hans->SetPartner(2, eva)) << "nothing left to change";
    EXPECT_EQ(eva->GetFamilyCount(), 1);
    // Replacing the wife of the first family: Anna loses her FAMS line.
    EXPECT_TRUE(hans->SetPartner(0, eva));
    EXPECT_EQ(p("@I2@")->GetFamilyCount(), 0);
    // Eva now stands in the families at 0 and 2; the same partner in two families is allowed.
    EXPECT_EQ(eva->GetFamilyCount(), 2);
    EXPECT_EQ(LinkProblems(db), "");
    EXPECT_FALSE(hans->SetPartner(-1, eva));
    EXPECT_FALSE(hans->SetPartner(0, hans));
}

TEST_F(FamilyIndex, SetPartnerNullDeletesTheFamily)
{
    const int families = familyCount();
    // F1 is deleted for both partners although the call returns false. The one family still
    // counted for Hans is his line to F9.
    EXPECT_FALSE(p("@I1@")->SetPartner(0, nullptr));
    EXPECT_EQ(familyCount(), families - 1);
    EXPECT_EQ(p("@I2@")->GetFamilyCount(), 0);
    EXPECT_EQ(p("@I1@")->GetFamilyCount(), 1);
}

TEST_F(FamilyIndex, SetPartnerInAFamilyNamingNeitherChoosesRolesBySex)
{
    struct Row {
        const char *person;
        const char *partner;
        const char *husband;
        const char *wife;
    };
    // Without this the line to F9 would show up in the link check at the end.
    p("@I1@")->DeleteFamily(1);
    // A man becomes husband whichever side the call starts from. Where sex does not decide, the
    // two pairs go different ways: of the two women the calling person takes HUSB, of the two with
    // sex U the partner does.
    for (const Row &r : {Row{"@I1@", "@I3@", "@I1@", "@I3@"}, Row{"@I3@", "@I1@", "@I1@", "@I3@"},
                         Row{"@I2@", "@I3@", "@I2@", "@I3@"}, Row{"@I4@", "@I5@", "@I5@", "@I4@"}}) {
        TMyData *family = db.NewRecord("FAM");
        TPerson *person = p(r.person);
        // Only the caller's FAMS line is written by hand. SetPartner has to fill in both roles and
        // the partner's FAMS line.
        person->AddValueAt("FAMS", QString::fromLatin1(family->GetXref()));
        // The new line is the last one: for I1, who also has F1, the index is 1, for I3 it is 0.
        const int i = person->GetFamilyCount() - 1;
        EXPECT_TRUE(person->SetPartner(i, p(r.partner)));
        EXPECT_EQ(family->GetValueAt("HUSB"), r.husband) << r.person;
        EXPECT_EQ(family->GetValueAt("WIFE"), r.wife) << r.person;
        EXPECT_TRUE(p(r.partner)->FindChildWithValue("FAMS", QString::fromLatin1(family->GetXref())));
        // Deleting the family gives the next row the same starting point, since I1 and I3 appear
        // in more than one row.
        person->DeleteFamily(i);
    }
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(FamilyIndex, MarriageDateAndPlaceKeepTheMarriageMark)
{
    TPerson *hans = p("@I1@");
    TMyData *f1 = hans->GetFamily(0);
    f1->SetValueAt("MARR", QStringLiteral("Y"));
    // The Y says only that the marriage took place. Once a date stands below MARR the date says so
    // itself, and the Y is removed.
    hans->SetMarriageDate(0, QStringLiteral("1.5.1900"));
    EXPECT_EQ(f1->GetValueAt("MARR"), "");
    EXPECT_EQ(f1->GetValueAt("MARR.DATE"), "1.5.1900");

    // Index 1 is the dangling line of the fixture, so SetPartner has to put a real family there
    // before GetFamily(1) is used.
    hans->SetPartner(1, p("@I3@"));
    TMyData *f2 = hans->GetFamily(1);
    // An empty place must not turn a couple without MARR into a married one.
    hans->SetMarriagePlace(1, QString());
    EXPECT_FALSE(f2->HasChild("MARR"));
    f2->AddValueAt("MARR.PLAC", QString());
    hans->SetMarriagePlace(1, QString());
    EXPECT_EQ(f2->GetValueAt("MARR"), "") << "a MARR with a sub-node gets no Y";
    f2->DeleteAt("MARR.PLAC");
    // MARR now has neither value nor sub-node. It gets the Y, so that the marriage is still
    // recorded when its last detail is cleared.
    hans->SetMarriagePlace(1, QString());
    EXPECT_EQ(f2->GetValueAt("MARR"), "Y");
    EXPECT_EQ(hans->GetMarriagePlace(1), "");
    hans->SetMarriagePlace(1, QStringLiteral("Bonn"));
    EXPECT_EQ(hans->GetMarriagePlace(1), "Bonn");
    // A place on a family index beyond the last creates the family.
    hans->SetMarriagePlace(3, QStringLiteral("Köln"));
    // Hans had two families, so index 3 adds those at 2 and 3.
    EXPECT_EQ(hans->GetFamilyCount(), 4);
    EXPECT_EQ(hans->GetMarriagePlace(3), "Köln");
}

TEST_F(FamilyIndex, SwapFamilyLinks)
{
    TPerson *hans = p("@I1@");
    // The swap works on the FAMS lines, so it does not matter that F9 has no record. Anna has one
    // line only, and her call returns false and leaves it in place.
    EXPECT_TRUE(hans->SwapFamilyLinks(0, 1));
    EXPECT_EQ(hans->GetFamilyLink(0)->GetValue(), "@F9@");
    EXPECT_FALSE(p("@I2@")->SwapFamilyLinks(0, 1));
    EXPECT_EQ(p("@I2@")->GetFamilyLink(0)->GetValue(), "@F1@");
}

TEST_F(FamilyIndex, CreateFamilyFindsOrMakesTheCouplesFamily)
{
    TPerson *hans = p("@I1@");
    TPerson *anna = p("@I2@");
    EXPECT_EQ(db.CreateFamily(nullptr, nullptr, false), nullptr);
    EXPECT_EQ(db.FindOrCreateFamily(hans, anna), hans->GetFamily(0));
    // The line to F9 does not count as a family of Hans alone, so a new one is made. The same
    // request then finds it again, while true in CreateFamily makes another even though one
    // exists.
    TMyData *alone = db.FindOrCreateFamily(hans, nullptr);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetValueAt("HUSB"), "@I1@");
    EXPECT_EQ(db.FindOrCreateFamily(hans, nullptr), alone);
    TMyData *second = db.CreateFamily(hans, nullptr, true);
    EXPECT_NE(second, alone);
    // A family with no wife has null as a partner, which is how a family of one person is
    // recognised.
    EXPECT_TRUE(alone->IsPartner(nullptr));
    EXPECT_EQ(CheckLinks(db).filter(QStringLiteral("@F9@")).size(), 1)
        << "only the dangling line of the fixture";
}

} // namespace

// A father of many children, some linked twice (in both families, or twice in one): his child
// list holds each child once, where it was first met, however long the list.
TEST(ManyChildren, ChildListKeepsTheFirstLinkOfEachChild)
{
    constexpr int Children = 100;
    // F1 stands before F2 in the father's lines, so its children are met first and their order
    // decides the list.
    QByteArray gedcom = "0 @I0@ INDI\n1 NAME Vater /Viel/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n";
    for (int i = 1; i <= Children; ++i)
        gedcom +=
            "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Kind" + QByteArray::number(i) + " /Viel/\n";
    gedcom += "0 @F1@ FAM\n1 HUSB @I0@\n";
    // I1 is named again after every tenth child, which gives 110 CHIL lines for 100 children.
    for (int i = 1; i <= Children; ++i)
        gedcom += "1 CHIL @I" + QByteArray::number(i) + "@\n" + (i % 10 == 0 ? "1 CHIL @I1@\n" : "");
    gedcom += "0 @F2@ FAM\n1 HUSB @I0@\n";
    // The numbers run 100, 97, and so on down to 1, which is 34 more lines. The 144 links in total
    // must still give 100 entries, and the backward order must leave no trace in the list.
    for (int i = Children; i >= 1; i -= 3) // back to front: every third child again
        gedcom += "1 CHIL @I" + QByteArray::number(i) + "@\n";
    TProgramDatabase db;
    LoadPersons(db, gedcom.constData());
    TPerson *father = P(db, "@I0@");
    father->RebuildChildList();
    const std::vector<TPerson *> &list = father->GetChildList();
    // ASSERT guards the loop below, which reads the list at fixed positions up to 99.
    ASSERT_EQ(list.size(), size_t(Children));
    // Position i must hold child i + 1, so a list that kept the last link of a child instead of
    // the first would fail at I1 already.
    for (int i = 0; i < Children; ++i)
        EXPECT_EQ(list[size_t(i)], P(db, ("@I" + std::to_string(i + 1) + "@").c_str())) << i;
}
