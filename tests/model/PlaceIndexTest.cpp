// The place-name index with its rebuild and renames, location records by name,
// the value lists, place links and the merge of place records of one name.
#include "GedcomFixture.h"
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "model/RecordList.h"

#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>

using wzhtest::AddRecords;
using wzhtest::LoadPersons;

namespace
{

class PlaceIndex : public wzhtest::PersonTestBase
{
protected:
    PlaceIndex()
    {
        CurrentFamily().PlaceNameIndex.clear();
        InstallPlaceIndexServices();
        CurrentFamily().PlaceIndexSuspended = false;
    }
    ~PlaceIndex() override
    {
        ModelServices().PlaceIndex = {};
        CurrentFamily().PlaceNameIndex.clear();
        CurrentFamily().SurnameList.clear();
        CurrentFamily().OccupationList.clear();
        CurrentFamily().ReligionList.clear();
        CurrentFamily().PlaceIndexSuspended = false;
    }
    static QList<QByteArray> users(const char *place)
    {
        const TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), QString::fromUtf8(place));
        return entry ? entry->Xrefs() : QList<QByteArray>{QByteArray("<none>")};
    }
    static QByteArray location(const char *place)
    {
        const TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), QString::fromUtf8(place));
        return entry ? entry->LocationXref : QByteArray("<none>");
    }
    int locationCount() const
    {
        const TRecordList *list = db.GetRecordList("_LOC");
        return list ? list->Count() : 0;
    }
};

TEST_F(PlaceIndex, NamesIgnoreCaseAndUsersStandOnce)
{
    LoadPersons(db, "0 @I1@ INDI\n0 @I2@ INDI\n0 @L1@ _LOC\n1 NAME Kiel\n");
    AddPersonPlace(CurrentFamily(), QStringLiteral("Berlin"), p("@I2@"));
    AddPersonPlace(CurrentFamily(), QStringLiteral("berlin"), p("@I1@"));
    AddPersonPlace(CurrentFamily(), QStringLiteral("BERLIN"), p("@I1@"));
    ASSERT_EQ(CurrentFamily().PlaceNameIndex.size(), 1u);
    EXPECT_EQ(CurrentFamily().PlaceNameIndex.begin()->first, QStringLiteral("Berlin"));
    EXPECT_EQ(users("berlin"), (QList<QByteArray>{"@I1@", "@I2@"}));

    // A new entry takes the place record of its name whatever is passed; an
    // existing one takes the caller's location xref.
    AddLocationPlace(CurrentFamily(), QStringLiteral("Kiel"), "@L9@");
    EXPECT_EQ(location("Kiel"), QByteArray("@L1@"));
    AddLocationPlace(CurrentFamily(), QStringLiteral("Berlin"), "@L7@");
    AddPersonPlace(CurrentFamily(), QStringLiteral("Berlin"), p("@I2@"));
    EXPECT_EQ(location("Berlin"), QByteArray("@L7@"));
    AddPlaceToIndex(CurrentFamily(), QString(), p("@I1@"), nullptr, "@L1@");
    EXPECT_EQ(CurrentFamily().PlaceNameIndex.size(), 2u);
}

TEST_F(PlaceIndex, RebuildCollectsPlacesValuesAndUnusedPlaceRecords)
{
    LoadPersons(db, "0 @I1@ INDI\n1 NAME\n2 SURN Berg\n2 _MARNM Tal\n1 BIRT\n2 PLAC Berlin\n"
                    "1 OCCU\n1 RELI rk\n1 FAMS @F1@\n"
                    "0 @I2@ INDI\n1 FAMS @F1@\n1 RESI\n2 ADDR\n3 CITY Hamburg\n"
                    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 PLAC Kiel\n"
                    "0 @L1@ _LOC\n1 NAME Nowhere\n"
                    "0 @S1@ SOUR\n1 PLAC Ignored\n");
    CurrentFamily().PlaceIndexSuspended = true;
    FillPlaceIndex(CurrentFamily(), true);
    EXPECT_FALSE(CurrentFamily().PlaceIndexSuspended);
    EXPECT_EQ(users("Berlin"), QList<QByteArray>{"@I1@"});
    EXPECT_EQ(users("Hamburg"), QList<QByteArray>{"@I2@"});
    EXPECT_EQ(users("Kiel"), (QList<QByteArray>{"@I1@", "@I2@"}));
    EXPECT_EQ(users("Nowhere"), QList<QByteArray>{});
    EXPECT_EQ(location("Nowhere"), QByteArray("@L1@"));
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("Ignored")), nullptr);
    EXPECT_EQ(CurrentFamily().SurnameList, (TValueList{QStringLiteral("Berg"), QStringLiteral("Tal")}));
    EXPECT_EQ(CurrentFamily().OccupationList, TValueList{QString()}); // an empty OCCU value counts
    EXPECT_EQ(CurrentFamily().ReligionList, TValueList{QStringLiteral("rk")});
    EXPECT_TRUE(db.PlaceIndex.isEmpty());
}

TEST_F(PlaceIndex, RebuildFindsPartnersHoweverTheirLinksNameThem)
{
    // An xref in other case, a link of a lower-case tag, a partner nobody is listed as, and a
    // partner whose link already knows its person.
    LoadPersons(db, "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 @I4@ INDI\n0 @I5@ INDI\n"
                    "0 @F1@ FAM\n1 HUSB @i1@\n1 wife @I2@\n1 MARR\n2 PLAC Kiel\n"
                    "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I9@\n1 MARR\n2 PLAC Ulm\n"
                    "0 @F3@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 MARR\n2 PLAC Bonn\n");
    TPerson *known = db.GetRecordList("FAM")->Find(QByteArrayView("@F3@"))->GetHusband();
    ASSERT_EQ(known, p("@I4@"));
    FillPlaceIndex(CurrentFamily(), true);
    EXPECT_EQ(users("Kiel"), (QList<QByteArray>{"@I1@", "@I2@"}));
    EXPECT_EQ(users("Ulm"), QList<QByteArray>{"@I3@"});
    EXPECT_EQ(users("Bonn"), (QList<QByteArray>{"@I4@", "@I5@"}));
}

// Every spelling of one place, met again and again in a rebuild, lands in the one entry spelled
// as first met; a second rebuild starts from nothing the first one left behind.
TEST_F(PlaceIndex, RebuildKeepsOneEntryForAllSpellingsOfAPlace)
{
    LoadPersons(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC Berlin\n1 DEAT\n2 PLAC BERLIN\n"
                    "0 @I2@ INDI\n1 BIRT\n2 PLAC berlin\n1 BURI\n2 PLAC Berlin\n"
                    "0 @I3@ INDI\n1 BIRT\n2 PLAC Kiel\n1 DEAT\n2 PLAC BERLIN\n");
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        FillPlaceIndex(CurrentFamily(), true);
        ASSERT_EQ(CurrentFamily().PlaceNameIndex.size(), 2u);
        EXPECT_EQ(CurrentFamily().PlaceNameIndex.begin()->first, QStringLiteral("Berlin"));
        EXPECT_EQ(users("bErLiN"), (QList<QByteArray>{"@I1@", "@I2@", "@I3@"}));
        EXPECT_EQ(users("Kiel"), QList<QByteArray>{"@I3@"});
    }
    // After a rebuild the index follows single changes again, whatever the spelling.
    AddPersonPlace(CurrentFamily(), QStringLiteral("BERLIN"), p("@I3@"));
    AddPersonPlace(CurrentFamily(), QStringLiteral("Kiel"), p("@I1@"));
    EXPECT_EQ(users("Kiel"), (QList<QByteArray>{"@I1@", "@I3@"}));
    EXPECT_EQ(CurrentFamily().PlaceNameIndex.size(), 2u);
}

// Names beyond Latin-1 and names too long to be kept inside their node are found again by their
// spelling in a rebuild just as short ones are; a value list keeps each name once, spelled as
// first met.
TEST_F(PlaceIndex, RebuildFindsEverySpellingOfWideAndLongNames)
{
    LoadPersons(db, "0 @I1@ INDI\n1 NAME\n2 SURN Łukasiewicz\n1 BIRT\n2 PLAC Łódź\n"
                    "1 DEAT\n2 PLAC Sankt Gallen, Schweiz\n"
                    "0 @I2@ INDI\n1 NAME\n2 SURN ŁUKASIEWICZ\n1 BIRT\n2 PLAC ŁÓDŹ\n1 DEAT\n2 PLAC Łódź\n"
                    "0 @I3@ INDI\n1 NAME\n2 SURN Müller\n1 BIRT\n2 PLAC sankt gallen, schweiz\n1 OCCU Weber\n"
                    "0 @I4@ INDI\n1 NAME\n2 SURN Łukasiewicz\n1 BIRT\n2 PLAC Sankt Gallen, Schweiz\n"
                    "1 OCCU weber\n");
    FillPlaceIndex(CurrentFamily(), true);
    ASSERT_EQ(CurrentFamily().PlaceNameIndex.size(), 2u);
    EXPECT_EQ(users("łódź"), (QList<QByteArray>{"@I1@", "@I2@"}));
    EXPECT_EQ(users("SANKT GALLEN, SCHWEIZ"), (QList<QByteArray>{"@I1@", "@I3@", "@I4@"}));
    EXPECT_EQ(CurrentFamily().SurnameList,
              (TValueList{QStringLiteral("Łukasiewicz"), QStringLiteral("Müller")}));
    EXPECT_EQ(CurrentFamily().OccupationList, TValueList{QStringLiteral("Weber")});
}

TEST_F(PlaceIndex, OnePersonsValuesAfterEditing)
{
    LoadPersons(db,
                "0 @I1@ INDI\n1 NAME\n2 SURN Berg\n2 _MARNM Tal\n1 BIRT\n2 PLAC Jena\n1 BURI\n2 PLAC Gera\n"
                "1 OCCU Bauer\n1 RELI ev\n1 FAMS @F1@\n1 FAMS @F2@\n"
                "0 @I2@ INDI\n1 FAMS @F1@\n"
                "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 PLAC Kiel\n1 DIV\n2 PLAC Bonn\n"
                "0 @F2@ FAM\n1 HUSB @I1@\n1 MARR\n2 PLAC Ulm\n");
    AddPersonToIndexLists(CurrentFamily(), nullptr);
    AddPersonToIndexLists(CurrentFamily(), p("@I1@"));
    EXPECT_EQ(users("Jena"), QList<QByteArray>{"@I1@"});
    EXPECT_EQ(users("Gera"), QList<QByteArray>{"@I1@"});
    EXPECT_EQ(users("Kiel"), (QList<QByteArray>{"@I1@", "@I2@"}));
    EXPECT_EQ(users("Bonn"), (QList<QByteArray>{"@I1@", "@I2@"}));
    EXPECT_EQ(users("Ulm"), QList<QByteArray>{"@I1@"}); // no partner: only the person
    EXPECT_EQ(CurrentFamily().SurnameList, (TValueList{QStringLiteral("Berg"), QStringLiteral("Tal")}));
    EXPECT_EQ(CurrentFamily().OccupationList, TValueList{QStringLiteral("Bauer")});
    EXPECT_EQ(CurrentFamily().ReligionList, TValueList{QStringLiteral("ev")});
}

TEST_F(PlaceIndex, RenamedAndDestroyedPlacesFollowTheData)
{
    LoadPersons(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC Berlin\n1 DEAT\n2 PLAC Berlin\n"
                    "0 @I2@ INDI\n1 BIRT\n2 PLAC Kiel\n"
                    "0 @L1@ _LOC\n1 NAME Bonn\n1 MAP\n2 LATI N50.7\n2 LONG E7.1\n");
    FillPlaceIndex(CurrentFamily(), true);
    TMyData *birth = p("@I1@")->GetIndiNode()->FindChild("BIRT")->FindChild("PLAC");

    // Still used by the death place: the person stays on Berlin.
    birth->SetValue(QStringLiteral("Bonn"));
    EXPECT_EQ(users("Berlin"), QList<QByteArray>{"@I1@"});
    EXPECT_EQ(users("Bonn"), QList<QByteArray>{"@I1@"});
    EXPECT_EQ(birth->GetValueAt("_LOC"), QStringLiteral("@L1@"));
    EXPECT_EQ(birth->GetValueAt("MAP.LATI"), QStringLiteral("N50.7"));

    p("@I1@")->GetIndiNode()->FindChild("DEAT")->FindChild("PLAC")->SetValue(QStringLiteral("Kiel"));
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("Berlin")), nullptr);
    EXPECT_EQ(users("Kiel"), (QList<QByteArray>{"@I1@", "@I2@"}));

    // While suspended nothing moves; the rebuild brings the index in line.
    CurrentFamily().PlaceIndexSuspended = true;
    p("@I2@")->GetIndiNode()->FindChild("BIRT")->FindChild("PLAC")->SetValue(QStringLiteral("Jena"));
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("Jena")), nullptr);
    FillPlaceIndex(CurrentFamily(), true);
    EXPECT_EQ(users("Jena"), QList<QByteArray>{"@I2@"});

    // A destroyed person leaves every entry; a place with a place record stays listed.
    delete p("@I1@");
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("Kiel")), nullptr);
    EXPECT_EQ(users("Bonn"), QList<QByteArray>{});
    EXPECT_EQ(location("Bonn"), QByteArray("@L1@"));
}

TEST_F(PlaceIndex, LocationLookupByName)
{
    AddRecords(db, "0 @L1@ _LOC\n1 NAME Berlin\n0 @L2@ _LOC\n1 NAME Kiel\n");
    EXPECT_EQ(db.FindPlaceXref(QStringLiteral("Berlin")), QByteArray("@L1@"));
    EXPECT_EQ(db.FindPlaceXref(QStringLiteral("berlin")), QByteArray()); // exact outside a rebuild
    EXPECT_EQ(db.FindPlaceXref(QString()), QByteArray());

    // During a rebuild the lookup ignores case: a place with coordinates finds
    // the record named like it instead of making a new one.
    LoadPersons(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC berlin\n3 MAP\n4 LATI N52.5\n4 LONG E13.4\n");
    FillPlaceIndex(CurrentFamily(), true);
    EXPECT_EQ(locationCount(), 2);
    EXPECT_EQ(p("@I1@")->GetValueAt("BIRT.PLAC._LOC"), QStringLiteral("@L1@"));
}

TEST_F(PlaceIndex, RebuildTakesLinksOfPlacesToRecordsOfOtherNames)
{
    // The records are named otherwise than the places: only the users' own links tell them.
    // @I1@ has no linked place at all and uses Gera twice; @I2@'s link comes later. Weimar's
    // link is found from the family through its husband's records.
    LoadPersons(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC Gera\n1 DEAT\n2 PLAC Gera\n"
                    "0 @I2@ INDI\n1 BIRT\n2 PLAC Gera\n3 _LOC @L1@\n"
                    "0 @I3@ INDI\n1 FAMS @F1@\n1 DEAT\n2 PLAC Weimar\n3 _LOC @L2@\n"
                    "0 @I4@ INDI\n1 FAMS @F1@\n1 BIRT\n2 PLAC Apolda\n"
                    "0 @F1@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 MARR\n2 PLAC Weimar\n"
                    "0 @L1@ _LOC\n1 NAME Gera, Thüringen\n0 @L2@ _LOC\n1 NAME Weimar, Stadt\n");
    FillPlaceIndex(CurrentFamily(), true);
    EXPECT_EQ(location("Gera"), QByteArray("@L1@"));
    EXPECT_EQ(users("Gera"), (QList<QByteArray>{"@I1@", "@I2@"}));
    EXPECT_EQ(location("Weimar"), QByteArray("@L2@"));
    EXPECT_EQ(users("Weimar"), (QList<QByteArray>{"@I3@", "@I4@"}));
    EXPECT_EQ(location("Apolda"), QByteArray());
}

TEST_F(PlaceIndex, PlacesWithNotesOrCoordinatesGetPlaceRecords)
{
    LoadPersons(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC Jena\n3 MAP\n4 LATI N50.9\n4 LONG E11.6\n"
                    "1 DEAT\n2 PLAC Gera\n3 NOTE Stadt\n"
                    "1 BURI\n2 PLAC Plain\n"
                    "0 @L1@ _LOC\n1 NAME Gera\n1 MAP\n2 LATI N1\n2 LONG E1\n");
    FillPlaceIndex(CurrentFamily(), true);
    ASSERT_EQ(locationCount(), 2);
    const QByteArray jena = db.FindPlaceXref(QStringLiteral("Jena"));
    ASSERT_FALSE(jena.isEmpty());
    const TMyData *record = db.FindRecord("_LOC", QByteArrayView(jena));
    EXPECT_EQ(record->GetValueAt("MAP.LATI"), QStringLiteral("N50.9"));
    EXPECT_EQ(p("@I1@")->GetValueAt("BIRT.PLAC._LOC"), QString::fromLatin1(jena));
    EXPECT_EQ(location("Jena"), jena);

    const TMyData *gera = db.FindRecord("_LOC", QByteArrayView("@L1@"));
    EXPECT_EQ(gera->GetValueAt("MAP.LATI"), QStringLiteral("N1"));
    EXPECT_EQ(gera->GetValueAt("NOTE"), QStringLiteral("Stadt"));
    EXPECT_EQ(p("@I1@")->GetValueAt("DEAT.PLAC._LOC"), QStringLiteral("@L1@"));
    EXPECT_EQ(p("@I1@")->GetValueAt("DEAT.PLAC.NOTE"), QStringLiteral("Stadt"));

    const QString before = wzhtest::DumpNode(p("@I1@")->GetIndiNode());
    FillPlaceIndex(CurrentFamily(), true);
    EXPECT_EQ(locationCount(), 2);
    EXPECT_EQ(wzhtest::DumpNode(p("@I1@")->GetIndiNode()), before);
}

// The rebuild may meet the records in any order (here they were made in the reverse of their
// xrefs' order); it ends as a walk by xref does: the spelling of a name and of a value is the
// first met, a place's link to a record of another name the last met, and places are linked to
// place records (new ones numbered, log lines written) in the order of their persons.
TEST_F(PlaceIndex, RebuildEndsAsAWalkInXrefOrder)
{
    LoadPersons(db, "0 @I3@ INDI\n1 NAME\n2 SURN MÜLLER\n1 BIRT\n2 PLAC BERLIN\n"
                    "1 DEAT\n2 PLAC gera\n3 _LOC @L2@\n1 BURI\n2 PLAC Jena\n3 MAP\n4 LATI N3\n4 LONG E3\n"
                    "0 @I2@ INDI\n1 BIRT\n2 PLAC berlin\n1 OCCU weber\n"
                    "0 @I1@ INDI\n1 NAME\n2 SURN Müller\n1 BIRT\n2 PLAC Berlin\n"
                    "1 DEAT\n2 PLAC Gera\n3 _LOC @L1@\n1 BURI\n2 PLAC jena\n3 MAP\n4 LATI N1\n4 LONG E1\n"
                    "1 OCCU Weber\n"
                    "0 @L1@ _LOC\n1 NAME Gera, Stadt\n0 @L2@ _LOC\n1 NAME Gera, Land\n");
    QStringList log;
    FillPlaceIndex(CurrentFamily(), true, &log);
    QStringList names;
    for (const auto &[name, entry] : CurrentFamily().PlaceNameIndex)
        names << name;
    EXPECT_EQ(names, (QStringList{"Berlin", "Gera", "Gera, Land", "Gera, Stadt", "jena"}));
    EXPECT_EQ(users("BERLIN"), (QList<QByteArray>{"@I1@", "@I2@", "@I3@"}));
    EXPECT_EQ(location("Gera"), QByteArray("@L2@"));
    EXPECT_EQ(CurrentFamily().SurnameList, TValueList{QStringLiteral("Müller")});
    EXPECT_EQ(*CurrentFamily().SurnameList.begin(), QStringLiteral("Müller"));
    EXPECT_EQ(*CurrentFamily().OccupationList.begin(), QStringLiteral("Weber"));

    ASSERT_EQ(locationCount(), 3);
    const TMyData *jena = db.FindRecord("_LOC", QByteArrayView("@L3@"));
    ASSERT_NE(jena, nullptr);
    EXPECT_EQ(jena->GetValueAt("NAME"), QStringLiteral("jena"));
    EXPECT_EQ(jena->GetValueAt("MAP.LATI"), QStringLiteral("N1"));
    EXPECT_EQ(p("@I3@")->GetValueAt("BURI.PLAC._LOC"), QStringLiteral("@L3@"));
    EXPECT_EQ(location("Jena"), QByteArray("@L3@"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("PLAC jena)"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral("PLAC Jena)"))) << log[1].toStdString();
}

// A rebuild of a family large enough for its entries to be settled on two threads gives each
// place all its users, once each and in xref order, as a small one does.
TEST_F(PlaceIndex, RebuildOfManyUsersListsEachUserOnceInOrder)
{
    const QStringList places = {"Aachen", "Bonn", "Celle", "Dessau", "Emden", "Fulda", "Gotha"};
    QMap<QString, QList<QByteArray>> expected;
    QByteArray gedcom;
    for (int i = 1; i <= 3000; ++i) {
        const QByteArray xref = "@I" + QByteArray::number(i) + "@";
        const QString birth = places[i % places.size()];
        const QString death = places[i * i % 5];
        gedcom += "0 " + xref + " INDI\n1 BIRT\n2 PLAC " + birth.toLatin1() + "\n1 DEAT\n2 PLAC " +
                  death.toUpper().toLatin1() + "\n";
        expected[birth] << xref;
        if (death != birth)
            expected[death] << xref;
    }
    LoadPersons(db, gedcom.constData());
    FillPlaceIndex(CurrentFamily(), true);
    ASSERT_EQ(CurrentFamily().PlaceNameIndex.size(), std::size_t(places.size()));
    for (const QString &place : places) {
        SCOPED_TRACE(place.toStdString());
        std::sort(expected[place].begin(), expected[place].end());
        EXPECT_EQ(users(place.toUtf8().constData()), expected[place]);
    }
}

TEST_F(PlaceIndex, NoteReferencesOfPlaceRecordsBecomeText)
{
    AddRecords(db, "0 @N5@ NOTE Alter Markt\n"
                   "0 @L1@ _LOC\n1 NAME Jena\n1 NOTE Marktplatz\n"
                   "0 @L2@ _LOC\n1 NAME Gera\n1 NOTE @N9@\n");
    db.FindRecord("_LOC", QByteArrayView("@L1@"))->SetValueAt("NOTE", QStringLiteral("Marktplatz\r\n@N5@"));
    db.InlinePlaceNoteReferences();
    EXPECT_EQ(db.FindRecord("_LOC", QByteArrayView("@L1@"))->GetValueAt("NOTE"),
              QStringLiteral("Marktplatz\r\nAlter Markt"));
    EXPECT_EQ(db.FindRecord("_LOC", QByteArrayView("@L2@"))->GetValueAt("NOTE"), QStringLiteral("@N9@"));
}

TEST_F(PlaceIndex, PlaceRecordsOfOneNameMerge)
{
    LoadPersons(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC Gera\n3 MAP\n4 LATI old\n"
                    "0 @I2@ INDI\n1 DEAT\n2 PLAC Weimar\n3 MAP\n4 LATI N50.93\n4 LONG E11.59\n"
                    "0 @L1@ _LOC\n1 NAME Jena\n"
                    "0 @L2@ _LOC\n1 NAME Jena\n1 MAP\n2 LATI N50.9\n2 LONG E11.6\n"
                    "0 @L3@ _LOC\n1 NAME JENA\n"
                    "0 @L4@ _LOC\n1 NAME Gera\n"
                    "0 @L5@ _LOC\n1 NAME Gera\n1 MAP\n2 LATI N50.8\n2 LONG E12.0\n"
                    "0 @L6@ _LOC\n1 NAME Weimar\n");
    QStringList log;
    MergeDuplicateLocationRecords(CurrentFamily(), &log);
    // Two merges, the two places with coordinates of their own linked to their records, and
    // Gera given its record's coordinates.
    EXPECT_EQ(log.size(), 5) << log.join('\n').toStdString();
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("@L5@"))) << log.join('\n').toStdString();
    EXPECT_EQ(locationCount(), 4); // the case-different name stays apart
    EXPECT_EQ(db.FindRecord("_LOC", QByteArrayView("@L2@")), nullptr);
    EXPECT_NE(db.FindRecord("_LOC", QByteArrayView("@L3@")), nullptr);
    EXPECT_EQ(db.FindRecord("_LOC", QByteArrayView("@L1@"))->GetValueAt("MAP.LATI"), QStringLiteral("N50.9"));
    // The person's place now links the kept record and carries its coordinates.
    EXPECT_EQ(p("@I1@")->GetValueAt("BIRT.PLAC._LOC"), QStringLiteral("@L4@"));
    EXPECT_EQ(p("@I1@")->GetValueAt("BIRT.PLAC.MAP.LATI"), QStringLiteral("N50.8"));
    EXPECT_EQ(p("@I1@")->GetValueAt("BIRT.PLAC.MAP.LONG"), QStringLiteral("E12.0"));
    // A record without coordinates links the place but leaves the event's own coordinates.
    EXPECT_EQ(p("@I2@")->GetValueAt("DEAT.PLAC._LOC"), QStringLiteral("@L6@"));
    EXPECT_EQ(p("@I2@")->GetValueAt("DEAT.PLAC.MAP.LATI"), QStringLiteral("N50.93"));
    EXPECT_EQ(p("@I2@")->GetValueAt("DEAT.PLAC.MAP.LONG"), QStringLiteral("E11.59"));
}

} // namespace
