// Privacy marks, stored coordinates, value texts and fact captions.
#include "RecordTextsFixture.h"

#include "GedcomFixture.h"
#include "common/QtPrinters.h"
#include "model/Coordinates.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/PrivacyMarks.h"
#include "model/ValueTexts.h"

#include <QLocale>

#include <memory>

namespace
{

using wzhtest::BuildNode;
using wzhtest::DumpNode;
using Node = std::unique_ptr<TMyData>;

// Builds a node that stands alone, outside any record, and hands over its ownership. Where a test
// writes node(...).get() inside a call, the node lives until the end of that full expression, so
// the pointer must not be kept.
Node node(const char *gedcom)
{
    return Node(BuildNode(gedcom));
}

// ---- privacy marks ---------------------------------------------------------------------------

TEST(PrivacyMarks, ResnOrPrivFlagMakesANodePrivate)
{
    // RESN counts as private for confidential and privacy in any case of letters, but not for
    // locked. _PRIV decides independently, so locked together with _PRIV y is private.
    const struct {
        const char *gedcom;
        bool isPrivate;
    } rows[] = {
        {"0 BIRT\n1 RESN ConFidential\n", true},
        {"0 BIRT\n1 RESN privacy\n", true},
        {"0 BIRT\n1 _PRIV Y\n", true},
        {"0 BIRT\n1 RESN locked\n", false},
        {"0 BIRT\n1 RESN locked\n1 _PRIV y\n", true},
        {"0 BIRT\n1 DATE 1900\n", false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(IsMarkedPrivate(node(r.gedcom).get()), r.isPrivate) << r.gedcom;
    EXPECT_FALSE(IsMarkedPrivate(nullptr));
}

TEST(PrivacyMarks, MarkingWritesConfidentialAndUnmarkingDropsBothMarks)
{
    Node locked = node("0 BIRT\n1 RESN locked\n1 DATE 1900\n");
    EXPECT_TRUE(SetMarkedPrivate(locked.get(), true));
    // The value locked is replaced in the same RESN node, which keeps its place before DATE; no
    // second RESN is added.
    EXPECT_EQ(DumpNode(locked.get()), "0 BIRT\n1 RESN confidential\n1 DATE 1900");

    EXPECT_FALSE(SetMarkedPrivate(locked.get(), true)) << "already private";
    EXPECT_EQ(DumpNode(locked.get()), "0 BIRT\n1 RESN confidential\n1 DATE 1900");

    Node both = node("0 BIRT\n1 RESN locked\n1 _PRIV y\n1 DATE 1900\n");
    EXPECT_TRUE(SetMarkedPrivate(both.get(), false));
    // Unmarking removes the whole RESN node, even though locked alone would not have made the fact
    // private.
    EXPECT_EQ(DumpNode(both.get()), "0 BIRT\n1 DATE 1900");
    // The result tells whether anything changed, and with both marks gone there is nothing left to
    // do.
    EXPECT_FALSE(SetMarkedPrivate(both.get(), false));
}

// ---- coordinates -----------------------------------------------------------------------------

TEST(Coordinates, StoredCoordinatesReadAsDegreesMinutesSeconds)
{
    EXPECT_EQ(GetCoordDegrees("N50.5"), 50);
    EXPECT_EQ(GetCoordMinutes("N50.5"), 30);
    EXPECT_DOUBLE_EQ(GetCoordSeconds("N50.5"), 0.0) << "no 29.99... seconds";
    // The fraction 0.1234 times 60 gives 7.404, so 7 whole minutes.
    EXPECT_EQ(GetCoordMinutes("N50.1234"), 7);
    // The remaining 0.404 minutes are 24.24 seconds, which come back rounded to one decimal.
    EXPECT_DOUBLE_EQ(GetCoordSeconds("N50.1234"), 24.2);
    // A direction letter without a readable number counts as zero, not as an error.
    EXPECT_EQ(GetCoordDegrees("N"), 0);
    EXPECT_DOUBLE_EQ(GetCoordSeconds("N"), 0.0);
    EXPECT_EQ(GetCoordDegrees("Nabc"), 0);
}

TEST(Coordinates, TypedCoordinatesGetTheirStoredForm)
{
    // Rows typed in degrees and minutes expect the decimal separator of the system locale in the
    // stored text, so it is looked up here. DmsToDecimalText below is expected to write a point.
    const QByteArray sep(1, QLocale::system().decimalPoint().at(0).toLatin1());
    // 50 + 30/60 + 15/3600 = 50.504167, given with six decimals. The last argument only puts the
    // minus sign in front.
    EXPECT_EQ(DmsToDecimalText("50", "30", "15", false), "50.504167");
    EXPECT_EQ(DmsToDecimalText("50", "30", "15", true), "-50.504167");
    EXPECT_EQ(DmsToDecimalText("", "", "", false), "");

    // A sign or a trailing letter becomes the leading direction letter: -12.5 turns into S12.5,
    // and 12.5s keeps its small s. For -7 degrees 30 minutes, 7 + 30/60 gives 7.5 and the minus
    // gives W. The literals are split after \xB0 because a hex escape would otherwise swallow the
    // digits that follow.
    const struct {
        QByteArray typed;
        bool latitude;
        QByteArray stored;
    } rows[] = {
        {"-12.5", true, "S12.5"},
        {"12.5s", true, "s12.5"},
        {"12.5\xB0", true, "N12.5"},
        {"+50.5", true, "N50.5"},
        {"50.5 S", true, "S50.5"},
        {"N50.5", true, "N50.5"},
        {"-7\xB0"
         "30'",
         false, "W7" + sep + "5"},
        {"50\xB0"
         "30'15\"N",
         true, "N50" + sep + "504167"},
        {"  ", true, ""},
    };
    for (const auto &r : rows)
        EXPECT_EQ(r.latitude ? ToGedcomLatitude(r.typed) : ToGedcomLongitude(r.typed), r.stored)
            << r.typed.data();
}

TEST(Coordinates, ReadableFormShowsDegreesMinutesSecondsAndDirection)
{
    // The seconds are written with the decimal sign of the system locale, so the expected text
    // must use the same one.
    const QString point = QLocale::system().decimalPoint();
    // The parts follow from the fraction as above: 7 minutes and 24.2 seconds. Whole seconds, as
    // in the next check, appear without a decimal.
    EXPECT_EQ(FormatCoordinateDms("N50.1234", true), "50\u00B0 7' 24" + point + "2\" N");
    EXPECT_EQ(FormatCoordinateDms("N50.5", true), "50\u00B0 30' 0\" N");
    EXPECT_EQ(FormatCoordinateDms("7.5", false), "7\u00B0 30' 0\" E")
        << "a longitude without letter lies east";
    // Text that holds no coordinate gives an empty result, the same as an empty input.
    EXPECT_EQ(FormatCoordinateDms("somewhere", true), "");
    EXPECT_EQ(FormatCoordinateDms("", true), "");
}

// ---- value texts -----------------------------------------------------------------------------

class ValueTexts : public wzhtest::RecordTextsTest
{
};

TEST_F(ValueTexts, RelationsAreShownAndStoredLanguageNeutral)
{
    Node asso = node("0 _ASSO @I2@\n1 RELA Godparent\n");
    EXPECT_EQ(GetRelaDisplayText(asso.get()), "Godparent") << "the _ASSO relation uses the ASSO texts";
    // The stored value is a key with underscores, which the display text replaces.
    EXPECT_EQ(GetRelaDisplayText(node("0 ASSO @I2@\n1 RELA Witness_of_Marriage\n").get()),
              "Witness of marriage");
    EXPECT_EQ(GetRelaDisplayText(node("0 ASSO @I2@\n1 RELA Cousin\n").get()), "Cousin")
        << "unknown: as stored";
    // An empty RELA still shows the general word Relation, while a missing RELA shows nothing.
    EXPECT_EQ(GetRelaDisplayText(node("0 ASSO @I2@\n1 RELA\n").get()), "Relation");
    EXPECT_EQ(GetRelaDisplayText(node("0 ASSO @I2@\n").get()), "");

    Node plain = node("0 ASSO @I2@\n1 RELA Cousin\n");
    // The typed text is matched without regard to case and turned back into its key, so the file
    // does not depend on the display language.
    EXPECT_TRUE(SetRelaFromDisplayText(plain.get(), QStringLiteral("witness of marriage")));
    EXPECT_EQ(plain->GetValueAt("RELA"), "Witness_of_Marriage");
    EXPECT_FALSE(SetRelaFromDisplayText(plain.get(), QStringLiteral("Witness of marriage"))) << "unchanged";

    Node fresh = node("0 ASSO @I2@\n");
    // A missing RELA node is created on the way.
    EXPECT_TRUE(SetRelaFromDisplayText(fresh.get(), QStringLiteral("Godparent")));
    EXPECT_EQ(DumpNode(fresh.get()), "0 ASSO @I2@\n1 RELA Godparent");

    // Display treats _ASSO like ASSO, but storing does not: the text is kept as typed.
    Node underscored = node("0 _ASSO @I2@\n");
    SetRelaFromDisplayText(underscored.get(), QStringLiteral("Witness of marriage"));
    EXPECT_EQ(underscored->GetValueAt("RELA"), "Witness of marriage") << "no key is formed with _ASSO";
}

TEST_F(ValueTexts, TaskStatusTextsAndCodes)
{
    // Old digits and words lead to the same results: 1 and completed are both done. An unknown
    // word is shown as stored with index 99 and state 0, whereas a missing status has the same
    // index but state -1, so only the state tells these two apart.
    const struct {
        const char *task;
        const char *text;
        int index;
        int state;
    } rows[] = {
        {"0 _TODO\n1 STAT 0\n", "open", 0, 0},
        {"0 _TODO\n1 STAT 1\n", "done", 2, 2},
        {"0 _TODO\n1 STAT Pending\n", "in progress", 1, 1},
        {"0 _TODO\n1 STAT completed\n", "done", 2, 2},
        {"0 _TODO\n1 STAT waiting\n", "waiting", 99, 0},
        {"0 _TODO\n1 DESC no status\n", "", 99, -1},
    };
    for (const auto &r : rows) {
        Node task = node(r.task);
        EXPECT_EQ(GetTaskStatusText(task.get()), r.text) << r.task;
        EXPECT_EQ(GetTaskStatusIndex(task.get()), r.index) << r.task;
        EXPECT_EQ(GetTaskStatusState(task.get()), r.state) << r.task;
    }
}

TEST_F(ValueTexts, QualityRoleSexAndSecondDate)
{
    // Blanks and line ends around the value are ignored; an unknown value comes back trimmed, as
    // the 7 below shows.
    EXPECT_EQ(GetQuayLangText(QStringLiteral(" 3\r\n")), "primary evidence");
    EXPECT_EQ(GetQuayLangText(QStringLiteral(" 7 ")), "7");
    EXPECT_EQ(GetRoleLangText(QStringLiteral("HUSB")), "Husband");
    EXPECT_EQ(GetRoleLangText(QStringLiteral("Bystander")), "Bystander");

    // Both tasks have the same content and differ only in the record they hang in, which is what
    // decides. They must therefore be loaded as part of records, since a lone node has no owner to
    // look at.
    wzhtest::LoadPersons(db,
                         "0 @I1@ INDI\n1 _TODO\n2 _DATE2 1900\n0 @R1@ _RESEARCH\n1 _TODO\n2 _DATE2 1900\n");
    EXPECT_FALSE(HasDate2(indi("@I1@")->FindChild("_TODO"))) << "tasks of persons show DATE";
    EXPECT_TRUE(HasDate2(rec("_RESEARCH", "@R1@")->FindChild("_TODO")));
}

// ---- fact captions ---------------------------------------------------------------------------

class FactCaptions : public wzhtest::RecordTextsTest
{
};

TEST_F(FactCaptions, ShortAndLongFormsPerTag)
{
    wzhtest::LoadPersons(db, R"(
0 @I1@ INDI
1 BIRT
1 CHR
1 BAPM
1 CONF
1 DEAT Y
1 BURI
1 EVEN
2 TYPE Emigration
1 EVEN
1 OCCU Farmer
2 TYPE main
2 RELI catholic
1 RESI
2 PHON 123
2 SOUR @S1@
1 RESI
2 PHON 123
2 DATE 1900
1 ASSO @I2@
2 RELA Godparent
1 _UNKNOWN x
)");
    // child is the offset from BIRT, so the rows must follow the order of the facts above. RESI at
    // 9 has only a phone number and a source and is a contact; the date at 10 makes it a
    // residence. The religion at 8 appears only in the long form, and an unknown tag has no
    // caption at all.
    const struct {
        int child;
        const char *shortForm;
        const char *longForm;
    } rows[] = {
        {0, "*", "Birth"},
        {1, "~", "Christening"},
        {2, "Baptism:", "Baptism"},
        {3, "blessed", "Confirmation"},
        {4, "+", "Death"},
        {5, "[]", "Burial"},
        {6, "Emigration:", "Emigration"},
        {7, "Event:", "Event"},
        {8, "Occupation:", "Occupation (catholic)"},
        {9, "Contact:", "Contact"},
        {10, "Residence:", "Residence"},
        {11, "Godparent:", "Godparent"},
        {12, "", ""},
    };
    TMyData *person = indi("@I1@");
    const int first = person->IndexOfChildTag("BIRT"); // after the RIN the person adds
    auto fact = [&](int i) { return person->GetChild(first + i); };
    for (const auto &r : rows) {
        TMyData *fact = person->GetChild(first + r.child);
        EXPECT_EQ(GetFactCaption(fact, true), QString::fromUtf8(r.shortForm)) << r.child;
        EXPECT_EQ(GetFactCaption(fact, false), QString::fromUtf8(r.longForm)) << r.child;
    }
    // The last argument appends the value of the fact in brackets, here Farmer.
    EXPECT_EQ(BuildFactCaption(fact(8), false, true), "Occupation (catholic) (Farmer)");
    EXPECT_EQ(BuildFactCaption(fact(4), false, true), "Death") << "a value Y is not shown";
    // The type becomes part of the key for EVEN, because the tag alone does not tell the kind of
    // event. For OCCU the type main is left out.
    EXPECT_EQ(GetFactKindKey(fact(6)), "EVEN.Emigration");
    EXPECT_EQ(GetFactKindKey(fact(8)), "OCCU");
}

TEST_F(FactCaptions, UserDefinedEventsAreNamedByTheCatalogue)
{
    // An entry maps the tag and type to two texts parted by a tab, and the first of them serves as
    // the caption.
    GetGedcomTagInfo()->IndiEventTexts.Add("EVEN.Ausw=Moving abroad\tLeft the country");
    GetGedcomTagInfo()->IndiEventTexts.Add("EVEN.Broken=no tab here");
    wzhtest::LoadPersons(db, "0 @I1@ INDI\n1 EVEN\n2 TYPE Ausw\n1 EVEN\n2 TYPE Broken\n");
    EXPECT_EQ(GetFactCaption(indi("@I1@")->FindNthChild("EVEN", 0), true), "Moving abroad:");
    EXPECT_EQ(GetFactCaption(indi("@I1@")->FindNthChild("EVEN", 1), false), "Broken")
        << "a malformed entry: the type";
}

TEST_F(FactCaptions, MarriageCaptionsTakeTheNextCaptionOnce)
{
    wzhtest::LoadPersons(db, R"(
0 @F1@ FAM
1 MARR
2 DATE 1900
1 MARR
2 DATE 1910
0 @F2@ FAM
1 MARR
2 DATE 1900
2 TYPE NOT MARRIED
2 NOTE why
1 DIV
)");
    TMyData *f1 = rec("FAM", "@F1@");
    // The caption is used up by the first marriage asked for; the second falls back to the usual
    // sign.
    SetNextMarriageCaption(QStringLiteral("oo II."));
    EXPECT_EQ(GetFactCaptionText(f1->GetChild(0)), "oo II.");
    EXPECT_EQ(GetFactCaptionText(f1->GetChild(1)), "oo");

    TMyData *f2 = rec("FAM", "@F2@");
    TMyData *marr = f2->GetChild(0);
    // The type NOT MARRIED changes the sign. Asking for the caption also marks MARR and its NOTE
    // as written, so this call must come before the check of the marks.
    EXPECT_EQ(GetFactCaptionText(marr), "o-o");
    EXPECT_TRUE(marr->GetOutputMark() && marr->FindChild("NOTE")->GetOutputMark())
        << "the unmarried couple's MARR is written as nothing more";
    EXPECT_EQ(GetFactCaptionText(f2->GetChild(1)), "o|o");

    // The symbol differs from the usual oo, so the result below can only come from the settings.
    Settings().Textbausteine.geheiratet = QStringLiteral("\u26AD");
    SetNextMarriageCaption(QString());
    EXPECT_EQ(GetFactCaptionText(f1->GetChild(0)), QStringLiteral("\u26AD"))
        << "an empty next caption stands for the married symbol of the settings";
}

TEST_F(FactCaptions, TypeTextsAreLookedUpWithTheirParentTag)
{
    // The same kind of value is read by its parent: married under NAME becomes married name. The
    // longer Religious marriage and the plain religious give one text, and a fact without TYPE
    // gives an empty one.
    const struct {
        const char *gedcom;
        const char *text;
    } rows[] = {
        {"0 MARR\n1 TYPE Religious marriage\n", "religious"},
        {"0 MARR\n1 TYPE religious\n", "religious"},
        {"0 MARR\n1 TYPE civil\n", "civil"},
        {"0 NAME\n1 TYPE married\n", "married name"},
        {"0 OCCU\n1 TYPE main\n", "main"},
        {"0 OCCU\n", ""},
    };
    for (const auto &r : rows)
        EXPECT_EQ(GetTypeDisplayText(node(r.gedcom).get()), r.text) << r.gedcom;
}

} // namespace
