// Adding and removing relatives through the editor's operations and their real dialogs: a
// table of small families, scripted answers and the families of the file afterwards, with
// the link checker run after each; cancels that leave the file as it was; parent pairs.
#include "EditorTestSupport.h"
#include "RelativeScript.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/EingabeForm.h"
#include "editor/PersonenauswahlForm.h"
#include "foundation/CommonHelpers.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/PersonChain.h"
#include "model/PersonFixture.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using editortest::Indi;
using namespace relativetest;

namespace
{
// Child Kurt of mother Anna alone.
const std::string MotherOnly =
    Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@"}) + Indi("@I2@", "Anna", "Berg", "F", {"FAMS @F1@"}) + R"(
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
)";

// Kurt and Lisa, children of mother Anna alone.
const std::string MotherTwoChildren = Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@"}) +
                                      Indi("@I2@", "Anna", "Berg", "F", {"FAMS @F1@"}) +
                                      Indi("@I3@", "Lisa", "Alt", "F", {"FAMC @F1@"}) + R"(
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
1 CHIL @I3@
)";

// Kurt of Anna alone; Hans and Anna have Max in a family of their own.
const std::string FatherKnownElsewhere = Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@"}) +
                                         Indi("@I2@", "Anna", "Berg", "F", {"FAMS @F1@", "FAMS @F2@"}) +
                                         Indi("@I3@", "Hans", "Alt", "M", {"FAMS @F2@"}) +
                                         Indi("@I4@", "Max", "Alt", "M", {"FAMC @F2@"}) + R"(
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I3@
1 WIFE @I2@
1 CHIL @I4@
)";

// Kurt without parents; Anna married to Hans.
const std::string MotherWithHusband = Indi("@I1@", "Kurt", "Alt", "M") +
                                      Indi("@I2@", "Anna", "Berg", "F", {"FAMS @F1@"}) +
                                      Indi("@I3@", "Hans", "Alt", "M", {"FAMS @F1@"}) + R"(
0 @F1@ FAM
1 HUSB @I3@
1 WIFE @I2@
)";

// Kurt of Anna alone in a family declared not married.
const std::string NotMarried =
    Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@"}) + Indi("@I2@", "Anna", "Berg", "F", {"FAMS @F1@"}) + R"(
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
1 _STAT NOT MARRIED
)";

// Hans with Kurt and Lisa in a family without partner.
const std::string FatherTwoChildren = Indi("@I1@", "Hans", "Alt", "M", {"FAMS @F1@"}) +
                                      Indi("@I2@", "Kurt", "Alt", "M", {"FAMC @F1@"}) +
                                      Indi("@I3@", "Lisa", "Alt", "F", {"FAMC @F1@"}) + R"(
0 @F1@ FAM
1 HUSB @I1@
1 CHIL @I2@
1 CHIL @I3@
)";

// Hans and Maria with Kurt.
const std::string EarlierPartner = Indi("@I1@", "Hans", "Alt", "M", {"FAMS @F1@"}) +
                                   Indi("@I2@", "Maria", "Cohn", "F", {"FAMS @F1@"}) +
                                   Indi("@I3@", "Kurt", "Alt", "M", {"FAMC @F1@"}) + R"(
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
)";

// Hans without any family.
const std::string Single = Indi("@I1@", "Hans", "Alt", "M");

// Hans and Anna with Kurt and Lisa, married without details; Max has parents of his own.
const std::string Parents =
    Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@"}) + Indi("@I2@", "Hans", "Alt", "M", {"FAMS @F1@"}) +
    Indi("@I3@", "Anna", "Berg", "F", {"FAMS @F1@"}) + Indi("@I4@", "Lisa", "Alt", "F", {"FAMC @F1@"}) +
    Indi("@I5@", "Max", "Alt", "M", {"FAMC @F2@"}) + Indi("@I6@", "Otto", "Zorn", "M", {"FAMS @F2@"}) + R"(
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 MARR Y
1 _STAT NOT MARRIED
1 CHIL @I1@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I6@
1 CHIL @I5@
)";

// Kurt and Lisa in a family without partners; Hans alone, with a dated marriage to nobody.
const std::string PartnerlessSiblings =
    Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@"}) + Indi("@I2@", "Lisa", "Alt", "F", {"FAMC @F1@"}) + R"(
0 @F1@ FAM
1 CHIL @I1@
1 CHIL @I2@
)";

// Kurt: first pair Anna alone, second pair Hans and Eva.
const std::string TwoPairs =
    Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@", "FAMC @F2@"}) +
    Indi("@I2@", "Anna", "Berg", "F", {"FAMS @F1@"}) + Indi("@I3@", "Hans", "Alt", "M", {"FAMS @F2@"}) +
    Indi("@I4@", "Eva", "Dorn", "F", {"FAMS @F2@"}) + Indi("@I5@", "Lisa", "Alt", "F", {"FAMC @F2@"}) + R"(
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I3@
1 WIFE @I4@
1 MARR
2 DATE 1 MAY 1950
1 CHIL @I1@
1 CHIL @I5@
)";

using TOperation = std::function<TPerson *(TEingabeForm &editor, TPerson *person, TAllData &db)>;

// One family and one operation on it. The gedcom text is loaded, the operation runs on the person
// with the given xref, script answers the dialogs and boxes the message boxes. The families of the
// file are then compared with the expected text.
struct TRow {
    const char *name;
    std::string gedcom;
    // Xref of the person the operation starts from, such as "@I1@". The scenario stops at once if
    // the loaded text has no such person.
    const char *person;
    TOperation operation;
    TScript script;
    // Answers to the message boxes in the order the boxes appear. The length is also the expected
    // number of boxes, so an empty list means that no box may come up at all.
    std::vector<int> boxes;
    // The families as one line of text, with " | " between families and "+" between children.
    // Persons appear by their given names, so namesakes in one fixture could not be told apart. An
    // empty text means that no family is left.
    const char *families;
    const char *result = nullptr; ///< given names of the person returned (null: not checked)
};

/// Its name, in the test list and in CTest's test names.
void PrintTo(const TRow &row, std::ostream *os)
{
    *os << row.name;
}

TPerson *byXref(TAllData &db, const char *xref)
{
    return db.FindPerson(QByteArrayView(xref));
}

// 76 stands for the father and 78, in the next operation, for the mother. The remove menu carries
// the same two numbers in its entries, and DelVerwandte takes them as its first argument.
TOperation father = [](TEingabeForm &e, TPerson *p, TAllData &) { return e.AddParent(p, {}, true, 76); };
TOperation mother = [](TEingabeForm &e, TPerson *p, TAllData &) { return e.AddParent(p, {}, true, 78); };
TOperation partner = [](TEingabeForm &e, TPerson *p, TAllData &) { return e.AddPartner(p, -1); };
// Child of the start person and the person with the xref other, or of the start person alone when
// other is null. The rows pass 1 for a son and 2 for a daughter, one more than the item that
// named() picks in the dialog's sex list: Kurt has 1 and item 0, Lisa 2 and item 1.
TOperation childWith(const char *other, int sex)
{
    // The xref is looked up only when the operation runs. The table is built before any test has
    // loaded a family, so a person could not be found at that time. The captured pointer has to
    // stay valid until then, which string literals do.
    return [other, sex](TEingabeForm &e, TPerson *p, TAllData &db) {
        return e.AddChild(p, other ? byXref(db, other) : nullptr, sex, -1);
    };
}
TOperation sibling = [](TEingabeForm &e, TPerson *p, TAllData &) { return e.AddSibling(p, -1, 1); };
// Makes an operation out of a removal that returns nothing. It hands back the start person
// whatever happened, so the returned person says nothing about success and the removal rows leave
// result out.
TOperation removal(std::function<void(TEingabeForm &)> run)
{
    return [run](TEingabeForm &e, TPerson *p, TAllData &) {
        run(e);
        return p;
    };
}

// A script that fills in the dialog for the new person and keeps the defaults for the rest. Rows
// in which a further dialog appears, such as the chooser or the choice of children, set its answer
// through with().
TScript named(const char *surname, const char *given, int sexItem)
{
    TScript s;
    s.surname = QString::fromUtf8(surname);
    s.given = QString::fromUtf8(given);
    s.sexItem = sexItem;
    return s;
}

// The script comes in by value, so change works on a copy. This lets a row alter single answers
// inside the table's initializer without a variable of its own.
TScript with(TScript s, std::function<void(TScript &)> change)
{
    change(s);
    return s;
}

// For operations that ask through message boxes alone. The dialog for the new person is expected
// unless a script says otherwise, so it has to be marked as not shown.
TScript noDialogs()
{
    TScript s;
    s.name = NotShown;
    return s;
}

// The objects of this file are initialized from top to bottom, so the fixture texts and operations
// used here must stay above the table. An example is FatherWithSiblingUnticked: Hans becomes
// Kurt's father, and item 1, Lisa, is unticked. Kurt moves to a new family of Hans and Anna, while
// Lisa stays in the family of Anna alone. The answer IDNO gives the new family the NOT MARRIED
// marks, where IDYES would give it MARR Y.
const TRow Rows[] = {
    // ---- parents
    {"FatherJoinsMotherOfOnlyChild",
     MotherOnly,
     "@I1@",
     father,
     named("Alt", "Hans", 0),
     {IDYES},
     "HUSB Hans WIFE Anna MARR Y CHIL Kurt",
     "Hans"},
    {"FatherWithSiblingUnticked",
     MotherTwoChildren,
     "@I1@",
     father,
     with(named("Alt", "Hans", 0), [](TScript &s) { s.kinder = Accept, s.untick = {1}; }),
     {IDNO},
     "HUSB Hans WIFE Anna _STAT NOT MARRIED _MARR N CHIL Kurt | WIFE Anna CHIL Lisa",
     "Hans"},
    {"ChosenFatherMergesTheCouplesFamilies",
     FatherKnownElsewhere,
     "@I1@",
     father,
     with(named("Alt", "Hans", 0), [](TScript &s) { s.chooser = 0; }),
     {IDYES},
     "WIFE Anna HUSB Hans MARR Y CHIL Kurt+Max",
     "Hans"},
    {"ChosenMotherWithoutFather",
     MotherWithHusband,
     "@I1@",
     mother,
     with(named("Berg", "Anna", 1), [](TScript &s) { s.chooser = 0, s.eltern = Accept, s.fatherRow = 1; }),
     {},
     "HUSB Hans WIFE Anna | WIFE Anna CHIL Kurt",
     "Anna"},
    {"NotMarriedIsNotAsked",
     NotMarried,
     "@I1@",
     father,
     named("Alt", "Hans", 0),
     {},
     "HUSB Hans WIFE Anna _STAT NOT MARRIED _MARR N CHIL Kurt",
     "Hans"},
    {"FatherTypedAsNewPerson",
     FatherKnownElsewhere,
     "@I1@",
     father,
     with(named("Alt", "Hans", 0), [](TScript &s) { s.chooser = NewPerson; }),
     {IDYES},
     "HUSB Hans WIFE Anna CHIL Max | HUSB Hans WIFE Anna MARR Y CHIL Kurt",
     "Hans"},
    // ---- partners
    {"WifeJoinsTheFamilyOfAllChildren",
     FatherTwoChildren,
     "@I1@",
     partner,
     with(named("Berg", "Anna", 1), [](TScript &s) { s.kinder = Accept; }),
     {IDYES},
     "HUSB Hans WIFE Anna MARR Y CHIL Kurt+Lisa",
     "Anna"},
    {"WifeGetsANewFamilyWithTheTickedChild",
     FatherTwoChildren,
     "@I1@",
     partner,
     with(named("Berg", "Anna", 1), [](TScript &s) { s.kinder = Accept, s.untick = {1}; }),
     {IDYES},
     "HUSB Hans CHIL Lisa | HUSB Hans WIFE Anna MARR Y CHIL Kurt",
     "Anna"},
    {"ChildOfEarlierPartnerStays",
     EarlierPartner,
     "@I1@",
     partner,
     named("Berg", "Anna", 1),
     {IDNO},
     "HUSB Hans WIFE Anna _STAT NOT MARRIED _MARR N | HUSB Hans WIFE Maria CHIL Kurt",
     "Anna"},
    {"SameSexPartnership",
     Single,
     "@I1@",
     partner,
     named("Cohn", "Paul", 0),
     {IDYES, IDNO},
     "HUSB Hans WIFE Paul _TYPE same-sex _STAT NOT MARRIED _MARR N",
     "Paul"},
    // ---- children
    {"DaughterOfACoupleLosesTheChildlessMarks",
     ChildlessCouple(),
     "@I1@",
     childWith("@I2@", 2),
     with(named("Alt", "Lisa", 1), [](TScript &s) { s.eltern = Accept; }),
     {},
     "HUSB Hans WIFE Anna MARR Y CHIL Lisa",
     "Lisa"},
    {"ChildOfAManWithoutPartner",
     Single,
     "@I1@",
     childWith(nullptr, 1),
     with(named("Alt", "Kurt", 0), [](TScript &s) { s.eltern = Accept; }),
     {IDYES},
     "HUSB Hans CHIL Kurt",
     "Kurt"},
    {"NoToAddPartnerBefore", Single, "@I1@", childWith(nullptr, 1), noDialogs(), {IDNO}, "", "Hans"},
    // ---- siblings
    {"BrotherOfBothParents",
     Parents,
     "@I1@",
     sibling,
     with(named("Alt", "Paul", 0), [](TScript &s) { s.eltern = Accept; }),
     {},
     "HUSB Hans WIFE Anna MARR Y _STAT NOT MARRIED CHIL Kurt+Lisa+Paul | HUSB Otto CHIL Max",
     "Paul"},
    {"SiblingsWithoutParents",
     Single,
     "@I1@",
     sibling,
     with(named("Alt", "Paul", 0), [](TScript &s) { s.eltern = Accept; }),
     {IDYES},
     "CHIL Hans+Paul",
     "Paul"},
    {"ChosenSiblingWithOtherParents",
     Parents,
     "@I1@",
     sibling,
     with(named("Alt", "Max", 0), [](TScript &s) { s.chooser = 0; }),
     {IDOK},
     "HUSB Hans WIFE Anna MARR Y _STAT NOT MARRIED CHIL Kurt+Lisa | HUSB Otto CHIL Max",
     "Kurt"},
    {"SiblingThatLinksNothingIsNotKept",
     MotherOnly,
     "@I1@",
     sibling,
     with(named("Alt", "Paul", 0), [](TScript &s) { s.eltern = Accept, s.motherRow = 1; }),
     {IDYES, IDOK},
     "WIFE Anna CHIL Kurt",
     "Kurt"},
    // ---- removals
    {"RemoveFather",
     Parents,
     "@I1@",
     removal([](TEingabeForm &e) { e.RemoveParentClick(1); }),
     noDialogs(),
     {IDYES},
     "HUSB Hans WIFE Anna MARR Y _STAT NOT MARRIED CHIL Lisa | HUSB Otto CHIL Max | WIFE Anna CHIL Kurt"},
    {"NoToRemoveLinkChangesNothing",
     Parents,
     "@I1@",
     removal([](TEingabeForm &e) { e.RemoveParentClick(1); }),
     noDialogs(),
     {IDNO},
     "HUSB Hans WIFE Anna MARR Y _STAT NOT MARRIED CHIL Kurt+Lisa | HUSB Otto CHIL Max"},
    {"RemovePartnerKeepsFamilyWithChildren",
     Parents,
     "@I2@",
     removal([](TEingabeForm &e) { e.SpouseDelDoit(0); }),
     noDialogs(),
     {IDYES},
     "HUSB Hans CHIL Kurt+Lisa | HUSB Otto CHIL Max"},
    {"RemovePartnerOfADatedMarriageOnly",
     DatedMarriage(),
     "@I1@",
     removal([](TEingabeForm &e) { e.SpouseDelDoit(0); }),
     noDialogs(),
     {IDYES},
     ""},
    {"RemoveChildFromTheCouple",
     Parents,
     "@I2@",
     removal([](TEingabeForm &e) { e.ChildDelDoit(0, 0); }),
     noDialogs(),
     {IDYES},
     "HUSB Hans WIFE Anna MARR Y _STAT NOT MARRIED CHIL Lisa | HUSB Otto CHIL Max"},
    {"RemoveChildThroughTheMenuKeepsTheOtherParent",
     Parents,
     "@I2@",
     removal([](TEingabeForm &e) { e.DelVerwandte(0, 0); }),
     noDialogs(),
     {IDYES},
     "HUSB Hans WIFE Anna MARR Y _STAT NOT MARRIED CHIL Lisa | HUSB Otto CHIL Max | WIFE Anna CHIL Kurt"},
    {"RemoveSiblingDestroysPartnerlessFamily",
     PartnerlessSiblings,
     "@I1@",
     removal([](TEingabeForm &e) { e.SiblingDelDoit(0); }),
     noDialogs(),
     {IDYES},
     ""},
    {"RemoveFatherOfTheSecondPairThroughTheMenu",
     TwoPairs,
     "@I1@",
     removal([](TEingabeForm &e) { e.DelVerwandte(76, 0); }),
     noDialogs(),
     {IDYES},
     "HUSB Hans WIFE Eva MARR CHIL Lisa | WIFE Anna CHIL Kurt | WIFE Eva CHIL Kurt"},
};

// The settings of the relatives tests: the complete input mode, no question to open the
// new relative.
class RelativesBase : public editortest::EditorFamily
{
protected:
    // Runs before each test of the derived fixtures, and before load() shows a person in the
    // editor, so the editor already works with these settings.
    RelativesBase()
    {
        KeepNewRelativesClosed();
        Settings().Allgemein.InputMode = 2;
    }
    // Loads the text, makes the person current and shows it in the editor. The person is handed
    // back unchecked and is null when the xref is unknown.
    TPerson *load(const std::string &gedcom, const char *xref)
    {
        wzhtest::LoadPersons(db, gedcom.c_str());
        TPerson *person = byXref(db, xref);
        // ShowPerson takes no argument, so the person has to be the current one before it is
        // called.
        CurrentFamily().MoveCurrentPerson(person);
        Editor().ShowPerson();
        return person;
    }
};

class RelativeScenario : public RelativesBase, public ::testing::WithParamInterface<TRow>
{
};

// Each row runs against the real editor with its answers prepared beforehand. The checks after the
// operation are independent of each other, so one run reports wrong dialogs, wrong boxes and wrong
// families together.
TEST_P(RelativeScenario, LinksAsExpected)
{
    const TRow &row = GetParam();
    TPerson *person = load(row.gedcom, row.person);
    // The operations get this pointer without a further check, so a wrong xref in the table has to
    // end the test here.
    ASSERT_TRUE(person);
    TScriptedMessageBoxes boxes;
    for (int answer : row.boxes)
        boxes.Answer(answer);
    TSeen seen;
    // Has to come before the operation: the dialogs are modal, and the operation returns only when
    // they have been answered.
    Arm(row.script, seen);
    TPerson *result = row.operation(Editor(), person, db);
    editortest::CancelWaiting();
    ExpectShown(row.script, seen);
    // A missing box fails here just as an unexpected one does. The texts of the boxes are printed
    // because the number alone would not tell which question was asked.
    EXPECT_EQ(boxes.Count(), int(row.boxes.size())) << boxes.Texts().join(u'\n').toStdString();
    EXPECT_EQ(Families(db).toStdString(), row.families);
    // The pointer is used only in rows that name a person. When an operation gives up, the
    // expected person is the one it started from, as in NoToAddPartnerBefore, where the result is
    // Hans himself.
    if (row.result) {
        EXPECT_EQ(result->GetGivenNames().toStdString(), row.result);
    }
    // The families text shows names and tags but not whether persons and families point at each
    // other from both sides. The link checker covers that, and an empty text means it found
    // nothing.
    EXPECT_EQ(wzhtest::LinkProblems(db), "");
}

// The name of the row becomes part of the test name. GoogleTest demands that these names are
// unique within the suite and made of letters and digits, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Relatives, RelativeScenario, ::testing::ValuesIn(Rows),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace

namespace
{
// Like TRow but without an expected outcome: the test compares the file with its own state before
// the operation.
struct TCancelRow {
    const char *name;
    std::string gedcom;
    const char *person;
    TOperation operation;
    TScript script;
    // Boxes that are answered before the operation is given up. ParentsDialogOfAChild needs IDYES
    // first, because the question about the partner comes before any dialog; only then can the
    // parents dialog be cancelled.
    std::vector<int> boxes;
};

/// Its name, in the test list and in CTest's test names.
void PrintTo(const TCancelRow &row, std::ostream *os)
{
    *os << row.name;
}

// Each row stops its operation at another point: in the first dialog, in a later one when the name
// has already been entered, or at the question of a removal. The dialog rows cancel exactly one
// dialog and let those before it pass.
const TCancelRow CancelRows[] = {
    {"NewPersonDialog", MotherOnly, "@I1@", father, with(TScript(), [](TScript &s) { s.name = Cancel; }), {}},
    {"Chooser",
     FatherKnownElsewhere,
     "@I1@",
     father,
     with(named("Alt", "Hans", 0), [](TScript &s) { s.chooser = Cancel; }),
     {}},
    {"ChildrenDialog",
     MotherTwoChildren,
     "@I1@",
     father,
     with(named("Alt", "Hans", 0), [](TScript &s) { s.kinder = Cancel; }),
     {}},
    {"ChildrenDialogOfAPartner",
     FatherTwoChildren,
     "@I1@",
     partner,
     with(named("Berg", "Anna", 1), [](TScript &s) { s.kinder = Cancel; }),
     {}},
    {"ParentsDialogOfAChild",
     Single,
     "@I1@",
     childWith(nullptr, 1),
     with(named("Alt", "Kurt", 0), [](TScript &s) { s.eltern = Cancel; }),
     {IDYES}},
    {"ParentsDialogOfASibling",
     Parents,
     "@I1@",
     sibling,
     with(named("Alt", "Paul", 0), [](TScript &s) { s.eltern = Cancel; }),
     {}},
    {"NoToRemoveSibling",
     PartnerlessSiblings,
     "@I1@",
     removal([](TEingabeForm &e) { e.SiblingDelDoit(0); }),
     noDialogs(),
     {IDNO}},
    {"NoToRemovePartner",
     Parents,
     "@I2@",
     removal([](TEingabeForm &e) { e.SpouseDelDoit(0); }),
     noDialogs(),
     {IDNO}},
};

class RelativeCancel : public RelativesBase, public ::testing::WithParamInterface<TCancelRow>
{
};

// Giving up must leave no trace, neither in the records nor in the chain of persons, even when a
// new person had already been typed in.
TEST_P(RelativeCancel, LeavesTheFileAsItWas)
{
    const TCancelRow &row = GetParam();
    TPerson *person = load(row.gedcom, row.person);
    // Taken after load(), so that whatever loading and showing the person does to the records is
    // part of both texts.
    const QByteArray before = RecordsText(db);
    // Counted apart from the records: a new person who was entered and then dropped must not
    // remain in the chain of persons.
    const int persons = CountPersonsInChain(CurrentFamily());
    TScriptedMessageBoxes boxes;
    for (int answer : row.boxes)
        boxes.Answer(answer);
    TSeen seen;
    Arm(row.script, seen);
    // An operation that was cancelled returns the person it started from. For the two removal rows
    // this holds by construction, since removal() returns that person itself; there the comparison
    // of the records carries the test.
    EXPECT_EQ(row.operation(Editor(), person, db), person);
    editortest::CancelWaiting();
    ExpectShown(row.script, seen);
    EXPECT_EQ(RecordsText(db).toStdString(), before.toStdString());
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), persons);
}

INSTANTIATE_TEST_SUITE_P(Relatives, RelativeCancel, ::testing::ValuesIn(CancelRows),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- parent statuses -------------------------------------------------------------------------

// Kurt, child of Hans and Anna; the status lines of the FAMC and CHIL nodes come in.
QByteArray statusFixture(const char *famcLines, const char *chilLines)
{
    // The status lines are put directly below the FAMC and the CHIL line, so they must be of level
    // 2. They come without a line break at the end, since the text that follows supplies it; two
    // lines are joined by one, as in "2 _FREL adopted\n2 _MREL adopted". An empty argument leaves
    // a blank line in the text.
    return QByteArray(R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
1 SEX M
1 FAMC @F1@
)") + famcLines +
           R"(
0 @I2@ INDI
1 NAME
2 GIVN Hans
1 SEX M
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Anna
1 SEX F
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
)" + chilLines +
           "\n";
}

// Collects the stored statuses from both ends of the link: PEDI from the child's FAMC node, _FREL
// and _MREL from the family's CHIL node. The order is fixed and does not follow the order in the
// records. Tags that are not there are left out, so a child without any status gives an empty
// text.
QString statusLines(TAllData &db)
{
    QStringList lines;
    TPerson *kurt = byXref(db, "@I1@");
    if (TMyData *famc = kurt->FindNthChild("FAMC", 0); famc && famc->FindChild("PEDI"))
        lines.append(QStringLiteral("PEDI ") + famc->GetValueAt("PEDI"));
    // The family and its CHIL line for Kurt have to exist, as they are used without a check.
    // statusFixture writes both.
    TMyData *chil =
        db.FindRecord("FAM", QByteArrayView("@F1@"))->FindChildWithValue("CHIL", QStringLiteral("@I1@"));
    for (const char *tag : {"_FREL", "_MREL"})
        if (chil->FindChild(tag))
            lines.append(QString::fromLatin1(tag) + u' ' + chil->GetValueAt(tag));
    return lines.join(QStringLiteral(", "));
}

// The numbers are positions in the two status lists. As the rows show, 0 means no stored status, 1
// adopted, 2 step, 3 foster and 6 sealed.
struct TStatusRow {
    const char *name;
    const char *famc, *chil;
    // -1 is the index of a combo box with nothing selected, which is what a word unknown to the
    // lists leads to.
    int shownFather, shownMother; ///< what the lists show at first
    // Leaving a list alone needs the value -2, because -1 is itself a valid index for a combo box
    // and would clear the selection.
    int father, mother;           ///< what the user picks (-2: leaves the list alone)
    // The text expected from statusLines() after storing; empty when no status line may be left.
    const char *stored;
};

/// Its name, in the test list and in CTest's test names.
void PrintTo(const TStatusRow &row, std::ostream *os)
{
    *os << row.name;
}

// A status shared by both parents is written to PEDI as well as to _FREL and _MREL, while a status
// of one parent goes to that parent's tag alone. The sealing is worded differently in the two
// cases: "sealing" for both, "sealed" for one. In PediOnlyThenFatherChanges the shared PEDI no
// longer fits once the father becomes step, so it goes and the mother's adopted is written out as
// _MREL.
const TStatusRow StatusRows[] = {
    {"BothAdopted", "", "", 0, 0, 1, 1, "PEDI adopted, _FREL adopted, _MREL adopted"},
    {"BothBackToBirth", "2 PEDI adopted", "2 _FREL adopted\n2 _MREL adopted", 1, 1, 0, 0, ""},
    {"FatherStepchild", "", "", 0, 0, 2, -2, "_FREL step"},
    {"BothSealed", "", "", 0, 0, 6, 6, "PEDI sealing, _FREL sealing, _MREL sealing"},
    {"OneSealed", "", "", 0, 0, 6, -2, "_FREL sealed"},
    {"FosterByPediWins", "2 PEDI foster", "2 _FREL step", 3, 3, -2, -2, "PEDI foster, _FREL step"},
    {"UnknownWordStaysUntouched", "", "2 _FREL weird", -1, 0, -2, -2, "_FREL weird"},
    // Only PEDI held the status: the mother keeps hers when the father's changes.
    {"PediOnlyThenFatherChanges", "2 PEDI adopted", "", 1, 1, 2, -2, "_FREL step, _MREL adopted"},
};

class ParentStatus : public RelativesBase, public ::testing::WithParamInterface<TStatusRow>
{
};

// Checks what the lists show, then picks and stores, then reads the nodes again. Rows that pick
// nothing prove that storing untouched lists keeps the lines as they were, even the unknown word
// "weird".
TEST_P(ParentStatus, ShownAndStored)
{
    const TStatusRow &row = GetParam();
    const QByteArray text = statusFixture(row.famc, row.chil);
    load(text.constData(), "@I1@");
    TEingabeForm &e = Editor();
    // Both lists are compared before anything is picked, since the picks below overwrite what
    // loading had selected.
    EXPECT_EQ(e.VaterStatus->currentIndex(), row.shownFather);
    EXPECT_EQ(e.MutterStatus->currentIndex(), row.shownMother);
    if (row.father != -2)
        e.VaterStatus->setCurrentIndex(row.father);
    if (row.mother != -2)
        e.MutterStatus->setCurrentIndex(row.mother);
    e.StoreParentStatuses();
    EXPECT_EQ(statusLines(db).toStdString(), row.stored);
}

INSTANTIATE_TEST_SUITE_P(Relatives, ParentStatus, ::testing::ValuesIn(StatusRows),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- parent pairs, panel and menus -----------------------------------------------------------

using ParentPairs = RelativesBase;

// Kurt's first pair is Anna alone in @F1@, the further pair Hans and Eva in @F2@. Making the
// further pair primary swaps the order of Kurt's two parent families and must not touch the
// families themselves.
TEST_F(ParentPairs, MakingTheFurtherPairPrimaryMovesTheLinksOnly)
{
    TPerson *kurt = load(TwoPairs, "@I1@");
    TEingabeForm &e = Editor();
    // The list holds only the further pairs. Kurt has two pairs, so one entry is expected, and a
    // missing entry would make the access to item 0 below invalid.
    ASSERT_EQ(e.IndiParentsList->count(), 1);
    EXPECT_EQ(e.IndiParentsList->item(0)->text(), QStringLiteral("Alt, Hans / Dorn, Eva"));
    const QString families = Families(db);
    // The click works on the selected row, so the pair has to be selected first.
    e.IndiParentsList->setCurrentRow(0);
    e.SetPrimParentsClick();
    // Before the click the primary pair had no father. Now Hans comes from @F2@, and @F1@ has
    // moved to position 1, the second place when counting from 0.
    EXPECT_EQ(kurt->GetFather(), byXref(db, "@I3@"));
    EXPECT_EQ(kurt->GetParentFamily(1), db.FindRecord("FAM", QByteArrayView("@F1@")));
    EXPECT_EQ(Families(db), families);
    ASSERT_EQ(e.IndiParentsList->count(), 1);
    // The former primary pair has taken the place in the list. It has no father, so only the
    // mother's part of the text is checked.
    EXPECT_TRUE(e.IndiParentsList->item(0)->text().endsWith(QStringLiteral(" / Berg, Anna")));
}

// Deleting the pair of Hans and Eva takes Kurt out of @F2@. The family keeps both partners, its
// marriage and Lisa, and Kurt stays a child of Anna.
TEST_F(ParentPairs, DeletingAPairUnlinksOnlyThePerson)
{
    load(TwoPairs, "@I1@");
    TEingabeForm &e = Editor();
    e.IndiParentsList->setCurrentRow(0);
    // The answer has to be ready before the click, because the question is asked inside
    // ParentsDelClick.
    TScriptedMessageBoxes boxes{IDYES};
    e.ParentsDelClick();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Families(db).toStdString(), "HUSB Hans WIFE Eva MARR CHIL Lisa | WIFE Anna CHIL Kurt");
    EXPECT_EQ(e.IndiParentsList->count(), 0);
    EXPECT_EQ(wzhtest::LinkProblems(db), "");
}

// Both pairs count for the panel and the menu: Hans is the only father, while Anna and Eva are two
// mothers.
TEST_F(ParentPairs, RelativesPanelGroupsAndRemoveEntries)
{
    load(TwoPairs, "@I1@");
    TEingabeForm &e = Editor();
    QStringList groups;
    // Writes each group as its heading, a colon and its number of persons, so a missing,
    // additional or misplaced group changes the compared text.
    for (int i = 0; i < e.BasicPersonsTree->topLevelItemCount(); ++i)
        groups.append(e.BasicPersonsTree->topLevelItem(i)->text(0) + u':' +
                      QString::number(e.BasicPersonsTree->topLevelItem(i)->childCount()));
    // Lisa shares only the second pair, so she is no sibling by the primary pair.
    EXPECT_EQ(groups.join(u' ').toStdString(),
              (UpperFirstChar(GetLangText("Father")) + QStringLiteral(" ...:1 ") +
               UpperFirstChar(GetLangText("Mothers")) + QStringLiteral(" ...:2"))
                  .toStdString());
    // The remove menu: the title, the father and both mothers; no sibling of a person with parents.
    QStringList entries;
    e.FillRemoveRelativesMenu();
    // The title has no data, so checking for valid data leaves only the entries that remove
    // someone. Their data is a list of two numbers, the kind of relative and the position within
    // that kind.
    for (QAction *a : e.PopupMenuDelVerwandte->actions())
        if (a->data().isValid())
            entries.append(QString::number(a->data().toList().value(0).toInt()) + u'/' +
                           QString::number(a->data().toList().value(1).toInt()));
    // Positions count per kind and not per pair. Hans belongs to the second pair but is the first
    // father, hence 76/0, while Eva, the mother of the same pair, is 78/1.
    EXPECT_EQ(entries.join(u' ').toStdString(), "76/0 78/0 78/1");
}

// Positions above 255 have to survive the way from the menu entry to the removal. Cut to eight
// bits, 299 would become 43 and another child would be removed.
TEST_F(ParentPairs, RemoveMenuReachesChildrenPastTheTwoHundredFiftySixth)
{
    load(Single, "@I1@");
    TPerson *hans = CurrentFamily().CurrentPerson;
    // A family of Hans without a partner. The children below are attached to it through its xref.
    TMyData *family = Marry(hans, nullptr);
    for (int i = 0; i < 300; ++i) {
        TPerson *child = Person(QByteArray::number(i).constData(), "Alt");
        child->SetParentFamily(family->GetXref());
    }
    TEingabeForm &e = Editor();
    // The person was shown by load() before the children existed, so the editor has to be
    // refreshed before the menu is filled.
    e.ShowPerson();
    QAction *last = nullptr;
    e.FillRemoveRelativesMenu();
    // Kind 0 stands for a child here, as in DelVerwandte(0, 0). Position 299 is the last of 300
    // children counted from 0.
    for (QAction *a : e.PopupMenuDelVerwandte->actions())
        if (a->data().toList() == QVariantList{0, 299})
            last = a;
    ASSERT_TRUE(last);
    // Fetched before the removal, because afterwards Hans has 299 children and position 299 no
    // longer exists.
    TPerson *child299 = hans->GetChild(299);
    TScriptedMessageBoxes boxes{IDYES};
    last->trigger();
    EXPECT_EQ(hans->GetChildCount(), 299);
    // Both directions are checked: Hans no longer has the child, and the child has no parent
    // family. No other parent is there for whom a family would have to be kept.
    EXPECT_FALSE(hans->HasChild(child299));
    EXPECT_EQ(child299->GetFirstParentFamily(), nullptr);
}

// Kurt has both parents, so the entries for a new father and a new mother are hidden. The entry
// for a son stays, which shows that the menu is not hidden as a whole.
TEST_F(ParentPairs, NewRelativeMenuHidesPresentParents)
{
    load(Parents, "@I1@");
    TEingabeForm &e = Editor();
    // Called directly instead of opening the menu. The state is then read from the actions, whose
    // visibility does not depend on the menu being on the screen.
    e.PopupMenuVerwandtePopup();
    auto visible = [&](const char *name) {
        return e.PopupMenuVerwandte->findChild<QAction *>(QString::fromLatin1(name))->isVisible();
    };
    EXPECT_FALSE(visible("PMVaterNeu"));
    EXPECT_FALSE(visible("PMMutterNeu"));
    EXPECT_TRUE(visible("PMSohnNeu"));
}
// Runs the chooser twice on the same form object, first with one proposal and then with two, since
// the single proposal is ticked in advance and several are not.
TEST_F(ParentPairs, ChooserKeepsOneCheckAndRefusesNone)
{
    load(Parents, "@I1@");
    TPersonenAuswahlForm &chooser = PersonenAuswahlForm();
    // Clears the list first, because the form still holds the proposals of the previous round.
    auto offer = [&](std::initializer_list<const char *> xrefs) {
        chooser.PersonenListe->clear();
        for (const char *x : xrefs)
            chooser.AddProposal(QString::fromLatin1(x), byXref(db, x));
    };
    // One proposal is checked at once: OK takes it.
    offer({"@I2@"});
    // Prepared before exec(), which returns only after the dialog has been closed.
    editortest::WhenShown<TPersonenAuswahlForm>([](TPersonenAuswahlForm *d) { d->ButtonOK->click(); });
    EXPECT_EQ(chooser.exec(), QDialog::Accepted);
    EXPECT_EQ(chooser.ChosenPerson, byXref(db, "@I2@"));
    // Several: none checked; OK without a check is refused; a second check replaces the first.
    offer({"@I2@", "@I6@"});
    // One answer for the message that refuses OK while nothing is ticked. The second OK, with a
    // tick, must not bring another box, which the count after exec() confirms.
    TScriptedMessageBoxes boxes{IDOK};
    editortest::WhenShown<TPersonenAuswahlForm>([](TPersonenAuswahlForm *d) {
        EXPECT_EQ(d->PersonenListe->item(0)->checkState(), Qt::Unchecked);
        d->ButtonOK->click();
        // The refusal must leave the dialog open, or the user would lose the list and the ticks
        // below would come too late.
        EXPECT_TRUE(d->isVisible());
        d->PersonenListe->item(0)->setCheckState(Qt::Checked);
        // Ticking the second proposal takes the tick from the first, so OK finds exactly one and
        // returns @I6@.
        d->PersonenListe->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(d->PersonenListe->item(0)->checkState(), Qt::Unchecked);
        d->ButtonOK->click();
    });
    EXPECT_EQ(chooser.exec(), QDialog::Accepted);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(chooser.ChosenPerson, byXref(db, "@I6@"));
}
} // namespace
