// Helpers over the person chain: tidying after a load, re-sorting one person,
// chart-frame order, memoised ancestor and descendant counts, the person with the
// most relatives and the membership tests.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"

#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangDateContext.h"

#include <QRegularExpression>

#include <limits>

using namespace wzhtest;

namespace
{

class ChainHelpers : public PersonTestBase
{
protected:
    TPerson *add(const char *xref, const char *surname, const char *given, const char *gedcomBirth = "")
    {
        auto *q = new TPerson(QByteArray(xref), CurrentFamily().Database);
        TMyData *name = q->GetIndiNode()->AddChild("NAME");
        if (*surname)
            name->AddChild("SURN", QString::fromUtf8(surname));
        if (*given)
            name->AddChild("GIVN", QString::fromUtf8(given));
        if (*gedcomBirth)
            q->SetBirthDate(GedcomDateToDisplay(CurrentDateContext(), QString::fromLatin1(gedcomBirth)));
        AppendPersonToChain(CurrentFamily(), q);
        return q;
    }
    std::string order()
    {
        QStringList xrefs;
        for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext())
            xrefs.append(QString::fromLatin1(q->GetXref()));
        return xrefs.join(u' ').toStdString();
    }
};

TEST_F(ChainHelpers, TidyKeepsFirstRinAndLastChan)
{
    LoadPersons(db, R"(
0 @I1@ INDI
1 RIN a
1 CHAN
2 DATE 1 JAN 2000
1 RIN b
1 CHAN
2 DATE 2 JAN 2000
1 RIN c
0 @I2@ INDI
1 RIN only
1 ADDR Hauptstr. 1
)");
    TPerson *p1 = p("@I1@");
    const QString firstRin = p1->GetValueAt("RIN");
    QStringList log;
    EXPECT_TRUE(TidyPersonRecordsAfterLoad(CurrentFamily(), &log));
    // One line for each change, naming the node. The persons made here carry a RIN and a
    // CHAN of their own before the file's: I1 loses three RINs and two CHANs, I2 its
    // file RIN, and I2's address moves.
    const QString text = log.join(u'\n');
    EXPECT_EQ(log.size(), 7) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(RIN b)")) && text.contains(QStringLiteral("(RIN c)")) &&
                text.contains(QStringLiteral("(CHAN )")) &&
                text.contains(QStringLiteral("(ADDR Hauptstr. 1)")))
        << text.toStdString();
    EXPECT_EQ(p("@I2@")->GetValueAt("RESI.ADDR"), QStringLiteral("Hauptstr. 1"));
    EXPECT_EQ(p1->CountTagChildren("RIN"), 1);
    EXPECT_EQ(p1->GetValueAt("RIN"), firstRin);
    EXPECT_EQ(p1->CountTagChildren("CHAN"), 1);
    EXPECT_EQ(p1->GetValueAt("CHAN.DATE"), "2 JAN 2000");
    log.clear();
    EXPECT_FALSE(TidyPersonRecordsAfterLoad(CurrentFamily(), &log));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ChainHelpers, TidyOfAFamilyLargeEnoughForTwoCoresWorksThroughThePersonsInChainOrder)
{
    // Persons with work spread over many quiet ones (each made here carries a RIN of its own):
    // the report's lines follow the chain, whether the persons are sorted out on one core or two.
    constexpr int kPersons = 20000;
    QByteArray text;
    QStringList expected;
    for (int i = 0; i < kPersons; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "0 @I" + n + "@ INDI\n1 NAME Anna /Name" + n + "/\n";
        if (i % 997 == 0) {
            text += "1 RIN r" + n + "\n";
            expected << QStringLiteral("RIN r") + QString::number(i);
        }
        if (i % 1499 == 0) {
            text += "1 ADDR street " + n + "\n";
            expected << QStringLiteral("ADDR street ") + QString::number(i);
        }
    }
    LoadPersons(db, text.constData());
    QStringList log;
    EXPECT_TRUE(TidyPersonRecordsAfterLoad(CurrentFamily(), &log));
    QStringList named;
    static const QRegularExpression shown(QStringLiteral("\\((RIN r\\d+|ADDR street \\d+)\\)"));
    for (const QString &line : log)
        if (const QRegularExpressionMatch m = shown.match(line); m.hasMatch())
            named << m.captured(1);
    EXPECT_EQ(named, expected);
    EXPECT_EQ(p("@I1499@")->GetValueAt("RESI.ADDR"), QStringLiteral("street 1499"));
    EXPECT_EQ(p("@I997@")->CountTagChildren("RIN"), 1);
}

TEST_F(ChainHelpers, ResortMovesOnePersonToItsPlace)
{
    add("@A@", "Adam", "Karl");
    TPerson *moved = add("@B@", "Berg", "Karl");
    add("@C@", "Christ", "Karl");
    add("@D@", "Dorn", "Karl");
    add("@E@", "Esch", "Karl");
    moved->GetIndiNode()->FindChild("NAME")->SetValueAt("SURN", QStringLiteral("Dach"));
    ResortPersonInList(CurrentFamily(), moved);
    EXPECT_EQ(order(), "@A@ @C@ @B@ @D@ @E@");
    moved->GetIndiNode()->FindChild("NAME")->SetValueAt("SURN", QStringLiteral("Aal"));
    ResortPersonInList(CurrentFamily(), moved);
    EXPECT_EQ(order(), "@B@ @A@ @C@ @D@ @E@");

    // Equal names: the earlier birth first; an empty surname sorts by the given names.
    CloseFamilyData(CurrentFamily());
    add("@X@", "Ott", "Hans", "1900");
    TPerson *older = add("@Y@", "Ott", "Hans", "1850");
    ResortPersonInList(CurrentFamily(), older);
    EXPECT_EQ(order(), "@Y@ @X@");
    TPerson *given = add("@Z@", "", "Maria");
    ResortPersonInList(CurrentFamily(), given);
    EXPECT_EQ(order(), "@Z@ @Y@ @X@");
}

TEST_F(ChainHelpers, FrameOrderComparesWholeMarksThenBirth)
{
    TPerson *a = add("@A@", "A", "", "1900");
    TPerson *b = add("@B@", "B", "", "1850");
    TPerson *c = add("@C@", "C", "");
    a->Mark = (std::int64_t(1) << 32) + 1;
    b->Mark = 1;
    EXPECT_GT(ComparePersonsByMarkThenBirth(CurrentFamily(), a, b), 0);
    a->Mark = 1;
    EXPECT_GT(ComparePersonsByMarkThenBirth(CurrentFamily(), a, b), 0); // equal marks: 1850 first
    c->Mark = 1;
    EXPECT_LT(ComparePersonsByMarkThenBirth(CurrentFamily(), a, c), 0); // undated last
    EXPECT_EQ(ComparePersonsByMarkThenBirth(CurrentFamily(), a, a), 0);
    EXPECT_LT(ComparePersonsByMarkThenBirth(CurrentFamily(), a, nullptr), 0);
    EXPECT_GT(ComparePersonsByMarkThenBirth(CurrentFamily(), nullptr, a), 0);
}

// A line in which every family has the same person as husband and wife: each
// generation doubles the lines that reach the top.
void buildCollapsedLine(TAllData &db, int n, std::vector<TPerson *> &line)
{
    line.clear();
    for (int i = 0; i < n; ++i) {
        auto *q = new TPerson(QByteArray("@I") + QByteArray::number(i) + '@', CurrentFamily().Database);
        AppendPersonToChain(CurrentFamily(), q);
        line.push_back(q);
    }
    for (int i = 0; i + 1 < n; ++i) {
        const QByteArray xref = QByteArray("@F") + QByteArray::number(i) + '@';
        TMyData *family = db.CreateRecord("FAM", xref);
        family->AddChild("HUSB", QString::fromLatin1(line[i + 1]->GetXref()));
        family->AddChild("WIFE", QString::fromLatin1(line[i + 1]->GetXref()));
        family->AddChild("CHIL", QString::fromLatin1(line[i]->GetXref()));
        line[i]->GetIndiNode()->AddChild("FAMC", QString::fromLatin1(xref));
        line[i + 1]->GetIndiNode()->AddChild("FAMS", QString::fromLatin1(xref));
    }
}

TEST_F(ChainHelpers, CountsArePerLineAndSaturate)
{
    std::vector<TPerson *> line;
    buildCollapsedLine(db, 11, line);
    SetAllPersonMarks(CurrentFamily(), 0);
    for (TPerson *q : line)
        q->WorkNumber = -1;
    EXPECT_EQ(CountAncestorsCached(line[0]), 2046); // 2^11 - 2 lines
    EXPECT_EQ(CountAncestorsCached(line[1]), 1022); // memoised on the way
    for (TPerson *q : line)
        q->WorkNumber = -1; // one memo for both counts
    EXPECT_EQ(CountDescendantsCached(line[10]), 10);

    CloseFamilyData(CurrentFamily());
    buildCollapsedLine(db, 80, line);
    for (TPerson *q : line)
        q->WorkNumber = -1;
    EXPECT_EQ(CountAncestorsCached(line[0]), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(CountAncestorsCached(line[60]), (std::int64_t(1) << 20) - 2);
}

TEST_F(ChainHelpers, MostRelativesAndMembership)
{
    LoadPersons(db, R"(
0 @I1@ INDI
1 NAME
2 SURN Ott
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 NAME
2 SURN Berg
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 SURN Ott
1 SEX M
1 FAMC @F1@
1 FAMS @F2@
0 @I4@ INDI
1 NAME
2 SURN Ott
1 SEX M
1 FAMC @F2@
1 OBJE
2 FILE a.jpg
0 @I5@ INDI
1 NAME
2 SURN Solo
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
0 @F2@ FAM
1 HUSB @I3@
1 CHIL @I4@
)");
    // Within the relatives of the grandson: the oldest generation with his surname.
    EXPECT_EQ(FindPersonWithMostRelatives(CurrentFamily(), p("@I4@"), 2, true), p("@I1@"));
    EXPECT_EQ(FindPersonWithMostRelatives(CurrentFamily(), p("@I1@"), 1, true), p("@I4@"));
    // Over the whole file: most ancestors, most descendants.
    EXPECT_EQ(FindPersonWithMostRelatives(CurrentFamily(), nullptr, 1, false), p("@I4@"));
    EXPECT_EQ(FindPersonWithMostRelatives(CurrentFamily(), nullptr, 2, false), p("@I1@"));

    EXPECT_TRUE(IsPersonInChain(CurrentFamily(), p("@I5@")));
    EXPECT_FALSE(IsPersonInChain(CurrentFamily(), reinterpret_cast<TPerson *>(&db)));
    EXPECT_TRUE(AnyPersonHasMedia(p("@I5@")));
    delete p("@I4@")->GetIndiNode()->FindChild("OBJE");
    EXPECT_FALSE(AnyPersonHasMedia(p("@I5@")));
}

} // namespace
