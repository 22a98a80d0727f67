// Ages, the living state with the estimate from relatives, possible lifetimes and
// the privacy rules of exports.
#include "RecordTextsFixture.h"

#include "common/QtPrinters.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QDate>

namespace
{

// Checks how ages, the living state and the release of personal data are worked out from a few
// GEDCOM lines. Each test loads small records and compares the model's answers with numbers
// counted by hand. Many dates are counted back from the current year, so the limits are met
// exactly in whatever year the tests run. The estimate from relatives feeds the living state, and
// the privacy rules then part the living and the recently dead from the long dead. Some tests
// change the shared settings on the way, so the order of their steps matters.
class PersonAges : public wzhtest::RecordTextsTest
{
protected:
    int thisYear = QDate::currentDate().year();

    QByteArray yearsAgo(int years) const { return QByteArray::number(thisYear - years); }

    /// One person made of the given lines below "0 @Ix@ INDI".
    TPerson *person(const char *xref, const QByteArray &lines)
    {
        // Persons add up over several calls: the first test loads nine one by one and can still
        // ask for @I8@ afterwards. The given lines must each end with their own line break.
        wzhtest::LoadPersons(db, "0 " + QByteArray(xref) + " INDI\n" + lines);
        return p(xref);
    }
};

TEST_F(PersonAges, LivingUnlessDeathFactsOrTooOld)
{
    // A DEAT with nothing but a TYPE is no proof of death, while a Y, a source, a burial or a
    // cremation is. The age limit itself still counts as living: 120 years pass, 121 do not, and a
    // christening serves as well as a birth.
    const struct {
        QByteArray lines;
        bool living;
    } rows[] = {
        {"", true},
        {"1 DEAT\n2 TYPE stated\n", true},
        {"1 DEAT Y\n", false},
        {"1 DEAT\n2 SOUR @S1@\n", false},
        {"1 BURI\n2 PLAC Bonn\n", false},
        {"1 CREM Y\n", false},
        {"1 BIRT\n2 DATE " + yearsAgo(120) + "\n", true},
        {"1 BIRT\n2 DATE " + yearsAgo(121) + "\n", false},
        {"1 CHR\n2 DATE " + yearsAgo(121) + "\n", false},
    };
    int n = 0;
    for (const auto &r : rows) {
        // The number is raised before use, so the rows become @I1@ to @I9@ and the eighth, born
        // 121 years ago, is the @I8@ asked for after the loop.
        const QByteArray xref = "@I" + QByteArray::number(++n) + '@';
        TPerson *someone = person(xref.constData(), r.lines);
        EXPECT_EQ(someone->IsLiving(), r.living) << r.lines.constData();
        EXPECT_EQ(someone->IsLivingCached(), r.living);
    }
    // At a limit of 130 the 121 years are no longer too many, but the answer stored during the
    // loop is still false. The changed setting shows only after ResetLivingCache.
    Settings().Datenschutz.DSmaxAlter = 130;
    EXPECT_FALSE(p("@I8@")->IsLivingCached()) << "the cache keeps its answer";
    p("@I8@")->ResetLivingCache();
    EXPECT_TRUE(p("@I8@")->IsLivingCached());
}

TEST_F(PersonAges, ExactAndApproximateAges)
{
    const QDate today = QDate::currentDate();
    // Run on 10 May 2024, the two births would be 10 May 1994 and 11 May 1994: the first person
    // has completed 30 years, the second is one day short.
    TPerson *birthday = person("@I1@", "1 BIRT\n2 DATE " + displayDate(today.addYears(-30)).toUtf8() + "\n");
    EXPECT_EQ(birthday->GetAge(), 30) << "on the birthday the year counts";
    TPerson *tomorrow =
        person("@I2@", "1 BIRT\n2 DATE " + displayDate(today.addYears(-30).addDays(1)).toUtf8() + "\n");
    EXPECT_EQ(tomorrow->GetAge(), 29);

    TPerson *uncertain = person("@I3@", "1 BIRT\n2 DATE 20??\n");
    EXPECT_EQ(uncertain->GetAge(), UnknownAge) << "a living person's uncertain year";
    EXPECT_EQ(uncertain->GetApproxAge(), thisYear - 2000);

    TPerson *dead = person("@I4@", "1 BIRT\n2 DATE 18??\n1 DEAT\n2 DATE 1900\n");
    EXPECT_EQ(dead->GetAge(), 100) << "a dead person's uncertain year counts by its digits";

    // A burial replaces a missing death only in the approximate age: 1975 - 1900 = 75.
    TPerson *buried = person("@I5@", "1 BIRT\n2 DATE 1900\n1 BURI\n2 DATE 1975\n");
    EXPECT_EQ(buried->GetAge(), UnknownAge);
    EXPECT_EQ(buried->GetApproxAge(), 75);

    // Likewise a christening replaces a missing birth only there: 1912 - 1900 = 12.
    TPerson *christened = person("@I6@", "1 CHR\n2 DATE 1900\n1 DEAT\n2 DATE 1912\n");
    EXPECT_EQ(christened->GetAge(), UnknownAge);
    EXPECT_EQ(christened->GetApproxAge(), 12);
    EXPECT_EQ(person("@I7@", "1 DEAT Y\n")->GetApproxAge(), UnknownAge);
}

TEST_F(PersonAges, AgeAtADateCountsPeriodsByTheirFirstDate)
{
    // Birth and christening lie five years apart so that the results show which one was used: 1905
    // gives 25 from the birth and 20 from the christening.
    TPerson *someone = person("@I1@", "1 BIRT\n2 DATE 1880\n1 CHR\n2 DATE 1885\n");
    EXPECT_EQ(someone->GetAgeAtDate(QStringLiteral("1905")), 25);
    EXPECT_EQ(someone->GetAgeAtDate(fromGedcom("FROM 1900 TO 1910")), 20);
    EXPECT_EQ(someone->GetAgeAtDate(fromGedcom("BET 1900 AND 1910")), 20);
    EXPECT_EQ(someone->GetAgeAtDate(QString()), UnknownAge);
    EXPECT_EQ(someone->GetAgeAtDateFromChristening(QStringLiteral("1905")), 20);
    EXPECT_EQ(person("@I2@", "1 DEAT Y\n")->GetAgeAtDate(QStringLiteral("1905")), UnknownAge);
}

TEST_F(PersonAges, CouldBeAliveWithinTheLifetime)
{
    TPerson *dead = person("@I1@", "1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1950\n");
    TPerson *buried = person("@I2@", "1 BIRT\n2 DATE 1900\n1 BURI\n2 DATE 1950\n");
    TPerson *noDeath = person("@I3@", "1 BIRT\n2 DATE 1900\n");
    // A recorded death outranks the age limit: in 2035 this person would be 135 and still counts
    // as possibly alive, while the one without a death is ruled out in 2031 at 131.
    TPerson *late = person("@I4@", "1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 2040\n");
    const struct {
        TPerson *who;
        const char *date;
        bool alive;
    } rows[] = {
        {dead, "1960", false},   {dead, "1890", false},    {dead, "1920", true},    {dead, "", true},
        {buried, "1960", false}, {noDeath, "2031", false}, {noDeath, "2015", true}, {late, "2035", true},
    };
    for (const auto &r : rows)
        EXPECT_EQ(r.who->CouldBeAliveAt(QString::fromLatin1(r.date)), r.alive)
            << r.who->GetXref().data() << ' ' << r.date;
}

TEST_F(PersonAges, EstimateFromMarriagesAndDescendants)
{
    wzhtest::LoadPersons(db, "0 @I1@ INDI\n1 FAMS @F1@\n0 @I2@ INDI\n1 BIRT\n2 DATE " + yearsAgo(40) +
                                 "\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n");
    EXPECT_EQ(EstimateAge(p("@I1@")), 60) << "a child's years plus 20";

    // The undated marriage of @F3@ is passed over and @F4@ gives 70 + 20 = 90. Taking the earliest
    // marriage, @F5@, would give 120.
    wzhtest::LoadPersons(db, "0 @I3@ INDI\n1 FAMS @F3@\n1 FAMS @F4@\n1 FAMS @F5@\n"
                             "0 @F3@ FAM\n1 MARR Y\n0 @F4@ FAM\n1 MARR\n2 DATE " +
                                 yearsAgo(70) + "\n0 @F5@ FAM\n1 MARR\n2 DATE " + yearsAgo(100) + "\n");
    EXPECT_EQ(EstimateAge(p("@I3@")), 90) << "the first dated marriage in FAMS order, not the earliest";

    // Eight generations without any date: every generation within reach adds 20.
    QByteArray line;
    // The last round names @G8@ as a child, so that record is added after the loop.
    for (int i = 0; i < 8; ++i) {
        line += "0 @G" + QByteArray::number(i) + "@ INDI\n1 FAMS @H" + QByteArray::number(i) + "@\n";
        line += "0 @H" + QByteArray::number(i) + "@ FAM\n1 HUSB @G" + QByteArray::number(i) + "@\n1 CHIL @G" +
                QByteArray::number(i + 1) + "@\n";
    }
    line += "0 @G8@ INDI\n";
    wzhtest::LoadPersons(db, line.constData());
    // Six steps of 20 are counted. All eight generations below @G0@ would give 160, which is above
    // the limit.
    EXPECT_EQ(EstimateAge(p("@G0@")), 120);
    EXPECT_TRUE(p("@G0@")->IsLiving()) << "120 is not above the limit";
    EXPECT_EQ(EstimateAge(p("@G7@")), 20);
    EXPECT_EQ(EstimateAge(p("@G8@")), 0) << "nothing known and no children";
    EXPECT_EQ(EstimateAge(nullptr), 0);
}

TEST_F(PersonAges, WalkGivesTheSameAnswers)
{
    // Couples with three children each over a few generations, every third person undated.
    QByteArray gedcom;
    const int persons = 400;
    for (int i = 0; i < persons; ++i) {
        gedcom += "0 @I" + QByteArray::number(i) + "@ INDI\n";
        if (i % 3 != 0)
            gedcom += "1 BIRT\n2 DATE " + QByteArray::number(1800 + i / 2) + "\n";
        if (i % 7 == 0)
            gedcom += "1 DEAT Y\n";
        gedcom += "1 FAMS @F" + QByteArray::number(i / 2) + "@\n";
    }
    for (int f = 0; f < persons / 2; ++f) {
        gedcom += "0 @F" + QByteArray::number(f) + "@ FAM\n1 HUSB @I" + QByteArray::number(2 * f) +
                  "@\n1 WIFE @I" + QByteArray::number(2 * f + 1) + "@\n";
        // Family 0 gets children 2 to 4, family 1 gets 5 to 7, so nobody is a child twice and
        // children always belong to a later couple than their parents. From family 133 on the
        // numbers run out and couples stay childless.
        for (int c = 3 * f + 2; c < 3 * f + 5 && c < persons; ++c)
            gedcom += "1 CHIL @I" + QByteArray::number(c) + "@\n";
    }
    wzhtest::LoadPersons(db, gedcom.constData());
    QList<int> plainEstimates;
    QList<bool> plainLiving;
    for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext()) {
        plainEstimates.append(EstimateAge(q));
        plainLiving.append(q->IsLiving());
    }
    // The variable is not used again by name; what counts is that it exists during the second
    // pass. The plain answers therefore have to be collected before it is made.
    TLivingStateWalk walk(CurrentFamily());
    QList<int> walkEstimates;
    QList<bool> walkLiving;
    for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext()) {
        walkEstimates.append(EstimateAge(q));
        walkLiving.append(q->IsLivingCached());
    }
    EXPECT_EQ(walkEstimates, plainEstimates);
    EXPECT_EQ(walkLiving, plainLiving);
    // Makes sure the comparison also met persons without any clue, such as @I396@, who has neither
    // a date nor children.
    EXPECT_GT(plainEstimates.count(0), 0);
}

TEST_F(PersonAges, PrivacyRulesForLivingAndLongDead)
{
    TPerson *longDead = person("@I1@", "1 DEAT\n2 DATE " + yearsAgo(60) + "\n");
    TPerson *recent = person("@I2@", "1 DEAT\n2 DATE " + yearsAgo(10) + "\n");
    TPerson *living = person("@I3@", "1 BIRT\n2 DATE " + yearsAgo(30) + "\n");
    TPrivacySettings &s = Settings().Datenschutz;

    for (int kind = 0; kind <= 7; ++kind)
        EXPECT_TRUE(IsPersonDataPublic(longDead, kind)) << kind;
    EXPECT_EQ(GetPersonPublicDataMask(longDead), 31);
    EXPECT_EQ(EstimateYearsSinceDeath(longDead), 60);

    // Defaults for the living: the person at all, nothing more.
    for (TPerson *who : {recent, living}) {
        // A death ten years ago is too recent to lift the protection, so both persons get the same
        // answers.
        EXPECT_TRUE(IsPersonDataPublic(who, PersonDataKind::Person));
        EXPECT_FALSE(IsPersonDataPublic(who, PersonDataKind::Occupation));
        EXPECT_FALSE(IsPersonDataPublic(who, PersonDataKind::Dates));
        EXPECT_EQ(GetPersonPublicDataMask(who), 0);
    }

    s.DSVRB = 1;
    EXPECT_FALSE(IsPersonDataPublic(longDead, PersonDataKind::Occupation))
        << "the dead treated like the living";
    EXPECT_EQ(GetPersonPublicDataMask(longDead), 0);

    s.DSLRB = 2;
    s.DSLAnmerkungen = true;
    s.DSLQuellen = true;
    // The index is the kind of data: at level 2 with both switches on, only kinds 3 and 7 are
    // withheld.
    const bool expected[8] = {true, true, true, false, true, true, true, false};
    for (int kind = 0; kind <= 7; ++kind)
        EXPECT_EQ(IsPersonDataPublic(living, kind), expected[kind]) << kind;
    EXPECT_EQ(GetPersonPublicDataMask(living), 2 + 4 + 8);

    // Turning this switch off outweighs even the higher level set next. The two other switches are
    // still on but drop out of the mask, leaving 3 alone.
    s.DSLebende = false;
    s.DSLRB = 3;
    EXPECT_FALSE(IsPersonDataPublic(living, PersonDataKind::Dates));
    EXPECT_FALSE(IsPersonDataPublic(living, PersonDataKind::Person));
    EXPECT_EQ(GetPersonPublicDataMask(living), 3) << "the level stays in the mask";
    EXPECT_EQ(GetPersonPublicDataMask(nullptr), 0);

    TPerson *undatedDead = person("@I4@", "1 DEAT Y\n");
    // Without dates or children the estimate is 0, and 0 - 120 gives a negative number of years,
    // which callers have to expect.
    EXPECT_EQ(EstimateYearsSinceDeath(undatedDead), -120) << "nothing known: the estimate less the age limit";
}

} // namespace
