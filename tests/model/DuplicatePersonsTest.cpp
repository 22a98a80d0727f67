// The duplicate tests: same person, different or undecided by sex, names, dates and
// relatives; distinct pairs remembered in lists; same couple of two family records.
#include "PersonFixture.h"

#include "model/DuplicatePersons.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangDateContext.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace wzhtest;

namespace
{

/// A GEDCOM date in the display form of the current date context.
QString shown(const char *gedcom)
{
    // Birth dates and MARR.DATE are handed over in display form below, so the tests write GEDCOM
    // text and convert it here in the date context valid at the moment of the call.
    return GedcomDateToDisplay(CurrentDateContext(), QString::fromLatin1(gedcom));
}

// Fixture whose persons go straight into the chain of CurrentFamily(), the same family the
// duplicate tests and the namesake index are given.
class Duplicates : public PersonTestBase
{
protected:
    // The returned pointer is for use only, no test deletes it. Leaving out birth passes an empty
    // text through shown(), which makes a person without a date.
    TPerson *person(const char *given, const char *surname, TSexCode sex, const char *birth = "")
    {
        auto *q = new TPerson(CurrentFamily().Database);
        q->SetGivenNames(QString::fromUtf8(given));
        q->SetSurname(QString::fromUtf8(surname));
        q->SetSex(sex);
        q->SetBirthDate(shown(birth));
        // Chain order follows the order of the calls, and the neighbour test relies on that.
        AppendPersonToChain(CurrentFamily(), q);
        return q;
    }
};

// One pair of persons: side A is a male Ott, side B an ott with the sex given here. The expected
// result is 1 for the same person, 0 for different and -1 for undecided.
struct DuplicateCase {
    const char *name;
    const char *givenA;
    const char *birthA;
    TSexCode sexB;
    const char *givenB;
    const char *birthB;
    int expected;
};

TEST_F(Duplicates, SexNamesAndDatesDecide)
{
    // A contradiction gives 0, and agreement in names and year gives 1 even if only one side knows
    // the day: 12 MAR 1850 and 1850 agree, 12 and 13 MAR 1850 do not. Equal texts are not enough
    // by themselves, since ABT 1850 or MAY 1850 on both sides stays at -1.
    const DuplicateCase cases[] = {
        {"sex missing on one side", "Hans", "1850", SexNone, "Hans", "1850", 0},
        {"year agrees, one side without day", "Hans", "12 MAR 1850", SexMale, "Hans", "1850", 1},
        {"days differ", "Hans", "12 MAR 1850", SexMale, "Hans", "13 MAR 1850", 0},
        {"years differ", "Hans", "1850", SexMale, "Hans", "1851", 0},
        {"given names differ", "Hans", "1850", SexMale, "Fritz", "1850", 0},
        {"qualified date stays undecided", "Hans", "ABT 1850", SexMale, "Hans", "ABT 1850", -1},
        {"vague date without parents", "Hans", "MAY 1850", SexMale, "Hans", "MAY 1850", -1},
        {"no dates, short given names", "Ida", "", SexMale, "Ida", "", -1},
        {"no dates, nothing links them", "Hans", "", SexMale, "Hans", "", -1},
        {"underscores and case in names", "Hans_Peter", "1850", SexMale, "hanspeter", "1850", 1},
    };
    for (const DuplicateCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The surnames differ in case alone, so every row that expects 1 also proves that Ott and
        // ott count as equal.
        TPerson *a = person(c.givenA, "Ott", SexMale, c.birthA);
        TPerson *b = person(c.givenB, "ott", c.sexB, c.birthB);
        EXPECT_EQ(ComparePersonsForDuplicateBasic(CurrentFamily(), a, b), c.expected);
        // A person is the same as itself even in the rows where a missing or qualified date leaves
        // the pair undecided.
        EXPECT_EQ(ComparePersonsForDuplicateBasic(CurrentFamily(), a, a), 1);
        // A null partner is a clear no (0), not an undecided -1.
        EXPECT_EQ(ComparePersonsForDuplicateBasic(CurrentFamily(), a, nullptr), 0);
        // Closing the family after each row keeps its two persons out of the comparisons of the
        // next row; a and b are not used after this.
        CloseFamilyData(CurrentFamily());
    }
}

// Names match without regard to case and underscores, so Hans_Peter equals hanspeter. Identical
// names still fail when the surname or given name is a single letter or the surname holds a
// question mark. Ott and Otto differ because the whole name must agree, not just its beginning.
TEST_F(Duplicates, SameNameTest)
{
    struct Case {
        const char *surnameA;
        const char *givenA;
        const char *surnameB;
        const char *givenB;
        bool same;
    } cases[] = {
        {"Ott", "Hans_Peter", "ott", "hanspeter", true}, {"O", "Hans", "O", "Hans", false},
        {"?tt", "Hans", "?tt", "Hans", false},           {"Ott", "H", "Ott", "H", false},
        {"Ott", "Hans", "Otto", "Hans", false},
    };
    for (const Case &c : cases) {
        TPerson *a = person(c.givenA, c.surnameA, SexMale);
        TPerson *b = person(c.givenB, c.surnameB, SexMale);
        EXPECT_EQ(a->HasSameNameAs(b), c.same) << c.surnameA << " " << c.givenA;
    }
}

TEST_F(Duplicates, RelativesDecideWithoutDates)
{
    TPerson *a = person("Hans", "Ott", SexMale);
    TPerson *b = person("Hans", "Ott", SexMale);
    TPerson *child = person("Karl", "Ott", SexMale);
    a->AddChild(child);
    // The names agree and no dates exist, so only relatives could decide; a child on one side
    // alone settles nothing.
    EXPECT_EQ(ComparePersonsForDuplicateBasic(CurrentFamily(), a, b), -1);
    b->AddChild(child); // the child now has b as father: b gains it, a loses it
    // Moving the child leaves the pair undecided again, because at no time do both have the same
    // child.
    EXPECT_EQ(ComparePersonsForDuplicateBasic(CurrentFamily(), a, b), -1);

    // A shared partner makes them one.
    TPerson *wife = person("Olga", "Ott", SexFemale);
    // Olga becomes the partner in two separate family records, one with a and one with b. This
    // link alone lifts the result from -1 to 1.
    db.CreateFamily(a, wife, true);
    db.CreateFamily(b, wife, true);
    EXPECT_EQ(ComparePersonsForDuplicateBasic(CurrentFamily(), a, b), 1);

    // Q, the partner of P's father, is not P.
    TPerson *father = person("Emil", "Berg", SexMale);
    TPerson *p1 = person("Anna", "Berg", SexFemale);
    TPerson *q1 = person("Anna", "Berg", SexFemale);
    // The mother stays null, so the father is the only path from p1 to q1.
    db.SetParentsOfChild(father, nullptr, p1);
    db.CreateFamily(father, q1, true);
    // Two namesakes without dates would otherwise be undecided; being the partner of the other's
    // father makes the answer a firm 0.
    EXPECT_EQ(ComparePersonsForDuplicateBasic(CurrentFamily(), p1, q1), 0);
}

TEST_F(Duplicates, DistinctPairsAreRememberedInTheLists)
{
    TPerson *a = person("Ida", "Ott", SexFemale);
    TPerson *b = person("Ida", "Ott", SexFemale);
    QList<TPerson *> first;
    QList<TPerson *> second;
    // The lookup only reads, so with empty lists it answers false and leaves them empty.
    EXPECT_FALSE(IsPairInPairLists(a, b, &first, &second));
    // This call answers and records in one step: a goes into the first list and b into the second
    // at the same index. The lists form pairs by position and must grow together.
    EXPECT_TRUE(IsPairDistinct(a, b, &first, &second));
    EXPECT_EQ(first, QList<TPerson *>{a});
    EXPECT_EQ(second, QList<TPerson *>{b});
    // The pair was stored as a, b but is found as b, a too, so callers need not keep an order.
    EXPECT_TRUE(IsPairInPairLists(b, a, &first, &second));
    // The remembered pair overrides the comparison: two persons with short names and no dates
    // would be undecided by themselves, but the lists turn that into 0.
    EXPECT_EQ(ComparePersonsForDuplicate(CurrentFamily(), b, a, &first, &second), 0);
    EXPECT_EQ(first.size(), 1); // found in the lists, not recorded again

    // Strong agreement: four-letter names on both sides are never distinct.
    TPerson *c = person("Hans", "Ottmann", SexMale);
    TPerson *d = person("hans", "OTTMANN", SexMale);
    EXPECT_FALSE(IsPairDistinct(c, d, &first, &second));
}

TEST_F(Duplicates, VagueDates)
{
    // The texts go in as they are, without shown(). In these rows a four-digit year counts only at
    // the start or after a blank, so 5.1850 and ABT1850 are vague while 1850 is not. MAY 1850 is
    // not vague here, although two persons born then stay undecided in the comparison above.
    for (const auto &[text, vague] :
         std::initializer_list<std::pair<const char *, bool>>{{"", true},
                                                              {"185", true},
                                                              {"1850", false},
                                                              {"5.1850", true},
                                                              {"MAY 1850", false},
                                                              {"ABT1850", true},
                                                              {"12 MAR 1850", false}})
        EXPECT_EQ(IsVagueDateText(QString::fromLatin1(text)), vague) << text;
}

TEST_F(Duplicates, SameFamilyAndFamiliesByDateOrChild)
{
    TPerson *h = person("Hans", "Ott", SexMale);
    TPerson *w = person("Olga", "Ott", SexFemale);
    TPerson *c1 = person("Karl", "Ott", SexMale);
    TPerson *c2 = person("Emma", "Ott", SexFemale);
    TMyData *full = db.CreateFamily(h, w, true);
    // The second family has the same husband and no wife; an absent partner does not contradict
    // Olga in the first.
    TMyData *half = db.CreateFamily(h, nullptr, true);
    full->AddChild("CHIL", QString::fromLatin1(c1->GetXref()));
    full->AddChild("CHIL", QString::fromLatin1(c2->GetXref()));
    half->AddChild("CHIL", QString::fromLatin1(c2->GetXref()));
    // Children are compared from the smaller list: half has only Emma, and she is also in full, so
    // the extra Karl does no harm.
    EXPECT_TRUE(IsSameFamily(full, half));
    // Neither family has a marriage date yet, so the shared child Emma makes the match.
    EXPECT_TRUE(FamiliesMatchByDateOrChild(CurrentFamily(), full, half));
    half->SetValueAt("MARR.PLAC", QStringLiteral("Bonn"));
    full->SetValueAt("MARR.PLAC", QStringLiteral("Köln"));
    EXPECT_FALSE(IsSameFamily(full, half)); // the marriage places contradict
    full->SetValueAt("MARR.PLAC", QStringLiteral("Bonn-Beuel"));
    EXPECT_TRUE(IsSameFamily(full, half)); // one contains the other

    half->AddChild("CHIL", QString::fromLatin1(person("Ida", "Ott", SexFemale)->GetXref()));
    half->AddChild("CHIL", QString::fromLatin1(person("Eva", "Ott", SexFemale)->GetXref()));
    // half now has Emma, Ida and Eva against Karl and Emma in full, which turns the direction of
    // the child check round.
    EXPECT_FALSE(IsSameFamily(full, half)); // now full is the smaller one, and Karl is not in half

    // Emma is still a child of both families, so the result below shows that two different full
    // dates outweigh a shared child.
    full->SetValueAt("MARR.DATE", shown("1 FEB 1900"));
    half->SetValueAt("MARR.DATE", shown("2 FEB 1900"));
    EXPECT_FALSE(FamiliesMatchByDateOrChild(CurrentFamily(), full, half)); // a full date decides alone
    EXPECT_FALSE(IsSameFamily(nullptr, half));
}

TEST_F(Duplicates, NeighboursInTheChain)
{
    person("Hans", "Ott", SexMale, "1850");
    person("Ida", "Ott", SexFemale, "1850");
    // Hans and Ida stand next to each other with the same year, but their names and sex differ.
    EXPECT_FALSE(HasDuplicateNeighbours(CurrentFamily()));
    // This Ida lands directly behind the first one. Her full date agrees with the bare year 1850,
    // and ott with Ott, so the two neighbours count as duplicates.
    person("Ida", "ott", SexFemale, "3 APR 1850");
    EXPECT_TRUE(HasDuplicateNeighbours(CurrentFamily()));
}

// Beyond name and year the index asks what the duplicate test itself asks: namesakes of
// another sex (unless either is "other") and two other texts whose years are at most 999 are
// never tried; the same text of such a year is, and so is a year above 999 of the same number.
TEST_F(Duplicates, NamesakeCandidatesFollowTheSexAndTheLowYears)
{
    // All six share one name, so only sex and birth year can separate them.
    TPerson *man = person("Hans", "Ott", SexMale, "1850");
    TPerson *woman = person("Hans", "Ott", SexFemale, "1850");
    TPerson *other = person("Hans", "Ott", SexOther, "1850");
    TPerson *early = person("Hans", "Ott", SexMale, "850");
    TPerson *earlyDay = person("Hans", "Ott", SexMale, "3 MAR 850");
    TPerson *earlyTwin = person("Hans", "Ott", SexMale, "850");
    // The chain is sorted before the index is built from it, in this test and the next; persons
    // added or moved later would not be covered by runs.
    SortPersonChainNoProgress(CurrentFamily());
    const TSameNameRuns runs(CurrentFamily());
    // Results are ordered by pointer here and in sorted(), so the expectations below do not depend
    // on chain order.
    const auto candidates = [&runs](const TPerson *p) {
        std::vector<TPerson *> found = runs.Candidates(p, false);
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto sorted = [](std::vector<TPerson *> persons) {
        std::sort(persons.begin(), persons.end());
        return persons;
    };
    // The woman drops out by sex and the three early persons by year, 850 against 1850, which
    // leaves only the person of sex "other".
    EXPECT_EQ(candidates(man), sorted({other}));
    EXPECT_EQ(candidates(woman), sorted({other}));
    EXPECT_EQ(candidates(other), sorted({man, woman}));
    EXPECT_EQ(candidates(early), sorted({earlyTwin}));
    // 3 MAR 850 and 850 name the same year, but the texts differ and the year is not above 999, so
    // this person has no candidate.
    EXPECT_TRUE(candidates(earlyDay).empty());
    // Cross-check over all ordered pairs: whoever the index leaves out must not compare as 1.
    // Results of 0 and -1 both pass, since leaving out an undecided pair is allowed.
    for (TPerson *p : {man, woman, other, early, earlyDay, earlyTwin})
        for (TPerson *q : {man, woman, other, early, earlyDay, earlyTwin}) {
            const std::vector<TPerson *> found = candidates(p);
            if (p != q && std::find(found.begin(), found.end(), q) == found.end())
                EXPECT_NE(ComparePersonsForDuplicateBasic(CurrentFamily(), p, q), 1);
        }
}

// The namesake index never leaves out a person the duplicate test could call the same,
// yet leaves out those whose birth days differ and those without any date to agree on, and
// keeps chain order.
TEST_F(Duplicates, NamesakeCandidatesFollowTheBirthDate)
{
    // Keeps the GEDCOM text of each person, because the checks below reason about the date as
    // written and not about its display form.
    std::map<const TPerson *, std::string> birthOf;
    for (const char *birth : {"12 MAR 1850", "13 MAR 1850", "1850", "", "12 MAR 1850", "1851", "MAR 1850",
                              "ABT 1850", "13 MAR 1850"})
        birthOf[person("Hans", "Ott", SexMale, birth)] = birth;
    // Length tells full dates from partial ones in this list: 12 MAR 1850 has 11 characters, while
    // MAR 1850 and ABT 1850 have 8. A new birth text must keep to this split.
    const auto fullDate = [&birthOf](const TPerson *q) { return birthOf[q].size() > 8; };
    SortPersonChainNoProgress(CurrentFamily());
    const TSameNameRuns runs(CurrentFamily());
    // Name and sex are the same for all nine, so they form one run. The assertion must stop the
    // test here, as front() on an empty vector is undefined.
    ASSERT_EQ(runs.Runs().size(), 1u);
    const std::vector<TPerson *> &run = runs.Runs().front();
    // Position within the run, used as the measure of chain order.
    const auto at = [&run](const TPerson *q) { return std::find(run.begin(), run.end(), q) - run.begin(); };
    for (TPerson *p : run) {
        SCOPED_TRACE(birthOf[p]);
        const std::vector<TPerson *> all = runs.Candidates(p, false);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                                   [&at](const TPerson *x, const TPerson *y) { return at(x) < at(y); }));
        // Collects the listed candidates that stand behind p, in run order, to compare with the
        // second form of the query.
        std::vector<TPerson *> later;
        for (TPerson *q : run) {
            const bool listed = std::find(all.begin(), all.end(), q) != all.end();
            if (q == p)
                EXPECT_FALSE(listed);
            else if (!listed)
                EXPECT_NE(ComparePersonsForDuplicateBasic(CurrentFamily(), p, q), 1) << birthOf[q];
            else if (at(q) > at(p))
                later.push_back(q);
        }
        // With true the index returns only candidates behind p, so a walk over the run meets each
        // pair once instead of from both sides.
        EXPECT_EQ(runs.Candidates(p, true), later);
        // Two full dates of other days are never tried, nor a person without a date.
        if (birthOf[p].empty()) {
            EXPECT_TRUE(all.empty());
        }
        for (TPerson *q : all) {
            EXPECT_FALSE(birthOf[q].empty());
            // Only two full dates must be equal: 12 MAR 1850 may be listed with its twin but not
            // with 13 MAR 1850, while a partial date such as 1850 may stand beside either.
            if (fullDate(p) && fullDate(q)) {
                EXPECT_EQ(birthOf[p], birthOf[q]);
            }
        }
    }
}

} // namespace
