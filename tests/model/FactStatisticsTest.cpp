/*
 * Counts and collects the facts of a small GEDCOM text and checks the results against numbers
 * worked out by hand. The fixture loads the text when it is constructed, and the tests then read
 * persons and records by their identifiers. Counters, place maps and fact lists belong to the
 * caller and are added to, so several calls can share one. A collected list pairs a date sort key
 * with the fact node, which lets the tests check order and content together.
 */
#include "RecordTextsFixture.h"

#include "foundation/DateSort.h"
#include "model/FactStatistics.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <gtest/gtest.h>

namespace
{

// The expected numbers below are counted from this text, so a new fact, place or link here changes
// them.
const char *const kStats = R"(
0 @P@ INDI
1 NAME Paul /Plan/
2 GIVN Paul
2 SURN Plan
1 _UID 0123
1 BIRT
2 DATE 1900
2 PLAC Kiel
2 SOUR @S1@
1 OCCU Bauer
1 CHR
2 DATE 1901
2 PLAC Kiel
2 NOTE getauft
1 CONF
2 DATE 1915
1 GRAD
2 DATE 1920
2 OBJE @M1@
1 EVEN
2 TYPE Feier
2 DATE 1940
1 RESI
2 DATE 1950
1 DEAT
2 DATE 1960
1 BURI
2 PLAC Hamburg
1 _MILT
2 DATE 1918
1 CHAN
2 DATE 1 JAN 2020
1 OBJE @M1@
1 OBJE @M2@
1 OBJE @MX@
1 FAMS @F1@
0 @Q@ INDI
1 NAME Quirin /Plan/
2 GIVN Quirin
2 SURN Plan
1 BIRT
2 PLAC Kiel
0 @F1@ FAM
1 HUSB @P@
1 MARR
2 DATE 1925
2 PLAC Kiel
0 @M1@ OBJE
1 FILE bild.JPG
0 @M2@ OBJE
1 FILE brief.pdf
0 @S1@ SOUR
1 TITL Kirchenbuch
0 @N1@ NOTE Notiz
)";

class FactStatistics : public wzhtest::RecordTextsTest
{
protected:
    // The base class is constructed first, so db is ready for loading here.
    FactStatistics() { wzhtest::LoadPersons(db, kStats); }
    // Gives the tags in list order, so a comparison also checks the sorting.
    static QStringList tags(const TFactDateList &list)
    {
        QStringList out;
        for (const auto &entry : list)
            out.append(QString::fromLatin1(entry.second->GetTag()));
        return out;
    }
};

TEST_F(FactStatistics, DatedFactsWithNotesSourcesAndMedia)
{
    int notes = 10, sources = 0, media = 0;
    // BIRT, CHR, CONF, GRAD, EVEN, RESI, DEAT and BURI (a place alone counts); not
    // OCCU, NAME, the "_" tags or CHAN.
    EXPECT_EQ(CountDatedFacts(p("@P@"), notes, sources, media), 8);
    EXPECT_EQ(notes, 11) << "counters are added to, not reset";
    EXPECT_EQ(sources, 1);
    // Only the OBJE under GRAD belongs to a dated fact; the three links directly under the person
    // are not counted here.
    EXPECT_EQ(media, 1);
    // Three picture links: a JPEG, a PDF and a missing record.
    EXPECT_EQ(CountPictures(indi("@P@")), 1);
    EXPECT_EQ(CountPictures(nullptr), 0);
}

TEST_F(FactStatistics, PlacesAreCountedOverPersons)
{
    TPlaceCountMap places;
    CountFactPlaces(p("@P@"), &places);
    CountFactPlaces(p("@Q@"), &places);
    // Two from Paul (BIRT and CHR) and one from Quirin; the marriage in Kiel belongs to the family
    // record and is not counted.
    EXPECT_EQ(places.value(QStringLiteral("Kiel")), 3);
    EXPECT_EQ(places.value(QStringLiteral("Hamburg")), 1);
    CountFactPlaces(p("@P@"), nullptr);
}

TEST_F(FactStatistics, DatedFactsInDateOrderCutToTheLimit)
{
    const TDateContext dates = CurrentFamily().Dates.Context();
    TFactDateList list;
    // Eight facts carry a DATE; the five earliest stay.
    EXPECT_EQ(CollectFactDates(dates, p("@P@"), &list, 5), 7);
    EXPECT_EQ(tags(list), QStringList({"BIRT", "CHR", "CONF", "GRAD", "EVEN"}));

    TFactDateList births;
    // A limit of -1 leaves the list uncut.
    EXPECT_EQ(CollectFactDatesOfTag(dates, p("@P@"), &births, "BIRT", -1), 1);
    ASSERT_EQ(births.size(), 1);

    // An empty DATE takes the neutral key and sorts first.
    indi("@P@")->FindChild("BURI")->AddChild("DATE");
    TFactDateList all;
    EXPECT_EQ(CollectAllFactDates(dates, indi("@P@"), &all, -1), 8);
    ASSERT_EQ(all.size(), 8);
    EXPECT_EQ(all.first().first, NeutralDateSortString);
    EXPECT_EQ(all.first().second->GetTag(), "BURI");
    // Without a list nothing is collected, and the result is 0, not the number of facts.
    EXPECT_EQ(CollectFactDates(dates, p("@P@"), nullptr, 5), 0);
}

TEST_F(FactStatistics, FactsAtAPlaceFromPersonAndFamilies)
{
    const TDateContext dates = CurrentFamily().Dates.Context();
    TFactDateList list;
    // BIRT and CHR come from the person, MARR from the family behind FAMS.
    EXPECT_EQ(CollectFactPlaces(dates, p("@P@"), &list, QStringLiteral("Kiel")), 3);
    EXPECT_EQ(tags(list), QStringList({"CHR", "BIRT", "MARR"})) << "sub-nodes are walked last first";
    EXPECT_EQ(CollectFactPlaces(dates, p("@P@"), &list, QStringLiteral("Kiel")), 0) << "no fact twice";

    TFactDateList any;
    // An empty place matches every place. Given the record and not the person, the search stays
    // out of the families: BURI, CHR and BIRT make three, without MARR.
    EXPECT_EQ(CollectFactPlaces(dates, indi("@P@"), &any, QString()), 3);
    EXPECT_EQ(any.first().second->GetTag(), "BURI");
    EXPECT_EQ(any.first().first, NeutralDateSortString) << "a place without date";
}

TEST_F(FactStatistics, RecordOwnerNames)
{
    const QString paul = p("@P@")->GetNameTextMarked(true, false);
    EXPECT_EQ(GetRecordOwnerName(indi("@P@")->FindChild("BIRT")), paul);
    // The family has no wife, so dots take her part of the name.
    EXPECT_EQ(GetRecordOwnerName(rec("FAM", "@F1@")->FindChild("MARR")), paul + QStringLiteral(" / ..."));
    EXPECT_EQ(GetRecordOwnerName(rec("NOTE", "@N1@")), QStringLiteral("..."));
    EXPECT_EQ(GetRecordOwnerName(nullptr), QStringLiteral("..."));
}

} // namespace
