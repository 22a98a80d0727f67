// Deleting persons and replacing one by another: links on both sides, the chain,
// program-wide pointers, godparent and witness places, the one notification, and
// deleting a set of persons at once.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/ModelHooks.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDelete.h"
#include "model/RecordList.h"

#include <QSet>

#include <vector>

using namespace wzhtest;

namespace
{

// Georg+Gisela (F1) -> Karl.  Karl+Maria (F2) -> Anton.  Paul is Anton's godfather
// and Karl's associate, Rosa a witness of the marriage F2; Rosa names Karl in a note-like _FREL.
const char *const PersonDeleteTestFamily = R"(
0 @I1@ INDI
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 SEX M
1 FAMC @F1@
1 FAMS @F2@
1 ASSO @I7@
2 RELA Friend
0 @I4@ INDI
1 SEX F
1 FAMS @F2@
0 @I5@ INDI
1 SEX M
1 FAMC @F2@
1 CHR
2 DATE 1900
2 _ASSO @I7@
3 RELA Godparent
0 @I7@ INDI
1 SEX M
1 ASSO @I3@
2 RELA Friend
0 @I8@ INDI
1 SEX F
1 _FREL @I3@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
0 @F2@ FAM
1 HUSB @I3@
1 WIFE @I4@
1 CHIL @I5@
1 MARR
2 DATE 1899
2 _ASSO @I8@
3 RELA Witness_of_Marriage
)";

// Loads seven linked persons, deletes or replaces some of them and then checks the result from two
// sides. linksTo searches the raw records for values that still name a person, while LinkProblems
// looks for links that do not match up. The pointers and counters of CurrentFamily are checked as
// well. They outlive a single test, which is why SetUp and TearDown reset those that the tests
// change.
class PersonDelete : public PersonTestBase
{
protected:
    void SetUp() override
    {
        LoadPersons(db, PersonDeleteTestFamily);
        // The file holds only the _ASSO lines at the events. These two calls enter the events on
        // the side of the godparent and the witness, so that both directions exist before anything
        // is deleted.
        p("@I7@")->AddGodparentEvent(p("@I5@")->FindNode("CHR", 0));
        p("@I8@")->AddWitnessEvent(db.FindRecord("FAM", QByteArrayView("@F2@"))->FindChild("MARR"));
        // The counter belongs to the program-wide family, and the tests compare it with absolute
        // numbers.
        CurrentFamily().DeletedPersonCount = 0;
    }
    void TearDown() override
    {
        // A test may leave these pointing at its own persons, which must not carry over into the
        // next test. Mode 1 is also what deleting the start person falls back to.
        CurrentFamily().StartPerson = nullptr;
        CurrentFamily().ColourCodingPerson = nullptr;
        CurrentFamily().StartPersonMode = 1;
    }
    // Every value in the file that names the xref, as "tag@record" lines.
    QStringList linksTo(const char *xref)
    {
        QStringList out;
        // Goes through every record type and not just persons and families, so a leftover link
        // cannot hide in another kind of record.
        for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
            TRecordList *list = db.GetRecordListAt(t);
            for (int i = 0; i < list->Count(); ++i) {
                // Walks the record's tree with an explicit stack. The root has no parent and is
                // skipped below, because only nodes beneath a record count as links.
                std::vector<TMyData *> stack{list->At(i)};
                while (!stack.empty()) {
                    TMyData *n = stack.back();
                    stack.pop_back();
                    if (n->GetParent() && n->ValueEquals(QString::fromLatin1(xref)))
                        out.append(n->GetTag() + u'@' + QString::fromLatin1(list->At(i)->GetXref()));
                    for (int c = 0; c < n->GetChildCount(); ++c)
                        stack.push_back(n->GetChild(c));
                }
            }
        }
        // Sorting makes the result independent of the walking order. An entry joins the tag, an @
        // and the xref with its own @ signs, so a CHIL line in @F1@ reads CHIL@@F1@.
        out.sort();
        return out;
    }
};

TEST_F(PersonDelete, LinksGoOnBothSidesAndEveryKindOfLink)
{
    TPerson *karl = p("@I3@");
    TPerson *anton = p("@I5@");
    // Makes sure the link exists beforehand; otherwise the null father after the deletion would
    // prove nothing.
    EXPECT_EQ(anton->GetFather(), karl);
    DeletePerson(CurrentFamily(), karl);
    EXPECT_EQ(db.FindPerson(QByteArrayView("@I3@")), nullptr);
    EXPECT_TRUE(linksTo("@I3@").isEmpty()) << linksTo("@I3@").join(u' ').toStdString();
    EXPECT_EQ(anton->GetFather(), nullptr);
    // Only the father's side is cut. Maria stays the mother because @F2@ survives.
    EXPECT_EQ(anton->GetMother(), p("@I4@"));
    EXPECT_EQ(p("@I1@")->GetChildCount(), 0);
    // F1 kept only its couple: it stays; F2 still joins Maria and Anton.
    EXPECT_NE(db.FindRecord("FAM", QByteArrayView("@F2@")), nullptr);
    EXPECT_EQ(LinkProblems(db), "");
    // Seven persons were loaded and one was deleted.
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 6);
    EXPECT_EQ(CurrentFamily().DeletedPersonCount, 1);
    EXPECT_TRUE(CurrentFamily().DataChanged);
}

TEST_F(PersonDelete, ReplacementTakesOverLinksAndEventPlaces)
{
    TPerson *paul = p("@I7@");
    TPerson *rosa = p("@I8@");
    TMyData *christening = p("@I5@")->FindNode("CHR", 0);
    TMyData *marriage = db.FindRecord("FAM", QByteArrayView("@F2@"))->FindChild("MARR");
    // Confirms that Paul's side of the link was entered in SetUp, since the test is about moving
    // it.
    ASSERT_EQ(paul->GetGodparentEventCount(), 1);
    // Rosa replaces Paul: she becomes the godparent; Paul's friend link names her.
    DeletePersonReplacing(CurrentFamily(), paul, rosa);
    EXPECT_TRUE(linksTo("@I7@").isEmpty());
    // Karl's ASSO and the christening's _ASSO came over from Paul. The _ASSO in @F2@ was Rosa's
    // already. Paul's own ASSO to Karl is not passed on; it goes with his record.
    EXPECT_EQ(linksTo("@I8@").join(u' ').toStdString(), "ASSO@@I3@ _ASSO@@F2@ _ASSO@@I5@");
    // Both directions must agree: Rosa lists the event, and the event's godparent line names her.
    EXPECT_TRUE(rosa->HasGodparentEvent(christening));
    EXPECT_EQ(christening->FindGodparentNode(rosa)->GetValue(), "@I8@");

    // Karl replaced by a new person Kurt: HUSB, CHIL and the _FREL of another tag move.
    auto *kurt = new TPerson(QByteArray("@I9@"), CurrentFamily().Database);
    // A new person has to be put into the chain separately; creating the object is only the first
    // step.
    AppendPersonToChain(CurrentFamily(), kurt);
    DeletePersonReplacing(CurrentFamily(), p("@I3@"), kurt);
    EXPECT_TRUE(linksTo("@I3@").isEmpty());
    // No ASSO appears here because Paul, whose record named Karl, is already gone.
    EXPECT_EQ(linksTo("@I9@").join(u' ').toStdString(), "CHIL@@F1@ HUSB@@F2@ _FREL@@I8@");
    EXPECT_EQ(p("@I5@")->GetFather(), kurt);
    EXPECT_EQ(LinkProblems(db), "");
    // A replacement counts as a deletion too.
    EXPECT_EQ(CurrentFamily().DeletedPersonCount, 2);
    EXPECT_TRUE(rosa->HasWitnessEvent(marriage));
}

TEST_F(PersonDelete, BothGodparentsOfOneEventKeepOneLine)
{
    TPerson *paul = p("@I7@");
    TPerson *rosa = p("@I8@");
    TMyData *christening = p("@I5@")->FindNode("CHR", 0);
    // Gives the christening a second godparent, with the line at the event and the entry on Rosa's
    // side both added. Simply renaming Paul's line would now make two lines for Rosa.
    TMyData *second = christening->AddChild("_ASSO", QStringLiteral("@I8@"));
    second->AddChild("RELA", QStringLiteral("Godparent"));
    rosa->AddGodparentEvent(christening);
    DeletePersonReplacing(CurrentFamily(), paul, rosa);
    EXPECT_EQ(christening->GetGodparentCount(), 1);
    EXPECT_EQ(christening->GetGodparent(0), rosa);
    // Counts how often Rosa's own list contains the event. Each match adds 1, so a double entry
    // would show up as 2.
    int listed = 0;
    for (int i = 0; i < rosa->GetGodparentEventCount(); ++i)
        listed += rosa->GetGodparentEvent(i) == christening;
    EXPECT_EQ(listed, 1);

    // Only Rosa is a witness of the marriage: replacing her by Paul's heir Georg moves it.
    TPerson *georg = p("@I1@");
    TMyData *marriage = db.FindRecord("FAM", QByteArrayView("@F2@"))->FindChild("MARR");
    DeletePersonReplacing(CurrentFamily(), rosa, georg);
    // The witness line in the record and the entry on Georg's side are checked separately, since
    // either could move without the other.
    EXPECT_EQ(marriage->FindWitnessNode(georg) != nullptr, true);
    EXPECT_TRUE(georg->HasWitnessEvent(marriage));
}

TEST_F(PersonDelete, ProgramWideReferencesMoveOrClear)
{
    TPerson *paul = p("@I7@");
    TPerson *rosa = p("@I8@");
    TPerson *georg = p("@I1@");
    // The list holds Paul twice, a null and Rosa herself. Every occurrence must change, and the
    // other entries must keep their places.
    CurrentFamily().RememberedPersonChoices = {georg, paul, paul, nullptr, rosa};
    CurrentFamily().StartPerson = paul;
    CurrentFamily().StartPersonMode = 2;
    CurrentFamily().ColourCodingPerson = paul;
    CurrentFamily().CurrentPerson = paul;
    TPersonGroupNode *group = AddPersonToPersonGroup(nullptr, paul, false);
    // The call returns the new head of the group, while group still refers to Paul's node and lets
    // the test see that node change its person.
    CurrentFamily().PersonGroupHead = AddPersonToPersonGroup(group, georg, false);
    QList<std::pair<TPerson *, TPerson *>> told;
    QList<TPerson *> moved;
    // Serves as the context object of both connections, so they end with it at the latest.
    QObject receiver;
    QObject::connect(&CurrentFamily().Notices(), &TFamilyNotices::PersonRemoving, &receiver,
                     [&](TPerson *gone, TPerson *by) { told.append(std::make_pair(gone, by)); });
    QObject::connect(&CurrentFamily().Notices(), &TFamilyNotices::CurrentPersonMoved, &receiver,
                     [&](TPerson *to) { moved.append(to); });

    DeletePersonReplacing(CurrentFamily(), paul, rosa);
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[0], georg);
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[1], rosa);
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[2], rosa);
    EXPECT_EQ(CurrentFamily().StartPerson, rosa);
    // The mode stays at 2 when the start person is replaced and returns to 1 only when he is
    // deleted without a replacement.
    EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
    EXPECT_EQ(CurrentFamily().ColourCodingPerson, rosa);
    EXPECT_EQ(CurrentFamily().CurrentPerson, rosa);
    EXPECT_EQ(group->Person, rosa);
    // An assertion and not an expectation, because front() on an empty list is not allowed.
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.front(), std::make_pair(paul, rosa));

    // Empties the list so that its first entry belongs to the next deletion.
    told.clear();
    DeletePerson(CurrentFamily(), rosa);
    // Entry 1 became Rosa through the replacement and entry 4 was Rosa from the start. Both turn
    // null and keep their places instead of being removed.
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[1], nullptr);
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[4], nullptr);
    EXPECT_EQ(CurrentFamily().StartPerson, nullptr);
    EXPECT_EQ(CurrentFamily().StartPersonMode, 1);
    EXPECT_EQ(CurrentFamily().ColourCodingPerson, nullptr);
    EXPECT_EQ(CurrentFamily().CurrentPerson, nullptr);
    // Georg alone remains; the node that had passed from Paul to Rosa was taken out.
    EXPECT_EQ(CountPersonGroup(CurrentFamily()), 1);
    EXPECT_EQ(told.front(), std::make_pair(rosa, static_cast<TPerson *>(nullptr)));
    // One notice for each change of the current person: first to Rosa, then to nobody.
    EXPECT_EQ(moved, QList<TPerson *>({rosa, nullptr}));
    QObject::disconnect(&CurrentFamily().Notices(), nullptr, &receiver, nullptr);
    ClearPersonGroup(CurrentFamily());

    // A person destroyed without the delete operation still lets go of every pointer.
    CurrentFamily().CurrentPerson = georg;
    // The object must leave the chain before it is destroyed, or its neighbours would still point
    // to it.
    RemovePersonFromChain(CurrentFamily(), georg);
    delete georg;
    EXPECT_EQ(CurrentFamily().CurrentPerson, nullptr);
}

TEST_F(PersonDelete, DatabaseWalkReachesEveryPersonLink)
{
    // The database's own walk takes the persons' links of every tag too.
    TPerson *kurt = new TPerson(QByteArray("@I9@"), CurrentFamily().Database);
    AppendPersonToChain(CurrentFamily(), kurt);
    // Moves the links only and deletes nobody. Paul's record is still there, so his ASSO shows up
    // in the list below, unlike after the two replacements tested earlier.
    db.ReplacePersonReferences(p("@I3@"), kurt);
    EXPECT_TRUE(linksTo("@I3@").isEmpty());
    EXPECT_EQ(linksTo("@I9@").join(u' ').toStdString(), "ASSO@@I7@ CHIL@@F1@ HUSB@@F2@ _FREL@@I8@");
    EXPECT_EQ(p("@I5@")->GetFather(), kurt);
}

TEST_F(PersonDelete, DeletesReplacementsAndMergesInTurnKeepEveryLinkTwoSided)
{
    // A second Karl with a family of his own is merged into Karl and then replaced by him.
    auto *karl2 = new TPerson(QByteArray("@I9@"), CurrentFamily().Database);
    karl2->GetIndiNode()->AddChild("SEX", QStringLiteral("M"));
    // The family is entered on both persons and in the FAM record further down. With one side left
    // out, the LinkProblems check before the merge would already fail.
    karl2->GetIndiNode()->AddChild("FAMS", QStringLiteral("@F3@"));
    AppendPersonToChain(CurrentFamily(), karl2);
    auto *eva = new TPerson(QByteArray("@I10@"), CurrentFamily().Database);
    eva->GetIndiNode()->AddChild("SEX", QStringLiteral("F"));
    eva->GetIndiNode()->AddChild("FAMS", QStringLiteral("@F3@"));
    AppendPersonToChain(CurrentFamily(), eva);
    TMyData *f3 = db.CreateRecord("FAM", "@F3@");
    f3->AddChild("HUSB", QStringLiteral("@I9@"));
    f3->AddChild("WIFE", QStringLiteral("@I10@"));
    ASSERT_EQ(LinkProblems(db), "");

    TPerson *karl = p("@I3@");
    // Merging does not remove the second Karl; the replacement after it does that and moves the
    // remaining links to him.
    ASSERT_TRUE(karl->MergeFrom(karl2, nullptr, nullptr));
    DeletePersonReplacing(CurrentFamily(), karl2, karl);
    EXPECT_EQ(LinkProblems(db), "");
    EXPECT_TRUE(linksTo("@I9@").isEmpty());
    // His own @F2@ and the @F3@ taken over from the second Karl.
    EXPECT_EQ(karl->GetFamilyCount(), 2);

    // Paul replaced by Rosa, then Georg deleted, then Karl and Eva at once.
    DeletePersonReplacing(CurrentFamily(), p("@I7@"), p("@I8@"));
    EXPECT_EQ(LinkProblems(db), "");
    DeletePerson(CurrentFamily(), p("@I1@"));
    EXPECT_EQ(LinkProblems(db), "");
    EXPECT_EQ(DeletePersons(CurrentFamily(), {karl, eva}), 2);
    EXPECT_EQ(LinkProblems(db), "");
    for (const char *xref : {"@I1@", "@I3@", "@I7@", "@I9@", "@I10@"})
        EXPECT_TRUE(linksTo(xref).isEmpty()) << xref;
    // Seven loaded persons and two new ones make nine. Five are gone by now: the second Karl,
    // Paul, Georg, Karl and Eva.
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 4);
}

TEST_F(PersonDelete, ChainHeadAndTheOnlyPerson)
{
    // Removes the records loaded by SetUp, since this test needs a chain with a known order.
    CloseFamilyData(CurrentFamily());
    LoadPersons(db, "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n");
    // Puts the head in the middle of the chain, so that it has a neighbour on either side to fall
    // back to.
    CurrentFamily().PersonChainHead = p("@I2@");
    DeletePerson(CurrentFamily(), p("@I2@"));
    EXPECT_EQ(CurrentFamily().PersonChainHead, p("@I1@")); // its previous person
    CurrentFamily().PersonChainHead = p("@I1@");
    DeletePerson(CurrentFamily(), p("@I1@"));
    EXPECT_EQ(CurrentFamily().PersonChainHead, p("@I3@")); // no previous: its next

    CloseFamilyData(CurrentFamily());
    LoadPersons(db, "0 @I1@ INDI\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n");
    DeletePerson(CurrentFamily(), p("@I1@"));
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    // A family that names no person any more is removed, even though it still has a MARR.
    EXPECT_EQ(familyCount(), 0);
}

TEST_F(PersonDelete, ASetOfPersonsGoesInOneWalk)
{
    TPerson *karl = p("@I3@");
    TPerson *maria = p("@I4@");
    // The list names Karl twice and contains a null. The result counts the persons actually
    // deleted, so four entries give 2.
    EXPECT_EQ(DeletePersons(CurrentFamily(), {karl, maria, karl, nullptr}), 2);
    EXPECT_TRUE(linksTo("@I3@").isEmpty());
    EXPECT_TRUE(linksTo("@I4@").isEmpty());
    // F2 still holds Anton and the marriage; Anton keeps it as parent family.
    EXPECT_NE(db.FindRecord("FAM", QByteArrayView("@F2@")), nullptr);
    // Anton's FAMC remains valid although both parents are gone.
    EXPECT_EQ(p("@I5@")->CountParentFamilies(), 1);
    EXPECT_EQ(p("@I5@")->GetFather(), nullptr);
    EXPECT_EQ(LinkProblems(db), "");
    EXPECT_EQ(CurrentFamily().DeletedPersonCount, 2);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 5);
}

} // namespace

namespace
{

class PersonMerge : public PersonTestBase
{
};

TEST_F(PersonMerge, MergeLeavesOneMainPictureAndTheReplacementTakesOver)
{
    // Both persons bring a picture marked _PRIM, so simply joining their data would leave two main
    // pictures. Only the second one has a family, which has to reach the first through the
    // replacement.
    LoadPersons(db, R"(
0 @I1@ INDI
1 NAME Hans /Ott/
1 SEX M
1 OBJE
2 FILE a.jpg
2 _PRIM Y
0 @I2@ INDI
1 NAME Hans /Ott/
1 SEX M
1 FAMS @F1@
1 OBJE
2 FILE b.jpg
2 _PRIM Y
0 @I3@ INDI
1 SEX F
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
)");
    TPerson *keep = p("@I1@");
    TPerson *gone = p("@I2@");
    ASSERT_TRUE(keep->MergeFrom(gone, nullptr, nullptr));
    // Counts the pictures that carry a _PRIM line, whichever of the two keeps it.
    int primary = 0;
    for (int i = 0; i < keep->GetIndiNode()->GetChildCount(); ++i) {
        const TMyData *c = keep->GetIndiNode()->GetChild(i);
        if (c->GetTag() == "OBJE" && c->FindChild("_PRIM"))
            ++primary;
    }
    EXPECT_EQ(primary, 1);
    // The merge stamps the kept record with a change date; the loaded data had none.
    EXPECT_FALSE(keep->GetValueAt("CHAN.DATE").isEmpty());
    DeletePersonReplacing(CurrentFamily(), gone, keep);
    EXPECT_EQ(keep->GetPartner(0), p("@I3@"));
    EXPECT_EQ(p("@I3@")->GetPartner(0), keep);
    EXPECT_EQ(LinkProblems(db), "");
    // Merging a person with itself is refused.
    EXPECT_FALSE(keep->MergeFrom(keep, nullptr, nullptr));
}

} // namespace

namespace
{

// A generated family file of 100,000 persons: generations of couples, each family with a
// daughter and a son who marry into the neighbouring families of the next generation;
// every seventh child has a godparent at its christening, every fifth person an associate.
class PersonDeleteAtScale : public PersonTestBase
{
protected:
    // Builds an xref from a letter and a number: 'I' and 5 give @I5@.
    static QByteArray id(char kind, std::size_t n)
    {
        return '@' + QByteArray(1, kind) + QByteArray::number(qulonglong(n)) + '@';
    }

    TPerson *newPerson()
    {
        // The number is one more than the current size, so persons[0] is @I1@ and an index is one
        // below its xref number. That holds because the person is added to the vector straight
        // afterwards.
        auto *person = new TPerson(id('I', persons.size() + 1), CurrentFamily().Database);
        person->GetIndiNode()->AddChild("NAME")->AddChild("SURN", QStringLiteral("Berg"));
        AppendPersonToChain(CurrentFamily(), person);
        persons.push_back(person);
        return person;
    }

    void build(std::size_t count)
    {
        std::vector<std::pair<TPerson *, TPerson *>> couples;
        // The first generation is 1000 couples without parents, 2000 persons in all.
        for (int i = 0; i < 1000; ++i)
            couples.emplace_back(newPerson(), newPerson());
        std::size_t families = 0;
        // Children come in pairs, so the loop runs only while two more fit. From 2000 to 100,000
        // persons that takes 49,000 families, or 49 generations of 1000.
        while (persons.size() + 2 <= count) {
            std::vector<TPerson *> sons;
            std::vector<TPerson *> daughters;
            for (auto &[husband, wife] : couples) {
                // Stops inside a generation too, in case the limit is reached before all couples
                // have had their turn.
                if (persons.size() + 2 > count)
                    break;
                const QByteArray xref = id('F', ++families);
                TMyData *family = db.CreateRecord("FAM", xref);
                family->AddChild("HUSB", QString::fromLatin1(husband->GetXref()));
                family->AddChild("WIFE", QString::fromLatin1(wife->GetXref()));
                husband->GetIndiNode()->AddChild("FAMS", QString::fromLatin1(xref));
                wife->GetIndiNode()->AddChild("FAMS", QString::fromLatin1(xref));
                // Each family gets its daughter first and then its son, so both lists grow equally
                // and the same index in them means brother and sister.
                for (bool male : {false, true}) {
                    TPerson *child = newPerson();
                    family->AddChild("CHIL", QString::fromLatin1(child->GetXref()));
                    child->GetIndiNode()->AddChild("FAMC", QString::fromLatin1(xref));
                    (male ? sons : daughters).push_back(child);
                    if (persons.size() % 7 == 0) {
                        // The godparent comes from the first third of the persons so far and
                        // therefore exists already. At 2100 persons it is persons[700], or @I701@.
                        TMyData *godparent = child->GetIndiNode()->AddChild("CHR")->AddChild(
                            "_ASSO", QString::fromLatin1(persons[persons.size() / 3]->GetXref()));
                        godparent->AddChild("RELA", QStringLiteral("Godparent"));
                    }
                }
            }
            couples.clear();
            for (std::size_t i = 0; i < sons.size(); ++i)
                couples.emplace_back(sons[i], daughters[(i + 1) % daughters.size()]);
        }
        // Runs after all persons exist, because the target may lie anywhere in the vector. With
        // 100,000 persons, index 5 leads to 5 * 31 + 7 = 162. Nobody becomes his own associate,
        // since the distance 30 * i + 7 always ends in 7 and is no multiple of 100,000.
        for (std::size_t i = 0; i < persons.size(); i += 5)
            persons[i]
                ->GetIndiNode()
                ->AddChild("ASSO", QString::fromLatin1(persons[(i * 31 + 7) % persons.size()]->GetXref()))
                ->AddChild("RELA", QStringLiteral("Friend"));
        // The godparent and associate lines were added as plain nodes, so the entries on the
        // persons' side are derived from them here in one go.
        db.RebuildPersonBackReferences(true);
    }

    // Every value in the file that names one of the xrefs.
    int linksToAny(const QSet<QString> &xrefs) const
    {
        int found = 0;
        for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
            const TRecordList *list = db.GetRecordListAt(t);
            for (int i = 0; i < list->Count(); ++i) {
                std::vector<const TMyData *> stack{list->At(i)};
                while (!stack.empty()) {
                    const TMyData *n = stack.back();
                    stack.pop_back();
                    // Adds 1 for a match below a record's root. The set lookup lets a single walk
                    // check all ten thousand xrefs, where a walk for each would take far too long.
                    found += n->GetParent() && xrefs.contains(n->GetValue());
                    for (int c = 0; c < n->GetChildCount(); ++c)
                        stack.push_back(n->GetChild(c));
                }
            }
        }
        return found;
    }

    std::vector<TPerson *> persons;
};

TEST_F(PersonDeleteAtScale, TenThousandOfAHundredThousandLeaveNoOneSidedLink)
{
    build(100000);
    ASSERT_EQ(persons.size(), 100000u);
    // The generated file must be consistent before the deletion, or its own faults would be taken
    // for damage done by DeletePersons.
    ASSERT_EQ(LinkProblems(db), "");
    QList<TPerson *> gone;
    QSet<QString> goneXrefs;
    // Indexes 3, 13 and so on up to 99,993 make exactly 10,000 persons, spread over all
    // generations.
    for (std::size_t i = 3; i < persons.size(); i += 10) {
        gone.append(persons[i]);
        // The xrefs are copied into strings now, because the persons can no longer be asked once
        // they are deleted.
        goneXrefs.insert(QString::fromLatin1(persons[i]->GetXref()));
    }
    ASSERT_EQ(gone.size(), 10000);
    EXPECT_EQ(DeletePersons(CurrentFamily(), gone), 10000);
    // The chain and the database count persons separately, and both must have lost the same
    // 10,000.
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 90000);
    EXPECT_EQ(db.GetPersonCount(), 90000);
    EXPECT_EQ(LinkProblems(db), "");
    EXPECT_EQ(linksToAny(goneXrefs), 0);
    // Godparents and associates that were left keep their back-references right.
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        // Each event a surviving person lists must contain a godparent line that names this
        // person. The loop follows the chain because the persons vector still holds the deleted
        // ones.
        for (int i = 0; i < p->GetGodparentEventCount(); ++i)
            ASSERT_NE(p->GetGodparentEvent(i)->FindGodparentNode(p), nullptr) << p->GetXref().constData();
    }
}

} // namespace
