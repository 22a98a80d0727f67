// The person data text with its name line, events, numbered marriages, partners,
// notes and citations; the family and report texts and the printing of unwritten facts.
#include "RecordTextsFixture.h"

#include "GedcomFixture.h"
#include "common/QtPrinters.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/ListWriterServices.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonDataText.h"
#include "model/RecordRenderer.h"
#include "model/ReportTexts.h"

#include <QDate>
#include <QStringList>

namespace
{

// Supplies the records that most tests below render to text and compare with exact strings, along
// with the output marks that rendering leaves on the nodes. Hans (@I1@) has two names and two
// marriages, so his marriages get numerals, while Karl and Lina share a single one. @I6@ has no
// NAME, one family with a divorce but no MARR, and one (@F5@) that names two other people. Anna is
// the wife in @F4@ although her own record lists only @F1@.
const char *const PersonDataTextTestFamily = R"(
0 @I1@ INDI
1 NAME Hans /Berg/
2 GIVN Hans
2 SURN Berg
2 TYPE birth
1 NAME Hannes /Berg/
2 GIVN Hannes
2 SURN Berg
1 SEX M
1 RELI catholic
1 OCCU Farmer
1 BIRT
2 DATE 1900
2 PLAC Bonn
1 DEAT
2 DATE 1970
1 EDUC School
1 NOTE Personal note
1 SOUR @S1@
1 FAMS @F1@
1 FAMS @F2@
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
1 SEX F
1 FAMS @F2@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 1925
2 PLAC Köln
1 ENGA
2 DATE 1924
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 MARR
2 DATE 1950
0 @S1@ SOUR
1 TITL Church book
0 @I4@ INDI
1 NAME Karl /Kurz/
2 GIVN Karl
2 SURN Kurz
1 BIRT
2 DATE 1800
1 FAMS @F3@
0 @I5@ INDI
1 NAME Lina /Lang/
2 GIVN Lina
2 SURN Lang
1 BIRT
2 DATE 1805
1 FAMS @F3@
0 @F3@ FAM
1 HUSB @I4@
1 WIFE @I5@
1 MARR
2 DATE 1825
0 @I6@ INDI
1 SEX M
1 FAMS @F4@
1 FAMS @F5@
0 @F4@ FAM
1 HUSB @I6@
1 WIFE @I2@
1 DIV
2 DATE 1930
0 @F5@ FAM
1 HUSB @I8@
1 WIFE @I9@
0 @I8@ INDI
0 @I9@ INDI
)";

class PersonDataText : public wzhtest::RecordTextsTest
{
protected:
    // GoogleTest builds a new fixture object for each test, so this load runs before every test
    // body.
    PersonDataText() { wzhtest::LoadPersons(db, PersonDataTextTestFamily); }
};

TEST_F(PersonDataText, EverythingOnceWithNumberedMarriages)
{
    // Blocks are separated by an empty line, and within an event line the place comes before the
    // date. The TYPE of the first NAME appears in brackets, and religion and occupation continue
    // the name line instead of getting lines of their own.
    const QString expected = "Berg, Hans (birth name), Berg, Hannes, catholic, Farmer\r\n"
                             "* Bonn 1900\r\n"
                             "+ 1970\r\n"
                             "\r\n"
                             "Education: School\r\n"
                             "\r\n"
                             "oo I. Köln 1925 Klein, Anna\r\n"
                             "Engagement: 1924\r\n"
                             "\r\n"
                             "oo II. 1950 Roth, Eva\r\n"
                             "\r\n"
                             "Personal note\r\n"
                             "Source: Church book";
    EXPECT_EQ(p("@I1@")->GetDataText(false, true, true).toStdString(), expected.toStdString());
    EXPECT_EQ(p("@I1@")->GetDataText(false, true, true), expected) << "the marks are cleared first";
    // A marriage read on its own has no numeral, even straight after Hans's two were written as I.
    // and II.
    EXPECT_EQ(GetFactCaptionText(rec("FAM", "@F3@")->FindChild("MARR")), "oo");
}

TEST_F(PersonDataText, PrivacyLevelOneKeepsNameLineAndMarriages)
{
    // The last argument is the privacy mask. With 1 the name line keeps religion and occupation
    // and the marriages keep their numerals and partners, but dates, places and the other events
    // drop out.
    const QString text = p("@I1@")->GetDataTextMasked(nullptr, false, false, false, false, 1);
    EXPECT_TRUE(text.startsWith("Berg, Hans (birth name), Berg, Hannes, catholic, Farmer\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("oo I. Klein, Anna")) << text.toStdString();
    EXPECT_TRUE(text.contains("oo II. Roth, Eva")) << text.toStdString();
    // The words are decoded as UTF-8 because one of them contains an umlaut.
    for (const char *hidden : {"1900", "1970", "Bonn", "Köln", "Education", "Engagement"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(hidden))) << hidden;

    // With mask 0 the line break comes directly after the names, which proves that religion and
    // occupation are gone as well.
    const QString nameOnly = p("@I1@")->GetDataTextMasked(nullptr, false, false, false, false, 0);
    EXPECT_TRUE(nameOnly.startsWith("Berg, Hans (birth name), Berg, Hannes\r\n")) << nameOnly.toStdString();
}

TEST_F(PersonDataText, PartnerDataWithLinkAndEmphasisMarks)
{
    // Receives the persons behind the link marks \x07 and \x08. Karl's own name is marked too, yet
    // only his partner ends up in the list.
    QList<TPerson *> persons;
    const QString text = GetPersonDataTextAll(indi("@I4@"), &persons, false, true, true, true, true);
    EXPECT_TRUE(text.startsWith("\x07Kurz, Karl\x08* 1800")) << text.toStdString();
    EXPECT_TRUE(text.contains("oo 1825\r\n\r\n\x07\x10Lang, Lina\x11\x08* 1805")) << text.toStdString();
    EXPECT_EQ(persons, QList<TPerson *>({p("@I5@")})) << "the partner takes the marriage line's empty entry";

    persons.clear();
    // Only the sixth argument differs from the call above. Without it Lina stays on the marriage
    // line, with emphasis marks \x10 and \x11 but no link marks.
    const QString shortText = GetPersonDataTextAll(indi("@I4@"), &persons, false, true, true, false, true);
    EXPECT_TRUE(shortText.contains("oo 1825 \x10Lang, Lina\x11")) << shortText.toStdString();
    EXPECT_FALSE(shortText.contains("1805")) << "the partner's own data only with marriage lines";
}

TEST_F(PersonDataText, MissingNamesPartnersAndMarriages)
{
    // Neither family has a MARR, so both get the unmarried symbol and no numeral. Anna is found
    // through the WIFE line of @F4@, since her own record does not list that family.
    const QString text = p("@I6@")->GetDataText(false, true, true);
    EXPECT_EQ(text.toStdString(), std::string("...\r\n\r\no-o Klein, Anna\r\no|o 1930\r\no-o ..."))
        << "no NAME gives \"...\"; no MARR is not married; a family naming two others gives no partner";
    // The unmarried symbol of the last family is not handed to a married couple written later.
    EXPECT_EQ(GetFactCaptionText(rec("FAM", "@F3@")->FindChild("MARR")), "oo");
    // The person list may be null; the link marks are written all the same.
    EXPECT_TRUE(GetPersonDataTextAll(indi("@I6@"), nullptr, false, true, true, false, true)
                    .startsWith("\x07...\x08"));
}

TEST_F(PersonDataText, PrivateRecordGivesNothing)
{
    // The restriction alone changes nothing. The text becomes empty only once the print setting
    // below is switched on as well.
    indi("@I1@")->AddChild("RESN", QStringLiteral("confidential"));
    EXPECT_FALSE(p("@I1@")->GetDataText(false, true, true).isEmpty());
    Settings().Druck.NoPrintPrivacy = true;
    EXPECT_EQ(p("@I1@")->GetDataText(false, true, true), "");
    EXPECT_TRUE(indi("@I1@")->FindChild("BIRT")->GetOutputMark());
}

TEST_F(PersonDataText, NamesAndTagInstances)
{
    // The index counts from zero, so this is the second NAME, Hannes.
    TMyData *second = indi("@I1@")->FindNthChild("NAME", 1);
    second->AddChild("_RUFNAME", QStringLiteral("Hannes"));
    second->AddChild("NOTE", QStringLiteral("called so at school"));
    // The literals are split after \x01 because a hex escape takes in every hex digit that
    // follows, and the B of Berg would be read as part of it. \x01 and \x02 enclose the surname,
    // \x05 and \x06 the _RUFNAME.
    EXPECT_EQ(p("@I1@")->GetNamesText(QStringLiteral(" / ")).toStdString(),
              std::string("Hans \x01"
                          "Berg\x02 (birth name) / \x05Hannes\x06 \x01"
                          "Berg\x02"));
    // Removes the marks left by the call before, so the next builder starts from unwritten nodes.
    // It puts the surname first and appends the note that GetNamesText left out.
    p("@I1@")->ClearOutputMarks();
    EXPECT_EQ(BuildNamesText(indi("@I1@"), QString(), false, true, QStringLiteral("; "), true),
              "Berg, Hans (birth name); Berg, Hannes, called so at school");

    p("@I1@")->ClearOutputMarks();
    EXPECT_EQ(BuildTagInstancesText(indi("@I1@"), "NOTE", QStringLiteral(" | "), false, false, false), "");
    EXPECT_TRUE(indi("@I1@")->FindChild("NOTE")->GetOutputMark()) << "marked also without rendering";
    EXPECT_EQ(GetTagInstancesText(indi("@I1@"), "NOTE", QStringLiteral(" | "), false, false), "Personal note")
        << "rendered even when marked before";
}

TEST_F(PersonDataText, LivingPersonsHiddenByThePrivacySettings)
{
    // The birth year is counted back from today, so Jan stays 30 years old or just under it
    // whenever the test runs.
    const QByteArray born = QByteArray::number(QDate::currentDate().year() - 30);
    // This load adds Jan to the records of the fixture; @I1@ is still needed at the end of the
    // test.
    wzhtest::LoadPersons(db, "0 @I7@ INDI\n1 NAME Jan /Neu/\n2 GIVN Jan\n2 SURN Neu\n1 OCCU Baker\n"
                             "1 BIRT\n2 DATE " +
                                 born + "\n2 PLAC Ulm\n1 NOTE private note\n");
    auto textOf = [&](TPerson *who) {
        // Bits 4 and 8 of the mask also decide the third and fourth arguments. A mask of 31 has
        // both set, so both become true.
        const int mask = GetPersonPublicDataMask(who);
        return who->GetDataTextMasked(nullptr, false, mask & 4, mask & 8, false, mask);
    };
    EXPECT_EQ(textOf(p("@I7@")), "Neu, Jan") << "the defaults show a living person's name only";
    Settings().Datenschutz.DSLRB = 2;
    EXPECT_EQ(textOf(p("@I7@")), "Neu, Jan, Baker\r\n* Ulm") << "no dates at level 2";
    // Notes have a switch of their own and stay hidden at level 2 until it is set.
    Settings().Datenschutz.DSLAnmerkungen = true;
    EXPECT_EQ(textOf(p("@I7@")), "Neu, Jan, Baker\r\n* Ulm\r\n\r\nprivate note");
    EXPECT_EQ(GetPersonPublicDataMask(p("@I1@")), 31) << "dead for more than 50 years";
    EXPECT_TRUE(textOf(p("@I1@")).contains("* Bonn 1900"));
}

// ---- family and report texts -----------------------------------------------------------------

TEST_F(PersonDataText, FamilyEventsWithAndWithoutMarriage)
{
    // The caller supplies the marriage symbol, and it is written although @F4@ has no MARR.
    EXPECT_EQ(BuildFamilyEventsText(rec("FAM", "@F4@"), QStringLiteral("oo"), false, false, true, true,
                                    QStringLiteral("Klein, Anna")),
              "oo Klein, Anna\r\no|o 1930");
    // The numeral is taken over from the caller as it stands: @F1@ is Hans's first family, yet the
    // text says II.
    EXPECT_EQ(BuildFamilyEventsText(rec("FAM", "@F1@"), QStringLiteral("oo II."), false, false, true, true,
                                    QStringLiteral("Klein, Anna")),
              "oo II. Köln 1925 Klein, Anna\r\nEngagement: 1924");
}

TEST_F(PersonDataText, EventLinesAndFactLabels)
{
    TMyData *person = indi("@I1@");
    EXPECT_EQ(AppendEventLine(person, QStringLiteral("Hans"), QStringLiteral("*"), "BIRT"),
              "Hans\r\n* Bonn 1900");
    // An event without date and place adds no line, so the text comes back unchanged.
    person->AddChild("CHR");
    EXPECT_EQ(AppendEventLine(person, QStringLiteral("Hans"), QStringLiteral("~"), "CHR"), "Hans");
    EXPECT_TRUE(person->FindChild("CHR")->GetOutputMark()) << "marked though nothing was written";
    EXPECT_EQ(GetNodeText(person, nullptr, QString(), QStringLiteral("CHR"), false, true, true, false,
                          QString(), false, PrivacyMaskAll),
              "");

    // The colon is written only when a date or place follows the label. A fact without either, or
    // a null fact, returns the label alone.
    EXPECT_EQ(AppendFactDatePlaceText(person->FindChild("BIRT"), QStringLiteral("Born")), "Born: Bonn 1900");
    EXPECT_EQ(AppendFactDatePlaceText(person->FindChild("EDUC"), QStringLiteral("School")), "School");
    EXPECT_EQ(AppendFactDatePlaceText(nullptr, QStringLiteral("School")), "School");
}

/// Collects what the list writer was asked to print.
class RecordingListWriter : public TListWriterServices
{
public:
    // A line may arrive in several pieces. They collect in pending until EndListParagraph turns
    // them into one entry of lines.
    void WriteListText(const QString &text, int, QIODevice *) override { pending += text; }
    void EndListParagraph(int, int, QIODevice *, bool) override
    {
        lines.append(pending);
        pending.clear();
    }
    // A fixed width of 10 per character keeps the expected print positions independent of
    // installed fonts.
    int PreviewTextWidth(const QString &text) override { return int(text.size()) * 10; }
    void SetPreviewPrintPosition(int x) override { positions.append(x); }

    QString pending;
    QStringList lines;
    QList<int> positions;
};

class UnwrittenFacts : public wzhtest::RecordTextsTest
{
protected:
    UnwrittenFacts() { SetListWriterServices(&writer); }
    // The writer is registered program-wide by pointer. This body runs before the member is
    // destroyed, so the pointer is cleared while the writer still exists.
    ~UnwrittenFacts() override { SetListWriterServices(nullptr); }
    RecordingListWriter writer;
};

TEST_F(UnwrittenFacts, EachUnwrittenFactOnALineWithItsCaption)
{
    wzhtest::LoadPersons(db, R"(
0 @I1@ INDI
1 NAME Hans /Berg/
1 OCCU Farmer
1 _CUSTOM no caption
1 NOTE left to the notes
1 EDUC University
2 DATE 1920
1 GRAD
2 DATE 1910
0 @I2@ INDI
1 _CUSTOM x
)");
    TMyData *person = indi("@I1@");
    // Marks the name and its subnodes as written, which keeps them out of the printed lines.
    person->FindChild("NAME")->SetOutputMarkDeep(true);
    const QString orderBefore = wzhtest::DumpNode(person);
    EXPECT_TRUE(p("@I1@")->PrintUnwrittenFacts(ListModePreview, nullptr, 200));
    EXPECT_EQ(writer.lines,
              QStringList({"Occupation: Farmer", "Graduation: 1910", "Education: University, 1920"}))
        << "dated facts in date order";
    // Each position is 200 minus the caption width. "Occupation: " and "Graduation: " have 12
    // characters, giving 200 - 120 = 80; "Education: " has 11, giving 90.
    EXPECT_EQ(writer.positions, QList<int>({80, 80, 90})) << "captions end at the column width";
    EXPECT_EQ(wzhtest::DumpNode(person), orderBefore) << "printing does not reorder the data";

    // Drops Hans's lines, so the empty list below speaks for the second person alone.
    writer.lines.clear();
    EXPECT_FALSE(PrintUnwrittenFacts(indi("@I2@"), 1, nullptr, 200))
        << "a fact without caption prints nothing";
    EXPECT_TRUE(writer.lines.isEmpty());
}

} // namespace
