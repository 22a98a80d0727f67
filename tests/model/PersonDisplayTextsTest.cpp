// Life summaries, age texts, names by the name-order flags and settings, the
// navigator's summary and life span, match counts and unique ids.
#include "RecordTextsFixture.h"

#include "GedcomFixture.h"
#include "common/QtPrinters.h"
#include "localisation/LangDateContext.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QDate>

namespace
{

// Hans has four FAMS lines, and each gives the texts a different case: F1 is married in 1925 and
// divorced, F2 has a MARR without date, F3 has no MARR, and no record in this text is called F9.
// Only F1 has CHIL lines, so every "2 Children" below comes from Karl and Emil. Karl has no SEX
// line, and the sex code test depends on that.
const char *const PersonDisplayTextsTestFamily = R"(
0 @I1@ INDI
1 NAME Hans Peter /Berg/
2 GIVN Hans Peter
2 SURN Berg
2 _RUFNAME Peter
1 SEX M
1 RELI catholic
1 OCCU Farmer
1 BIRT
2 DATE 1900
2 PLAC Bonn
1 DEAT
2 DATE 1970
1 FAMS @F1@
1 FAMS @F2@
1 FAMS @F3@
1 FAMS @F9@
0 @I2@ INDI
1 NAME Anna /Klein/
2 GIVN Anna
2 SURN Klein
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME Eva /Roth/
2 GIVN Eva
2 SURN Roth
1 FAMS @F2@
0 @I4@ INDI
1 NAME Grete /Gans/
2 GIVN Grete
2 SURN Gans
1 FAMS @F3@
0 @I5@ INDI
1 NAME Karl /Berg/
2 GIVN Karl
2 SURN Berg
0 @I6@ INDI
1 NAME Emil /Berg/
2 GIVN Emil
2 SURN Berg
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 1925
2 PLAC Köln
1 DIV
2 DATE 1930
1 CHIL @I5@
1 CHIL @I6@
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 MARR Y
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I4@
)";

class DisplayTexts : public wzhtest::RecordTextsTest
{
protected:
    DisplayTexts()
    {
        // The dates below are written day first, whatever the machine's own format.
        SetFamilyDateFormat({u'.', QByteArrayLiteral("dd.MM.yyyy")});
        wzhtest::LoadPersons(db, PersonDisplayTextsTestFamily);
        // The name tests start from the full given names "Hans Peter"; with this setting on, the
        // call name "Peter" would already appear in the first list names.
        Settings().Allgemein.RufnameOnly = false;
    }
    // The date format is not a member of the fixture, so it has to be reset here or it would carry
    // over into tests that run later.
    ~DisplayTexts() override { ResetFamilyDateFormat(); }

    // Builds one INDI record from bare GEDCOM lines and returns the loaded person. Each line in
    // `lines` must end with a line break; "1 DEAT Y\n" with "@I23@" becomes "0 @I23@ INDI\n1 DEAT
    // Y\n". An empty string gives a person without any events. Use an xref that is still free,
    // since the result is looked up by it.
    TPerson *person(const char *xref, const char *lines)
    {
        wzhtest::LoadPersons(db, (QByteArray("0 ") + xref + " INDI\n" + lines).constData());
        return p(xref);
    }
};

TEST_F(DisplayTexts, LifeSummaryWithAgeChildrenAndMarriage)
{
    TPerson *hans = p("@I1@");
    // The plain summary puts the count of children in parentheses; with the age, the parentheses
    // go to the age (1970 - 1900 = 70) and the count moves to a line of its own.
    EXPECT_EQ(GetLifeSummaryText(hans, false), "1900 - 1970 (2 Children)");
    EXPECT_EQ(GetLifeSummaryTextWithAge(hans), "1900 - 1970 (70 Years)\n2 Children");
    // The marriage line depends on the family passed in, not on the person's first one: the same
    // Hans gets "oo 1925", "oo ..." or no line for F1, F2 and F3.
    EXPECT_EQ(GetLifeSummaryTextWithMarriage(hans, rec("FAM", "@F1@")),
              "1900 - 1970 (70 Years)\n2 Children\noo 1925");
    EXPECT_EQ(GetLifeSummaryTextWithMarriage(hans, rec("FAM", "@F2@")),
              "1900 - 1970 (70 Years)\n2 Children\noo ...")
        << "a married family without date";
    EXPECT_EQ(GetLifeSummaryTextWithMarriage(hans, rec("FAM", "@F3@")), "1900 - 1970 (70 Years)\n2 Children")
        << "no marriage line for an unmarried couple";
    EXPECT_EQ(GetLifeSummaryTextWithWords(hans, true, true, QString(), QString()), "1900 - 1970 (70 Years)")
        << "no words, no count";
    EXPECT_EQ(GetLifeSummaryTextEx(hans, true, false), " (70 Years)\n2 Children") << "age without dates";
    EXPECT_EQ(GetLifeSummaryTextWithMarriage(p("@I3@"), rec("FAM", "@F2@")), "")
        << "no children: no marriage line either";
    EXPECT_EQ(GetLifeSummaryText(nullptr, true), "");
}

TEST_F(DisplayTexts, LifeDatesStandInForEachOther)
{
    // Parentheses mark a date that stands in for another: CHR for a missing birth, BURI for a
    // missing death. The "..." for an unknown start appears only when there is an end to show, so
    // a lone christening gets no dash and a person without events gives an empty text.
    const struct {
        const char *lines;
        const char *summary;
    } rows[] = {
        {"1 CHR\n2 DATE 3.5.1801\n", "(3.5.1801)"},
        {"1 DEAT\n2 DATE 1870\n", "... - 1870"},
        {"1 BURI\n2 DATE 1870\n", "... - (1870)"},
        {"1 BIRT\n2 DATE 1800\n1 BURI\n2 DATE 1870\n", "1800 - (1870)"},
        {"", ""},
    };
    // The counter is raised before use, so the five rows become @I11@ to @I15@ and do not meet the
    // fixture's @I1@ to @I6@.
    int n = 10;
    for (const auto &r : rows) {
        const QByteArray xref = "@I" + QByteArray::number(++n) + '@';
        EXPECT_EQ(GetLifeSummaryText(person(xref.constData(), r.lines), false), QString::fromUtf8(r.summary))
            << r.lines;
    }
}

TEST_F(DisplayTexts, AgeTexts)
{
    // Without a death the age runs up to the current day, so the birth date has to be computed
    // from today. Exactly one year back gives 1 and with it the singular "Year".
    const QDate today = QDate::currentDate();
    TPerson *baby =
        person("@I20@", ("1 BIRT\n2 DATE " + displayDate(today.addYears(-1)).toUtf8() + "\n").constData());
    EXPECT_EQ(GetAgeText(baby), "1 Year");
    // The christening replaces the birth, so 1912 - 1900 = 12 is only approximate and gets the
    // "~".
    EXPECT_EQ(GetAgeText(person("@I21@", "1 CHR\n2 DATE 1900\n1 DEAT\n2 DATE 1912\n")), "~ 12 Years");
    EXPECT_EQ(GetAgeText(person("@I22@", "1 CHR\n2 DATE 1900\n1 DEAT\n2 DATE 1900\n")), "0 Years")
        << "an approximate 0 is not marked";
    EXPECT_EQ(GetAgeText(person("@I23@", "1 DEAT Y\n")), "");
    EXPECT_EQ(GetAgeText(nullptr), "");
}

TEST_F(DisplayTexts, NamesByTheNameOrder)
{
    TPerson *hans = p("@I1@");
    // The second argument puts the given names first, the third reduces them to the _RUFNAME
    // "Peter". The comma appears only in the form with the surname in front.
    EXPECT_EQ(GetPersonDisplayName(hans, true, false), "Hans Peter Berg");
    EXPECT_EQ(GetPersonDisplayName(hans, false, false), "Berg, Hans Peter");
    EXPECT_EQ(GetPersonDisplayName(hans, true, true), "Peter Berg");
    EXPECT_EQ(GetPersonDisplayName(hans, false, true), "Berg, Peter");
    EXPECT_EQ(GetPersonDisplayName(nullptr, true, false), "...");

    EXPECT_EQ(GetPersonListName(hans, false, false), "Berg, Hans Peter");
    EXPECT_EQ(GetPersonListName(hans, true, false), "Hans Peter Berg") << "the child form";
    // Both settings live outside the fixture, so they are put back by hand before the info texts
    // below, which expect full names with surname. EXPECT checks carry on after a failure, so the
    // lines that restore them are still reached.
    Settings().Allgemein.NoSurname3 = true;
    EXPECT_EQ(GetPersonListName(hans, false, false), "Hans Peter") << "children without surname";
    EXPECT_EQ(GetPersonListName(nullptr, false, false), "");
    Settings().Allgemein.RufnameOnly = true;
    EXPECT_EQ(GetPersonListName(hans, false, false), "Peter") << "the call name alone by the setting";
    Settings().Allgemein.NoSurname3 = false;
    Settings().Allgemein.RufnameOnly = false;

    EXPECT_EQ(GetPersonInfoText(hans), "Hans Peter Berg\n1900 - 1970 (70 Years)\n2 Children");
    EXPECT_EQ(GetPersonInfoTextEx(hans, false), "Berg, Hans Peter\n1900 - 1970 (70 Years)\n2 Children");
    EXPECT_EQ(BuildPersonInfoText(hans, true, rec("FAM", "@F1@")),
              "Hans Peter Berg\n1900 - 1970 (70 Years)\n2 Children\noo 1925");
    // The brackets hold the summary without age. Karl has neither dates nor children, so his
    // summary is empty and the brackets go with it.
    EXPECT_EQ(GetPersonNameWithLifeSummary(hans), "Berg, Hans Peter [1900 - 1970 (2 Children)]");
    EXPECT_EQ(GetPersonNameWithLifeSummary(p("@I5@")), "Berg, Karl");
    EXPECT_EQ(GetPersonNameWithLifeSummary(p("@I2@")), "Klein, Anna [2 Children]")
        << "without dates the count of children needs no parentheses inside the brackets";
}

TEST_F(DisplayTexts, SexAndQualityTexts)
{
    // Each value goes through both functions. The sex letter is accepted in either case and other
    // non-empty values become "unknown", while the quality text replaces a value it knows, such as
    // "2", and hands back the rest unchanged.
    const struct {
        const char *value;
        const char *sex;
        const char *quay;
    } rows[] = {
        {"m", "male", "m"},
        {"F", "female", "F"},
        {"x", "unknown", "x"},
        {"", "", ""},
        {"2", "unknown", "secondary evidence"},
        {"4", "unknown", "4"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(GetSexDisplayText(QString::fromLatin1(r.value)), QString::fromLatin1(r.sex)) << r.value;
        EXPECT_EQ(GetQuayDisplayText(QString::fromLatin1(r.value)), QString::fromLatin1(r.quay)) << r.value;
    }
    EXPECT_EQ(GetSexCodeOrUnknown(p("@I1@")), SexMale);
    // A person without a SEX line and no person at all give different codes, so a caller can tell
    // the two apart.
    EXPECT_EQ(GetSexCodeOrUnknown(p("@I5@")), SexNone);
    EXPECT_EQ(GetSexCodeOrUnknown(nullptr), SexOther);
}

TEST_F(DisplayTexts, NavigatorSummaryPerNameOrder)
{
    // Families follow the order of the FAMS lines. Only married ones take a Roman number: F1 is
    // I., F2 is II., F3 gets the unmarried sign, and F9 leaves no line. The divorce sign comes
    // after the partner's name, and the death closes the text.
    const QString families = "oo I. Köln 1925 Anna Klein (o|o)\r\n"
                             "oo II. Eva Roth\r\n"
                             "o-o Grete Gans\r\n"
                             "+ 1970";
    EXPECT_EQ(p("@I1@")->BuildSummaryText(),
              "Berg, Hans Peter\r\ncatholic, Farmer\r\n* Bonn 1900\r\n" + families);
    // The numbered caption of the second marriage, which its MARR without date never took, is
    // not handed to the marriage of a family written later.
    EXPECT_EQ(GetFactCaptionText(rec("FAM", "@F1@")->FindChild("MARR")), "oo");
    // The flag changes the head line only; partners are written given name first either way. It
    // stays on for the rest of this test, and "Anna Klein" and "Otto Wolf" below depend on it.
    Settings().Allgemein.VornamenZuerstImNavigator = true;
    EXPECT_EQ(p("@I1@")->BuildSummaryText(),
              "Hans Peter Berg\r\ncatholic, Farmer\r\n* Bonn 1900\r\n" + families);

    EXPECT_EQ(p("@I2@")->BuildSummaryText(), "Anna Klein\r\noo Köln 1925 Hans Peter Berg (o|o)")
        << "one marriage: the plain symbol";

    // A marriage without partner, an unmarried couple between the numbered marriages, and a
    // divorce without date.
    wzhtest::LoadPersons(db, "0 @I7@ INDI\n1 NAME Otto /Wolf/\n2 GIVN Otto\n2 SURN Wolf\n"
                             "1 FAMS @F4@\n1 FAMS @F5@\n1 FAMS @F6@\n"
                             "0 @F4@ FAM\n1 HUSB @I7@\n1 MARR\n2 DATE 1950\n"
                             "0 @F5@ FAM\n1 HUSB @I7@\n1 WIFE @I2@\n"
                             "0 @F6@ FAM\n1 HUSB @I7@\n1 WIFE @I3@\n1 MARR\n2 PLAC Wien\n1 DIV Y\n");
    // F4 has no wife, so "..." takes the place of her name. F5 uses up no number, which makes F6
    // the second marriage, and DIV Y is enough for the divorce sign.
    EXPECT_EQ(p("@I7@")->BuildSummaryText(),
              "Otto Wolf\r\noo I. 1950 ...\r\no-o Anna Klein\r\noo II. Wien Eva Roth (o|o)");
}

TEST_F(DisplayTexts, LifeSpans)
{
    // The last column cuts dates to years and keeps the parentheses: (3.5.1801) becomes (1801).
    // DEAT Y without a date still opens an end, "1800 - ...", while a birth alone stays "1990".
    // Without events the span is "...", where the life summary is empty.
    const struct {
        const char *lines;
        const char *full;
        const char *years;
    } rows[] = {
        {"1 DEAT\n2 DATE 4.5.1900\n", "... - 4.5.1900", "... - 1900"},
        {"1 BIRT\n2 DATE 1990\n", "1990", "1990"},
        {"1 BIRT\n2 DATE 1800\n1 DEAT Y\n", "1800 - ...", "1800 - ..."},
        {"1 CHR\n2 DATE 3.5.1801\n1 BURI\n2 DATE 1870\n", "(3.5.1801) - (1870)", "(1801) - (1870)"},
        {"", "...", "..."},
    };
    int n = 30;
    for (const auto &r : rows) {
        const QByteArray xref = "@I" + QByteArray::number(++n) + '@';
        TPerson *someone = person(xref.constData(), r.lines);
        EXPECT_EQ(someone->GetLifeSpanText(false), QString::fromUtf8(r.full)) << r.lines;
        EXPECT_EQ(someone->GetChartLifeSpanText(true), QString::fromUtf8(r.years)) << r.lines;
    }
}

TEST_F(DisplayTexts, MatchCountsAndUniqueIds)
{
    // The counts under _INET are added up, 3 + 4 = 7 in the second record. A value that is no
    // number gives -1, which the text shows as "?".
    EXPECT_EQ(person("@I40@", "1 _INET\n2 _MHRM 3\n")->GetMatchCount(), 3);
    EXPECT_EQ(person("@I41@", "1 _INET\n2 _MHRM 3\n2 _MHSM 4\n")->GetMatchCount(), 7);
    TPerson *none = person("@I42@", "1 _INET\n2 _MHRM many\n");
    EXPECT_EQ(none->GetMatchCount(), -1);
    EXPECT_EQ(none->GetMatchCountText(), "Internet search\nMyHeritage: ?");
    EXPECT_EQ(p("@I40@")->GetMatchCountText(), "Internet search\nMyHeritage: 3");

    TPerson *stored = p("@I1@");
    stored->SetValueAt("_UID", QStringLiteral("ABC"));
    EXPECT_EQ(stored->GetUidOrNew(), "ABC");
    TPerson *fresh = p("@I2@");
    // A _UID already in the record would be returned as it is, so it is removed to force a new
    // one.
    fresh->GetIndiNode()->DeleteAt("_UID");
    const QString before = wzhtest::DumpNode(fresh->GetIndiNode());
    const QString first = fresh->GetUidOrNew();
    // 36 characters is the length of a UUID written with hyphens and without braces: 32 hex digits
    // and 4 hyphens.
    EXPECT_EQ(first.size(), 36);
    EXPECT_NE(fresh->GetUidOrNew(), first);
    EXPECT_EQ(wzhtest::DumpNode(fresh->GetIndiNode()), before) << "the new id is not stored";
}

} // namespace
