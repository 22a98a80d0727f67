// Adding and removing relatives through the editor's operations and their real dialogs: a
// table of small families, scripted answers and the families of the file afterwards, with
// the link checker run after each; cancels that leave the file as it was; parent pairs.
#include "EditorTestSupport.h"
#include "RelativeScript.h"

#include "editor/EingabeForm.h"
#include "foundation/MessageBox.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/PersonChain.h"
#include "model/PersonFixture.h"

#include <QComboBox>

using namespace relativetest;

namespace
{
// Child Kurt of mother Anna alone.
const char *const MotherOnly = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
0 @I2@ INDI
1 NAME
2 GIVN Anna
2 SURN Berg
1 SEX F
1 FAMS @F1@
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
)";

// Kurt and Lisa, children of mother Anna alone.
const char *const MotherTwoChildren = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
0 @I2@ INDI
1 NAME
2 GIVN Anna
2 SURN Berg
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Lisa
2 SURN Alt
1 SEX F
1 FAMC @F1@
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
1 CHIL @I3@
)";

// Kurt of Anna alone; Hans and Anna have Max in a family of their own.
const char *const FatherKnownElsewhere = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
0 @I2@ INDI
1 NAME
2 GIVN Anna
2 SURN Berg
1 SEX F
1 FAMS @F1@
1 FAMS @F2@
0 @I3@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
1 FAMS @F2@
0 @I4@ INDI
1 NAME
2 GIVN Max
2 SURN Alt
1 SEX M
1 FAMC @F2@
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I3@
1 WIFE @I2@
1 CHIL @I4@
)";

// Kurt without parents; Anna married to Hans.
const char *const MotherWithHusband = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
0 @I2@ INDI
1 NAME
2 GIVN Anna
2 SURN Berg
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I3@
1 WIFE @I2@
)";

// Kurt of Anna alone in a family declared not married.
const char *const NotMarried = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
0 @I2@ INDI
1 NAME
2 GIVN Anna
2 SURN Berg
1 SEX F
1 FAMS @F1@
0 @F1@ FAM
1 WIFE @I2@
1 CHIL @I1@
1 _STAT NOT MARRIED
)";

// Hans with Kurt and Lisa in a family without partner.
const char *const FatherTwoChildren = R"(
0 @I1@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
0 @I3@ INDI
1 NAME
2 GIVN Lisa
2 SURN Alt
1 SEX F
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 CHIL @I2@
1 CHIL @I3@
)";

// Hans and Maria with Kurt.
const char *const EarlierPartner = R"(
0 @I1@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 NAME
2 GIVN Maria
2 SURN Cohn
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
)";

// Anna and Hans married, marked childless.
const char *const Couple = R"(
0 @I1@ INDI
1 NAME
2 GIVN Anna
2 SURN Berg
1 SEX F
1 FAMS @F1@
0 @I2@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR Y
1 NCHI 0
1 _NONE Y
)";

// Hans without any family.
const char *const Single = R"(
0 @I1@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
)";

// Hans and Anna with Kurt and Lisa, married without details; Max has parents of his own.
const char *const Parents = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
0 @I2@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Anna
2 SURN Berg
1 SEX F
1 FAMS @F1@
0 @I4@ INDI
1 NAME
2 GIVN Lisa
2 SURN Alt
1 SEX F
1 FAMC @F1@
0 @I5@ INDI
1 NAME
2 GIVN Max
2 SURN Alt
1 SEX M
1 FAMC @F2@
0 @I6@ INDI
1 NAME
2 GIVN Otto
2 SURN Zorn
1 SEX M
1 FAMS @F2@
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
const char *const PartnerlessSiblings = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
0 @I2@ INDI
1 NAME
2 GIVN Lisa
2 SURN Alt
1 SEX F
1 FAMC @F1@
0 @F1@ FAM
1 CHIL @I1@
1 CHIL @I2@
)";

// Hans and Eva with a dated marriage and nothing else.
const char *const DatedMarriage = R"(
0 @I1@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 NAME
2 GIVN Eva
2 SURN Dorn
1 SEX F
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 1 MAY 1950
)";

// Kurt: first pair Anna alone, second pair Hans and Eva.
const char *const TwoPairs = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt
2 SURN Alt
1 SEX M
1 FAMC @F1@
1 FAMC @F2@
0 @I2@ INDI
1 NAME
2 GIVN Anna
2 SURN Berg
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Hans
2 SURN Alt
1 SEX M
1 FAMS @F2@
0 @I4@ INDI
1 NAME
2 GIVN Eva
2 SURN Dorn
1 SEX F
1 FAMS @F2@
0 @I5@ INDI
1 NAME
2 GIVN Lisa
2 SURN Alt
1 SEX F
1 FAMC @F2@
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

struct TRow {
    const char *name;
    const char *gedcom;
    const char *person;
    TOperation operation;
    TScript script;
    std::vector<int> boxes;
    const char *families;
    const char *result = nullptr; ///< given names of the person returned (null: not checked)
};

TPerson *byXref(TAllData &db, const char *xref)
{
    return db.FindPerson(QByteArrayView(xref));
}

TOperation father = [](TEingabeForm &e, TPerson *p, TAllData &) { return e.AddParent(p, {}, true, 76); };
TOperation mother = [](TEingabeForm &e, TPerson *p, TAllData &) { return e.AddParent(p, {}, true, 78); };
TOperation partner = [](TEingabeForm &e, TPerson *p, TAllData &) { return e.AddPartner(p, -1); };
TOperation childWith(const char *other, int sex)
{
    return [other, sex](TEingabeForm &e, TPerson *p, TAllData &db) {
        return e.AddChild(p, other ? byXref(db, other) : nullptr, sex, -1);
    };
}
TOperation sibling = [](TEingabeForm &e, TPerson *p, TAllData &) { return e.AddSibling(p, -1, 1); };
TOperation removal(std::function<void(TEingabeForm &)> run)
{
    return [run](TEingabeForm &e, TPerson *p, TAllData &) {
        run(e);
        return p;
    };
}

TScript named(const char *surname, const char *given, int sexItem)
{
    TScript s;
    s.surname = QString::fromUtf8(surname);
    s.given = QString::fromUtf8(given);
    s.sexItem = sexItem;
    return s;
}

TScript with(TScript s, std::function<void(TScript &)> change)
{
    change(s);
    return s;
}

TScript noDialogs()
{
    TScript s;
    s.name = NotShown;
    return s;
}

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
     Couple,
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
     DatedMarriage,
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

class RelativeScenario : public editortest::EditorFamily, public ::testing::WithParamInterface<TRow>
{
protected:
    RelativeScenario()
    {
        TGeneralSettings &s = Settings().Allgemein;
        kept = s;
        s.AskNewPersonChange = false;
        s.NewPersonChange = false;
        s.InputMode = 2;
    }
    ~RelativeScenario() override { Settings().Allgemein = kept; }
    TGeneralSettings kept;
};

TEST_P(RelativeScenario, LinksAsExpected)
{
    const TRow &row = GetParam();
    wzhtest::LoadPersons(db, row.gedcom);
    TPerson *person = byXref(db, row.person);
    ASSERT_TRUE(person);
    CurrentFamily().MoveCurrentPerson(person);
    Editor().ShowPerson();
    TScriptedMessageBoxes boxes;
    for (int answer : row.boxes)
        boxes.Answer(answer);
    TSeen seen;
    Arm(row.script, seen);
    TPerson *result = row.operation(Editor(), person, db);
    editortest::CancelWaiting();
    ExpectShown(row.script, seen);
    EXPECT_EQ(boxes.Count(), int(row.boxes.size())) << boxes.Texts().join(u'\n').toStdString();
    EXPECT_EQ(Families(db).toStdString(), row.families);
    if (row.result)
        EXPECT_EQ(result->GetGivenNames().toStdString(), row.result);
    EXPECT_EQ(wzhtest::LinkProblems(db), "");
}

INSTANTIATE_TEST_SUITE_P(Relatives, RelativeScenario, ::testing::ValuesIn(Rows),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
