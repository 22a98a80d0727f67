// The plausibility check of one person on small families: each message with its editor
// page and node, the two modes, the settings' limits and the edge cases of the tests.
#include "tools/PlausiCheck.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/DuplicatePersons.h"
#include "model/ModelHooks.h"
#include "model/ModelHooks.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "mainwindow/ProgramFamily.h"

#include "model/PersonFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace wzhtest
{
// Declared here and not through a header, so the signature has to be kept equal to the definition
// by hand; a difference shows up at link time.
void LoadNamedPersons(TAllData &db, const std::string &gedcom);
}

namespace
{

using wzhtest::LoadNamedPersons;

/// The message keys the tests expect.
QStringList &Keys()
{
    // Built on first use and shared by all tests of the program; it grows and is not emptied. A
    // finding whose key was not added gets an empty key, as in "/1/-", or the key of some shorter
    // text that happens to fit.
    static QStringList keys;
    return keys;
}

/// "Key/page/TAG" of a finding: the key whose language text (up to its first value) begins
/// the finding's text, the longest such; without a language text the key itself stands.
QString Signature(const TPlausiFinding &f)
{
    // Starting at -1 lets even a text with no fixed characters, length 0, become the best match.
    QString best;
    qsizetype bestLength = -1;
    static const QRegularExpression value(QStringLiteral("%[sd]"));
    for (const QString &key : Keys()) {
        // Turns the language text into a pattern by cutting it at its placeholders. A text "from
        // %s to %d" gives the pieces "from ", " to " and an empty one, which are joined again with
        // a lazy wildcard between them.
        const QStringList pieces = GetLangText(key.toLatin1()).split(value);
        QStringList escaped;
        // Brackets, dots and question marks in the texts have to match as plain characters.
        for (const QString &piece : pieces)
            escaped.append(QRegularExpression::escape(piece));
        // Anchored at the start but open at the end, because findings of a family carry the
        // couple's names behind the text. The option lets a value contain line feeds.
        const QRegularExpression pattern(QStringLiteral("^") + escaped.join(QStringLiteral(".*?")),
                                         QRegularExpression::DotMatchesEverythingOption);
        // Counts fixed characters without the placeholders: "from %s to %d" has 5 + 4 = 9.
        const qsizetype length = pieces.join(QString()).size();
        // When one text begins like another, several keys match, and the one with more fixed
        // characters is the closer fit. On a tie the key added first stays.
        if (pattern.match(f.Text).hasMatch() && length > bestLength) {
            best = key;
            bestLength = length;
        }
    }
    // A finding without a node ends in "-", so "MultipleEvent/1/BIRT" and "MultipleEvent/1/-" are
    // told apart.
    return best + u'/' + QString::number(f.PageCode) + u'/' +
           (f.Node ? QString::fromLatin1(f.Node->GetTag()) : QStringLiteral("-"));
}

// Takes the part before the first slash and skips keys already known: "PersonTooOld/1/DEAT" and
// "PersonTooOld/1/BURI" add one key between them.
void AddKeys(const QStringList &signatures)
{
    for (const QString &signature : signatures)
        if (!Keys().contains(signature.section(u'/', 0, 0)))
            Keys().append(signature.section(u'/', 0, 0));
}

// Holds the environment the check runs in, with a fixed date format and a fixed today, and turns
// findings into short signatures that the tests can compare. Texts in any program language work,
// since keys are recognised through the language texts.
class PlausiCheckTest : public wzhtest::PersonTestBase
{
protected:
    PlausiCheckTest()
    {
        // Registered here because tests outside the big table compare signatures without adding
        // their keys first.
        AddKeys({QStringLiteral("WrongLinkToPartner"), QStringLiteral("DuplicatePerson"),
                 QStringLiteral("FilexNotFound"), QStringLiteral("ParentsAreMixedUp"),
                 QStringLiteral("FatherLaterBornThanBirth"), QStringLiteral("InvalidEventDate"),
                 QStringLiteral("InvalidPartnerDate"), QStringLiteral("TooYoungToMarry"),
                 QStringLiteral("MultipleEvent"), QStringLiteral("EventDatePhrase"),
                 QStringLiteral("PartnerDatePhrase")});
        // Has to come before the date context is taken on the next line, so that the context
        // carries this format. Findings then quote dates as 31.02.1900, which the tests on texts
        // rely on.
        SetFamilyDateFormat({QChar(u'.'), QByteArray("dd.MM.yyyy")});
        env.Dates = CurrentDateContext();
        // A fixed today, 14.12.2026, keeps the results independent of the day of the run: a death
        // in 2027 lies in the future, while 2026 without a month does not.
        env.TodayDay = 14;
        env.TodayMonth = 12;
        env.TodayYear = 2026;
        // Changes are stamped on the same fixed day, so no stamp lies after "today".
        ModelHooks().TodayText = [] { return QStringLiteral("14.12.2026"); };
    }
    ~PlausiCheckTest() override
    {
        // The hook and the date format are global, so both are put back for the tests that follow.
        ModelHooks().TodayText = nullptr;
        ResetFamilyDateFormat();
    }

    // Runs the check on one person and returns the findings in the order they were reported. The
    // current env is used, so a test changes its fields before calling.
    QList<TPlausiFinding> Check(const char *xref, bool whileEntering = false, bool stopAtFirst = false)
    {
        QList<TPlausiFinding> found;
        const int n = CollectPersonFindings(p(xref), whileEntering, stopAtFirst, env,
                                            [&found](const TPlausiFinding &f) { found.append(f); });
        // The returned number must agree with the calls of the callback; each test that goes
        // through here checks this as well.
        EXPECT_EQ(n, found.size());
        return found;
    }
    // The findings of Check as signatures, in the same order and always without stopping at the
    // first.
    QStringList Signatures(const char *xref, bool whileEntering = false)
    {
        QStringList list;
        for (const TPlausiFinding &f : Check(xref, whileEntering))
            list.append(Signature(f));
        return list;
    }

    // Each test gets a fresh fixture, so changes to it end with the test; within one test they
    // stay until they are undone.
    TPlausiEnvironment env;
};

// The extra lines go inside the record of @I1@ and therefore start at level 1. GIVN and SURN are
// written out besides NAME. A line feed is always added, so lines that end in one already, such as
// those of Date, leave an empty line behind.
std::string Self(const std::string &lines)
{
    return "0 @I1@ INDI\n1 NAME Ich /Selbst/\n2 GIVN Ich\n2 SURN Selbst\n" + lines + "\n";
}

/// @I1@ with lines, child of @I2@ (Karl, father) and @I3@ (Anna, mother) in @F1@.
std::string Family(const std::string &self, const std::string &father = "1 SEX M",
                   const std::string &mother = "1 SEX F", const std::string &family = "",
                   const std::string &more = "")
{
    // Four of the parameters extend a record each: self, father and mother the persons, family the
    // open @F1@. A sibling thus needs "1 CHIL @I4@" in family and its own record in more, which
    // starts at level 0 and closes @F1@.
    return Self("1 FAMC @F1@\n" + self) + "0 @I2@ INDI\n1 NAME Karl /Vater/\n1 FAMS @F1@\n" + father +
           "\n0 @I3@ INDI\n1 NAME Anna /Mutter/\n1 FAMS @F1@\n" + mother +
           "\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n" + family + "\n" + more;
}

/// @I1@ (born 1900 unless lines say otherwise) married to @I6@ in @F2@.
std::string Couple(const std::string &self, const std::string &family, const std::string &partner = "1 SEX F")
{
    // @I1@ is male and the husband. No birth is added here, so rows that test ages pass
    // Date("BIRT", "1900") in self. The text ends inside or after @F2@ with a line feed, so
    // callers can append whole records such as a second marriage @F3@.
    return Self("1 SEX M\n1 FAMS @F2@\n" + self) + "0 @I6@ INDI\n1 NAME Eva /Partner/\n1 FAMS @F2@\n" +
           partner + "\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I6@\n" + family + "\n";
}

/// @I1@ with a child @I7@ in @F2@.
std::string Parent(const std::string &self, const std::string &child)
{
    // @I1@ stands in the HUSB place whatever sex self gives, also in the row with a mother. The
    // text ends inside the open @F2@, so a caller can append lines to that family: adding "1 CHIL
    // @I7@" links the same child twice.
    return Self("1 FAMS @F2@\n" + self) + "0 @I7@ INDI\n1 NAME Kind /Selbst/\n1 FAMC @F2@\n" + child +
           "\n0 @F2@ FAM\n1 HUSB @I1@\n1 CHIL @I7@\n";
}

/// CHIL lines of n further children @I100@ ... of @F2@, the last lines of @F2@, then the
/// children's records.
std::string ManyChildren(int n, const std::string &last)
{
    // Two strings are needed because the CHIL lines belong to the @F2@ record still open from
    // Parent, and the first level 0 record closes it. With n = 40 and the last line "1 CHIL @I7@",
    // the family has 42 CHIL lines, the first and the last for the same child.
    std::string lines, records;
    for (int k = 0; k < n; ++k) {
        const std::string xref = "@I" + std::to_string(100 + k) + "@";
        lines += "1 CHIL " + xref + "\n";
        records += "0 " + xref + " INDI\n1 NAME Kind" + std::to_string(k) + " /Selbst/\n1 FAMC @F2@\n";
    }
    return lines + last + records;
}

/// n further families @F100@ ... of @I1@ with wives @I200@ ...: the FAMS lines ("1 FAMS") or the
/// records ("0 FAM").
std::string ManyFamilies(int n, const std::string &part)
{
    // Called twice for one test, once inside the record of @I1@ and once after it. Both calls need
    // the same n, or the family links and the family records would not match. Numbers start at 100
    // and 200 to stay clear of the fixed xrefs.
    std::string text;
    for (int k = 0; k < n; ++k) {
        const std::string family = "@F" + std::to_string(100 + k) + "@";
        const std::string wife = "@I" + std::to_string(200 + k) + "@";
        // Any part other than "1 FAMS" gives the records, each family followed by its wife, who
        // links back to it.
        if (part == "1 FAMS")
            text += "1 FAMS " + family + "\n";
        else
            text += "0 " + family + " FAM\n1 HUSB @I1@\n1 WIFE " + wife + "\n0 " + wife +
                    " INDI\n1 NAME Frau" + std::to_string(k) + " /Partner/\n1 SEX F\n1 FAMS " + family + "\n";
    }
    return text;
}

// An event at level 1 with its date at level 2, ended by a line feed, so that a further level 2
// line can follow: Date("MARR", "1900") + "2 PLAC Bonn" puts the place into the marriage. The date
// text is passed on unchanged, also an impossible one.
std::string Date(const char *tag, const char *date)
{
    return std::string("1 ") + tag + "\n2 DATE " + date + "\n";
}

// One case of the table. The last two members have defaults, so a row that needs just a family and
// its findings stops after expected; an empty expected list demands that nothing is reported.
struct Row {
    const char *name;
    std::string gedcom;
    QStringList expected; ///< findings of @I1@ in order
    // Changes the environment for this row alone. Left empty it is skipped; a row that sets
    // whileEntering passes {} here to reach the last member.
    std::function<void(TPlausiEnvironment &)> settings = {};
    bool whileEntering = false;
};

// A named function because several rows share it: with it the birth date "Ostern" is a finding,
// without it the same record gives none.
void GedcomDates(TPlausiEnvironment &e)
{
    e.GedcomDates = true;
}

// Loads each small family, checks @I1@ and compares the signatures in full, so a missing finding,
// an additional one and a changed order all fail. Many cases come in pairs, one just reported and
// one that must stay quiet, and a change to a rule should keep both halves.
TEST_F(PlausiCheckTest, EveryMessageWithItsPageAndNode)
{
    // The sister is a child of @F1@ and the wife in @F2@. The row using her must also give @F1@ a
    // CHIL line for @I4@ and @I1@ a FAMS line for @F2@, or the links would hold in one direction
    // only.
    const std::string siblingsWife = "0 @I4@ INDI\n1 NAME Schwester /Selbst/\n1 SEX F\n1 FAMC @F1@\n1 FAMS "
                                     "@F2@\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I4@";
    // Some rows pin the edges of a rule. A child born on 01.09.1900, eight months after the
    // father's death on 01.01.1900, is accepted, but one born two years later is not; for the
    // mother a single day is too much. A father of 86 and a mother of 56 are too old, while a
    // parent of 90 of unknown sex gives nothing. A christening in 1900 is not before a birth on
    // 12.05.1900, because the year alone does not decide it.
    const std::vector<Row> rows = {
        // impossible links and the parents' sexes
        {"own father and mother",
         Self("1 FAMC @F1@") + "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n1 CHIL @I1@",
         {"PersonIsOwnFather/1/-", "SameFatherAndMother/1/-"}},
        {"own mother",
         Self("1 FAMC @F1@") + "0 @I2@ INDI\n1 NAME Karl /Vater/\n1 FAMS @F1@\n"
                               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I1@",
         {"PersonIsOwnMother/1/-"}},
        {"father among the own children",
         Self("1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@") +
             "0 @I2@ INDI\n1 NAME Karl /Vater/\n1 SEX M\n1 FAMS @F1@\n1 FAMC @F2@\n"
             "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I1@\n1 CHIL @I2@",
         {"FatherIsOwnChild/1/-"}},
        {"mother among the own children",
         Self("1 SEX F\n1 FAMC @F1@\n1 FAMS @F2@") +
             "0 @I3@ INDI\n1 NAME Anna /Mutter/\n1 SEX F\n1 FAMS @F1@\n1 FAMC @F2@\n"
             "0 @F1@ FAM\n1 WIFE @I3@\n1 CHIL @I1@\n0 @F2@ FAM\n1 WIFE @I1@\n1 CHIL @I3@",
         {"MotherIsOwnChild/1/-"}},
        {"own spouse",
         Self("1 FAMS @F2@") + "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I1@",
         {"PersonIsOwnSpouse/2/-"}},
        {"own child", Self("1 FAMS @F2@") + "0 @F2@ FAM\n1 HUSB @I1@\n1 CHIL @I1@", {"PersonIsOwnChild/4/-"}},
        {"married to the father",
         Self("1 SEX F\n1 FAMC @F1@\n1 FAMS @F2@") +
             "0 @I2@ INDI\n1 NAME Karl /Vater/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
             "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I1@",
         {"PersonHasMarriedOwnFather/3/-", "PersonHasMarriedOwnChild/3/-"}},
        {"married to the father, while entering",
         Self("1 SEX F\n1 FAMC @F1@\n1 FAMS @F2@") +
             "0 @I2@ INDI\n1 NAME Karl /Vater/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
             "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I1@",
         {},
         {},
         true},
        {"married to the mother",
         Self("1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@") +
             "0 @I3@ INDI\n1 NAME Anna /Mutter/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
             "0 @F1@ FAM\n1 WIFE @I3@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@",
         {"PersonHasMarriedOwnMother/3/-", "PersonHasMarriedOwnChild/3/-"}},
        {"married to the grandfather",
         Self("1 SEX F\n1 FAMC @F1@\n1 FAMS @F3@") +
             "0 @I2@ INDI\n1 NAME Karl /Vater/\n1 SEX M\n1 FAMS @F1@\n1 FAMC @F2@\n"
             "0 @I4@ INDI\n1 NAME Otto /Opa/\n1 SEX M\n1 FAMS @F2@\n1 FAMS @F3@\n"
             "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I4@\n1 CHIL @I2@\n"
             "0 @F3@ FAM\n1 HUSB @I4@\n1 WIFE @I1@",
         {"PersonHasMarriedOwnGrandFather/3/-"}},
        {"married to the grandmother",
         Self("1 SEX M\n1 FAMC @F1@\n1 FAMS @F3@") +
             "0 @I3@ INDI\n1 NAME Anna /Mutter/\n1 SEX F\n1 FAMS @F1@\n1 FAMC @F2@\n"
             "0 @I5@ INDI\n1 NAME Oma /Alt/\n1 SEX F\n1 FAMS @F2@\n1 FAMS @F3@\n"
             "0 @F1@ FAM\n1 WIFE @I3@\n1 CHIL @I1@\n0 @F2@ FAM\n1 WIFE @I5@\n1 CHIL @I3@\n"
             "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I5@",
         {"PersonHasMarriedOwnGrandMother/3/-"}},
        {"parents mixed up", Family("", "1 SEX F", "1 SEX M"), {"ParentsAreMixedUp/1/-"}},
        {"female father", Family("", "1 SEX F", "1 SEX F"), {"WrongGenderFather/1/-"}},
        {"male mother", Family("", "1 SEX M", "1 SEX M"), {"WrongGenderMother/1/-"}},
        {"same-sex parents of different sex",
         Family("", "1 SEX F", "1 SEX M", "1 _TYPE SAME-SEX"),
         {"DifferentGenderInSameSexParents/1/-"}},
        {"same-sex parents of one sex", Family("", "1 SEX F", "1 SEX F", "1 _TYPE same-sex"), {}},
        // siblings, partners and children
        {"married to a sister",
         Family("1 SEX M\n1 FAMS @F2@", "1 SEX M", "1 SEX F", "1 CHIL @I4@", siblingsWife),
         {"MarriedWithOwnBroSis/2/-"}},
        {"a child that is a sibling",
         Family("1 SEX M\n1 FAMS @F2@", "1 SEX M", "1 SEX F", "1 CHIL @I4@",
                "0 @I4@ INDI\n1 NAME Bruder /Selbst/\n1 FAMC @F1@\n1 FAMC @F2@\n0 @F2@ FAM\n1 HUSB @I1@\n1 "
                "CHIL @I4@"),
         {"ChildIsOwnBroSis/2/-"}},
        {"father is a sibling",
         Family("", "1 SEX M\n1 FAMC @F1@", "1 SEX F", "1 CHIL @I2@"),
         {"FatherIsOwnBroSis/2/-"}},
        {"mother is a sibling",
         Family("", "1 SEX M", "1 SEX F\n1 FAMC @F1@", "1 CHIL @I3@"),
         {"MotherIsOwnBroSis/2/-"}},
        {"partners of one sex", Couple("", "", "1 SEX M"), {"SpouseWithSameGender/3/-"}},
        {"unknown partner in a same-sex family",
         Couple("", "1 _TYPE same-sex", "1 SEX U"),
         {"DifferentGenderInSameSexMarriage/3/-"}},
        {"unknown partner in an ordinary family", Couple("", "", "1 SEX U"), {}},
        {"the same marriage twice, one without date and place",
         Couple("1 FAMS @F3@", Date("MARR", "1900"), "1 SEX F\n1 FAMS @F3@") +
             "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I6@",
         {"DuplicateMarriage/3/-"}},
        {"two marriages of one couple in different years",
         Couple("1 FAMS @F3@", Date("MARR", "1900") + "2 PLAC Bonn", "1 SEX F\n1 FAMS @F3@") +
             "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I6@\n" + Date("MARR", "1901"),
         {}},
        {"a child linked twice with one FAMC",
         Parent("1 SEX M", "") + "1 CHIL @I7@",
         {"LinksToSameChild/4/-"}},
        {"a child linked twice with two FAMC", Parent("1 SEX M", "1 FAMC @F2@") + "1 CHIL @I7@", {}},
        // Among more children or families than are searched for each one.
        {"a child linked twice among forty",
         Parent("1 SEX M", "") + ManyChildren(40, "1 CHIL @I7@\n"),
         {"LinksToSameChild/4/-"}},
        {"the same marriage twice among forty",
         Couple("1 FAMS @F3@\n" + ManyFamilies(40, "1 FAMS"), Date("MARR", "1900"), "1 SEX F\n1 FAMS @F3@") +
             "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I6@\n" + ManyFamilies(40, "0 FAM"),
         {"DuplicateMarriage/3/-"}},
        {"three births and two deaths",
         Self("1 BIRT\n1 BIRT\n1 BIRT\n1 DEAT Y\n1 DEAT Y"),
         {"MultipleEvent/1/BIRT", "MultipleEvent/1/DEAT"}},
        // the person's own dates
        {"christened at 125",
         Self(Date("BIRT", "1800") + Date("CHR", "1925")),
         {"TooOldForChristening/1/CHR"}},
        {"confirmed at 130",
         Self(Date("BIRT", "1800") + Date("CONF", "1930")),
         {"TooOldForConfirmation/1/CONF"}},
        {"birth after christening",
         Self(Date("BIRT", "12.05.1900") + Date("CHR", "01.05.1900")),
         {"BirthdayAfterChristday/1/CHR"}},
        {"christening by the year alone", Self(Date("BIRT", "12.05.1900") + Date("CHR", "1900")), {}},
        {"birth after confirmation",
         Self(Date("BIRT", "12.05.1900") + Date("CONF", "01.05.1900")),
         {"BirthdayAfterConfirmday/1/CONF"}},
        {"birth after confirmation, confirmation tests off",
         Self(Date("BIRT", "12.05.1900") + Date("CONF", "01.05.1900")),
         {},
         [](TPlausiEnvironment &e) { e.ConfirmationIsConfirmation = false; }},
        {"confirmed at 130, confirmation tests off",
         Self(Date("BIRT", "1800") + Date("CONF", "1930")),
         {"TooOldForConfirmation/1/CONF"},
         [](TPlausiEnvironment &e) { e.ConfirmationIsConfirmation = false; }},
        {"birth after death",
         Self(Date("BIRT", "1900") + Date("DEAT", "1890")),
         {"BirthdayAfterDeathday/1/DEAT"}},
        {"birth after burial",
         Self(Date("BIRT", "1900") + Date("BURI", "1890")),
         {"BirthdayAfterBurialday/1/BURI"}},
        {"christening after confirmation",
         Self(Date("CHR", "1915") + Date("CONF", "1914")),
         {"ChristdayAfterConfirmday/1/CONF"}},
        {"christening after death",
         Self(Date("CHR", "1915") + Date("DEAT", "1914")),
         {"ChristdayAfterDeathday/1/CHR"}},
        {"christening after burial",
         Self(Date("CHR", "1915") + Date("BURI", "1914")),
         {"ChristdayAfterBurialday/1/CHR"}},
        {"confirmation after death",
         Self(Date("CONF", "1915") + Date("DEAT", "1914")),
         {"ConfirmdayAfterDeathday/1/CONF"}},
        {"confirmation after burial",
         Self(Date("CONF", "1915") + Date("BURI", "1914")),
         {"ConfirmdayAfterBurialday/1/CONF"}},
        {"death after burial",
         Self(Date("DEAT", "1915") + Date("BURI", "1914")),
         {"DeathdayAfterBurialday/1/DEAT"}},
        {"invalid day", Self(Date("BIRT", "31.02.1900")), {"InvalidEventDate/1/BIRT"}},
        // A date kept as a text is checked against no other date.
        {"invalid day after death",
         Self(Date("BIRT", "31.02.1900") + Date("DEAT", "1890")),
         {"InvalidEventDate/1/BIRT"}},
        {"a phrase after death", Self(Date("BIRT", "Ostern 1900") + Date("DEAT", "1890")), {}},
        {"a father born in a phrase",
         Family(Date("BIRT", "1900"), "1 SEX M\n" + Date("BIRT", "im Sommer 1910")),
         {}},
        {"a later year than today", Self(Date("DEAT", "2027")), {"EventDateInFuture/1/DEAT"}},
        {"this year without month", Self(Date("DEAT", "2026")), {}},
        {"future dates not tested",
         Self(Date("DEAT", "2027")),
         {},
         [](TPlausiEnvironment &e) { e.FutureDates = false; }},
        {"a date without GEDCOM form",
         Self(Date("BIRT", "Ostern")),
         {"NoGedcomCompatibleEventDate/1/BIRT"},
         GedcomDates},
        {"a date without GEDCOM form, not tested", Self(Date("BIRT", "Ostern")), {}},
        {"a phrase that looks like a date",
         Self(Date("BIRT", "12.03.1950 oder 1951")),
         {"EventDatePhrase/1/BIRT"}},
        {"a phrase that looks like a date, told once",
         Self(Date("BIRT", "12.03.1950 oder 1951")),
         {"NoGedcomCompatibleEventDate/1/BIRT"},
         GedcomDates},
        // the parents' dates
        {"father born after the birth",
         Family(Date("BIRT", "1900"), "1 SEX M\n" + Date("BIRT", "1910")),
         {"FatherLaterBornThanBirth/1/BIRT"}},
        {"father born after the christening",
         Family(Date("CHR", "1900"), "1 SEX M\n" + Date("BIRT", "1910")),
         {"FatherLaterBornThanChrist/1/CHR"}},
        {"father born after the death",
         Family(Date("DEAT", "1900"), "1 SEX M\n" + Date("BIRT", "1910")),
         {"FatherLaterBornThanDeath/1/DEAT"}},
        {"father born after the burial",
         Family(Date("BURI", "1900"), "1 SEX M\n" + Date("BIRT", "1910")),
         {"FatherLaterBornThanBurial/1/BURI"}},
        {"born two years after the father's death",
         Family(Date("BIRT", "01.09.1902"), "1 SEX M\n" + Date("DEAT", "01.01.1900")),
         {"FatherLaterDiedThanBirth/1/-"}},
        {"born eight months after the father's death",
         Family(Date("BIRT", "01.09.1900"), "1 SEX M\n" + Date("DEAT", "01.01.1900")),
         {}},
        {"born two years after the father's burial",
         Family(Date("BIRT", "01.09.1902"), "1 SEX M\n" + Date("BURI", "01.01.1900")),
         {"FatherLaterBurriedThanBirth/1/-"}},
        {"mother born after the birth",
         Family(Date("BIRT", "1900"), "1 SEX M", "1 SEX F\n" + Date("BIRT", "1910")),
         {"MotherLaterBornThanBirth/4/-"}},
        {"mother born after the christening",
         Family(Date("CHR", "1900"), "1 SEX M", "1 SEX F\n" + Date("BIRT", "1910")),
         {"MotherLaterBornThanChrist/1/CHR"}},
        {"mother born after the death",
         Family(Date("DEAT", "1900"), "1 SEX M", "1 SEX F\n" + Date("BIRT", "1910")),
         {"MotherLaterBornThanDeath/1/-"}},
        {"mother born after the burial",
         Family(Date("BURI", "1900"), "1 SEX M", "1 SEX F\n" + Date("BIRT", "1910")),
         {"MotherLaterBornThanBurial/1/BURI"}},
        {"born a day after the mother's death",
         Family(Date("BIRT", "02.05.1900"), "1 SEX M", "1 SEX F\n" + Date("DEAT", "01.05.1900")),
         {"MotherDiedBeforeThanBirth/1/-"}},
        {"born a day after the mother's burial",
         Family(Date("BIRT", "02.05.1900"), "1 SEX M", "1 SEX F\n" + Date("BURI", "01.05.1900")),
         {"MotherBurriedBeforeThanBirth/1/-"}},
        // children and siblings
        {"child born before the parent",
         Parent(Date("BIRT", "1900"), Date("BIRT", "1890")),
         {"ChildBornBeforeOwnBirth/4/-"}},
        {"parent of five", Parent(Date("BIRT", "1900"), Date("BIRT", "1905")), {"TooYoungWhenChildBorn/4/-"}},
        {"parent of five, no least age",
         Parent(Date("BIRT", "1900"), Date("BIRT", "1905")),
         {},
         [](TPlausiEnvironment &e) { e.MinAgeAtBirth = 0; }},
        {"father of 86",
         Parent("1 SEX M\n" + Date("BIRT", "1800"), Date("BIRT", "1886")),
         {"TooOldWhenChildBorn/4/-"}},
        {"mother of 56",
         Parent("1 SEX F\n" + Date("BIRT", "1800"), Date("BIRT", "1856")),
         {"TooOldWhenChildBorn/4/-"}},
        {"parent of 90 of unknown sex", Parent(Date("BIRT", "1800"), Date("BIRT", "1890")), {}},
        {"siblings 50 years apart",
         Family(Date("BIRT", "1800"), "1 SEX M", "1 SEX F", "1 CHIL @I4@",
                "0 @I4@ INDI\n1 NAME Bruder /Selbst/\n1 FAMC @F1@\n" + Date("BIRT", "1850")),
         {"AgeDiffBroSisTooBig/2/-"}},
        // own families
        {"married after the divorce",
         Couple(Date("BIRT", "1900"), Date("MARR", "1930") + Date("DIV", "1925")),
         {"MarriedAfterDivorce/3/-"}},
        {"partners 100 years apart",
         Couple(Date("BIRT", "1900"), "", "1 SEX F\n" + Date("BIRT", "1800")),
         {"AgeDiffSpousesTooBig/3/-"}},
        {"married at ten", Couple(Date("BIRT", "1900"), Date("MARR", "1910")), {"TooYoungToMarry/3/-"}},
        {"married at 125", Couple(Date("BIRT", "1900"), Date("MARR", "2025")), {"TooOldToMarry/3/-"}},
        {"married after the death",
         Couple(Date("BIRT", "1900") + Date("DEAT", "1920"), Date("MARR", "1930")),
         {"MarriedAfterDeath/3/-"}},
        {"married after the burial",
         Couple(Date("BIRT", "1900") + Date("BURI", "1920"), Date("MARR", "1930")),
         {"MarriedAfterBurial/3/-"}},
        {"married before the birth",
         Couple(Date("BIRT", "1900"), Date("MARR", "1890")),
         {"MarriedBeforeBirth/3/-"}},
        {"father born after the marriage",
         Family(Date("BIRT", "1900") + "1 FAMS @F2@", "1 SEX M\n" + Date("BIRT", "1935"), "1 SEX F", "",
                "0 @F2@ FAM\n1 HUSB @I1@\n" + Date("MARR", "1930")),
         {"FatherLaterBornThanBirth/1/BIRT", "FatherBornAfterMarriage/3/-"}},
        {"mother born after the marriage",
         Family(Date("BIRT", "1900") + "1 FAMS @F2@", "1 SEX M", "1 SEX F\n" + Date("BIRT", "1935"), "",
                "0 @F2@ FAM\n1 HUSB @I1@\n" + Date("MARR", "1930")),
         {"MotherLaterBornThanBirth/4/-", "MotherBornAfterMarriage/3/-"}},
        {"invalid marriage day", Couple("", Date("MARR", "31.02.1930")), {"InvalidPartnerDate/1/MARR"}},
        {"divorce in the future", Couple("", Date("DIV", "2030")), {"PartnerDateInFuture/1/DIV"}},
        {"marriage without GEDCOM form",
         Couple("", Date("MARR", "Ostern")),
         {"NoGedcomCompatiblePartnerDate/1/MARR"},
         GedcomDates},
        {"a marriage phrase that looks like a date",
         Couple("", Date("MARR", "1930-05-05 ?")),
         {"PartnerDatePhrase/1/MARR"}},
        {"died at 125", Self(Date("BIRT", "1900") + Date("DEAT", "2025")), {"PersonTooOld/1/DEAT"}},
        {"buried at 125 after christening",
         Self(Date("CHR", "1900") + Date("BURI", "2025")),
         {"PersonTooOld/1/BURI"}},
        {"died at 125 under a limit of 130",
         Self(Date("BIRT", "1900") + Date("DEAT", "2025")),
         {},
         [](TPlausiEnvironment &e) { e.MaxAge = 130; }},
        // the record
        {"underscores in the given names",
         "0 @I1@ INDI\n1 NAME Anna _Maria_ /Selbst/\n2 GIVN Anna _Maria_\n2 SURN Selbst",
         {"NoMoreUnderscoresInGivenNames/1/NAME"}},
        {"underscores not tested",
         "0 @I1@ INDI\n1 NAME Anna _Maria_ /Selbst/\n2 GIVN Anna _Maria_\n2 SURN Selbst",
         {},
         [](TPlausiEnvironment &e) { e.Underscores = false; }},
        {"call name not among the given names",
         "0 @I1@ INDI\n1 NAME Johann Georg /Selbst/\n2 GIVN Johann Georg\n2 _RUFNAME Hans",
         {"RufnameMustPartOfGivenNames/1/NAME"},
         [](TPlausiEnvironment &e) { e.CallNameInGivenNames = true; }},
        {"call name as part of a given name",
         "0 @I1@ INDI\n1 NAME Johannes /Selbst/\n2 GIVN Johannes\n2 _RUFNAME Johann",
         {},
         [](TPlausiEnvironment &e) { e.CallNameInGivenNames = true; }},
        {"call name in other letter case",
         "0 @I1@ INDI\n1 NAME Hans Peter /Selbst/\n2 GIVN Hans Peter\n2 _RUFNAME hans",
         {"RufnameMustPartOfGivenNames/1/NAME"},
         [](TPlausiEnvironment &e) { e.CallNameInGivenNames = true; }},
        {"sex U",
         Self("1 SEX U"),
         {"UnknownGender/1/SEX"},
         [](TPlausiEnvironment &e) { e.UnknownSex = true; }},
        {"no sex", Self(""), {"UnknownGender/1/-"}, [](TPlausiEnvironment &e) { e.UnknownSex = true; }},
        {"no relations",
         Self(""),
         {"PersonWithoutLinks/1/-"},
         [](TPlausiEnvironment &e) { e.WithoutRelations = true; }},
        {"no relations, while entering",
         Self(""),
         {},
         [](TPlausiEnvironment &e) { e.WithoutRelations = true; },
         true},
        {"only a family without partner",
         Self("1 FAMS @F2@") + "0 @F2@ FAM\n1 HUSB @I1@",
         {},
         [](TPlausiEnvironment &e) { e.WithoutRelations = true; }},
    };
    // All keys are added before the first row runs, as a signature is the best match among the
    // known keys. Adding them row by row would make a result depend on the place of the row in the
    // table.
    for (const Row &row : rows)
        AddKeys(row.expected);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows reuse @I1@, @F1@ and the other xrefs, so the family of the previous row has to
        // go before the next is loaded.
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
        LoadNamedPersons(db, row.gedcom.c_str());
        // A row's settings write into the shared env. It is restored at the end of the round,
        // which is reached even after a failure, since EXPECT does not leave the loop.
        const TPlausiEnvironment saved = env;
        if (row.settings)
            row.settings(env);
        // Joined into one string each, so that a failure prints both lists readably side by side.
        EXPECT_EQ(Signatures("@I1@", row.whileEntering).join(u' ').toStdString(),
                  row.expected.join(u' ').toStdString());
        env = saved;
    }
}

// Uses a day that does not exist, 31 February, once for the birth and once for the marriage. This
// gives one finding of the person and one of the family, whose texts end differently.
TEST_F(PlausiCheckTest, TextsCarryTheirValuesAndTails)
{
    LoadNamedPersons(
        db, (Couple(Date("BIRT", "31.02.1900"), Date("MARR", "31.02.1930")) + "0 @I9@ INDI").c_str());
    const QList<TPlausiFinding> found = Check("@I1@");
    ASSERT_EQ(found.size(), 2);
    // The date is quoted in brackets as it stands in the record, followed by the full stop;
    // nothing comes after it in a finding of the person.
    EXPECT_TRUE(found[0].Text.endsWith(QStringLiteral(" [31.02.1900].")));
    // Compares the node itself and not just its tag, since the finding must lead to the very
    // record it is about.
    EXPECT_EQ(found[0].Node, p("@I1@")->FindNode("BIRT", 0));
    // A family's finding ends with the couple: LF, the person, " / " and the partner.
    EXPECT_TRUE(found[1].Text.contains(QStringLiteral(" [31.02.1930].\n"))) << found[1].Text.toStdString();
    EXPECT_TRUE(found[1].Text.endsWith(QStringLiteral(" / Eva Partner"))) << found[1].Text.toStdString();
}

// Born in 1900 and married in 1910, the person is too young to marry, which gives the one finding.
// The family has no WIFE line, so an ellipsis takes the partner's place in the tail.
TEST_F(PlausiCheckTest, AFamilyWithoutPartnerEndsItsTailInAnEllipsis)
{
    LoadNamedPersons(db, (Self("1 FAMS @F2@\n" + Date("BIRT", "1900")) + "0 @F2@ FAM\n1 HUSB @I1@\n" +
                          Date("MARR", "1910"))
                             .c_str());
    const QList<TPlausiFinding> found = Check("@I1@");
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].Text.endsWith(QStringLiteral(" / ..."))) << found[0].Text.toStdString();
}

// Three births make one finding, not two. Its node is the one with index 2, counted from 0, so it
// points to the last birth and not to the first surplus one.
TEST_F(PlausiCheckTest, ThreeBirthsNameTheThird)
{
    LoadNamedPersons(db, Self("1 BIRT\n1 BIRT\n1 BIRT").c_str());
    const QList<TPlausiFinding> found = Check("@I1@");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].Node, p("@I1@")->FindNode("BIRT", 2));
}

// @F2@ names Eva as the wife, but her record has no FAMS line, so the link back is missing. The
// same data is checked twice, first with the environment as the fixture leaves it and then with
// the key reported as held.
TEST_F(PlausiCheckTest, TheLinkBackIsOnlyTestedWhileShiftIsHeld)
{
    LoadNamedPersons(db, Self("1 SEX M\n1 FAMS @F2@")
                             .append("0 @I6@ INDI\n1 NAME Eva /Partner/\n1 SEX F\n"
                                     "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I6@")
                             .c_str());
    EXPECT_TRUE(Signatures("@I1@").isEmpty());
    // Replaces the query of the keyboard, so the test does not depend on a real key.
    env.ShiftHeld = [] { return true; };
    EXPECT_EQ(Signatures("@I1@"), QStringList{QStringLiteral("WrongLinkToPartner/3/-")});
}

// The family breaks several rules at once: the father is female and the mother male, and he was
// born in 1910, ten years after the child.
TEST_F(PlausiCheckTest, StoppingAtTheFirstFindingGivesOnlyThatOne)
{
    LoadNamedPersons(
        db, Family(Date("BIRT", "1900") + "1 SEX U", "1 SEX F\n" + Date("BIRT", "1910"), "1 SEX M").c_str());
    const QList<TPlausiFinding> all = Check("@I1@");
    // With fewer than two findings, stopping early could not be told from a full run.
    ASSERT_GE(all.size(), 2);
    const QList<TPlausiFinding> first = Check("@I1@", false, true);
    ASSERT_EQ(first.size(), 1);
    // Stopping must cut the list short and not change its order: the single finding is the first
    // of the full run.
    EXPECT_EQ(Signature(first[0]), Signature(all[0]));
    // Without a person the check reports nothing and returns 0.
    EXPECT_EQ(CollectPersonFindings(nullptr, false, false, env, [](const TPlausiFinding &) {}), 0);
}

// Two persons with the same name, sex, birth date and place are each reported as a duplicate, so
// the finding appears from both sides. Two more share a name whose surname is a single letter.
TEST_F(PlausiCheckTest, DuplicatesAreFoundAmongSameNamedNeighbours)
{
    // Holds the lines below the record head, so that the same text can follow two different xrefs.
    const char *twin =
        "1 NAME Heinrich /Becker/\n2 GIVN Heinrich\n2 SURN Becker\n1 SEX M\n1 BIRT\n2 DATE 12.05.1900\n"
        "2 PLAC Bonn\n";
    LoadNamedPersons(
        db,
        (std::string("0 @I1@ INDI\n") + twin + "0 @I8@ INDI\n" + twin +
         "0 @I9@ INDI\n1 NAME Heinrich /B/\n2 GIVN Heinrich\n2 SURN B\n0 @I10@ INDI\n1 NAME Heinrich /B/\n"
         "2 GIVN Heinrich\n2 SURN B\n")
            .c_str());
    EXPECT_EQ(Signatures("@I1@"), QStringList{QStringLiteral("DuplicatePerson/1/-")});
    EXPECT_EQ(Signatures("@I8@"), QStringList{QStringLiteral("DuplicatePerson/1/-")});
    // A surname shorter than two characters is never a duplicate.
    EXPECT_TRUE(Signatures("@I9@").isEmpty());
    // With the setting off, the pair found above is no longer reported.
    env.DuplicatePersons = false;
    EXPECT_TRUE(Signatures("@I1@").isEmpty());
}

// Checks each person twice, once walking along the neighbours of the same name and once through
// the prepared runs, and requires the same texts in the same order. The walk is the measure for
// the index.
TEST_F(PlausiCheckTest, TheWholeFileRunFindsTheSameDuplicatesAsTheWalkAlongTheName)
{
    // Namesakes whose dates agree, conflict or cannot be compared: year-only and full dates
    // of one year, vague and unreadable texts, years below 1000, no birth date at all, other
    // events deciding, and a sex that rules a pair out.
    const char *const rows[][3] = {
        {"M", "12.05.1900", ""},     {"M", "12.05.1900", ""}, {"M", "1900", ""},
        {"U", "13.05.1900", ""},     {"F", "12.05.1900", ""}, {"M", "ABT 1900", ""},
        {"M", "1901", ""},           {"M", "", "03.04.1960"}, {"M", "", "03.04.1960"},
        {"M", "", "1961"},           {"M", "", ""},           {"M", "unbekannt", ""},
        {"M", "unbekannt", ""},      {"M", "900", ""},        {"M", "0900", ""},
        {"M", "12.05.1900", "1960"}, {"M", "BEF 1901", ""},   {"M", "5.1900", "03.04.1960"}};
    std::string gedcom;
    int n = 0;
    // The same name twice is intended: the 18 rows come out as 36 namesakes in one long run, and
    // each row has at least one partner with equal entries. With the person added after each round
    // there are 38 persons.
    for (const char *given : {"Johann", "Johann"}) {
        for (const auto &row : rows) {
            gedcom +=
                "0 @I" + std::to_string(++n) + "@ INDI\n1 NAME " + given + " /Meier/\n1 SEX " + row[0] + "\n";
            // An empty field leaves the event out altogether, so that a person without a birth is
            // tested and not one with an empty date.
            if (*row[1])
                gedcom += Date("BIRT", row[1]);
            if (*row[2])
                gedcom += Date("DEAT", row[2]);
        }
        // Shares the surname but not the given name, so the run of namesakes has a neighbour it
        // must not take in.
        gedcom += "0 @I" + std::to_string(++n) + "@ INDI\n1 NAME Jo /Meier/\n" + Date("BIRT", "1900");
    }
    LoadNamedPersons(db, gedcom);
    // Has to come before the runs are built. Both ways expect persons of one name next to each
    // other in the chain, and sorting later would change the order the runs were taken from.
    SortPersonChainNoProgress(CurrentFamily());
    const TSameNameRuns runs(CurrentFamily());
    TPlausiEnvironment indexed = env;
    // Only a pointer is stored, so runs has to outlive the checks made with this environment.
    indexed.SameNameRuns = &runs;
    int duplicates = 0;
    for (TPerson *person = GetFirstPersonInChain(CurrentFamily()); person; person = person->GetNext()) {
        // Stopping early is tested too, because the index could come upon another duplicate first
        // while the full lists still agree.
        for (bool stopAtFirst : {false, true}) {
            QStringList walked, looked;
            CollectPersonFindings(person, false, stopAtFirst, env,
                                  [&walked](const TPlausiFinding &f) { walked.append(f.Text); });
            CollectPersonFindings(person, false, stopAtFirst, indexed,
                                  [&looked](const TPlausiFinding &f) { looked.append(f.Text); });
            EXPECT_EQ(looked, walked) << person->GetXref().constData();
            // Counts the duplicates of both modes together, for the check after the loop.
            duplicates += int(walked.filter(GetLangText("DuplicatePerson")).size());
        }
    }
    // Two empty lists would also be equal; this makes sure that the comparison had real duplicates
    // to work on.
    EXPECT_GT(duplicates, 20);
}

// Three media are linked, but files are created for the first and the third only, so exactly the
// second must be reported. The temporary folder lives until the end of the test, which keeps those
// two present during the check.
TEST_F(PlausiCheckTest, MissingMediaFilesAreNamedByNumber)
{
    QTemporaryDir dir;
    for (const char *name : {"a.jpg", "c.jpg"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    std::string lines;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        lines += "1 OBJE\n2 FILE " + dir.filePath(QString::fromLatin1(name)).toStdString() + "\n";
    LoadNamedPersons(db, Self(lines).c_str());
    // The fixture leaves this setting alone, so the test turns it on itself before checking.
    env.MissingMedia = true;
    const QList<TPlausiFinding> found = Check("@I1@");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(Signature(found[0]), QStringLiteral("FilexNotFound/8/-"));
    // Media are counted from 0, so index 1 is the second one, the missing file, and the name comes
    // without its folder.
    EXPECT_EQ(p("@I1@")->GetMediaFileName(1), QStringLiteral("b.jpg"));
    // While a person is being entered, the same missing file is not reported.
    EXPECT_TRUE(Check("@I1@", true).isEmpty());
}

} // namespace
