/*
 * Checks godparent and witness links from both ends: the event node that names a person, and the
 * person's own lists of events pointing back. Each test loads a small GEDCOM text into db with
 * LoadPersons, then reads the links from the nodes or first has the back lists filled by a
 * rebuild, the tidy after a load or a direct registration. Registration asks the tag catalogue
 * which events may bear godparents, so the fixture installs it before a test body runs. Later
 * tests delete and edit nodes and compare the lists with a fresh rebuild, then cover the
 * collections, witness texts and menus built on the links.
 */
#include "model/BackReferences.h"
#include "model/GedcomTagInfo.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/RecordList.h"
#include "mainwindow/ProgramFamily.h"

#include "GedcomFixture.h"
#include "PersonFixture.h"
#include "common/TestSupport.h"

#include "localisation/Settings.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <vector>

namespace
{

using wzhtest::LoadPersons;

/// Persons and families with the shipped tag catalogue in place.
class GodparentTest : public wzhtest::PersonTestBase
{
protected:
    // The body runs once all members exist, so folders is ready although it is declared last. The
    // destructor body in turn runs before folders is destroyed, so the catalogue goes before the
    // directory does.
    GodparentTest() { installCatalogue(); }
    ~GodparentTest() override { FreeGedcomTagInfo(); }

    // Kept apart from the constructor because one test frees the catalogue halfway and has to put
    // it back.
    void installCatalogue()
    {
        TGedcomTagInfoSources s;
        s.CatalogueFile = wzhtest::sourceDir() + QStringLiteral("/data/GedcomTags.ini");
        // Both folders lie in a temporary directory that belongs to this one test, so tests share
        // no files through them.
        s.PersonFolder = folders.filePath(QStringLiteral("EVEN_INDI"));
        s.FamilyFolder = folders.filePath(QStringLiteral("EVEN_FAM"));
        s.LangId = 1031;
        SetGedcomTagInfo(new TGedcomTagInfo(s));
    }

    // The result is used unchecked by the tests, so the xref has to name a family that is loaded
    // and not yet deleted.
    TMyData *fam(const char *xref) { return db.FindRecord("FAM", QByteArrayView(xref)); }
    // Goes through the person's INDI node. The person must exist, since neither step is checked
    // for null; a missing tag shows up only in the returned pointer.
    TMyData *event(const char *xref, const char *tag) { return p(xref)->GetIndiNode()->FindChild(tag); }

    QTemporaryDir folders;
};

TEST_F(GodparentTest, EveryNotationResolvesToItsPersonAndBack)
{
    // One way of writing a link: the tag holds the xref, and the word under subTag gives the role.
    // Letter case varies between rows on purpose, as in Godparent and GODPARENT.
    struct Notation {
        const char *tag;
        const char *subTag;
        const char *word;
        bool godparent; // else witness
    };
    // Zeuge under ASSO stands in both halves: on a CHR it makes a godparent, on a MARR a witness.
    // The event therefore takes part in deciding the role, not the word alone.
    const Notation notations[] = {
        {"_ASSO", "RELA", "Godparent", true},
        {"_WTN", "TYPE", "GODPARENT", true},
        {"ASSO", "RELA", "godparent", true},
        {"ASSO", "RELA", "Zeuge", true},
        {"_SHAR", "ROLE", "Godparent", true},
        {"_ASSO", "RELA", "Witness_of_Marriage", false},
        {"_ASSO", "RELA", "Witness_of_Civil_Marriage", false},
        {"_ASSO", "RELA", "Witness_of_Religious_Marriage", false},
        {"_WTN", "TYPE", "WITNESS_OF_MARRIAGE", false},
        {"ASSO", "RELA", "Witness", false},
        {"ASSO", "RELA", "Zeuge", false},
        {"_SHAR", "ROLE", "witness", false},
    };
    // Row k: the linked person @Lk@ on the CHR of @Ck@, or on the MARR of @Fk@.
    QByteArray text;
    // The row number ties the two loops together. Row 0 writes @L0@ and @C0@, and row 5, the first
    // witness row, writes @L5@ and @F5@; the checking loop must count the same way from 0.
    int k = 0;
    for (const Notation &n : notations) {
        const QByteArray num = QByteArray::number(k++);
        text += "0 @L" + num + "@ INDI\n1 NAME Linked /" + num + "/\n";
        // Levels 2 and 3 fit both cases, because CHR and MARR each stand at level 1 of their
        // record.
        const QByteArray link =
            QByteArray("2 ") + n.tag + " @L" + num + "@\n3 " + n.subTag + ' ' + n.word + '\n';
        if (n.godparent)
            text += "0 @C" + num + "@ INDI\n1 CHR\n" + link;
        else
            text += "0 @F" + num + "@ FAM\n1 MARR\n" + link;
    }
    LoadPersons(db, text.constData());
    // The checks below also ask the linked persons for their events, so the back lists have to be
    // filled first.
    db.RebuildPersonBackReferences(false);

    k = 0;
    for (const Notation &n : notations) {
        const QByteArray num = QByteArray::number(k++);
        // Names the row in a failure message, as all rows share the same expectations.
        SCOPED_TRACE(std::string(n.tag) + ' ' + n.word);
        TPerson *linked = p("@L" + num + "@");
        if (n.godparent) {
            TMyData *chr = event("@C" + num + "@", "CHR");
            EXPECT_EQ(chr->GetGodparentCount(), 1);
            EXPECT_EQ(chr->GetGodparent(0), linked);
            // The link is the event's only child, so the node found must be child 0 itself and not
            // the RELA, TYPE or ROLE node below it.
            EXPECT_EQ(chr->FindGodparentNode(linked), chr->GetChild(0));
            EXPECT_TRUE(chr->HasGodparent(linked));
            // Stops here on a wrong count, because the next line reads entry 0.
            ASSERT_EQ(linked->GetGodparentEventCount(), 1);
            EXPECT_EQ(linked->GetGodparentEvent(0), chr);
            // A godparent link must not leak into the witness list; the other branch checks the
            // reverse.
            EXPECT_EQ(linked->GetWitnessEventCount(), 0);
        } else {
            TMyData *marr = fam("@F" + num + "@")->FindChild("MARR");
            EXPECT_EQ(marr->GetWitnessCount(), 1);
            EXPECT_EQ(marr->GetWitness(0), linked);
            EXPECT_EQ(marr->FindWitnessNode(linked), marr->GetChild(0));
            EXPECT_TRUE(marr->HasWitness(linked));
            ASSERT_EQ(linked->GetWitnessEventCount(), 1);
            EXPECT_EQ(linked->GetWitnessEvent(0), marr);
            EXPECT_EQ(linked->GetGodparentEventCount(), 0);
        }
    }
}

TEST_F(GodparentTest, LinksAreCountedIndexedAndFound)
{
    LoadPersons(db, R"(
        0 @I1@ INDI
        1 CHR
        2 ASSO @I2@
        3 RELA godparent
        2 _WTN @I3@
        3 TYPE GODPARENT
        2 ASSO @I4@
        3 RELA Friend
        2 ASSO @I5@
        3 SOUR @S1@
        4 RELA Zeuge
        2 _ASSO @I2@
        3 RELA Godparent
        2 _SHAR @NOBODY@
        3 ROLE Godparent
        0 @I2@ INDI
        0 @I3@ INDI
        0 @I4@ INDI
        0 @I5@ INDI
        0 @I6@ INDI
        0 @I7@ INDI
        0 @F1@ FAM
        1 HUSB @I6@
        1 WIFE @I7@
        1 MARR
        2 ASSO @I2@
        3 RELA Witness
        1 _ASSO @I3@
        2 RELA Witness_of_Marriage
    )");
    // No rebuild has been asked for here: these calls are about the event's own nodes, not the
    // persons' back lists.
    TMyData *chr = event("@I1@", "CHR");
    EXPECT_EQ(chr->GetGodparentCount(), 5); // Friend is none; Zeuge two levels down counts
    EXPECT_EQ(chr->GetGodparent(0), p("@I2@"));
    EXPECT_EQ(chr->GetGodparent(1), p("@I3@"));
    // Link indexes skip children that are no godparents: I5 is child 3 of the CHR but link 2,
    // because the Friend at child 2 is left out.
    EXPECT_EQ(chr->GetGodparent(2), p("@I5@"));
    EXPECT_EQ(chr->GetGodparent(4), nullptr); // names nobody, still a link
    EXPECT_NE(chr->GetGodparentNode(4), nullptr);
    EXPECT_EQ(chr->GetGodparentNode(5), nullptr);
    EXPECT_EQ(chr->GetGodparentNode(-1), nullptr);
    EXPECT_EQ(chr->FindGodparentNode(p("@I2@")), chr->GetChild(4)); // the later of two links
    EXPECT_EQ(chr->FindGodparentNode(p("@I4@")), nullptr);
    EXPECT_EQ(chr->FindGodparentNode(nullptr), nullptr);
    EXPECT_FALSE(chr->HasGodparent(p("@I4@")));
    // Differs from FindGodparentNode(nullptr) above, which finds no node. A null person here
    // matches a link whose xref resolves to nobody, so the two calls cannot stand in for each
    // other when the person may be null.
    EXPECT_TRUE(chr->HasGodparent(nullptr)); // the link naming nobody

    TMyData *family = fam("@F1@");
    TMyData *marr = family->FindChild("MARR");
    EXPECT_EQ(marr->GetWitnessCount(), 2); // its own and the record's
    // The marriage's own links come first, then those on the family record, so index 1 is the
    // record's _ASSO.
    EXPECT_EQ(marr->GetWitness(0), p("@I2@"));
    EXPECT_EQ(marr->GetWitness(1), p("@I3@"));
    EXPECT_EQ(marr->GetWitnessNode(2), nullptr);
    // The node returned can belong to the family record and not to the marriage. Deleting it
    // therefore changes the record, not a child of MARR.
    EXPECT_EQ(marr->FindWitnessNode(p("@I3@")), family->FindChild("_ASSO"));
    EXPECT_TRUE(marr->HasWitness(p("@I3@")));
    EXPECT_FALSE(marr->HasWitness(p("@I6@")));
    EXPECT_EQ(family->GetWitnessCount(), 1); // the record counts only its own
    EXPECT_EQ(marr->GetGodparentCount(), 0);
}

TEST_F(GodparentTest, TheTidyAfterALoadRegistersTheGodparentsOfALargeFamily)
{
    // Enough persons for the tidy to sort them out on two cores where it may: the few whose
    // events name godparents, in any of the notations, are registered all the same.
    QByteArray text;
    // The two events sit far apart, at 9001 and 17003, one in each half of the 20000 records. A
    // pass that dropped the results of either half would give a count of 1.
    for (int i = 0; i < 20000; ++i) {
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Anna /Name/\n";
        if (i == 9001)
            text += "1 CHR\n2 ASSO @I7@\n3 RELA Godparent\n";
        if (i == 17003)
            text += "1 CHR\n2 _SHAR @I7@\n3 ROLE Godparent\n";
    }
    LoadPersons(db, text.constData());
    // This is the only step between loading and checking, so the tidy itself has to register the
    // links.
    TidyPersonRecordsAfterLoad(CurrentFamily());
    TPerson *godparent = p("@I7@");
    ASSERT_EQ(godparent->GetGodparentEventCount(), 2);
    // Position is checked too: the events stand in record order, I9001 before I17003, even if the
    // work was split.
    EXPECT_EQ(godparent->GetGodparentEvent(0), event("@I9001@", "CHR"));
    EXPECT_EQ(godparent->GetGodparentEvent(1), event("@I17003@", "CHR"));
}

TEST_F(GodparentTest, RegistrationFollowsTheCatalogueAndNeverDuplicates)
{
    LoadPersons(db, R"(
        0 @I1@ INDI
        1 BIRT
        2 ASSO @I2@
        3 RELA Godparent
        1 CHR
        2 ASSO @I2@
        3 RELA Godparent
        2 _WTN @I2@
        3 TYPE GODPARENT
        0 @I2@ INDI
        0 @I3@ INDI
        1 CHR
        2 ASSO @I2@
        3 RELA Godparent
    )");
    TPerson *godparent = p("@I2@");
    // True both times, so the result says that the person has godparents to register, not that
    // something new was added. Together with the rebuild below, the same CHR is offered three
    // times and must still be listed once.
    EXPECT_TRUE(p("@I1@")->RegisterGodparentBackLinks());
    EXPECT_TRUE(p("@I1@")->RegisterGodparentBackLinks());
    EXPECT_FALSE(godparent->RegisterGodparentBackLinks()); // names no godparents itself
    db.RebuildPersonBackReferences(false);
    // BIRT carries no godparents in the catalogue; the CHR of I1 is there once.
    ASSERT_EQ(godparent->GetGodparentEventCount(), 2);
    // Asks for membership and not for an index, so the order of the two events stays open here.
    EXPECT_TRUE(godparent->HasGodparentEvent(event("@I1@", "CHR")));
    EXPECT_TRUE(godparent->HasGodparentEvent(event("@I3@", "CHR")));
    EXPECT_FALSE(godparent->HasGodparentEvent(event("@I1@", "BIRT")));

    // Without a catalogue nothing bears godparents.
    godparent->ClearEventBackLinks();
    FreeGedcomTagInfo();
    EXPECT_FALSE(p("@I1@")->RegisterGodparentBackLinks());
    // Brings the fixture back to the state its constructor left, so that its destructor has a
    // catalogue to free.
    installCatalogue();
}

TEST_F(GodparentTest, DestroyedFactsLeaveTheListsExceptWhileTheFileIsFreed)
{
    LoadPersons(db, R"(
        0 @I1@ INDI
        1 CHR
        2 ASSO @I2@
        3 RELA Godparent
        2 ASSO @I3@
        3 RELA Godparent
        1 BAPM
        2 ASSO @I2@
        3 RELA Godparent
        0 @I2@ INDI
        0 @I3@ INDI
        0 @I4@ INDI
        0 @F1@ FAM
        1 MARR
        2 ASSO @I4@
        3 RELA Witness
    )");
    db.RebuildPersonBackReferences(true);
    TMyData *chr = event("@I1@", "CHR");
    TMyData *bapm = event("@I1@", "BAPM");
    // The starting point for the deletions: I2 is godparent at both CHR and BAPM, I3 at CHR alone.
    ASSERT_EQ(p("@I2@")->GetGodparentEventCount(), 2);

    // Deleting the node is enough: it takes itself out of the list of every person it names, here
    // I2 and I3, with no call on the persons.
    delete chr;
    EXPECT_EQ(p("@I2@")->GetGodparentEventCount(), 1);
    EXPECT_EQ(p("@I2@")->GetGodparentEvent(0), bapm);
    EXPECT_EQ(p("@I3@")->GetGodparentEventCount(), 0);

    // Witness lists follow the same rule as godparent lists.
    delete fam("@F1@")->FindChild("MARR");
    EXPECT_EQ(p("@I4@")->GetWitnessEventCount(), 0);

    // While this flag is set, a dying event does not sign off from the persons it names. It has to
    // be reset straight after, or later deletions would leave dangling entries as well.
    CurrentFamily().FreeingWholeFile = true;
    delete bapm;
    CurrentFamily().FreeingWholeFile = false;
    // Only the count may be read now: the remaining entry is the address of the deleted BAPM.
    EXPECT_EQ(p("@I2@")->GetGodparentEventCount(), 1); // untouched (now stale)
    // Drops the dangling entry before anything can follow it.
    p("@I2@")->ClearEventBackLinks();
}

/// Every person's two lists as sets of event nodes.
std::map<TPerson *, std::pair<std::vector<TMyData *>, std::vector<TMyData *>>> snapshot(TAllData &db)
{
    // Holds bare node addresses, so two snapshots can be compared only while the same nodes live
    // on; a rebuild in between is fine, a reload is not.
    std::map<TPerson *, std::pair<std::vector<TMyData *>, std::vector<TMyData *>>> lists;
    const TRecordList *persons = db.GetRecordList("INDI");
    for (int i = 0; i < persons->Count(); ++i) {
        TPerson *person = persons->PersonAt(i);
        // Indexing creates the entry even for a person with no events, so the comparison covers
        // the set of persons too. The reference matters: the vectors are filled inside the map.
        auto &[godparent, witness] = lists[person];
        for (int k = 0; k < person->GetGodparentEventCount(); ++k)
            godparent.push_back(person->GetGodparentEvent(k));
        for (int k = 0; k < person->GetWitnessEventCount(); ++k)
            witness.push_back(person->GetWitnessEvent(k));
        // Sorting makes the result independent of the order of registration, and adjacent_find
        // below needs it because it compares neighbours only.
        std::sort(godparent.begin(), godparent.end());
        std::sort(witness.begin(), witness.end());
        // A list holds each event once.
        EXPECT_EQ(std::adjacent_find(godparent.begin(), godparent.end()), godparent.end());
        EXPECT_EQ(std::adjacent_find(witness.begin(), witness.end()), witness.end());
    }
    return lists;
}

TEST_F(GodparentTest, ListsKeptUpByEditsAgreeWithAFreshRebuild)
{
    LoadPersons(db, R"(
        0 @I1@ INDI
        1 NAME Anna /Berg/
        1 CHR
        2 ASSO @I2@
        3 RELA Godparent
        2 _WTN @I3@
        3 TYPE GODPARENT
        2 _ASSO @I6@
        3 RELA Godparent
        2 ASSO @I6@
        3 RELA Godparent
        1 CONF
        2 _SHAR @I6@
        3 ROLE Godparent
        0 @I2@ INDI
        0 @I3@ INDI
        0 @I4@ INDI
        0 @I5@ INDI
        0 @I6@ INDI
        1 CHR
        2 ASSO @I3@
        3 RELA Godparent
        0 @I7@ INDI
        1 CHR
        2 ASSO @I2@
        3 RELA Godparent
        0 @F1@ FAM
        1 MARR
        2 ASSO @I2@
        3 RELA Witness
        1 _ASSO @I4@
        2 RELA Witness_of_Marriage
        1 _ASSO @I5@
        2 RELA Witness_of_Marriage
        0 @F2@ FAM
        1 MARR
        2 _WTN @I3@
        3 TYPE WITNESS_OF_MARRIAGE
        2 _WTN @I5@
        3 TYPE WITNESS_OF_MARRIAGE
    )");
    db.RebuildPersonBackReferences(false);

    // The editor adds a godparent to I1's christening and a witness to F2's marriage.
    TMyData *chr = event("@I1@", "CHR");
    // The link becomes a godparent link only with the RELA below it, so both nodes are in place
    // before I4 is told of the event.
    TMyData *link = chr->AddChild("ASSO", QStringLiteral("@I4@"));
    link->AddChild("RELA", QStringLiteral("Godparent"));
    p("@I4@")->AddGodparentEvent(chr);
    TMyData *marr2 = fam("@F2@")->FindChild("MARR");
    marr2->AddChild("_WTN", QStringLiteral("@I4@"))->AddChild("TYPE", QStringLiteral("WITNESS_OF_MARRIAGE"));
    p("@I4@")->AddWitnessEvent(marr2);

    // ... and removes the _WTN godparent I3.
    delete chr->FindGodparentNode(p("@I3@"));
    // Right only because no other link on this CHR names I3. With a second one left, the event
    // would have to stay in the list, as a rebuild would find it again.
    p("@I3@")->RemoveGodparentEvent(chr);

    // Facts and record-level witness links go away with the nodes.
    delete event("@I1@", "CONF");
    delete fam("@F1@")->FindChild("_ASSO"); // I4 witnessed F1's marriage only through it
    // Takes its MARR along, so I3, I5 and the newly added I4 each lose that marriage.
    delete fam("@F2@");                     // the whole family record

    // The godchild I7 is deleted; so is the godparent I6, named twice on I1's christening.
    for (const char *xref : {"@I7@", "@I6@"}) {
        TPerson *gone = p(xref);
        // The person leaves the chain first, while the object is still whole, and is destroyed
        // after that. I7 takes its christening out of I2's list, and I6 takes its own out of I3's.
        RemovePersonFromChain(CurrentFamily(), gone);
        delete gone;
    }
    // Four links at the start, plus I4, minus I3, minus the two of I6, makes 2.
    EXPECT_EQ(chr->GetGodparentCount(), 2); // I2 and I4 remain, both links of I6 went with I6

    // Has to be taken before the rebuild, which overwrites the lists being tested.
    const auto kept = snapshot(db);
    db.RebuildPersonBackReferences(true);
    const auto rebuilt = snapshot(db);
    EXPECT_EQ(kept, rebuilt);

    // Fixed numbers guard against both snapshots being wrong in the same way, for instance both
    // empty.
    EXPECT_EQ(p("@I2@")->GetGodparentEventCount(), 1);
    EXPECT_EQ(p("@I4@")->GetGodparentEventCount(), 1);
    // Both its marriages are gone: F1 with the record's _ASSO, F2 with the whole family.
    EXPECT_EQ(p("@I4@")->GetWitnessEventCount(), 0);
    EXPECT_EQ(p("@I5@")->GetWitnessEventCount(), 1); // still witness of F1 through the record
}

TEST_F(GodparentTest, CollectionsAndTestsForListsAndChecks)
{
    LoadPersons(db, R"(
        0 @I1@ INDI
        1 FAMS @F1@
        1 FAMS @F2@
        1 FAMS @F3@
        1 CHR
        1 DEAT
        2 CAUS Fieber
        1 BAPM
        2 ASSO @I2@
        3 RELA Godparent
        1 DEAT
        0 @I2@ INDI
        0 @I3@ INDI
        1 SEX F
        1 FAMS @F1@
        0 @F1@ FAM
        1 HUSB @I1@
        1 WIFE @I3@
        1 MARR
        2 _WITN Karl Meier
        2 NOTE no linked witness
        1 _WITN Erna Meier
        0 @F2@ FAM
        1 HUSB @I1@
        1 MARR
        2 DATE 1920
        0 @F3@ FAM
        1 HUSB @I1@
        1 MARR
        2 ASSO @I2@
        3 RELA Witness
    )");
    TPerson *person = p("@I1@");
    QList<TMyData *> list;
    // The result is the number of events added. Both DEAT events are passed over, as they bear no
    // godparents.
    EXPECT_EQ(person->CollectGodparentEvents(&list), 2); // CHR without godparents too
    EXPECT_EQ(list, (QList<TMyData *>{event("@I1@", "CHR"), event("@I1@", "BAPM")}));
    list.clear();
    // F2 has only a date and is skipped. F1 is listed although its witnesses are plain _WITN texts
    // without a linked person.
    EXPECT_EQ(person->CollectWitnessedMarriages(&list), 2); // F3, then F1 (from the last family)
    EXPECT_EQ(list, (QList<TMyData *>{fam("@F3@")->FindChild("MARR"), fam("@F1@")->FindChild("MARR")}));
    EXPECT_EQ(person->CollectWitnessedMarriages(&list), 0); // already listed
    list.clear();
    // Of the two DEAT events only the first has a CAUS, so 1 is added.
    EXPECT_EQ(person->CollectDeathCauses(&list), 1);
    // Without a list the result is 0, even though a cause exists.
    EXPECT_EQ(person->CollectDeathCauses(nullptr), 0);

    EXPECT_TRUE(person->HasEventWithGodparents());
    // I2 is a godparent but has no event of its own; being named elsewhere does not count.
    EXPECT_FALSE(p("@I2@")->HasEventWithGodparents());
    // True through F3 alone, the one family here with a linked witness. This test is stricter than
    // CollectWitnessedMarriages, which accepts F1 as well.
    EXPECT_TRUE(person->HasMarriageWithWitnesses());
    EXPECT_FALSE(p("@I3@")->HasMarriageWithWitnesses()); // F1 has witness texts only

    // The text under MARR comes first, then the one on the family record, joined by a comma and a
    // space.
    EXPECT_EQ(GetWitnessesText(fam("@F1@")->FindChild("MARR")), QStringLiteral("Karl Meier, Erna Meier"));
    EXPECT_TRUE(GetWitnessesText(fam("@F2@")->FindChild("MARR")).isEmpty());
}

TEST_F(GodparentTest, MenusNameTheGodchildOrTheCouple)
{
    LoadPersons(db, R"(
        0 @I1@ INDI
        1 NAME Anna /Berg/
        2 GIVN Anna
        2 SURN Berg
        1 SEX F
        1 CHR
        2 ASSO @I2@
        3 RELA Godparent
        0 @I2@ INDI
        1 NAME Otto /Kurz/
        2 GIVN Otto
        2 SURN Kurz
        1 SEX M
        0 @I3@ INDI
        1 NAME Hans /Berg/
        2 GIVN Hans
        2 SURN Berg
        1 SEX M
        0 @F1@ FAM
        1 HUSB @I3@
        1 WIFE @I1@
        1 MARR
        2 ASSO @I2@
        3 RELA Witness
        0 @F2@ FAM
        1 MARR
        2 ASSO @I2@
        3 RELA Witness
    )");
    // Captions depend on these global settings, so they are set before any menu is filled; Anna
    // Berg is expected with the given name in front.
    Settings().Allgemein.VornamenZuerstImNavigator = true;
    Settings().Allgemein.RufnameOnly = false;
    Settings().Textbausteine.NoAfterName = 0;
    db.RebuildPersonBackReferences(true);
    QList<TBackReferenceMenuItem> items;
    p("@I2@")->FillGodparentEventsMenu(items);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].Caption, QStringLiteral("Anna Berg"));
    // The icon belongs to the godchild Anna, not to the godparent Otto whose menu this is.
    EXPECT_EQ(items[0].ImageIndex, kFemaleImageIndex);
    EXPECT_EQ(items[0].Tag, 0);

    // The same list is passed again and ends up with 2 items, not 3, so filling replaces the
    // earlier entries.
    p("@I2@")->FillWitnessEventsMenu(items);
    ASSERT_EQ(items.size(), 2);
    // Sorting by falling caption fixes the order without relying on the list: H sorts above the
    // leading space of the nameless couple.
    std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.Caption > b.Caption; });
    EXPECT_EQ(items[0].Caption, QStringLiteral("Hans Berg / Anna Berg"));
    // The couple shows the male icon although the wife is known too. F2 has neither spouse, which
    // leaves the bare separator and the icon for unknown sex.
    EXPECT_EQ(items[0].ImageIndex, kMaleImageIndex);
    EXPECT_EQ(items[1].Caption, QStringLiteral(" / "));
    EXPECT_EQ(items[1].ImageIndex, kUnknownSexImageIndex);
}

} // namespace
