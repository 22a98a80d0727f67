// The fact registers written as text files: christenings with godparents, marriages
// with witnesses, causes of death and religions, in each of their orders.
#include "ListTestSupport.h"
#include "common/TestSupport.h"

#include "foundation/MessageBox.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/FactRegisters.h"
#include "reports/ListWriterState.h"

namespace
{

const char *const kFacts = R"(
0 @I1@ INDI
1 NAME Anna /Kunz/
1 CHR
2 DATE 5 JAN 1900
2 PLAC Bern
2 _GODP Maria Huber
2 ASSO @I2@
3 RELA Godparent
1 RELI rk
0 @I2@ INDI
1 NAME Hans /Meier/
1 DEAT
2 DATE 1950
2 CAUS Typhus
1 RELI RK
1 FAMS @F1@
0 @I3@ INDI
1 NAME Otto /Kunz/
1 CHR
2 DATE 1890
2 ASSO @I2@
3 RELA Godparent
2 ASSO @I4@
3 RELA Godparent
1 DEAT
2 DATE 1940
2 CAUS typhus
1 RELI ev
1 RELI rk
0 @I4@ INDI
1 NAME Eva /Adler/
1 DEAT
2 DATE 1960
2 CAUS Typhus
1 FAMS @F1@
0 @I5@ INDI
1 NAME Lena /Zorn/
1 DEAT
2 DATE 1930
2 CAUS Krebs
1 FAMS @F2@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I4@
1 MARR
2 DATE 1925
2 TYPE civil
2 _WITN Karl Vogt
0 @F2@ FAM
1 WIFE @I5@
1 MARR
2 DATE 1920
2 ASSO @I1@
3 RELA Witness
)";

class FactRegisters : public listtest::BuilderTest
{
protected:
    FactRegisters()
    {
        listtest::UseTagCatalogue(folders);
        load(kFacts);
    }
    ~FactRegisters() override { FreeGedcomTagInfo(); }
    static QList<TPerson *> chain()
    {
        QList<TPerson *> persons;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            persons.append(p);
        return persons;
    }
    QTemporaryDir folders;
    std::string list(bool (*build)(int, int), int sort)
    {
        return writeText([&](int target) { return int(build(target, sort)); })
            .mid(1)
            .join(u'|')
            .toStdString();
    }
};

} // namespace

struct RegisterCase {
    const char *what;
    bool (*build)(int, int);
    int sort;
    const char *expected;
};

TEST_F(FactRegisters, EachOrderListsItsEntries)
{
    const RegisterCase cases[] = {
        // A text and two links: Otto stands under each of his godparents, Anna under her
        // godparent text and her linked godparent.
        {"christenings by godparent", &CreateChristeningList, 2,
         "Adler, Eva [... - 1960]|Christening: 1890 ...|Baptized: Kunz, Otto [(1890) - 1940]|"
         "Maria Huber|Christening: 5 JAN 1900 Bern|Baptized: Kunz, Anna [(5 JAN 1900)]|"
         "Meier, Hans [... - 1950]|Christening: 1890 ...|Baptized: Kunz, Otto [(1890) - 1940]|"
         "Christening: 5 JAN 1900 Bern|Baptized: Kunz, Anna [(5 JAN 1900)]"},
        {"christenings by date", &CreateChristeningList, 0,
         "1890 ...|Baptized: Kunz, Otto [(1890) - 1940]|Godparents: Meier, Hans [... - 1950]|"
         "Adler, Eva [... - 1960]|5 JAN 1900 Bern|Baptized: Kunz, Anna [(5 JAN 1900)]|"
         "Godparents: Maria Huber|Meier, Hans [... - 1950]"},
        // A family with only a wife: the groom reads "...", the key holds her alone; an
        // untranslated marriage type stands as stored.
        {"marriages by groom", &CreateWitnessList, 1,
         "Meier, Hans [... - 1950]|Adler, Eva [... - 1960]|Marriage: 1925 ... (civil)|"
         "Witnesses of marriage: Karl Vogt|...|Zorn, Lena [... - 1930]|Marriage: 1920 ...|"
         "Witnesses of marriage: Kunz, Anna [(5 JAN 1900)]"},
        {"marriages by witness", &CreateWitnessList, 3,
         "Karl Vogt|Marriage: 1925 ... (civil)|Couple: Meier, Hans [... - 1950]|Adler, Eva [... - 1960]|"
         "Kunz, Anna [(5 JAN 1900)]|Marriage: 1920 ...|Couple: ...|Zorn, Lena [... - 1930]"},
        // Causes differing in case are two groups; the count covers all entries of a
        // cause, the largest group first.
        {"causes by frequency", &CreateDeathCauseList, 3,
         "Typhus (2)|Death: 1950 ...|Person: Meier, Hans [... - 1950]|Death: 1960 ...|"
         "Person: Adler, Eva [... - 1960]|Krebs (1)|Death: 1930 ...|Person: Zorn, Lena [... - 1930]|"
         "typhus (1)|Death: 1940 ...|Person: Kunz, Otto [(1890) - 1940]"},
        {"causes by person", &CreateDeathCauseList, 1,
         "Adler, Eva [... - 1960]|Death: 1960 ...|Cause of death: Typhus|Kunz, Otto [(1890) - 1940]|"
         "Death: 1940 ...|Cause of death: typhus|Meier, Hans [... - 1950]|Death: 1950 ...|"
         "Cause of death: Typhus|Zorn, Lena [... - 1930]|Death: 1930 ...|Cause of death: Krebs"},
        // rk and RK share a heading and a count; Otto stands under his first religion only.
        {"religions", &CreateReligionList, 0,
         "ev|Kunz, Otto [(1890) - 1940]|rk|Kunz, Anna [(5 JAN 1900)]|Meier, Hans [... - 1950]"},
        {"religions by frequency", &CreateReligionList, 1,
         "rk (2)|Kunz, Anna [(5 JAN 1900)]|Meier, Hans [... - 1950]|ev (1)|Kunz, Otto [(1890) - 1940]"},
    };
    for (const RegisterCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list(c.build, c.sort), c.expected);
    }
}

TEST_F(FactRegisters, OrdersByNameLeaveTheChainAndEmptyRegistersSaySo)
{
    const QList<TPerson *> before = chain();
    list(&CreateChristeningList, 1);
    list(&CreateWitnessList, 1);
    list(&CreateDeathCauseList, 1);
    EXPECT_EQ(chain(), before);

    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (TMyData *reli = p->GetIndiNode()->FindChild("RELI"))
            reli->SetValue(QString());
    TScriptedMessageBoxes boxes{IDOK};
    EXPECT_FALSE(CreateReligionList(ListTargetFile, 0));
    EXPECT_EQ(boxes.Texts().value(0), QStringLiteral("No religions found."));
}
