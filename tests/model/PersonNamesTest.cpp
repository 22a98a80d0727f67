/*
 * Checks how names are composed from GEDCOM lines, shortened to a width and split out of typed
 * text. The PersonNames tests load a person through the fixture and read its name, either with
 * explicit options or through methods that follow the program-wide Settings(); the plain tests
 * call the helper functions directly, without a database. Widths are measured at ten pixels a
 * character, so every expected text can be checked by counting. As person() uses the same xref
 * each time, a test closes the family data before it loads the next one.
 */
#include "model/MyData.h"
#include "model/NameFormat.h"
#include "model/NameShortening.h"
#include "model/NamesFromText.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "mainwindow/ProgramFamily.h"

#include "PersonFixture.h"

#include "foundation/TextUtils.h"
#include "localisation/Settings.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

using wzhtest::LoadPersons;

/// Ten pixels per character.
TNameFitTarget label(int width)
{
    TNameFitTarget t;
    // A width of 180 therefore takes exactly 18 characters, blanks and dots included.
    t.Width = width;
    t.TextWidth = [](const QString &text) { return int(text.size()) * 10; };
    return t;
}

// Options for the Build functions, which take them as an argument. The birth-name word is set
// here, so the expected "geb." does not hang on the loaded language.
TNameFormatOptions personNamesTestOptions(int familyNameMode, int noAfterName = 0)
{
    TNameFormatOptions o;
    o.FamilyNameMode = familyNameMode;
    o.NoAfterName = noAfterName;
    o.BirthNameWord = QStringLiteral("geb.");
    return o;
}

// Lets tests change Settings() freely: the copy is taken before the test body runs and written
// back in the destructor, which runs before the base class closes the family.
class PersonNames : public wzhtest::PersonTestBase
{
protected:
    PersonNames() : saved(Settings()) {}
    ~PersonNames() override { Settings() = saved; }

    /// One person made of the given lines below "0 @I1@ INDI".
    TPerson *person(const char *lines)
    {
        // The temporary byte array lives until the call is over, so the pointer from constData()
        // stays valid while the text is read.
        LoadPersons(db, (QByteArray("0 @I1@ INDI\n") + lines).constData());
        return p("@I1@");
    }

    const TSettings saved;
};

TEST_F(PersonNames, SurnamesByTheFamilyNameMode)
{
    const struct {
        const char *lines;
        // Mode 0 shows the birth surname, 1 the married one in its place, 2 both, joined by the
        // birth-name word. In mode 1 the prefix of the birth name stays, so von Stein with the
        // married name Berg gives "von Berg". With only one surname present, mode 2 adds no
        // "geb.".
        int mode;
        const char *givenFirst;
        const char *surnameFirst;
        // The sort name leaves out the surname prefix, the title and the suffix. That is why "Von
        // stein" and "von Stein" count as one name in the display texts but "Von stein" and
        // "Stein" as two here, giving "Von stein geb. Stein". Without any name the sort name is
        // empty, while the display texts show "...".
        const char *sortName;
    } cases[] = {
        {"1 NAME\n2 GIVN Anna\n2 SURN Schulz\n2 _MARNM Meier", 2, "Anna Meier geb. Schulz",
         "Meier geb. Schulz, Anna", "Meier geb. Schulz, Anna"},
        {"1 NAME\n2 GIVN Anna\n2 SPFX von\n2 SURN Stein\n2 _MARNM Berg", 2, "Anna Berg geb. von Stein",
         "Berg geb. von Stein, Anna", "Berg geb. Stein, Anna"},
        {"1 NAME\n2 GIVN Anna\n2 SPFX von\n2 SURN Stein\n2 _MARNM Von stein", 2, "Anna Von stein",
         "Von stein, Anna", "Von stein geb. Stein, Anna"},
        {"1 NAME\n2 GIVN Anna\n2 SPFX von\n2 SURN Stein", 2, "Anna von Stein", "Stein, von, Anna",
         "Stein, Anna"},
        {"1 NAME\n2 GIVN Anna\n2 SPFX von\n2 SURN Stein", 1, "Anna von Stein", "Stein, von, Anna",
         "Stein, Anna"},
        {"1 NAME\n2 GIVN Anna\n2 SPFX von\n2 SURN Stein\n2 _MARNM Berg", 1, "Anna von Berg",
         "Berg, von, Anna", "Berg, Anna"},
        {"1 NAME\n2 GIVN Anna\n2 SPFX von\n2 SURN Stein\n2 _MARNM Berg", 0, "Anna von Stein",
         "Stein, von, Anna", "Stein, Anna"},
        {"1 NAME\n2 NPFX Dr.\n2 GIVN Anna\n2 SURN Berg\n2 NSFX jun.", 0, "Dr. Anna Berg jun.",
         "Berg, Anna, Dr., jun.", "Berg, Anna"},
        {"1 NAME\n2 GIVN Anna\n1 NAME\n2 TYPE married\n2 SURN Kurz", 1, "Anna Kurz", "Kurz, Anna",
         "Kurz, Anna"},
        // Tags in any case are the same tags.
        {"1 name\n2 npfx Dr.\n2 givn Anna\n2 spfx von\n2 surn Stein\n2 _marnm Berg\n2 nsfx jun.", 2,
         "Dr. Anna Berg geb. von Stein jun.", "Berg geb. von Stein, Anna, Dr., jun.",
         "Berg geb. Stein, Anna"},
        {"1 SEX F", 2, "...", "...", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        TPerson *pp = person(c.lines);
        const TNameFormatOptions o = personNamesTestOptions(c.mode);
        EXPECT_EQ(TPerson::BuildNameText(pp, nullptr, false, true, false, o),
                  QString::fromUtf8(c.givenFirst));
        EXPECT_EQ(TPerson::BuildNameTextSurnameFirst(pp, nullptr, false, false, o),
                  QString::fromUtf8(c.surnameFirst));
        // The fourth argument is the only difference from the call above; true asks for the sort
        // form.
        EXPECT_EQ(TPerson::BuildNameTextSurnameFirst(pp, nullptr, false, true, o),
                  QString::fromUtf8(c.sortName));
        // The next row registers its person as @I1@ again, so this one has to go first. pp must
        // not be used after this.
        CloseFamilyData(CurrentFamily());
    }
}

TEST_F(PersonNames, IdentifierAfterTheName)
{
    const struct {
        const char *lines;
        // 1 appends the RIN, 2 the first REFN, 0 nothing. A RIN line without a value adds no empty
        // brackets.
        int noAfterName;
        // Shortening drops what stands up to the colon, so X:17 becomes 17; a number without a
        // colon stays as it is.
        bool shortenRins;
        const char *expected;
    } cases[] = {
        {"1 RIN X:17", 1, true, "Anna [17]"},         {"1 RIN X:17", 1, false, "Anna [X:17]"},
        {"1 RIN 17", 1, true, "Anna [17]"},           {"1 RIN", 1, true, "Anna"},
        {"1 REFN 5\n1 REFN 6", 2, false, "Anna [5]"}, {"1 REFN 5", 0, false, "Anna"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        TPerson *pp = person((QByteArray("1 NAME\n2 GIVN Anna\n") + c.lines).constData());
        // Index 0 is right because LoadPersons appends the given lines behind those of the
        // constructor. The row's own RIN, if it has one, is then the first.
        pp->GetIndiNode()->DeleteNthChildWithTag("RIN", 0); // the one the person made for itself
        TNameFormatOptions o = personNamesTestOptions(0, c.noAfterName);
        o.ShortenRINs = c.shortenRins;
        EXPECT_EQ(TPerson::BuildNameText(pp, nullptr, false, true, false, o), QString::fromUtf8(c.expected));
        CloseFamilyData(CurrentFamily());
    }

    // Output texts carry it only with NumInOutputs; surname first depends on NoAfterName alone.
    TPerson *pp = person("1 REFN 5\n1 NAME\n2 GIVN Anna\n2 SURN Berg");
    TNameFormatOptions o = personNamesTestOptions(0, 2);
    o.NumInOutputs = false;
    EXPECT_EQ(TPerson::BuildNameText(pp, nullptr, false, true, true, o), QStringLiteral("Anna Berg"));
    EXPECT_EQ(TPerson::BuildNameText(pp, nullptr, false, true, false, o), QStringLiteral("Anna Berg [5]"));
    EXPECT_EQ(TPerson::BuildNameTextSurnameFirst(pp, nullptr, false, false, o),
              QStringLiteral("Berg, Anna [5]"));

    // The variants without identifier never touch the setting.
    Settings().Textbausteine.NoAfterName = 2;
    // The methods below take no options and read Settings(), so the values of o are repeated
    // there.
    Settings().Textbausteine.FamilyNameMode = 0;
    EXPECT_EQ(pp->GetNameText(false), QStringLiteral("Anna Berg [5]"));
    EXPECT_EQ(pp->GetNameTextWithoutId(false), QStringLiteral("Anna Berg"));
    EXPECT_EQ(pp->GetFullNameSurnameFirst(), QStringLiteral("Berg, Anna [5]"));
    EXPECT_EQ(pp->GetFullNameSurnameFirstWithoutId(), QStringLiteral("Berg, Anna"));
    EXPECT_EQ(pp->GetPrimaryName(), QStringLiteral("Anna Berg [5]"));
    EXPECT_EQ(pp->GetPrimaryNameWithoutId(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(pp->GetPrimaryNameSurnameFirstWithoutId(), QStringLiteral("Berg, Anna"));
    EXPECT_EQ(Settings().Textbausteine.NoAfterName, 2);
}

TEST_F(PersonNames, CallNamesGivenNamesAndListNames)
{
    Settings().Textbausteine.NoAfterName = 0;
    Settings().Textbausteine.FamilyNameMode = 0;
    TPerson *pp = person("1 NAME\n2 GIVN Hans Peter\n2 SURN Berg\n2 NSFX jr.\n2 _RUFNAME Peter");
    EXPECT_EQ(pp->GetCallName(), QStringLiteral("Peter"));
    // The call name is enclosed in the characters 5 and 6 within the given names. A hex escape
    // swallows every hex digit after it, so a name starting with A to F could not follow \x05
    // directly in the literal.
    EXPECT_EQ(pp->GetNameTextMarked(true, false), QStringLiteral("Hans \x05Peter\x06 Berg jr."));
    // With true the call name replaces all given names, while surname and suffix stay.
    EXPECT_EQ(pp->GetNameText(true), QStringLiteral("Peter Berg jr."));

    // RufnameOnly decides between call name and full given names in both methods below.
    // GetGivenOrDisplayName(true) also carries the suffix in the long form: "Peter" against "Hans
    // Peter jr.".
    Settings().Allgemein.RufnameOnly = true;
    EXPECT_EQ(pp->GetDisplayName(), QStringLiteral("Peter Berg jr."));
    EXPECT_EQ(pp->GetGivenOrDisplayName(true), QStringLiteral("Peter"));
    Settings().Allgemein.RufnameOnly = false;
    EXPECT_EQ(pp->GetGivenOrDisplayName(true), QStringLiteral("Hans Peter jr."));
    Settings().Allgemein.NoSurname3 = false;
    EXPECT_EQ(pp->GetChildListName(), QStringLiteral("Hans Peter Berg jr."));
    // Only the surname goes; the suffix moves up behind the given names.
    Settings().Allgemein.NoSurname3 = true;
    EXPECT_EQ(pp->GetChildListName(), QStringLiteral("Hans Peter jr."));
    CloseFamilyData(CurrentFamily());

    // A call name that is not a given name stays unmarked in output texts.
    pp = person("1 NAME\n2 GIVN Hans\n2 _GERN Hansi");
    EXPECT_EQ(pp->GetNameTextMarked(true, false), QStringLiteral("Hans"));
    // The call name wins over the first given name even though it comes from _GERN and does not
    // occur in GIVN.
    EXPECT_EQ(pp->GetCallNameOrFirstGiven(), QStringLiteral("Hansi"));
    CloseFamilyData(CurrentFamily());

    pp = person("1 NAME\n2 SURN Berg");
    Settings().Allgemein.RufnameOnly = true;
    // Neither a call name nor a given name exists, and the surname is not used in their place.
    EXPECT_EQ(pp->GetGivenOrDisplayName(true), QStringLiteral("..."));
    CloseFamilyData(CurrentFamily());

    pp = person("1 SEX M");
    // Without a NAME record these give an empty text, whereas BuildNameText gives "..." for such a
    // person.
    EXPECT_EQ(pp->GetPrimaryName(), QString());
    EXPECT_EQ(pp->GetPrimaryNameSurnameFirst(), QString());
    EXPECT_EQ(pp->GetCallName(), QString());
}

TEST_F(PersonNames, FittedNamesShortenStepByStep)
{
    Settings().Textbausteine.NoAfterName = 0;
    Settings().Textbausteine.FamilyNameMode = 0;
    TPerson *pp = person("1 NAME\n2 NPFX Dr.\n2 GIVN Karl Heinz Otto\n2 SURN Berg\n2 _RUFNAME Heinz");
    const struct {
        // Widths are chosen around the length of each stage. The full name has 20 characters and
        // just fits 200, "Karl Heinz O. Berg" has 18 and just fits 180. "K. Heinz O. Berg" has 16,
        // one too many for 150, so the text falls to the 10 characters of "Heinz Berg". The last
        // row shows that "..." is returned even where its 30 pixels do not fit.
        int width;
        const char *expected;
    } steps[] = {
        {200, "Karl Heinz Otto Berg"}, // never with the prefix
        {180, "Karl Heinz O. Berg"},   // the last given name first
        {160, "K. Heinz O. Berg"},     // the call name is skipped
        {150, "Heinz Berg"},           // the call name alone
        {90, "H. Berg"},
        {60, "H. B."},
        {40, "H."},
        {10, "..."}, // nothing left at all
    };
    for (const auto &s : steps) {
        const TNameFitTarget target = label(s.width);
        EXPECT_EQ(pp->GetNameTextFitted(target, false), QString::fromUtf8(s.expected)) << s.width;
    }
    EXPECT_EQ(pp->GetNameTextSurnameFirstFitted(label(300), false), QStringLiteral("Berg, Karl Heinz Otto"));
    // The same order of steps applies with the surname in front: 21 characters do not fit 190, and
    // the last given name as an initial brings them to 19.
    EXPECT_EQ(pp->GetNameTextSurnameFirstFitted(label(190), false), QStringLiteral("Berg, Karl Heinz O."));
    CloseFamilyData(CurrentFamily());

    // Suffix, surname prefix and birth-name part go before the given names are touched.
    Settings().Textbausteine.FamilyNameMode = 2;
    // The fitted texts take the birth-name word from Settings(), not from an option, so it has to
    // be set for mode 2.
    Settings().Textbausteine.Geburtsname = QStringLiteral("geb.");
    pp = person("1 NAME\n2 GIVN Anna\n2 SPFX von\n2 SURN Stein\n2 _MARNM Berg\n2 NSFX Junior");
    EXPECT_EQ(pp->GetNameTextFitted(label(310), false), QStringLiteral("Anna Berg geb. von Stein Junior"));
    // The full text has 31 characters. At 28 the suffix shrinks to its initial (27), at 24 it is
    // gone, at 20 the birth-name part shrinks to initials (18), and at 10 only "Anna Berg" is
    // left, with its given name still whole.
    EXPECT_EQ(pp->GetNameTextFitted(label(280), false), QStringLiteral("Anna Berg geb. von Stein J."));
    EXPECT_EQ(pp->GetNameTextFitted(label(240), false), QStringLiteral("Anna Berg geb. von Stein"));
    EXPECT_EQ(pp->GetNameTextFitted(label(200), false), QStringLiteral("Anna Berg g. v. S."));
    EXPECT_EQ(pp->GetNameTextFitted(label(100), false), QStringLiteral("Anna Berg"));
    // The surname prefix stands before the surname in fitted surname-first texts.
    Settings().Textbausteine.FamilyNameMode = 0;
    // This differs from the unfitted order, which puts the prefix behind the surname as in "Stein,
    // von, Anna".
    EXPECT_EQ(pp->GetNameTextSurnameFirstFitted(label(300), false),
              QStringLiteral("von Stein, Anna, Junior"));
    CloseFamilyData(CurrentFamily());

    // The identifier is cut last; too narrow for anything gives the single ellipsis.
    Settings().Textbausteine.NoAfterName = 2;
    // Fitted names carry the identifier only if this is on as well; NoAfterName alone is not
    // enough, as the last check of this test shows.
    Settings().Textbausteine.NumInNavigator = true;
    pp = person("1 REFN 12345\n1 NAME\n2 GIVN Anna\n2 SURN Berg");
    // "Anna Berg [12345]" has 17 characters and "A. Berg [12345]" still 15, so the surname is
    // abbreviated too, which gives 13.
    EXPECT_EQ(pp->GetNameTextFitted(label(140), false), QStringLiteral("A. B. [12345]"));
    // Six characters remain, and the brackets are kept around the cut number.
    EXPECT_EQ(pp->GetNameTextFitted(label(60), false), QStringLiteral("[1...]"));
    // Two characters cannot hold even "...", so the one-character ellipsis is returned.
    EXPECT_EQ(pp->GetNameTextFitted(label(20), false), QString(QChar(0x2026)));
    Settings().Textbausteine.NumInNavigator = false;
    // The 17 characters with the identifier would fit here, so it is missing because of the
    // setting and not for lack of room.
    EXPECT_EQ(pp->GetNameTextFitted(label(200), false), QStringLiteral("Anna Berg"));
}

TEST_F(PersonNames, ALongNameIsFittedWithoutMeasuringItOnceForEveryGivenName)
{
    Settings().Textbausteine.NoAfterName = 0;
    Settings().Textbausteine.FamilyNameMode = 0;
    QByteArray lines = "1 NAME\n2 GIVN";
    // Odd numbers add the call name, so it occurs a thousand times among the given names and is
    // skipped at each place when they are abbreviated.
    for (int i = 0; i < 2000; ++i)
        lines += i % 2 ? " Wilhelm" : " Friedrich";
    TPerson *pp = person(lines + "\n2 SURN Berg\n2 _RUFNAME Wilhelm");
    // The box takes a few dozen characters; the given names alone are 17,000.
    qsizetype measured = 0;
    TNameFitTarget box;
    box.Width = 400;
    // Counts the characters handed to the measuring function, which stands for the cost of the
    // fitting. The lambda holds a reference, so measured has to outlive box.
    box.TextWidth = [&measured](const QString &text) {
        measured += text.size();
        return int(text.size()) * 10;
    };
    // Even as initials, 2,000 given names are far longer than the 40 characters of the box, so
    // only the call name can remain.
    EXPECT_EQ(pp->GetNameTextFitted(box, false), QStringLiteral("Wilhelm Berg"));
    // The bound of 51,000 allows only a few measurements of the whole text. Measuring again after
    // each abbreviated name would add up to millions of characters.
    EXPECT_LT(measured, 3 * 17000) << "characters measured, given names first";
    // Starts the count afresh, so that each order of the name has the full bound to itself.
    measured = 0;
    EXPECT_EQ(pp->GetNameTextSurnameFirstFitted(box, false), QStringLiteral("Berg, Wilhelm"));
    EXPECT_LT(measured, 3 * 17000) << "characters measured, surname first";
}

// A name for a view is the name as the other texts give it, but for a part longer than a line
// shows, which is cut there and ends in "…"; the person keeps the whole part.
TEST_F(PersonNames, NamesForViewsCutAPartOfMegabytesOnly)
{
    Settings().Textbausteine.NoAfterName = 0;
    Settings().Textbausteine.FamilyNameMode = 0;
    TPerson *plain =
        person("1 NAME Hans /Berg/\n2 NPFX Dr.\n2 GIVN Hans\n2 SURN Berg\n2 NSFX jr.\n2 NICK Hansi");
    // All parts are short here, so the view text equals the ordinary one; the argument selects
    // surname first.
    EXPECT_EQ(plain->GetPrimaryNameForView(false), plain->GetPrimaryName());
    EXPECT_EQ(plain->GetPrimaryNameForView(true), plain->GetPrimaryNameSurnameFirst());
    QByteArray given;
    // Three times the limit makes sure that the given names are cut. They are plain ASCII, so
    // bytes and characters count the same when the expected text is taken from this array.
    while (given.size() < 3 * ShownLineChars)
        given += "Friedrich ";
    given = given.trimmed();
    LoadPersons(db, ("0 @I2@ INDI\n1 NAME\n2 GIVN " + given + "\n2 SURN Berg").constData());
    TPerson *wide = p("@I2@");
    // p() only reports a missing person and still returns null; ASSERT ends the test before the
    // pointer is used.
    ASSERT_NE(wide, nullptr);
    const QString cut = QString::fromLatin1(given.left(ShownLineChars)) + QChar(0x2026);
    // The limit applies to each part by itself: the long given names are cut, and the surname
    // still follows in full.
    EXPECT_EQ(wide->GetPrimaryNameForView(false), cut + QStringLiteral(" Berg"));
    EXPECT_EQ(wide->GetPrimaryNameForView(true), QStringLiteral("Berg, ") + cut);
    EXPECT_EQ(wide->GetPrimaryName(), QString::fromLatin1(given) + QStringLiteral(" Berg"));
}

// ---- shortening helpers ----------------------------------------------------------------------

TEST(NameShortening, InitialsAndOneGivenNameAtATime)
{
    // Only a word of more than two characters that starts with a letter becomes an initial; "Jo"
    // would not get shorter, and "3rd" has no letter in front.
    EXPECT_EQ(MakeInitial(QStringLiteral("Anna")), QStringLiteral("A."));
    EXPECT_EQ(MakeInitial(QStringLiteral("Jo")), QStringLiteral("Jo"));
    EXPECT_EQ(MakeInitial(QStringLiteral("3rd")), QStringLiteral("3rd"));
    EXPECT_EQ(MakeInitial(QStringLiteral("Émile")), QStringLiteral("É."));
    EXPECT_EQ(MakeInitialsOfAll(QStringLiteral("van der Berg")), QStringLiteral("v. d. B."));
    // The separators come back in their order, one fewer than the four name parts, so hyphens and
    // tabs can be put back between shortened names.
    EXPECT_EQ(ExtractNameSeparators(QStringLiteral("Karl-Heinz\tOtto Max")), QStringLiteral("-\t "));

    // The position counts name parts from 1 and runs downwards. Starting at 3, the call skips the
    // call name Otto, abbreviates Heinz at 2 and leaves 1; the next one abbreviates Karl and
    // leaves 0, after which further calls change nothing.
    int position = 3;
    QString names =
        AbbreviateOneGivenName(QStringLiteral("Karl-Heinz Otto"), position, QStringLiteral("Otto"));
    EXPECT_EQ(names, QStringLiteral("Karl-H. Otto"));
    EXPECT_EQ(position, 1);
    names = AbbreviateOneGivenName(names, position, QStringLiteral("Otto"));
    EXPECT_EQ(names, QStringLiteral("K.-H. Otto"));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(AbbreviateOneGivenName(names, position, QStringLiteral("Otto")), names);
    EXPECT_EQ(position, 0);
    position = 9; // beyond the last name: nothing to abbreviate there
    EXPECT_EQ(AbbreviateOneGivenName(QStringLiteral("Karl"), position, QStringLiteral("Otto")),
              QStringLiteral("Karl"));
    EXPECT_EQ(position, 8);

    const TTextWidthFunction tenEach = [](const QString &t) { return int(t.size()) * 10; };
    EXPECT_EQ(ShortenTextToWidth(tenEach, QStringLiteral("Berg"), 40), QStringLiteral("Berg"));
    // The dots count towards the width: six characters fit, three of them dots, so "Ber" is kept.
    EXPECT_EQ(ShortenTextToWidth(tenEach, QStringLiteral("Bergmann"), 60), QStringLiteral("Ber..."));
    // The three dots are the shortest result, even where they are wider than the space.
    EXPECT_EQ(ShortenTextToWidth(tenEach, QStringLiteral("Bergmann"), 10), QStringLiteral("..."));
    EXPECT_EQ(RemovePlusSigns(QStringLiteral("+1890 ++")), QStringLiteral("1890 "));
}

TEST(NameShortening, AllAbbreviationsAtOnceGiveWhatTheCallsOneByOneGive)
{
    const struct {
        const char *given;
        // The rows cover a repeated call name, doubled and mixed separators, blanks at the ends,
        // an empty call name, and "Max", which is only the beginning of a given name.
        const char *callName;
    } rows[] = {
        {"Karl-Heinz Otto", "Otto"},
        {"Hans Hans Peter Hans", "Hans"},
        {"Anna  Maria\tLuise", "Anna"},
        {" Jo-Li Ann ", ""},
        {"", ""},
        {"Maximilian Joseph", "Max"},
    };
    for (const auto &row : rows) {
        const QString given = QString::fromUtf8(row.given);
        const QString callName = QString::fromUtf8(row.callName);
        // The start is the last name part as usual, then 0 with nothing to do, then 7, which lies
        // beyond the last part in every row.
        for (int start : {CountNameParts(given), 0, 7}) {
            SCOPED_TRACE(testing::Message() << row.given << " from " << start);
            const TGivenNameAbbreviations all(given, start, callName);
            QString names = given;
            int position = start;
            int calls = 0;
            EXPECT_EQ(all.After(0), names);
            // Relies on each call lowering the position by at least one, else the loop would not
            // end. For "Karl-Heinz Otto" the position goes from 3 to 1 to 0, so After(1) and
            // After(2) are compared and Calls() must be 2.
            while (position > 0) {
                names = AbbreviateOneGivenName(names, position, callName);
                EXPECT_EQ(all.After(++calls), names) << calls;
            }
            EXPECT_EQ(all.Calls(), calls);
        }
    }
}

TEST(NameShortening, FirstFittingStepAndLongTextsCutToAWidth)
{
    EXPECT_EQ(FirstFittingStep(0, [](int) { return true; }), 0);
    // Steps count from 1, so 0 is free to mean that no step fits.
    EXPECT_EQ(FirstFittingStep(100, [](int) { return false; }), 0);
    for (int first = 1; first <= 100; ++first) {
        int tests = 0;
        EXPECT_EQ(FirstFittingStep(100, [&](int step) { ++tests; return step >= first; }), first);
        // At most 22 tests for 100 steps, which is too few to try them all. The result can
        // therefore be relied on only if the condition, once true, stays true for all later steps.
        EXPECT_LE(tests, 8 + 2 * 7) << first;
    }
    // Ten pixels a character: a text of 5,000 characters keeps what fits beside "...".
    const TTextWidthFunction tenEach = [](const QString &t) { return int(t.size()) * 10; };
    const QString text = QString(5000, u'x');
    // For 95 pixels nine characters fit, giving six letters and the dots. For 20 the difference is
    // negative, so max() leaves the dots alone. 49990 is one character short of the full text and
    // already costs four letters.
    for (int width : {20, 30, 95, 40000, 49990})
        EXPECT_EQ(ShortenTextToWidth(tenEach, text, width),
                  text.left(std::max(0, width / 10 - 3)) + QStringLiteral("...")) << width;
    EXPECT_EQ(ShortenTextToWidth(tenEach, text, 50000), text);
}

// ---- names from free text ----------------------------------------------------------------------

TEST(NamesFromText, GedcomValuesSplitAtTheirSlashes)
{
    // The surname runs from the first slash to the last, so "/von/ Berg/" keeps its inner slash;
    // without a closing slash it takes the rest. Blanks next to the slashes are dropped, but a
    // value without slashes is passed on unchanged, blanks included.
    const struct {
        const char *value, *given, *surname, *suffix;
    } cases[] = {
        {"Johann /Müller/ jr.", "Johann", "Müller", "jr."},
        {"Johann /Müller", "Johann", "Müller", ""},
        {"Johann", "Johann", "", ""},
        {" Johann  ", " Johann  ", "", ""},
        {"/Müller/", "", "Müller", ""},
        {"Anna /von/ Berg/ x", "Anna", "von/ Berg", "x"},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        // Starting from "old" shows that all three results are overwritten, also with an empty
        // text.
        QString given = QStringLiteral("old");
        QString surname = QStringLiteral("old");
        QString suffix = QStringLiteral("old");
        SplitGedcomNameValue(QString::fromUtf8(c.value), given, surname, suffix);
        EXPECT_EQ(given, QString::fromUtf8(c.given)) << c.value;
        EXPECT_EQ(surname, QString::fromUtf8(c.surname)) << c.value;
        EXPECT_EQ(suffix, QString::fromUtf8(c.suffix)) << c.value;
    }
}

TEST(NamesFromText, FreeTypedNamesSplitBeforeTheSurname)
{
    const struct {
        // The surname starts at the first word without a capital, such as "de" or "2", and
        // otherwise at the last word. If the whole text is in lower case that rule says nothing,
        // so the last word is taken. A single word is a surname, and runs of blanks and tabs
        // between given names become one blank.
        const char *text, *given, *surname;
    } cases[] = {
        {"Anna Maria de la Cruz", "Anna Maria", "de la Cruz"},
        {"Hans von der Berg", "Hans", "von der Berg"},
        {"anna maria cruz", "anna maria", "cruz"},
        {"von Berg", "", "von Berg"},
        {"Berg", "", "Berg"},
        {"Hans  Berg", "Hans", "Berg"}, // a doubled blank does not lose the surname
        {"\tHans\t Peter Berg ", "Hans Peter", "Berg"},
        {"Ludwig 2 Berg", "Ludwig", "2 Berg"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        QString given;
        QString surname;
        SplitNameIntoGivenAndSurname(QString::fromUtf8(c.text), given, surname);
        EXPECT_EQ(given, QString::fromUtf8(c.given)) << c.text;
        EXPECT_EQ(surname, QString::fromUtf8(c.surname)) << c.text;
    }
}

TEST(NamesFromText, PrefixesCountsAndTrimming)
{
    // The first argument is the typed beginning, the second the name it is compared with. Case is
    // ignored beyond ASCII too; an empty beginning matches, but an empty name does not match a
    // typed one.
    EXPECT_TRUE(MatchesNamePrefix(QStringLiteral("Mül"), QStringLiteral("müller")));
    EXPECT_FALSE(MatchesNamePrefix(QStringLiteral("Müller"), QStringLiteral("Mül")));
    EXPECT_TRUE(MatchesNamePrefix(QString(), QStringLiteral("Berg")));
    EXPECT_TRUE(MatchesNamePrefix(QStringLiteral("ПЕТ"), QStringLiteral("Петров")));
    EXPECT_FALSE(MatchesNamePrefix(QStringLiteral("Berg"), QString()));

    // Digits and blanks do not count against lower case, which is also how "2" can begin a surname
    // above.
    EXPECT_TRUE(IsLowerCaseText(QStringLiteral("anna 2")));
    EXPECT_FALSE(IsLowerCaseText(QStringLiteral("Anna")));

    // Name parts are divided at hyphens as well, words only at blanks: Karl, Heinz and Meier
    // against Karl-Heinz and Meier.
    EXPECT_EQ(CountNameParts(QStringLiteral("Karl-Heinz Meier")), 3);
    EXPECT_EQ(CountWords(QStringLiteral("Karl-Heinz Meier")), 2);
    EXPECT_EQ(CountNameParts(QStringLiteral(" - \t")), 0);

    // A writable array, as the function changes the text in its own memory; a string literal must
    // not be passed.
    char text[] = " \t Anna Berg\t ";
    TrimBlanksInPlace(text);
    EXPECT_STREQ(text, "Anna Berg");
    char blanks[] = "  ";
    TrimBlanksInPlace(blanks);
    EXPECT_STREQ(blanks, "");
    // Null has to be accepted without any effect.
    TrimBlanksInPlace(nullptr);
}

TEST_F(PersonNames, PlaceholderPersonsFromNameTexts)
{
    // The round brackets around the text are removed before it is split. The unique_ptr owns the
    // person, which is not in the chain, and deletes it before the fixture closes the family.
    std::unique_ptr<TPerson> person(CreatePersonFromNameText(CurrentFamily().Database, QStringLiteral("(Anna Maria de la Cruz)")));
    EXPECT_EQ(person->GetGivenNames(), QStringLiteral("Anna Maria"));
    EXPECT_EQ(person->GetSurname(), QStringLiteral("de la Cruz"));
    EXPECT_EQ(db.FindPerson(QByteArrayView(person->GetXref())), person.get()); // registered ...
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 0);                        // ... but not in the chain

    std::unique_ptr<TPerson> utf8(CreatePersonFromAnsiNameText(CurrentFamily().Database, "J\xc3\xb6rg M\xc3\xbcller"));
    EXPECT_EQ(utf8->GetSurname(), QStringLiteral("Müller"));
    // The single byte f6 followed by "rg" is not valid UTF-8, so the text is read as ANSI. The
    // text above is valid UTF-8 and is taken as such.
    std::unique_ptr<TPerson> ansi(CreatePersonFromAnsiNameText(CurrentFamily().Database, "J\xf6rg M\xfcller"));
    EXPECT_EQ(ansi->GetGivenNames(), QStringLiteral("Jörg"));
    std::unique_ptr<TPerson> placeholder(CreatePersonFromNameText(CurrentFamily().Database, QStringLiteral("...")));
    // The dots are treated like any single word and become the surname.
    EXPECT_EQ(placeholder->GetSurname(), QStringLiteral("..."));
}

} // namespace
