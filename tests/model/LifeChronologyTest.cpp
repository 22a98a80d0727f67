#include "RecordTextsFixture.h"

#include "GedcomFixture.h"

#include "localisation/LangTexts.h"
#include "model/FactCaptions.h"
#include "model/FactRows.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <gtest/gtest.h>

namespace
{

// Four persons whose chronologies show the rules of the lifetime:
//   @A@ died 1900 (DEAT), two families, parents, a godparent and a witness event;
//   @B@ has only a burial date (1900);
//   @C@ is living; @D@ is dead without death or burial date.
const char *const kFamily = R"(
0 @A@ INDI
1 NAME Adam /Alt/
2 GIVN Adam
2 SURN Alt
1 SEX M
1 BIRT
2 DATE 1850
1 CHR
2 PLAC Kiel
1 OCCU Smith
2 DATE 1870
1 DEAT
2 DATE 1900
1 CHAN
2 DATE 1 JAN 2020
1 FAMC @F0@
1 FAMS @F1@
1 FAMS @F2@
0 @W1@ INDI
1 NAME Berta /Alt/
2 GIVN Berta
2 SURN Alt
1 SEX F
1 DEAT
2 DATE 1905
1 FAMS @F1@
0 @W2@ INDI
1 NAME Clara /Alt/
2 GIVN Clara
2 SURN Alt
1 SEX F
1 DEAT
2 DATE 1890
1 FAMS @F2@
0 @K1@ INDI
1 NAME Kurt /Alt/
2 GIVN Kurt
2 SURN Alt
1 BIRT
2 DATE 1876
1 DEAT
2 DATE 1899
1 FAMC @F1@
1 FAMS @F3@
0 @K2@ INDI
1 NAME Karla /Alt/
2 GIVN Karla
2 SURN Alt
1 BIRT
2 PLAC Kiel
1 CHR
2 DATE 1878
1 DEAT
2 DATE 1900
1 FAMC @F1@
1 FAMS @F4@
0 @VA@ INDI
1 NAME Vater /Alt/
2 GIVN Vater
2 SURN Alt
1 DEAT
2 DATE 1880
1 FAMS @F0@
0 @MU@ INDI
1 NAME Mutter /Alt/
2 GIVN Mutter
2 SURN Alt
1 DEAT
2 DATE 1910
1 FAMS @F0@
0 @G@ INDI
1 NAME Gustav /Pate/
2 GIVN Gustav
2 SURN Pate
1 BIRT
2 DATE 1881
1 EVEN
2 TYPE Feier
2 BAPM
3 DATE 1882
0 @F0@ FAM
1 HUSB @VA@
1 WIFE @MU@
1 CHIL @A@
0 @F1@ FAM
1 HUSB @A@
1 WIFE @W1@
1 MARR
2 DATE 1875
1 CHIL @K1@
1 CHIL @K2@
0 @F2@ FAM
1 HUSB @A@
1 WIFE @W2@
1 MARR
2 PLAC Kiel
1 CHIL @K1@
0 @F3@ FAM
1 HUSB @K1@
1 MARR
2 DATE 1898
0 @F4@ FAM
1 WIFE @K2@
1 MARR
2 DATE 1901
0 @B@ INDI
1 NAME Bernd /Bau/
2 GIVN Bernd
2 SURN Bau
1 BURI
2 DATE 1900
1 FAMS @F5@
0 @F5@ FAM
1 HUSB @B@
1 CHIL @B1@
1 CHIL @B2@
0 @B1@ INDI
1 NAME Bea /Bau/
2 GIVN Bea
2 SURN Bau
1 DEAT
2 DATE 1899
1 FAMC @F5@
0 @B2@ INDI
1 NAME Bodo /Bau/
2 GIVN Bodo
2 SURN Bau
1 DEAT
2 DATE 1901
1 FAMC @F5@
0 @C@ INDI
1 NAME Carl /Cold/
2 GIVN Carl
2 SURN Cold
1 BIRT
2 DATE 1960
1 FAMS @F6@
0 @C2@ INDI
1 NAME Cora /Cold/
2 GIVN Cora
2 SURN Cold
1 DEAT
2 DATE 2010
1 FAMS @F6@
0 @F6@ FAM
1 HUSB @C@
1 WIFE @C2@
0 @D@ INDI
1 NAME Dora /Dorn/
2 GIVN Dora
2 SURN Dorn
1 SEX F
1 BIRT
2 DATE 1800
1 FAMS @F7@
0 @F7@ FAM
1 HUSB @D2@
1 WIFE @D@
1 CHIL @D1@
0 @D2@ INDI
1 NAME Dieter /Dorn/
2 GIVN Dieter
2 SURN Dorn
1 DEAT
2 DATE 1830
1 FAMS @F7@
0 @D1@ INDI
1 NAME Dina /Dorn/
2 GIVN Dina
2 SURN Dorn
1 BIRT
2 DATE 1825
1 DEAT
2 DATE 1826
1 FAMC @F7@
)";

class LifeChronology : public wzhtest::RecordTextsTest
{
protected:
    LifeChronology()
    {
        wzhtest::LoadPersons(db, kFamily);
        TMyData *godparentBirth = indi("@G@")->FindChild("BIRT");
        TMyData *nestedBaptism = indi("@G@")->FindChild("EVEN")->FindChild("BAPM");
        p("@A@")->AddGodparentEvent(godparentBirth);
        p("@A@")->AddGodparentEvent(nestedBaptism);
        p("@A@")->AddWitnessEvent(rec("FAM", "@F3@")->FindChild("MARR"));
    }

    /// The rows as "record:TAG" with "*" for flag 1.
    static QStringList rows(const TFactRowList &tree)
    {
        QStringList list;
        for (const TFactRow &row : tree) {
            const TMyData *node = row.Node;
            QString text =
                QString::fromLatin1(node->GetRoot()->GetXref()) + u':' + QString::fromLatin1(node->GetTag());
            if (row.Flag == FactRowGodparentOrWitness)
                text += u'*';
            list.append(text);
        }
        return list;
    }
    QStringList chronology(const char *xref)
    {
        TFactRowList tree;
        p(xref)->CollectLifeChronology(CurrentFamily().Dates.Context(), tree);
        return rows(tree);
    }
};

TEST_F(LifeChronology, RelativesCountWhileThePersonLived)
{
    EXPECT_EQ(
        chronology("@A@").join(u' '),
        QStringLiteral(
            // own dated events (OCCU is of class 5 and dated; CHR has no date, CHAN is no event)
            "@A@:BIRT @A@:OCCU @A@:DEAT "
            // family F1 and its partner (died 1905, after A), F2 has no dated event, its partner died 1890
            "@F1@:MARR @W2@:DEAT "
            // K1: birth, marriage 1898 and death 1899; K2: christening for the undated birth, marriage
            // 1901 and death on A's death date left out; K1 again through F2
            "@K1@:BIRT @F3@:MARR @K1@:DEAT @K2@:CHR @K1@:BIRT @F3@:MARR @K1@:DEAT "
            // father died 1880, mother 1910
            "@VA@:DEAT "
            // godparent at a birth (the baptism below another event does not count); witness
            "@G@:BIRT* @F3@:MARR*"));
}

TEST_F(LifeChronology, LifetimeEndsAtBurialOrStaysOpenWhileLiving)
{
    EXPECT_EQ(chronology("@B@"), QStringList({"@B@:BURI", "@B1@:DEAT"}));
    EXPECT_EQ(chronology("@C@"), QStringList({"@C@:BIRT", "@C2@:DEAT"}));
    // Dead without death or burial date: the neutral key lists only the children's births.
    EXPECT_EQ(chronology("@D@"), QStringList({"@D@:BIRT", "@D1@:BIRT"}));
}

TEST_F(LifeChronology, SettingsLeaveOutRelativesGodparentAndWitnessEvents)
{
    Settings().Allgemein.CVRelativesData = false;
    EXPECT_EQ(chronology("@A@"),
              QStringList({"@A@:BIRT", "@A@:OCCU", "@A@:DEAT", "@F1@:MARR", "@G@:BIRT*", "@F3@:MARR*"}));
    Settings().Allgemein.CVGodparents = false;
    Settings().Allgemein.CVWitnesses = false;
    EXPECT_EQ(chronology("@A@"), QStringList({"@A@:BIRT", "@A@:OCCU", "@A@:DEAT", "@F1@:MARR"}));
}

TEST_F(LifeChronology, FactTreesHoldTheRecordRowAndItsDirectEvents)
{
    TFactRowList tree;
    p("@A@")->CollectEventRows(tree);
    // NAME and SEX are of class 0; CHR counts without a date.
    EXPECT_EQ(rows(tree), QStringList({"@A@:INDI", "@A@:BIRT", "@A@:CHR", "@A@:OCCU", "@A@:DEAT"}));

    TFactRowList family;
    p("@A@")->CollectFamilyEventRows(family, 1);
    EXPECT_EQ(rows(family), QStringList({"@F2@:FAM", "@F2@:MARR"}));
    p("@A@")->CollectFamilyEventRows(family, 7);
    EXPECT_EQ(family.size(), 2);

    // The dated rows of the chronology skip undated events and events below events.
    TFactRowList dated;
    TMyData::CollectDatedEvents(indi("@G@"), dated);
    EXPECT_EQ(rows(dated), QStringList({"@G@:BIRT"}));
}

TEST_F(LifeChronology, FactLinesNameCaptionValueDateAndPlace)
{
    QList<TFactLine> lines;
    TMyData *excluded = indi("@A@")->FindChild("DEAT");
    p("@A@")->CollectFactLines(true, lines, excluded);
    QStringList texts;
    for (const TFactLine &line : lines)
        texts.append(line.Text);
    const auto caption = [](TMyData *fact) { return GetFactCaption(fact, false); };
    TMyData *a = indi("@A@");
    const QStringList expected = {
        caption(a->FindChild("NAME")) + QStringLiteral(": Adam Alt"),
        caption(a->FindChild("BIRT")) + QStringLiteral(": 1850"),
        caption(a->FindChild("CHR")) + QStringLiteral(": Kiel"),
        caption(a->FindChild("OCCU")) + QStringLiteral(": Smith, 1870"),
        // family facts carry the partner's name, or "Partner" and the family's number
        caption(rec("FAM", "@F1@")->FindChild("MARR")) + QStringLiteral(" (Berta Alt): 1875"),
        caption(rec("FAM", "@F2@")->FindChild("MARR")) + QStringLiteral(" (Clara Alt): Kiel"),
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(lines[1].Node, a->FindChild("BIRT"));

    // A residence with only "Y" is the caption alone; an association shows the person it names.
    TMyData *k = indi("@K1@");
    TMyData *resi = k->AddChild("RESI", QStringLiteral("Y"));
    TMyData *asso = k->AddChild("ASSO", QStringLiteral("@A@"));
    TMyData *unknown = k->AddChild("ASSO", QStringLiteral("@NOBODY@"));
    unknown->AddChild("DATE", QStringLiteral("1890"));
    TFactLineList single;
    AddFactLine(resi, single, QString());
    AddFactLine(asso, single, QString());
    AddFactLine(unknown, single, QString());
    AddFactLine(k->FindChild("FAMC"), single, QString()); // no event
    ASSERT_EQ(single.size(), 3);
    EXPECT_EQ(single[0].Text, caption(resi));
    EXPECT_TRUE(single[1].Text.startsWith(caption(asso) + QStringLiteral(": ")));
    EXPECT_TRUE(single[1].Text.contains(QStringLiteral("Alt"))) << single[1].Text.toStdString();
    EXPECT_EQ(single[2].Text, caption(unknown) + QStringLiteral(": 1890"));

    // A family without partner is labelled with its number.
    TFactLineList familyLines;
    p("@K1@")->CollectFactLines(true, familyLines, nullptr);
    EXPECT_EQ(familyLines.last().Text, caption(rec("FAM", "@F3@")->FindChild("MARR")) + QStringLiteral(" (") +
                                           GetLangText("Partner") + QStringLiteral(" 1): 1898"));
}

} // namespace
