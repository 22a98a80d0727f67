/*
 * Checks the walks that search, replace and remap values below a record, including those that go
 * on into linked families and sources. The walks take their areas and terms from the global search
 * settings and the database, so the fixture's use() has to run before a search or a replacement. A
 * search is judged by the tag path of the node it returns, a replacement by the number of values
 * changed and the values left in the records. The fixture restores the search settings; tests that
 * change other global state put it back themselves.
 */
#include "mainwindow/ProgramFamily.h"
#include "model/SubtreeSearch.h"

#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/RecordList.h"

#include "GedcomFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using wzhtest::AddRecords;
using wzhtest::BuildNode;

/// The search areas of one case; everything else of section "Search" as it was.
struct Areas {
    // By default each single area is on and the search over all fields is off, so a case names
    // just what it switches.
    bool name = true, occu = true, dates = true, places = true, sources = true, notes = true, all = false;
    bool matchCase = false;
};

class SubtreeWalks : public ::testing::Test
{
protected:
    // The whole search section is copied here and put back by the destructor, so a test that ends
    // early does not leak its areas into the next one.
    SubtreeWalks() : saved(Settings().Search) {}
    ~SubtreeWalks() override { Settings().Search = saved; }

    // Replaces the terms as well as the areas, so a call without terms empties the list. That
    // suits the replacement tests, which pass the text to look for as an argument.
    void use(const Areas &a, const QStringList &terms = {})
    {
        TSearchSettings &s = Settings().Search;
        s.Name = a.name;
        s.Occu = a.occu;
        s.Dates = a.dates;
        s.Places = a.places;
        s.Sources = a.sources;
        s.Notes = a.notes;
        s.AllFields = a.all;
        s.UpperLowerCase = a.matchCase;
        s.MinOneTerm = true;
        db.SearchTerms.clear();
        for (const QString &t : terms)
            db.SearchTerms.append({t, false});
    }
    TMyData *rec(const char *type, const char *xref) { return db.FindRecord(type, QByteArrayView(xref)); }
    // The path starts at the record's own tag, so it also tells whether a hit lies in the person
    // (INDI) or in a linked family (FAM).
    static QString where(const TMyData *node)
    {
        return node ? QString::fromLatin1(TMyData::GetTagPath(node)) : QStringLiteral("-");
    }

    TSearchSettings saved;
    TProgramDatabase db;
};

// Hamburg also stands in SEX and _UID, which belong to no area: with places off the search must
// come back empty. Kiel stands in the person's note and in the family's marriage place, which
// shows the order of the walk.
constexpr const char *kPerson = R"(
0 @I1@ INDI
1 NAME Anna /Meier/
2 GIVN Anna
2 SURN Meier
1 BIRT
2 DATE 1900
2 PLAC Hamburg
2 SOUR @S1@
3 PAGE 12
1 OCCU Bauer
1 FAMS @F1@
1 NOTE Notiz Kiel
1 SEX Hamburg
1 _UID Hamburg
0 @F1@ FAM
1 HUSB @I1@
1 MARR
2 PLAC Kiel
2 NOTE Bremen
0 @S1@ SOUR
1 TITL Kirchenbuch Lübeck
)";

struct SearchCase {
    const char *term;
    Areas areas;
    const char *found; // tag path of the node found, "-" for none
};

TEST_F(SubtreeWalks, SearchFindsTheNodeInTheAreasSwitchedOn)
{
    AddRecords(db, kPerson);
    // A hit in a source's title is reported at the line that cites it: "Lübeck" gives
    // INDI.BIRT.SOUR and not a path in the source record. A hit in the family is reported at the
    // family's own node. "Anna" is reported at GIVN although the NAME line above contains it too.
    // "Bauer" is found with every single area off, because the search over all fields overrides
    // them.
    const SearchCase cases[] = {
        {"Hamburg", {.places = false}, "-"},
        {"Hamburg", {}, "INDI.BIRT.PLAC"},
        {"Lübeck", {}, "INDI.BIRT.SOUR"},
        {"Lübeck", {.sources = false}, "-"},
        {"12", {}, "INDI.BIRT.SOUR.PAGE"},
        {"12", {.sources = false, .all = false}, "-"},
        {"Bremen", {}, "FAM.MARR.NOTE"},
        {"Kiel", {}, "INDI.NOTE"}, // the person's own data wins over the family's
        {"Kiel", {.notes = false}, "FAM.MARR.PLAC"},
        {"Anna", {}, "INDI.NAME.GIVN"},
        {"Anna", {.name = false}, "-"},
        {"Bauer",
         {.name = false,
          .occu = false,
          .dates = false,
          .places = false,
          .sources = false,
          .notes = false,
          .all = true},
         "INDI.OCCU"},
        {"1900", {.dates = false}, "-"},
    };
    TMyData *person = rec("INDI", "@I1@");
    for (const SearchCase &c : cases) {
        use(c.areas, {QString::fromUtf8(c.term)});
        // The flag goes into the settings through use() and is passed as an argument too. All
        // three functions must agree on each case.
        const bool all = c.areas.all;
        EXPECT_EQ(where(FindSearchMatch(person, all, 0)), QString::fromLatin1(c.found)) << c.term;
        EXPECT_EQ(where(FindSearchMatchNode(person, all)), QString::fromLatin1(c.found)) << c.term;
        EXPECT_EQ(NodeMatchesSearch(person, all), QByteArray(c.found) != "-") << c.term;
    }
}

TEST_F(SubtreeWalks, SkippedNodes)
{
    std::unique_ptr<TMyData> t(
        BuildNode("0 INDI\n1 _TODO\n1 ASSO @I2@\n1 EVEN\n2 TYPE x\n1 _UID u\n1 HUSB @I3@\n"
                  "1 NAME\n2 TYPE birth\n1 RIN 7\n1 _MARNM m\n1 FAMC @F1@"));
    // The number is the child's position below the root. Skipped in searching and replacing alike
    // are 3 (_UID), 4 (HUSB), 6 (RIN) and 8 (FAMC).
    const struct {
        int child;
        bool search, replace;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, false}, {3, true, true}, {4, true, true},
                 {5, false, false}, {6, true, true},   {7, false, false}, {8, true, true}};
    for (const auto &c : cases) {
        const TMyData *n = t->GetChild(c.child);
        EXPECT_EQ(IsExcludedFromSearch(n, false), c.search) << n->GetTag().constData();
        EXPECT_EQ(IsExcludedFromSearch(n, true), c.replace) << n->GetTag().constData();
    }
    EXPECT_FALSE(IsExcludedFromSearch(t->FindChild("EVEN")->GetChild(0), false)) << "TYPE of an EVEN";
    EXPECT_TRUE(IsExcludedFromSearch(t->FindChild("NAME")->GetChild(0), false)) << "TYPE of a NAME";
    // RIN was skipped in the table above; the value 1 makes it searchable. The check in between is
    // an EXPECT, so the line that restores the setting is reached even if it fails.
    const int shown = Settings().Textbausteine.NoAfterName;
    Settings().Textbausteine.NoAfterName = 1;
    EXPECT_FALSE(IsExcludedFromSearch(t->FindChild("RIN"), false)) << "searched while shown after names";
    Settings().Textbausteine.NoAfterName = shown;
}

TEST_F(SubtreeWalks, ReplaceCountsChangedValuesInTheEnabledAreas)
{
    AddRecords(db, "0 @I1@ INDI\n1 NAME Karl /Muller/\n2 SURN Muller\n1 OCCU Muller und MULLER\n1 BIRT\n2 "
                   "PLAC Mullerhof\n"
                   "1 SEX Muller\n1 FAMC @F9@");
    TMyData *person = rec("INDI", "@I1@");
    // With names off, the occupation and the birth place change, which makes 2. "Muller und
    // MULLER" has two occurrences but is one value, and the second is found because case is
    // ignored.
    use({.name = false});
    EXPECT_EQ(ReplaceInNode(person, QStringLiteral("Muller"), QStringLiteral("Müller")), 2);
    EXPECT_EQ(person->GetValueAt("OCCU"), QStringLiteral("Müller und Müller"));
    EXPECT_EQ(person->GetValueAt("BIRT.PLAC"), QStringLiteral("Müllerhof"));
    EXPECT_EQ(person->GetValueAt("NAME.SURN"), QStringLiteral("Muller")) << "names left alone";
    EXPECT_EQ(person->GetValueAt("SEX"), QStringLiteral("Muller"));

    // Names are on again by default. "müller" finds nothing, since the occupation now holds
    // "Müller" with a capital. "Muller" is left in NAME and SURN, which makes 2; the one in SEX is
    // in no enabled area.
    use({.matchCase = true});
    EXPECT_EQ(ReplaceInNode(person, QStringLiteral("müller"), QStringLiteral("Meier")), 0);
    EXPECT_EQ(ReplaceInNode(person, QStringLiteral("Muller"), QStringLiteral("Meier")), 2);
    EXPECT_EQ(person->GetValueAt("NAME"), QStringLiteral("Karl /Meier/"));
}

TEST_F(SubtreeWalks, SharedRecordsChangeOncePerRun)
{
    AddRecords(db, "0 @I1@ INDI\n1 NAME Hans /Meier/\n1 FAMS @F1@\n1 SOUR @S1@\n1 BIRT\n2 SOUR @S1@\n"
                   "0 @I2@ INDI\n1 NAME Eva /Meier/\n1 FAMS @F1@\n1 SOUR @S1@\n"
                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 NOTE Familie Meier\n"
                   "0 @S1@ SOUR\n1 TITL Chronik Meier\n");
    use({});
    const QString from = QStringLiteral("Meier");
    const QString to = QStringLiteral("Meier-Schulz");
    int count = 0;
    {
        // While the scope lives, a record already handled is not changed again. This matters
        // because the new text contains the old: a second pass would turn "Meier-Schulz" into
        // "Meier-Schulz-Schulz". The first call changes the name, the family note and the source
        // title, the second adds Eva's name, and the third adds nothing.
        TReplaceRunScope run;
        count += ReplaceInNode(rec("INDI", "@I1@"), from, to);
        count += ReplaceInNode(rec("INDI", "@I2@"), from, to);
        count += ReplaceInNode(rec("INDI", "@I1@"), from, to); // a person listed twice
    }
    EXPECT_EQ(count, 4) << "two names, the family note, the source title";
    EXPECT_EQ(rec("FAM", "@F1@")->GetValueAt("NOTE"), QStringLiteral("Familie Meier-Schulz"));
    EXPECT_EQ(rec("SOUR", "@S1@")->GetValueAt("TITL"), QStringLiteral("Chronik Meier-Schulz"));
    EXPECT_EQ(rec("INDI", "@I1@")->GetValueAt("NAME"), QStringLiteral("Hans /Meier-Schulz/"));

    // Without a scope each call is a run: the source cited twice still changes once.
    EXPECT_EQ(ReplaceInNode(rec("INDI", "@I1@"), QStringLiteral("Schulz"), QStringLiteral("Schulz-Berg")), 3);
    // The three changes are the name, the family note and this title. A second pass over the
    // source would have left "Schulz-Berg-Berg".
    EXPECT_EQ(rec("SOUR", "@S1@")->GetValueAt("TITL"), QStringLiteral("Chronik Meier-Schulz-Berg"));
}

// Declared outside the test so that the lambdas can write to it without a capture.
std::vector<std::pair<QString, QString>> placeCalls;

TEST_F(SubtreeWalks, ReplacedPlaceMovesItsPlaceReference)
{
    TPlaceIndexServices &index = ModelServices().PlaceIndex;
    // The services are global, so the whole set is copied before two of them are replaced and is
    // put back after the call.
    const TPlaceIndexServices before = index;
    placeCalls.clear();
    index.RemovePlaceUse = [](TOpenFamily &, TMyData *, const QString &old) {
        placeCalls.push_back({QStringLiteral("-"), old});
    };
    index.AddPlaceUse = [](TOpenFamily &, TMyData *, const QString &now) {
        placeCalls.push_back({QStringLiteral("+"), now});
        return QByteArray();
    };
    AddRecords(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC Hamburg\n3 MAP\n4 LATI N53.5");
    use({});
    EXPECT_EQ(ReplaceInNode(rec("INDI", "@I1@"), QStringLiteral("Hamburg"), QStringLiteral("Altona")), 1);
    index = before;
    // The calls are compared in order: the use of the old place is removed before the new one is
    // added.
    const std::vector<std::pair<QString, QString>> expected{{"-", "Hamburg"}, {"+", "Altona"}};
    EXPECT_EQ(placeCalls, expected);
    EXPECT_FALSE(rec("INDI", "@I1@")->HasPath("BIRT.PLAC.MAP")) << "the old place's coordinates go";
}

TEST_F(SubtreeWalks, XrefsRemappedThroughATableDownToDepth19)
{
    AddRecords(db, "0 @S1@ SOUR\n0 @S2@ SOUR\n0 @S3@ SOUR\n");
    const TRecordList *sources = db.GetRecordList("SOUR");
    // Runs parallel to the source list: the entry at position p is the new xref of the record at
    // position p. An empty entry, as for @S3@, means that the xref stays.
    std::vector<QByteArray> newXrefs(std::size_t(sources->Count()));
    for (int p = 0; p < sources->Count(); ++p) {
        if (sources->XrefAt(p) == "@S1@")
            newXrefs[std::size_t(p)] = "@Q1@";
        if (sources->XrefAt(p) == "@S2@")
            newXrefs[std::size_t(p)] = "@Q2@";
    }
    const TXrefMap table(sources, newXrefs);
    // "@s1@" is in lower case and must still be found. The note begins with an xref but has more
    // text after it, so it is no link and must stay.
    QByteArray text = "0 INDI\n1 SOUR @s1@\n1 SOUR @S3@\n1 NOTE @S2@ is no xref\n1 EVEN";
    // Builds a chain below EVEN with a source link at level 19 and another at level 20. The
    // expected count of 2 is the link "@s1@" plus the one at level 19, so the link at level 20 is
    // beyond the walk's reach.
    for (int level = 2; level <= 20; ++level)
        text += '\n' + QByteArray::number(level) +
                (level == 19   ? " SOUR @S2@"
                 : level == 20 ? " SOUR @S1@"
                               : " NOTE");
    std::unique_ptr<TMyData> t(BuildNode(text.constData()));
    EXPECT_EQ(RemapXrefsInNode(t.get(), table), 2);
    EXPECT_EQ(t->GetChild(0)->GetValue(), QStringLiteral("@Q1@"));
    EXPECT_EQ(t->GetChild(1)->GetValue(), QStringLiteral("@S3@")) << "not in the table";
    EXPECT_EQ(t->GetChild(2)->GetValue(), QStringLiteral("@S2@ is no xref"));
}

} // namespace
