// The record renderer: captions, event and value lines, linked records and persons,
// godparents and witnesses, addresses, coordinates, privacy, output marks and the
// text marks; and that rendering leaves the data and the CSV columns alone.
#include "RecordTextsFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "GedcomFixture.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDataText.h"
#include "model/RecordList.h"
#include "model/RecordRenderer.h"
#include "model/ReportTexts.h"

#include <QElapsedTimer>
#include <QFile>

namespace
{

using wzhtest::DumpNode;

// Test data shared by all RecordRenderer tests, whose expected strings quote it word for word.
// @S1@ and @N2@ cite each other, so rendering @I1@ has to get past a cycle. @F2@ names @I1@ as
// husband, but @I1@ has no FAMS line back to it, so only direct tests of @F2@ reach it.
const char *const RecordRendererTestFamily = R"(
0 @I1@ INDI
1 NAME Hans /Berg/
2 GIVN Hans
2 SURN Berg
1 SEX M
1 BIRT
2 DATE 1900
2 PLAC Bonn
1 CHR
2 DATE 1900
2 _ASSO @I2@
3 RELA Godparent
2 _GODP Otto Pate
1 OCCU Farmer
2 NOTE @N1@
1 RESI Y
2 ADDR Main Street 1
3 CITY Berlin
1 NOTE Personal note
1 SOUR @S1@
2 PAGE p. 12
2 QUAY 3
1 OBJE @M1@
1 FAMS @F1@
0 @I2@ INDI
1 NAME Anna /Klein/
2 GIVN Anna
2 SURN Klein
1 SEX F
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 1925
2 PLAC Köln
2 _WITN Otto Zeuge
0 @F2@ FAM
1 HUSB @I1@
1 MARR N
2 PLAC Bonn
0 @N1@ NOTE Note text
0 @S1@ SOUR
1 TITL Church book
1 ABBR CB
1 NOTE @N2@
0 @N2@ NOTE cites source
1 SOUR @S1@
0 @L1@ _LOC
1 NAME Bonn
1 MAP
2 LATI N50.1234
2 LONG E7.5
1 NOTE a place note
0 @R1@ REPO
1 NAME Archive
1 ADDR Main Street 1
2 POST 12345
2 CITY Town
2 CTRY Land
)";

class RecordRenderer : public wzhtest::RecordTextsTest
{
protected:
    // The base constructor has already installed the settings, texts and tag catalogue. gtest
    // builds a new fixture for each test, so changes one test makes to the records don't reach the
    // next.
    RecordRenderer() { wzhtest::LoadPersons(db, RecordRendererTestFamily); }

    TMyData *fact(const char *tag) { return indi("@I1@")->FindChild(tag); }

    /// GetNodeText with notes and sources, no marriage lines, all details.
    QString text(TMyData *node, const QString &filter = QString(), bool linkMarks = false,
                 QList<TPerson *> *persons = nullptr, int mask = PrivacyMaskAll)
    {
        // Rendering sets output marks on what it writes, and marked nodes are skipped on the next
        // call. A test that renders the same fact twice must clear the marks in between with
        // SetOutputMarkDeep(false).
        return GetNodeText(node, persons, QString(), filter, false, true, true, false, QString(), linkMarks,
                           mask);
    }
    /// BuildNodeText with topLevel off.
    QString plain(TMyData *node)
    {
        return BuildNodeText(node, nullptr, QString(), QString(), false, false, true, true, false, QString(),
                             false, PrivacyMaskAll);
    }

    /// Every record of the file as text, for checking that nothing changed.
    QString dumpAll()
    {
        // Goes through every record type, not just INDI, because rendering a person follows links
        // into notes, sources and other persons, and a change there must show up too.
        QString all;
        for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
            const TRecordList *list = db.GetRecordListAt(t);
            for (int i = 0; i < list->Count(); ++i)
                all += DumpNode(list->At(i)) + u'\n';
        }
        return all;
    }
};

TEST_F(RecordRenderer, EventLinesWithSymbolPlaceAndDate)
{
    EXPECT_EQ(text(fact("BIRT")), "* Bonn 1900");
    indi("@I1@")->SetOutputMarkDeep(false);
    EXPECT_EQ(plain(fact("BIRT")), "Bonn 1900") << "without top level the symbol is left out";
    indi("@I1@")->SetOutputMarkDeep(false);
    // Needs no reset at the end, as the fixture's destructor puts the saved settings back.
    Settings().Druck.PlaceBeforeDate = false;
    EXPECT_EQ(text(fact("BIRT")), "* 1900 Bonn");
    indi("@I1@")->SetOutputMarkDeep(false);
    EXPECT_EQ(text(fact("BIRT"), QString(), false, nullptr, 1), "*") << "level 1: neither place nor date";
}

TEST_F(RecordRenderer, ValueLinesWithCaptionAndLinkedNote)
{
    EXPECT_EQ(text(fact("OCCU")), "Occupation: Farmer\r\nNote text");
    indi("@I1@")->SetOutputMarkDeep(false);
    EXPECT_EQ(plain(fact("OCCU")), "Farmer\r\nNote text");
    indi("@I1@")->SetOutputMarkDeep(false);
    // The lowest mask still lets the fact's own value through, whereas for the birth above it left
    // only the symbol.
    EXPECT_EQ(text(fact("OCCU"), QString(), false, nullptr, 1), "Occupation: Farmer")
        << "no sub-items below level 3";
}

TEST_F(RecordRenderer, WholePersonInTwoPassesWritesEverythingOnce)
{
    TMyData *person = indi("@I1@");
    person->SetOutputMarkDeep(false);
    // The filter limits the pass to one tag. It marks the occupation as written, which is why the
    // unfiltered pass below leaves it out.
    EXPECT_EQ(text(person, QStringLiteral("OCCU")), "Occupation: Farmer\r\nNote text");
    EXPECT_FALSE(fact("BIRT")->GetOutputMark()) << "other facts wait for a later pass";

    const QString rest = text(person);
    // The literal is split after \x01 because a hex escape swallows all hex digits that follow,
    // and "Be" would be read as part of it. The christening joins the linked godparent and the one
    // given as plain text. The residence shows its city and address, not its value Y. The source's
    // note comes before the page, and its citation back to @S1@ is dropped.
    EXPECT_EQ(rest, QString("\x01"
                            "Berg\x02, Hans\r\n"
                            "* Bonn 1900\r\n"
                            "~ 1900, Godparents: Anna Klein, Otto Pate\r\n"
                            "Residence: Berlin (Main Street 1, Berlin)\r\n"
                            "Personal note\r\n"
                            "Source: Church book [CB]\r\n"
                            "cites source, p. 12, Quality: primary evidence"));
    EXPECT_EQ(text(person), "") << "a third pass finds everything written";
}

TEST_F(RecordRenderer, RenderingLeavesDataAlone)
{
    // Taken before the first render, so it shows the records as loaded. The output marks which the
    // render sets are no part of the dump, or the comparison below could not hold.
    const QString before = dumpAll();

    const QString first = text(indi("@I1@"));
    EXPECT_TRUE(first.contains("Residence: Berlin")) << "the city stands in for the place";
    EXPECT_EQ(dumpAll(), before) << "the residence keeps its value Y and gains no PLAC";

    indi("@I1@")->SetOutputMarkDeep(false);
    EXPECT_EQ(text(indi("@I1@")), first) << "the same text every time";
    EXPECT_EQ(fact("RESI")->GetValue(), "Y");
}

TEST_F(RecordRenderer, LinkedPersonsWithLinkMarks)
{
    QList<TPerson *> persons;
    // \x10 and \x11 enclose only the name that comes from a link, and the list gets one person for
    // it. Otto Pate is plain text, so he gets neither marks nor an entry. The literal is split
    // because the "A" of Anna is a hex digit.
    EXPECT_EQ(text(fact("CHR"), QString(), true, &persons), "~ 1900, Godparents: \x10"
                                                            "Anna Klein\x11, Otto Pate");
    EXPECT_EQ(persons, QList<TPerson *>({p("@I2@")}));
}

TEST_F(RecordRenderer, MarriageLineWithPartnerAndWitnesses)
{
    TMyData *family = rec("FAM", "@F1@");
    QList<TPerson *> persons;
    // This caption serves for a single marriage line. Writing the line uses it up, and the next
    // one falls back to "oo", as the later calls show.
    SetNextMarriageCaption(QStringLiteral("oo I."));
    EXPECT_EQ(GetNodeText(family, &persons, QString(), QStringLiteral("MARR"), false, true, true, false,
                          QStringLiteral("Anna Klein"), false, PrivacyMaskAll),
              "oo I. Köln 1925 Anna Klein, Witnesses of marriage: Otto Zeuge");
    // Null is a regular entry in this list, so code that walks the persons has to check for it.
    EXPECT_EQ(persons, QList<TPerson *>({nullptr})) << "an empty entry after the marriage line";
    EXPECT_EQ(PeekNextMarriageCaption(), "oo");

    family->SetOutputMarkDeep(false);
    // Here the eighth argument is true, which moves the partner to a separate line after a blank
    // one and puts the witnesses on the line below. With false, all of it stays on one line.
    EXPECT_EQ(GetNodeText(family, nullptr, QString(), QStringLiteral("MARR"), false, true, true, true,
                          QStringLiteral("Anna Klein"), false, PrivacyMaskAll),
              "oo Köln 1925\r\n\r\nAnna Klein\r\nWitnesses of marriage: Otto Zeuge");

    // A marriage holding a text of its own is a value line; the partner still follows it.
    family->SetOutputMarkDeep(false);
    // With a value, the parts are separated by commas and the date comes before the place,
    // although the default settings put the place first in an event line. The partner then comes
    // after the witnesses, not before them.
    family->FindChild("MARR")->SetValue(QStringLiteral("Not sure about the date"));
    // Drops the entry left by the first call, so that the check below sees only what this call
    // adds.
    persons.clear();
    EXPECT_EQ(GetNodeText(family, &persons, QString(), QStringLiteral("MARR"), false, false, false, false,
                          QStringLiteral("Anna Klein"), false, PrivacyMaskAll),
              "oo Not sure about the date, 1925, Köln, Witnesses of marriage: Otto Zeuge Anna Klein");
    EXPECT_EQ(persons, QList<TPerson *>({nullptr}));

    TMyData *unmarried = rec("FAM", "@F2@");
    EXPECT_EQ(text(unmarried, QStringLiteral("MARR")), "") << "an unmarried couple's MARR is never written";
    // The mark is set even though nothing was written, so a later pass doesn't pick the fact up
    // again.
    EXPECT_TRUE(unmarried->FindChild("MARR")->GetOutputMark());
}

TEST_F(RecordRenderer, AddressesAndCoordinates)
{
    EXPECT_EQ(text(rec("REPO", "@R1@")->FindChild("ADDR")), "(Main Street 1, 12345 Town, Land)");
    // The seconds are written with the system's decimal sign, so the expected text has to use it
    // too. N50.1234 gives 0.1234 * 60 = 7.404, so 7 minutes, and 0.404 * 60 = 24.24, shown as 24.2
    // seconds. E7.5 gives 30 minutes and a bare 0 without decimals.
    const QString point = QLocale::system().decimalPoint();
    EXPECT_EQ(BuildRecordDetailsText(rec("_LOC", "@L1@"), false, false),
              "Latitude: 50\u00B0 7' 24" + point + "2\" N, Longitude: 7\u00B0 30' 0\" E\r\na place note")
        << "the map line first, the note after it; the name is left out";
}

TEST_F(RecordRenderer, PrivateNodesLeftOutOnRequest)
{
    fact("BIRT")->AddChild("RESN", QStringLiteral("confidential"));
    // The restriction alone changes nothing while NoPrintPrivacy is off, and RESN adds no text of
    // its own.
    EXPECT_EQ(text(fact("BIRT")), "* Bonn 1900");
    indi("@I1@")->SetOutputMarkDeep(false);
    Settings().Druck.NoPrintPrivacy = true;
    EXPECT_EQ(text(fact("BIRT")), "");
    // The children of a withheld fact are marked as well, so a later pass can't write its date on
    // its own.
    EXPECT_TRUE(fact("BIRT")->FindChild("DATE")->GetOutputMark());
}

TEST_F(RecordRenderer, ReplaceNewlinesJoinsNoteLines)
{
    rec("NOTE", "@N1@")->SetValue(QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(text(fact("OCCU")), "Occupation: Farmer\r\nline one\r\nline two");
    indi("@I1@")->SetOutputMarkDeep(false);
    Settings().Druck.ReplaceNewlines = true;
    // Only the break inside the note's value becomes a comma. The break between the fact and its
    // note stays.
    EXPECT_EQ(text(fact("OCCU")), "Occupation: Farmer\r\nline one, line two");
}

TEST_F(RecordRenderer, ReferenceCyclesAndLongChainsEnd)
{
    // A source citing itself, from a person: written once, the inner citation left out.
    wzhtest::LoadPersons(db, "0 @I9@ INDI\n1 SOUR @S9@\n0 @S9@ SOUR\n1 TITL Self\n1 SOUR @S9@\n");
    EXPECT_EQ(text(indi("@I9@")), "Source: Self");
    EXPECT_FALSE(rec("SOUR", "@S9@")->FindChild("SOUR")->GetOutputMark())
        << "the cut citation stays unmarked";
    // The same source rendered as a record of its own.
    EXPECT_EQ(text(rec("SOUR", "@S9@")), "Self");

    // Notes that each cite the next one twice, forty deep: the text ends, and quickly.
    QByteArray chain = "0 @I8@ INDI\n1 NOTE @C0@\n";
    // Note i leads to note i+1 directly and again through source @D i@, so the number of paths
    // doubles at each step. Following all of them forty deep would mean about 2^40 visits, which
    // only a limit on nesting prevents.
    for (int i = 0; i < 40; ++i)
        chain += "0 @C" + QByteArray::number(i) + "@ NOTE n" + QByteArray::number(i) + "\n1 NOTE @C" +
                 QByteArray::number(i + 1) + "@\n1 SOUR @D" + QByteArray::number(i) + "@\n0 @D" +
                 QByteArray::number(i) + "@ SOUR\n1 NOTE @C" + QByteArray::number(i + 1) + "@\n";
    wzhtest::LoadPersons(db, chain.constData());
    QElapsedTimer timer;
    timer.start();
    const QString deep = text(indi("@I8@"));
    // A generous bound in milliseconds: it tells a limited walk from an exponential one and is no
    // measure of speed.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(deep.startsWith("n0\r\nn1")) << deep.left(40).toStdString();
    EXPECT_FALSE(deep.contains("n39")) << "links nest only so deep";
}

TEST_F(RecordRenderer, OutputMarkHelpers)
{
    TMyData *person = indi("@I1@");
    // Reaches the tag below the person's facts, but marks neither the fact above it nor its
    // siblings.
    person->SetOutputMarkForTag("PLAC", true);
    EXPECT_TRUE(fact("BIRT")->FindChild("PLAC")->GetOutputMark());
    EXPECT_FALSE(fact("BIRT")->GetOutputMark());
    EXPECT_FALSE(fact("BIRT")->FindChild("DATE")->GetOutputMark());
    person->SetOutputMarkDeep(true);
    EXPECT_TRUE(fact("RESI")->FindChild("ADDR")->FindChild("CITY")->GetOutputMark());
    person->SetOutputMarkDeep(false);
    EXPECT_FALSE(person->GetOutputMark() ||
                 fact("RESI")->FindChild("ADDR")->FindChild("CITY")->GetOutputMark());
}

} // namespace

namespace
{

// A real file: every person's full text (marriage lines, link marks) is built, the
// living state is the same with and without a walk, and the data stay as read.
class RealFileTexts : public wzhtest::RecordTextsTest
{
};

TEST_F(RealFileTexts, EveryPersonOfAPublicFile)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    QFile file(wzhtest::gedcomDir() + "/royal92/royal92-lf.ged");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The temporary from readAll() lives until the end of this statement, so the pointer is valid
    // for the whole load.
    wzhtest::LoadPersons(db, file.readAll().constData());
    ASSERT_EQ(db.GetPersonCount(), 3010);

    QString before;
    const TRecordList *indis = db.GetRecordList("INDI");
    // Covers the INDI records only; changes in families or sources would not be noticed here.
    for (int i = 0; i < indis->Count(); ++i)
        before += wzhtest::DumpNode(indis->At(i));

    QList<bool> living;
    int withPartner = 0;
    for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext()) {
        QList<TPerson *> persons;
        const QString text = GetPersonDataTextAll(q->GetIndiNode(), &persons, true, true, true, true, true);
        EXPECT_TRUE(text.startsWith(QChar(7))) << q->GetXref().data();
        // Adds one for each person whose text put at least one entry in the list, and null entries
        // count too.
        withPartner += !persons.isEmpty();
        living.append(q->IsLiving());
    }
    EXPECT_GT(withPartner, 1000);

    // Created only after the first loop has collected its living states without a walk, and kept
    // alive through the second loop.
    TLivingStateWalk walk(CurrentFamily());
    QList<bool> walkLiving;
    for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext()) {
        // Drops any state cached earlier, so that the walk's answer is worked out afresh. Both
        // loops follow the same chain, so the two lists can be compared position by position.
        q->ResetLivingCache();
        walkLiving.append(q->IsLivingCached());
    }
    EXPECT_EQ(walkLiving, living);

    QString after;
    for (int i = 0; i < indis->Count(); ++i)
        after += wzhtest::DumpNode(indis->At(i));
    EXPECT_EQ(after, before);
}

} // namespace
