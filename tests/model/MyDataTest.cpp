// The GEDCOM node: children, the two lookup rules, removal, reordering,
// destruction and the emptiness test.
#include "GedcomFixture.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodePool.h"

#include <gtest/gtest.h>

#include <memory>

using wzhtest::BuildNode;
using wzhtest::DumpNode;

namespace
{

std::unique_ptr<TMyData> tree(const char *gedcom)
{
    return std::unique_ptr<TMyData>(BuildNode(gedcom));
}

QString dump(const TMyData *n)
{
    return DumpNode(n);
}

} // namespace

TEST(MyData, LookupIgnoresCaseWhileExactLoopsDoNot)
{
    auto indi = tree("0 @I1@ INDI\n"
                     "1 birt\n"
                     "1 BIRT\n"
                     "2 DATE 1900\n");
    TMyData *lower = indi->GetChild(0);
    TMyData *upper = indi->GetChild(1);
    EXPECT_EQ(indi->FindChild("BIRT"), lower);
    EXPECT_EQ(indi->FindChild("Birt"), lower);
    EXPECT_TRUE(indi->HasChild("bIRT"));
    EXPECT_EQ(indi->IndexOfChildTag("BIRT"), 0);
    EXPECT_EQ(indi->FindNthChild("BIRT", 0), upper);
    EXPECT_EQ(indi->FindNthChild("BIRT", 1), nullptr);
    EXPECT_EQ(indi->FindNthChild("birt", 0), lower);
    EXPECT_EQ(indi->FindNthChildWide(u"BIRT", 0), upper);
    EXPECT_EQ(indi->FindChildWithValue("BIRT", QString()), upper);
    EXPECT_EQ(indi->FindDescendantWithValue("DATE", "1900"), upper->GetChild(0));
    EXPECT_EQ(indi->FindChild("DEAT"), nullptr);
    EXPECT_EQ(indi->FindChild("NEVERSEENTAG"), nullptr);
}

TEST(MyData, IndexAccessOutOfRangeIsHarmless)
{
    auto indi = tree("0 INDI\n1 NAME Anna /Berg/\n");
    for (int i : {-1, 1}) {
        EXPECT_EQ(indi->GetChild(i), nullptr);
        EXPECT_TRUE(indi->GetChildTag(i).isEmpty());
        indi->SetChildListTag(i, QByteArrayView("X"));
        indi->SetChild(i, indi.get());
        indi->DeleteChildAt(i);
    }
    EXPECT_EQ(dump(indi.get()), "0 INDI\n1 NAME Anna /Berg/");
}

TEST(MyData, SetTagKeepsListedTagAndDerivesKind)
{
    auto fam = tree("0 @F1@ FAM\n1 X @I1@\n");
    TMyData *link = fam->GetChild(0);
    EXPECT_EQ(link->GetKind(), ValueKind::Text);
    link->SetTag("HUSB");
    EXPECT_EQ(fam->GetChildTagAnsi(0), "HUSB");
    EXPECT_EQ(link->GetKind(), ValueKind::PersonLink);

    // The listed tag alone can differ from the node's own tag.
    fam->SetChildListTag(0, QByteArrayView("WIFE"));
    EXPECT_EQ(link->GetTag(), "HUSB");
    EXPECT_EQ(fam->FindChild("WIFE"), link);
    EXPECT_EQ(fam->FindChildWithValue("WIFE", "@I1@"), nullptr);

    struct Case {
        const char *tag;
        quint8 kind;
    };
    for (const Case &c :
         {Case{"FILE", 4}, Case{"SURN", 5}, Case{"PLAC", 6}, Case{"RELI", 7}, Case{"OCCU", 8}, Case{"SEX", 9},
          Case{"QUAY", 10}, Case{"WWW", 11}, Case{"URL", 11}, Case{"EMAIL", 12}, Case{"ASSO", 13},
          Case{"_WTN", 13}, Case{"CHIL", 13}, Case{"SOUR", 15}, Case{"NOTE", 15}, Case{"REPO", 15},
          Case{"OBJE", 16}, Case{"plac", 3}, Case{"BIRT", 3}}) {
        TMyData n;
        n.SetTag(c.tag);
        EXPECT_EQ(n.GetKind(), c.kind) << c.tag;
    }
}

TEST(MyData, NavigationAndOwnerPerson)
{
    auto indi = tree("0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n3 PAGE 12\n");
    auto *person = reinterpret_cast<TPerson *>(0x1234);
    indi->SetOwnerPerson(person);
    TMyData *page = indi->GetChild(0)->GetChild(0)->GetChild(0);
    EXPECT_EQ(page->GetLevel(), 3);
    EXPECT_EQ(page->GetRoot(), indi.get());
    EXPECT_EQ(page->GetAncestorAtLevel(1), indi->GetChild(0));
    EXPECT_EQ(page->GetAncestorAtLevel(3), page);
    EXPECT_EQ(indi->GetAncestorAtLevel(1), nullptr);
    EXPECT_EQ(page->GetOwnerPerson(), person);
    EXPECT_EQ(page->GetOwnerPersonField(), nullptr);
    indi->SetOwnerPerson(nullptr);
}

TEST(MyData, DestroyingRemovesTheSubtreeAndTheEntry)
{
    const std::size_t before = NodePool::LiveCount();
    auto indi = tree("0 INDI\n1 NAME A\n1 BIRT\n2 DATE 1900\n2 PLAC Berlin\n1 DEAT\n");
    EXPECT_EQ(NodePool::LiveCount(), before + 6);
    delete indi->GetChild(1);
    EXPECT_EQ(NodePool::LiveCount(), before + 3);
    EXPECT_EQ(dump(indi.get()), "0 INDI\n1 NAME A\n1 DEAT");
    indi.reset();
    EXPECT_EQ(NodePool::LiveCount(), before);
}

TEST(MyData, DeepTreesAreDestroyedWithoutRecursion)
{
    auto root = std::make_unique<TMyData>();
    TMyData *n = root.get();
    for (int i = 0; i < 200000; ++i)
        n = n->AddChild("NOTE", "x");
    EXPECT_EQ(n->GetLevel(), 200000);
    EXPECT_FALSE(root->IsEmpty());
    root.reset(); // would overflow the stack if destruction recursed
}

TEST(MyData, Removal)
{
    auto indi = tree("0 INDI\n1 NOTE a\n1 NOTE b\n1 note c\n");
    indi->DeleteNthChildWithTag("NOTE", 2); // only two exact NOTE entries
    EXPECT_EQ(indi->GetChildCount(), 3);
    indi->DeleteNthChildWithTag("NOTE", 1);
    EXPECT_EQ(dump(indi.get()), "0 INDI\n1 NOTE a\n1 note c");

    auto pruned = tree("0 INDI\n1 NAME x\n1 BIRT\n2 SOUR\n3 PAGE 1\n");
    TMyData *page = pruned->GetChild(1)->GetChild(0)->GetChild(0);
    page->GetParent()->DeleteChildAndPrune(page);
    EXPECT_EQ(dump(pruned.get()), "0 INDI\n1 NAME x");
    pruned->DeleteChildAndPrune(pruned->GetChild(0));
    EXPECT_EQ(pruned->GetChildCount(), 0); // the record itself stays

    auto cleared = tree("0 INDI\n1 birt Y\n2 DATE 1900\n2 PLAC X\n1 BIRT\n");
    cleared->ClearChild("BIRT");
    EXPECT_EQ(dump(cleared.get()), "0 INDI\n1 birt\n1 BIRT");
}

TEST(MyData, SwapPositionAcrossParentsExchangesLevelAndParent)
{
    auto indi = tree("0 INDI\n1 BIRT\n2 DATE 1900\n2 NOTE n\n3 CONT more\n1 DEAT\n");
    TMyData *birt = indi->GetChild(0);
    TMyData *note = birt->GetChild(1);
    TMyData *deat = indi->GetChild(1);
    EXPECT_TRUE(deat->SwapPosition(note));
    EXPECT_EQ(dump(indi.get()), "0 INDI\n1 BIRT\n2 DATE 1900\n2 DEAT\n1 NOTE n\n2 CONT more");
    EXPECT_EQ(deat->GetLevel(), 2);
    EXPECT_EQ(deat->GetParent(), birt);
    EXPECT_EQ(note->GetLevel(), 1);
    EXPECT_EQ(note->GetChild(0)->GetLevel(), 2);

    TMyData detached;
    EXPECT_FALSE(deat->SwapPosition(nullptr));
    EXPECT_FALSE(deat->SwapPosition(&detached));
    // A node and its own ancestor would make a cycle.
    EXPECT_FALSE(birt->GetChild(0)->SwapPosition(birt));

    EXPECT_TRUE(indi->SwapChildrenWithTag("NOTE", 0, 0));
    EXPECT_FALSE(indi->SwapChildrenWithTag("NOTE", 0, 1));
}

TEST(MyData, SortChildrenByDate)
{
    auto fam = tree("0 FAM\n1 EVEN\n2 DATE 1900\n1 EVEN\n2 DATE 1850\n1 EVEN\n2 DATE 1800\n1 EVEN u\n");
    EXPECT_TRUE(fam->SortChildrenByDate(nullptr));
    EXPECT_EQ(dump(fam.get()),
              "0 FAM\n1 EVEN u\n1 EVEN\n2 DATE 1800\n1 EVEN\n2 DATE 1850\n1 EVEN\n2 DATE 1900");
    EXPECT_FALSE(fam->SortChildrenByDate(nullptr));

    // The sort key function decides the order.
    auto reversed = [](const QString &d) { return QString::number(3000 - d.toInt()); };
    EXPECT_TRUE(fam->SortChildrenByDate(reversed));
    EXPECT_EQ(fam->GetChild(1)->GetValueAt("DATE"), "1900");
}

TEST(MyData, Emptiness)
{
    struct Case {
        const char *gedcom;
        bool empty;
        bool emptyWithoutNotes;
    };
    const Case cases[] = {
        {"0 BIRT\n1 TYPE x\n1 _PRIM Y\n", true, true},
        {"0 BIRT\n1 NOTE text\n", false, true},
        {"0 BIRT\n1 SOUR\n2 PAGE 3\n", false, false},
        {"0 BIRT\n1 DATE\n1 PLAC\n2 MAP\n", true, true},
        {"0 BIRT Y\n", false, false},
    };
    for (const Case &c : cases) {
        auto n = tree(c.gedcom);
        EXPECT_EQ(n->IsEmpty(), c.empty) << c.gedcom;
        EXPECT_EQ(n->IsEmptyWithOptions(true, false, true, true), c.emptyWithoutNotes) << c.gedcom;
    }
    auto own = tree("0 BIRT Y\n");
    EXPECT_TRUE(own->IsEmptyEx(false));
}

TEST(MyData, ValuesKeepEveryCharacter)
{
    TMyData n;
    const QString texts[] = {QString(),
                             "M",
                             "exactly15chars!",
                             "sixteen chars ..",
                             QString::fromUtf8("Müller, Köln"),
                             QString::fromUtf8("Œuvre – Łódź ✓"),
                             QString(70000, QLatin1Char('a'))};
    for (const QString &t : texts) {
        n.SetValue(t);
        EXPECT_EQ(n.GetValue(), t);
        EXPECT_TRUE(n.ValueEquals(t));
        EXPECT_TRUE(n.ValueEqualsIgnoringCase(t.toUpper()));
    }
    n.SetValue("@I1@");
    EXPECT_TRUE(n.ValueIsXref());
    for (const char *notXref : {"@@", "@@I1@", "@I1@@", "I1@", "@"}) {
        n.SetValue(notXref);
        EXPECT_FALSE(n.ValueIsXref()) << notXref;
    }
}
