// The person record: construction and registration, destruction, xref changes,
// changed flags, fixed fields and the godparent and witness back-references.
#include "PersonFixture.h"

#include "model/ModelHooks.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QRegularExpression>

using namespace wzhtest;

namespace
{

// The hooks are shared by the whole program, so the constructor copies the complete set before it
// fixes date and time, and the destructor puts the copy back. Without that, later tests would run
// with the fixed clock.
class PersonRecord : public PersonTestBase
{
protected:
    PersonRecord()
    {
        saved = ModelHooks();
        ModelHooks().TodayText = [] { return QStringLiteral("14.12.2024"); };
        ModelHooks().NowTimeText = [] { return QStringLiteral("09:05:01"); };
    }
    ~PersonRecord() override { ModelHooks() = saved; }

    // Lists the tags directly below the person in stored order, so a comparison checks the order
    // of creation as well as the presence of each tag.
    QStringList subTags(const TPerson *person)
    {
        QStringList tags;
        for (int i = 0; i < person->GetSubNodeCount(); ++i)
            tags.append(QString::fromLatin1(person->GetSubNode(i)->GetTag()));
        return tags;
    }

    TModelHooks saved;
};

TEST_F(PersonRecord, NewPersonsAreRegisteredStampedAndGivenAUniqueId)
{
    LoadPersons(db, "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 @I4@ INDI\n0 @I5@ INDI\n");
    CurrentFamily().DataChanged = false;
    // Five persons are loaded, so the new one gets the next number, @I6@. The constructor enters
    // it in the database list and derives RIN from the xref without its @ signs.
    auto *person = new TPerson(CurrentFamily().Database);
    EXPECT_EQ(person->GetXref(), "@I6@");
    EXPECT_EQ(person->GetIndiNode()->GetXref(), "@I6@");
    EXPECT_EQ(db.FindPerson(QByteArrayView("@I6@")), person);
    EXPECT_EQ(person->GetValueAt("RIN"), "WH:I6");
    EXPECT_EQ(person->GetValueAt("CHAN.DATE"), "14.12.2024");
    EXPECT_EQ(person->GetValueAt("CHAN.DATE.TIME"), "09:05:01");
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{36}$")).match(person->GetValueAt("_UID")).hasMatch());
    EXPECT_EQ(subTags(person), QStringList({"RIN", "CHAN", "_UID"}));
    EXPECT_EQ(person->GetIndiNode()->GetTag(), "INDI");
    EXPECT_EQ(person->GetIndiNode()->GetOwnerPerson(), person);
    // The RIN, CHAN and _UID lines written during construction do not count as an edit, so neither
    // the person nor the family is flagged as changed.
    EXPECT_FALSE(person->IsChanged());
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_EQ(person->ColourCode, -1);
    // The constructor fills the database list but not the person chain; joining the chain is a
    // separate step for the caller.
    AppendPersonToChain(CurrentFamily(), person);

    // Without a database there is no xref to assign and hence no RIN and no CHAN; just the _UID is
    // written. The count of 6 below is the five loaded persons plus the first new one.
    auto *loose = new TPerson(nullptr);
    EXPECT_TRUE(loose->GetXref().isEmpty());
    EXPECT_EQ(subTags(loose), QStringList({"_UID"}));
    EXPECT_EQ(db.GetPersonCount(), 6);
    delete loose;

    // Blanks around a given xref are trimmed before it is used as the key and for RIN.
    auto *given = new TPerson(QByteArray("  @I7@ "), CurrentFamily().Database);
    EXPECT_EQ(given->GetXref(), "@I7@");
    EXPECT_EQ(given->GetValueAt("RIN"), "WH:I7");
    EXPECT_EQ(db.FindPerson(QByteArrayView("@I7@")), given);
    AppendPersonToChain(CurrentFamily(), given);
}

TEST_F(PersonRecord, DeletingAPersonUnlistsItAndDropsLinksNamingIt)
{
    LoadPersons(db, R"(
0 @I1@ INDI
1 CHR
2 DATE 1900
2 ASSO @I2@
3 RELA Godfather
0 @I2@ INDI
1 OBJE
2 FILE a.jpg
0 @F1@ FAM
1 MARR
2 ASSO @I2@
)");
    TPerson *child = p("@I1@");
    TPerson *godfather = p("@I2@");
    TMyData *christening = child->GetChristeningNode();
    TMyData *marriage = db.FindRecord("FAM", QByteArrayView("@F1@"))->FindChild("MARR");
    // The ASSO lines point from the events to the godfather. These two calls add the opposite
    // direction, which leads from the person being deleted to the events that name it.
    godfather->AddGodparentEvent(christening);
    godfather->AddWitnessEvent(marriage);
    CurrentFamily().RememberedPersonChoices[3] = godfather;

    // The person leaves the chain while it still exists; the delete then has to clear the database
    // entry, the ASSO lines with their RELA lines, and the remembered choice, which would
    // otherwise point to freed memory.
    RemovePersonFromChain(CurrentFamily(), godfather);
    delete godfather;
    EXPECT_EQ(db.FindPerson(QByteArrayView("@I2@")), nullptr);
    EXPECT_FALSE(christening->HasChild("ASSO"));
    EXPECT_FALSE(marriage->HasChild("ASSO"));
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[3], nullptr);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 1);
}

TEST_F(PersonRecord, ClosingTheFileFreesPersonsWithoutUnlinking)
{
    LoadPersons(db,
                "0 @I1@ INDI\n1 FAMS @F1@\n0 @I2@ INDI\n1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n");
    CurrentFamily().CurrentPerson = p("@I1@");
    // Closing frees persons and records together and must leave no pointer behind, so the chain
    // head and the current person are null afterwards. The flag for freeing the whole file has to
    // be down again, or later single deletions would run under it.
    CloseFamilyData(CurrentFamily());
    EXPECT_EQ(db.GetPersonCount(), 0);
    EXPECT_EQ(db.GetRecordList("FAM"), nullptr);
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_EQ(CurrentFamily().CurrentPerson, nullptr);
    EXPECT_FALSE(CurrentFamily().FreeingWholeFile);
}

TEST_F(PersonRecord, XrefChanges)
{
    auto *person = new TPerson(nullptr);
    AppendPersonToChain(CurrentFamily(), person);
    // A RIN that already has a value survives SetXref; the xref does not overwrite it.
    person->SetValueAt("RIN", QStringLiteral("77"));
    person->SetXref("@I1@");
    EXPECT_EQ(person->GetValueAt("RIN"), "77");
    // The person was built without a database, so it has to be listed here before ChangeXref can
    // move its entry from the old key to the new one.
    db.AddPerson("@I1@", person->GetIndiNode());
    person->ChangeXref(CurrentFamily(), " @I9@\t");
    EXPECT_EQ(db.FindPerson(QByteArrayView("@I9@")), person);
    EXPECT_EQ(db.FindPerson(QByteArrayView("@I1@")), nullptr);
    EXPECT_EQ(person->GetIndiNode()->GetXref(), "@I9@");

    // Two persons without xref share the empty one; giving one a free xref
    // leaves the other listed.
    auto *a = new TPerson(nullptr);
    auto *b = new TPerson(nullptr);
    AppendPersonToChain(CurrentFamily(), a);
    AppendPersonToChain(CurrentFamily(), b);
    db.AddPerson(QByteArray(), a->GetIndiNode());
    db.AddPerson(QByteArray(), b->GetIndiNode());
    a->ChangeXref(CurrentFamily(), "@I20@");
    EXPECT_EQ(db.FindPerson(QByteArrayView("@I20@")), a);
    // The three are person, a and b: a was moved to its new key and not listed a second time.
    EXPECT_EQ(db.GetPersonCount(), 3);
    const TRecordList *list = db.GetRecordList("INDI");
    EXPECT_EQ(list->PersonAt(list->IndexOf(QByteArrayView(""))), b);
}

TEST_F(PersonRecord, ChangedFlags)
{
    LoadPersons(db, "0 @I1@ INDI\n");
    TPerson *person = p("@I1@");
    CurrentFamily().DataChanged = false;
    EXPECT_EQ(UpdateChangedFromText(person, QStringLiteral("a"), QStringLiteral("a")), "a");
    EXPECT_FALSE(person->IsChanged());
    EXPECT_FALSE(CurrentFamily().DataChanged);
    // The comparison is case-sensitive, so "a" against "A" counts as a change and sets the
    // person's flag, the editor's flag and the family's flag together.
    UpdateChangedFromText(person, QStringLiteral("a"), QStringLiteral("A"));
    EXPECT_TRUE(person->IsChanged());
    EXPECT_TRUE(person->IsChangedForEditor());
    EXPECT_TRUE(CurrentFamily().DataChanged);
    // SetChanged(false) does not take back a change. The person flag and the editor flag each need
    // their own clear call, and clearing both still leaves the family's DataChanged set.
    person->SetChanged(false);
    EXPECT_TRUE(person->IsChanged());
    person->ClearChangedFlag();
    EXPECT_FALSE(person->IsChanged());
    EXPECT_TRUE(person->IsChangedForEditor());
    person->ClearEditorChangedFlag();
    EXPECT_FALSE(person->IsChangedForEditor());
    EXPECT_TRUE(CurrentFamily().DataChanged);

    // A person of another family's database tells that family; one listed nowhere only itself.
    TOpenFamily own;
    TAllData ownData(own);
    // A detached person belongs to no database, so its first SetChanged sets its own flag and
    // sends no notice. AddPerson then ties it to the family, and the next SetChanged is announced
    // there once.
    auto *other = new TPerson(TPerson::TDetached{});
    int told = 0;
    QObject::connect(&own.Notices(), &TFamilyNotices::PersonChanged, [&told, other](TPerson *changed) {
        // Adds 1 only when the notice names this very person, so a notice about someone else would
        // not make the test pass.
        told += changed == other;
    });
    other->SetChanged(true);
    EXPECT_TRUE(other->IsChanged());
    EXPECT_EQ(told, 0);
    ownData.AddPerson("@I1@", other->GetIndiNode());
    EXPECT_EQ(other->Family(), &own);
    other->SetChanged(true);
    EXPECT_EQ(told, 1);
    // This person is in no chain, so the test deletes it itself, and its destructor must take it
    // out of the second database.
    delete other;
    EXPECT_EQ(ownData.GetPersonCount(), 0);
}

const char *const Fields = R"(
0 @I1@ INDI
1 NAME
2 GIVN Hans Peter
2 SURN Berg
2 SPFX von
2 NSFX jr.
1 SEX female
1 BIRT
2 ADDR
3 CITY Bonn
1 BAPM
2 DATE 1850
1 CHR
2 DATE 1851
1 OCCU Bauer
1 OCCU Schmied
2 _PRIM Y
1 NOTE @N3@
1 SOUR @S1@
1 DEAT
2 PLAC Köln
0 @I2@ INDI
1 SEX m
1 CHRA
2 DATE 1700
1 OCCU Müller
1 OCCU Bäcker
2 _PRI
1 NOTE @N4@
0 @I3@ INDI
1 SEX X
0 @I4@ INDI
0 @N3@ NOTE Alter Text
0 @S1@ SOUR
1 TITL Kirchenbuch
)";

TEST_F(PersonRecord, FixedFieldsRead)
{
    LoadPersons(db, Fields);
    TPerson *hans = p("@I1@");
    struct Row {
        const char *field;
        QString actual;
        const char *expected;
    };
    // @I1@ has no PLAC under BIRT, so the birth place comes from ADDR.CITY. CHR beats BAPM
    // although the BAPM line comes first and has the earlier date. An occupation mark works as
    // _PRIM with Y and also as _PRI without a value.
    for (const Row &r : {
             Row{"surname with prefix", hans->GetSurnameWithPrefix(), "von Berg"},
             Row{"given names with suffix", hans->GetGivenNamesWithSuffix(), "Hans Peter jr."},
             Row{"birth place from the address", hans->GetBirthPlace(), "Bonn"},
             Row{"CHR wins over an earlier BAPM", hans->GetChristeningDate(), "1851"},
             Row{"occupation marked by _PRIM", hans->GetOccupation(), "Schmied"},
             Row{"occupation marked by _PRI", p("@I2@")->GetOccupation(), "Bäcker"},
             Row{"linked note reads as its xref", hans->GetNote(), "@N3@"},
             Row{"death place", hans->GetDeathPlace(), "Köln"},
             Row{"no christening", p("@I3@")->GetChristeningPlace(), ""},
         })
        EXPECT_EQ(r.actual, QString::fromUtf8(r.expected)) << r.field;
    // With the prefix emptied, the surname must not keep the blank that separated the two.
    hans->SetValueAt("NAME.SPFX", QString());
    EXPECT_EQ(hans->GetSurnameWithPrefix(), "Berg");

    struct SexRow {
        const char *xref;
        TSexCode code;
    };
    // Reading is lenient: the word "female" and a lower-case "m" are understood, the unknown "X"
    // becomes SexOther, and a missing SEX line gives SexNone.
    for (const SexRow &r : {SexRow{"@I1@", SexFemale}, SexRow{"@I2@", SexMale}, SexRow{"@I3@", SexOther},
                            SexRow{"@I4@", SexNone}})
        EXPECT_EQ(p(r.xref)->GetSex(), r.code) << r.xref;
    // The index counts the OCCU lines from 0, and Schmied, the second, carries the mark. A person
    // without an occupation also gives 0, so the index alone does not tell whether there is one.
    EXPECT_EQ(hans->GetPrimaryOccupationIndex(), 1);
    EXPECT_EQ(p("@I4@")->GetPrimaryOccupationIndex(), 0);
    EXPECT_EQ(hans->GetTagCount("OCCU"), 2);
    EXPECT_EQ(hans->GetNthTagValue("OCCU", 1), "Schmied");
    EXPECT_EQ(hans->GetNthTagValue("OCCU", 2), "");
    // The tag INDI means the record itself, whatever the index.
    EXPECT_EQ(hans->FindNode("INDI", 4), hans->GetIndiNode());
    EXPECT_TRUE(hans->IsTagEmpty("RELI"));
    // BIRT has no value of its own, but the city below it is enough to make it count as filled.
    EXPECT_FALSE(hans->IsTagEmpty("BIRT"));
    EXPECT_TRUE(p("@I4@")->IsTagEmpty("BIRT"));
}

TEST_F(PersonRecord, FixedFieldsWrite)
{
    LoadPersons(db, Fields);
    TPerson *hans = p("@I1@");
    TPerson *otto = p("@I2@");
    TPerson *none = p("@I4@");

    // @I2@ has its christening as CHRA, so the place is written there and no second event appears.
    // CHR is created only for a person without such an event, as for @I4@ below.
    otto->SetChristeningPlace(QStringLiteral("Ulm"));
    EXPECT_EQ(otto->GetValueAt("CHRA.PLAC"), "Ulm");
    EXPECT_FALSE(otto->GetIndiNode()->HasChild("CHR"));
    none->SetChristeningPlace(QStringLiteral("Ulm"));
    EXPECT_EQ(none->GetValueAt("CHR.PLAC"), "Ulm");
    hans->SetGodparents(QStringLiteral("Onkel Fritz"));
    EXPECT_EQ(hans->GetIndiNode()->FindNthChild("CHR", 0)->GetValueAt("_GODP"), "Onkel Fritz");

    // The write goes to the occupation that GetPrimaryOccupationIndex reports, here index 1, so
    // Bauer at index 0 is untouched.
    hans->SetOccupation(QStringLiteral("Schlosser"));
    EXPECT_EQ(hans->GetNthTagValue("OCCU", 0), "Bauer");
    EXPECT_EQ(hans->GetNthTagValue("OCCU", 1), "Schlosser");
    none->SetOccupation(QStringLiteral("Lehrer"));
    EXPECT_EQ(none->GetOccupation(), "Lehrer");

    struct SexRow {
        TSexCode code;
        const char *value;
    };
    // The rows run in order on the same person, so F after the empty value shows that an emptied
    // SEX line can be filled again. Code 7 writes an empty value, as SexNone does.
    for (const SexRow &r : {SexRow{SexMale, "M"}, SexRow{SexFemale, "F"}, SexRow{SexOther, "U"},
                            SexRow{SexNone, ""}, SexRow{SexFemale, "F"}, SexRow{7, ""}}) {
        hans->SetSex(r.code);
        EXPECT_EQ(hans->GetValueAt("SEX"), r.value) << r.code;
    }
    none->SetSex(SexNone);
    EXPECT_FALSE(none->GetIndiNode()->HasChild("SEX")) << "an empty value creates nothing";

    // A linked note gets its text in the note record; the line keeps the xref.
    hans->ClearChangedFlag();
    hans->SetNote(QStringLiteral("Neuer Text"));
    EXPECT_EQ(hans->GetNote(), "@N3@");
    EXPECT_EQ(db.FindRecord("NOTE", QByteArrayView("@N3@"))->GetValue(), "Neuer Text");
    EXPECT_TRUE(hans->IsChanged());
    // An xref that names no record is plain text.
    otto->SetNote(QStringLiteral("Text"));
    EXPECT_EQ(otto->GetNote(), "Text");
    hans->SetSource(QStringLiteral("Taufbuch"));
    EXPECT_EQ(hans->GetSource(), "@S1@");
    EXPECT_EQ(db.FindRecord("SOUR", QByteArrayView("@S1@"))->GetValueAt("TITL"), "Taufbuch");

    hans->SetBirthDate(QStringLiteral("1.1.1850"));
    hans->SetDeathDate(QStringLiteral("2.2.1900"));
    hans->SetBurialPlace(QStringLiteral("Bonn"));
    hans->SetConfirmationAddress(QStringLiteral("Kirchweg 1"));
    EXPECT_EQ(hans->GetBirthDate(), "1.1.1850");
    EXPECT_EQ(hans->GetDeathDate(), "2.2.1900");
    EXPECT_EQ(hans->GetBurialPlace(), "Bonn");
    EXPECT_EQ(hans->GetConfirmationAddress(), "Kirchweg 1");
    EXPECT_TRUE(hans->DeleteValueAt("BURI.PLAC", QStringLiteral("Bonn")));
    EXPECT_EQ(hans->GetBurialPlace(), "");
}

TEST_F(PersonRecord, GodparentAndWitnessListsHoldEachEventOnce)
{
    LoadPersons(db, "0 @I1@ INDI\n1 CHR\n1 BAPM\n");
    TPerson *person = p("@I1@");
    TMyData *chr = person->GetChristeningNode();
    TMyData *bapm = person->FindNode("BAPM", 0);
    EXPECT_EQ(person->GetGodparentEventCount(), 0);
    EXPECT_EQ(person->GetGodparentEvent(0), nullptr);
    person->AddGodparentEvent(chr);
    person->AddGodparentEvent(chr);
    EXPECT_EQ(person->GetGodparentEventCount(), 1);
    EXPECT_TRUE(person->HasGodparentEvent(chr));
    // The replacement takes the place of the old event, so bapm is now at index 0. Removing chr
    // afterwards finds nothing and leaves the count at 1.
    person->ReplaceGodparentEvent(chr, bapm);
    EXPECT_EQ(person->GetGodparentEvent(0), bapm);
    person->RemoveGodparentEvent(chr);
    EXPECT_EQ(person->GetGodparentEventCount(), 1);
    // Gives both lists an entry, so the sum of 0 proves that one call empties the two of them.
    person->AddWitnessEvent(chr);
    person->ClearEventBackLinks();
    EXPECT_EQ(person->GetGodparentEventCount() + person->GetWitnessEventCount(), 0);
}

} // namespace
