// The GEDCOM node: children, the two lookup rules, removal, reordering,
// destruction and the emptiness test.
#include "GedcomFixture.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodePool.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using wzhtest::BuildNode;
using wzhtest::DumpNode;

namespace
{

// The raw pointer from BuildNode goes straight into a unique_ptr, so the root and everything below
// it are destroyed when the test ends. Pointers taken from the tree with GetChild are borrowed and
// must not outlive it.
std::unique_ptr<TMyData> tree(const char *gedcom)
{
    return std::unique_ptr<TMyData>(BuildNode(gedcom));
}

QString dump(const TMyData *n)
{
    return DumpNode(n);
}

} // namespace

// FindChild, HasChild and IndexOfChildTag ignore case and return the first match, here "birt" at
// index 0. FindNthChild, FindNthChildWide and FindChildWithValue compare the tag exactly, so for
// them "birt" and "BIRT" are different tags.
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
    // Only exact matches are counted, from zero: number 0 of "BIRT" is the second child, and
    // number 1 does not exist although two children differ only in case.
    EXPECT_EQ(indi->FindNthChild("BIRT", 0), upper);
    EXPECT_EQ(indi->FindNthChild("BIRT", 1), nullptr);
    EXPECT_EQ(indi->FindNthChild("birt", 0), lower);
    EXPECT_EQ(indi->FindNthChildWide(u"BIRT", 0), upper);
    // Neither child has a value, so a null QString fits both; the exact tag comparison alone
    // decides for the second one.
    EXPECT_EQ(indi->FindChildWithValue("BIRT", QString()), upper);
    EXPECT_EQ(indi->FindDescendantWithValue("DATE", "1900"), upper->GetChild(0));
    EXPECT_EQ(indi->FindChild("DEAT"), nullptr);
    EXPECT_EQ(indi->FindChild("NEVERSEENTAG"), nullptr);
}

TEST(MyData, IndexAccessOutOfRangeIsHarmless)
{
    auto indi = tree("0 INDI\n1 NAME Anna /Berg/\n");
    // With a single child, index 0 is the only valid one; -1 and 1 lie just outside on either
    // side.
    for (int i : {-1, 1}) {
        EXPECT_EQ(indi->GetChild(i), nullptr);
        EXPECT_TRUE(indi->GetChildTag(i).isEmpty());
        indi->SetChildListTag(i, QByteArrayView("X"));
        // If this call took effect, the node would become its own child, a cycle. The dump after
        // the loop shows that none of the three changing calls left a trace.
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
    // SetTag updates two places: the node's own tag, from which the kind is derived, and the tag
    // in the parent's list, which lookups by child tag read.
    link->SetTag("HUSB");
    EXPECT_EQ(fam->GetChildTagAnsi(0), "HUSB");
    EXPECT_EQ(link->GetKind(), ValueKind::PersonLink);

    // The listed tag alone can differ from the node's own tag.
    fam->SetChildListTag(0, QByteArrayView("WIFE"));
    EXPECT_EQ(link->GetTag(), "HUSB");
    // FindChild goes by the tag in the parent's list, FindChildWithValue by the node's own tag.
    // The value "@I1@" does match, so the null result comes only from the own tag still being
    // HUSB.
    EXPECT_EQ(fam->FindChild("WIFE"), link);
    EXPECT_EQ(fam->FindChildWithValue("WIFE", "@I1@"), nullptr);

    struct Case {
        const char *tag;
        quint8 kind;
    };
    // The kinds are written as plain numbers, so renumbering them fails here. The tag is compared
    // exactly: "PLAC" gives 6, while "plac" gives 3, the same as BIRT.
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
    // A made-up address serves as the owner because it is only compared, not followed. It has to
    // be taken off again before the tree is destroyed, hence the null at the end of the test.
    auto *person = reinterpret_cast<TPerson *>(0x1234);
    indi->SetOwnerPerson(person);
    TMyData *page = indi->GetChild(0)->GetChild(0)->GetChild(0);
    EXPECT_EQ(page->GetLevel(), 3);
    EXPECT_EQ(page->GetRoot(), indi.get());
    // The level counts from the root, not upwards from the node. Asking for the node's own level
    // returns the node itself, and asking for a deeper one, as the record does with level 1,
    // returns null.
    EXPECT_EQ(page->GetAncestorAtLevel(1), indi->GetChild(0));
    EXPECT_EQ(page->GetAncestorAtLevel(3), page);
    EXPECT_EQ(indi->GetAncestorAtLevel(1), nullptr);
    EXPECT_EQ(page->GetOwnerPerson(), person);
    // The owner was set on the record alone: GetOwnerPerson finds it from three levels below,
    // while the field of the page itself stays null.
    EXPECT_EQ(page->GetOwnerPersonField(), nullptr);
    indi->SetOwnerPerson(nullptr);
}

TEST(MyData, DestroyingRemovesTheSubtreeAndTheEntry)
{
    // The count is shared by the whole process, so the test compares differences from this
    // starting value rather than absolute numbers.
    const std::size_t before = NodePool::LiveCount();
    auto indi = tree("0 INDI\n1 NAME A\n1 BIRT\n2 DATE 1900\n2 PLAC Berlin\n1 DEAT\n");
    EXPECT_EQ(NodePool::LiveCount(), before + 6);
    // Deleting a child directly also takes its entry out of the parent's list. BIRT, DATE and PLAC
    // go together, so three of the six nodes remain.
    delete indi->GetChild(1);
    EXPECT_EQ(NodePool::LiveCount(), before + 3);
    EXPECT_EQ(dump(indi.get()), "0 INDI\n1 NAME A\n1 DEAT");
    indi.reset();
    EXPECT_EQ(NodePool::LiveCount(), before);
}

// Deeper than a level can say: the nodes below the deepest level all report it, while the
// tree itself stays whole, and a subtree moved up gets its true levels back.
TEST(MyData, DeepTreesKeepTheirShapeBeyondTheDeepestLevel)
{
    constexpr int depth = 200000;
    auto root = std::make_unique<TMyData>();
    std::vector<TMyData *> chain{root.get()};
    // Each new node hangs below the previous one, so chain[i] is the node at true depth i, with
    // the root at 0.
    for (int i = 0; i < depth; ++i)
        chain.push_back(chain.back()->AddChild("NOTE", "x"));
    for (int at : {1, 99, TMyData::MaxLevel - 1, TMyData::MaxLevel})
        EXPECT_EQ(chain[at]->GetLevel(), at);
    EXPECT_EQ(chain[TMyData::MaxLevel + 1]->GetLevel(), TMyData::MaxLevel);
    EXPECT_EQ(chain[depth]->GetLevel(), TMyData::MaxLevel);
    EXPECT_EQ(chain[depth]->GetRoot(), root.get());
    // The reported level of this node is capped, so the difference between it and 99 is not the
    // number of steps to climb; the right ancestor must be found all the same.
    EXPECT_EQ(chain[depth]->GetAncestorAtLevel(99), chain[99]);
    chain[depth]->SetValue("deepest");
    EXPECT_EQ(root->FindDescendantWithValue("NOTE", "deepest"), chain[depth]);
    EXPECT_FALSE(root->IsEmpty());

    // The subtree from level 30 000 appended to a record: each node 29 999 levels higher.
    TMyData record;
    TMyData *moved = chain[30000];
    // The subtree has to leave its old parent before it gets a new one, or two lists would own it.
    moved->DetachFromParent();
    record.AppendChild(moved);
    EXPECT_EQ(moved->GetLevel(), 1);
    // Before the move this node reported MaxLevel, although it lay ten deeper. Subtracting 29999
    // from the reported level would give a result ten too small, so the levels must follow from
    // the new position.
    EXPECT_EQ(chain[TMyData::MaxLevel + 10]->GetLevel(), TMyData::MaxLevel + 10 - 29999);
    // The last node is now at depth 200000 - 29999 = 170001, still beyond the cap.
    EXPECT_EQ(chain[depth]->GetLevel(), TMyData::MaxLevel);

    chain[5]->SetLevel(TMyData::MaxLevel + 7);
    EXPECT_EQ(chain[5]->GetLevel(), TMyData::MaxLevel);
    // After the move the root holds only nodes 0 to 29999. The other 170001 go when record leaves
    // its scope, so long chains are destroyed on both paths.
    root.reset(); // would overflow the stack if destruction recursed
}

// A child list checked against a plain list of the same entries after every change: appends,
// inserts, takes and removals at the front, in the middle and at the end, growing through every
// capacity up to 40 entries, shrinking to none and growing again. Some entries are listed under
// another tag than their node's own.
TEST(MyData, ChildListsKeepTheirEntriesInOrderWhileTheyGrowAndShrink)
{
    const std::size_t nodesBefore = NodePool::LiveCount();
    TMyData parent;
    // NOTE rather than INDI, because a person record starts with room for eight and would skip the
    // small capacities.
    parent.SetTag("NOTE");
    std::vector<std::pair<TMyData *, QByteArray>> expected; // node, listed tag
    int made = 0;
    // The counter keeps rising over both rounds, so no tag repeats and IndexOfChildTag has exactly
    // one right answer for each entry.
    auto fresh = [&made] {
        auto *n = new TMyData;
        n->SetTag("T" + QByteArray::number(made++));
        return n;
    };
    // A failing ASSERT leaves only this lambda, not the test, so the loops go on with the next
    // change.
    auto check = [&](const char *step) {
        SCOPED_TRACE(std::string(step) + " at " + std::to_string(expected.size()));
        ASSERT_EQ(parent.GetChildCount(), int(expected.size()));
        for (int i = 0; i < int(expected.size()); ++i) {
            const auto &[node, tag] = expected[std::size_t(i)];
            ASSERT_EQ(parent.GetChild(i), node) << i;
            EXPECT_EQ(parent.GetChildTagAnsi(i), tag) << i;
            EXPECT_EQ(parent.IndexOfChild(node), i);
            EXPECT_EQ(parent.IndexOfChildTag(tag), i);
            EXPECT_EQ(node->GetParent(), &parent);
            EXPECT_EQ(node->GetLevel(), 1);
        }
        EXPECT_EQ(parent.GetChild(int(expected.size())), nullptr);
    };

    for (int round = 0; round < 2; ++round) {
        while (expected.size() < 40) {
            const std::size_t size = expected.size();
            TMyData *n = fresh();
            // Sizes 2, 5 and 8 insert in the middle, at index 1, 2 and 4; sizes 4 and 9 insert at
            // the front; sizes such as 0, 1 and 3 append.
            if (size % 3 == 2) {
                parent.InsertChild(int(size / 2), n);
                expected.insert(expected.begin() + std::ptrdiff_t(size / 2), {n, n->GetTag()});
                check("insert in the middle");
            } else if (size % 5 == 4) {
                parent.InsertChild(0, n);
                expected.insert(expected.begin(), {n, n->GetTag()});
                check("insert at the front");
            } else {
                parent.AppendChild(n);
                expected.push_back({n, n->GetTag()});
                check("append");
            }
            // The size was read before the new entry went in, so index size / 2 exists even for
            // size 0. The new listed tag must then move along with its entry through later inserts
            // and removals.
            if (size % 7 == 0) {
                const QByteArray listed = "L" + QByteArray::number(made);
                parent.SetChildListTag(int(size / 2), QByteArrayView(listed));
                expected[size / 2].second = listed;
            }
        }
        // From 40 entries the three ways take turns: 40 deletes the last, 39 takes the one at
        // index 19, 38 destroys the first.
        while (!expected.empty()) {
            const std::size_t size = expected.size();
            if (size % 3 == 0) {
                // TakeChildAt hands the node over without destroying it, so the caller must delete
                // it; DeleteChildAt below destroys the node as well.
                TMyData *taken = parent.TakeChildAt(int(size / 2));
                ASSERT_EQ(taken, expected[size / 2].first);
                EXPECT_EQ(taken->GetParent(), nullptr);
                delete taken;
                expected.erase(expected.begin() + std::ptrdiff_t(size / 2));
                check("take from the middle");
            } else if (size % 3 == 1) {
                parent.DeleteChildAt(int(size - 1));
                expected.pop_back();
                check("delete the last");
            } else {
                delete expected.front().first;
                expected.erase(expected.begin());
                check("destroy the first");
            }
        }
    }
    // The local parent is still alive here, yet the count is back at its start: it covers nodes
    // made with new, not those on the stack.
    EXPECT_EQ(NodePool::LiveCount(), nodesBefore);
}

// Lists grow by about half their size (1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48...), so the small
// lists most nodes have waste little; a person or family record starts with room for eight.
TEST(MyData, ChildListsGrowInSmallSteps)
{
    struct Case {
        const char *tag;
        std::vector<int> growsAt; // entries that needed a larger list
    };
    // A full list grows with the next entry: room for 4 is used up at the fifth, giving 6, and
    // room for 6 at the seventh, giving 8. With INDI the first eight entries need one list only.
    for (const Case &c : {Case{"NOTE", {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65}},
                          Case{"INDI", {1, 9, 13, 17, 25, 33, 49, 65}}}) {
        TMyData parent;
        parent.SetTag(c.tag);
        EXPECT_EQ(parent.MemoryFootprint(), sizeof(TMyData)) << c.tag; // no list, no count
        std::vector<int> growsAt;
        std::size_t listBytes = 0;
        for (int k = 1; k <= 80; ++k) {
            parent.AddChild("X");
            // The footprint includes the parent and its k children, which have neither values nor
            // lists of their own. Taking off k + 1 node sizes leaves the bytes of the parent's
            // list, and a change in them means a larger list.
            const std::size_t now = parent.MemoryFootprint() - std::size_t(k + 1) * sizeof(TMyData);
            if (now != listBytes)
                growsAt.push_back(k);
            listBytes = now;
        }
        EXPECT_EQ(growsAt, c.growsAt) << c.tag;
        EXPECT_EQ(parent.GetChildCount(), 80);
    }
}

// A record's list fitted once its lines are read keeps its entries and their listed tags in
// order, takes no more room than its entries need (up to 16 of them exactly, beyond that the
// next growing step) and grows again from there.
TEST(MyData, FittedChildListsKeepTheirEntriesAndGrowAgain)
{
    struct Case {
        int count;
        int roomAfter; // entries a list of the bytes left has room for
    };
    for (const Case &c : {Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{8, 8}, Case{9, 9}, Case{12, 12}, Case{13, 13},
                          Case{16, 16}, Case{17, 24}, Case{30, 32}}) {
        SCOPED_TRACE(c.count);
        TMyData parent;
        parent.SetTag("INDI");
        std::vector<TMyData *> kids;
        for (int k = 0; k < c.count; ++k) {
            kids.push_back(parent.AddChild("X" + QByteArray::number(k)));
            // Entries 1, 5, 9 and so on are listed under an L tag while the nodes keep their X
            // tag, so fitting must copy the listed tags and not take them from the nodes.
            if (k % 4 == 1)
                parent.SetChildListTag(k, QByteArrayView("L" + QByteArray::number(k)));
        }
        const auto listBytes = [&parent] {
            return parent.MemoryFootprint() - std::size_t(parent.GetChildCount() + 1) * sizeof(TMyData);
        };
        const auto sameEntries = [&] {
            ASSERT_EQ(parent.GetChildCount(), int(kids.size()));
            for (int k = 0; k < int(kids.size()); ++k) {
                EXPECT_EQ(parent.GetChild(k), kids[std::size_t(k)]);
                EXPECT_EQ(parent.GetChildTagAnsi(k), (k % 4 == 1 ? "L" : "X") + QByteArray::number(k));
            }
        };
        const std::size_t before = listBytes();
        parent.FitChildList();
        sameEntries();
        const std::size_t fitted = listBytes();
        // Not strictly smaller: with 8 entries the starting list is already full, and 17 entries
        // stay in the list for 24.
        EXPECT_LE(fitted, before);
        // The room of the list: its bytes hold one tag and one pointer an entry, and the count.
        EXPECT_GE(fitted, std::size_t(c.roomAfter) * (sizeof(TagId) + sizeof(TMyData *)) + sizeof(quint32));
        // One entry more would not fit. The span between the two bounds leaves room for padding
        // without fixing the exact layout.
        EXPECT_LT(fitted, std::size_t(c.roomAfter + 1) * (sizeof(TagId) + sizeof(TMyData *)) + sizeof(quint32));
        parent.FitChildList();
        EXPECT_EQ(listBytes(), fitted);
        // Five more entries outgrow a list fitted exactly, such as 3 becoming 8; 17 becoming 22
        // still fits into 24.
        for (int k = c.count; k < c.count + 5; ++k) {
            kids.push_back(parent.AddChild("X" + QByteArray::number(k)));
            if (k % 4 == 1)
                parent.SetChildListTag(k, QByteArrayView("L" + QByteArray::number(k)));
        }
        sameEntries();
    }
}

TEST(MyData, Removal)
{
    auto indi = tree("0 INDI\n1 NOTE a\n1 NOTE b\n1 note c\n");
    // The number counts from zero and the tag must match exactly, so "note" is not a third entry
    // and nothing is deleted.
    indi->DeleteNthChildWithTag("NOTE", 2); // only two exact NOTE entries
    EXPECT_EQ(indi->GetChildCount(), 3);
    indi->DeleteNthChildWithTag("NOTE", 1);
    EXPECT_EQ(dump(indi.get()), "0 INDI\n1 NOTE a\n1 note c");

    auto pruned = tree("0 INDI\n1 NAME x\n1 BIRT\n2 SOUR\n3 PAGE 1\n");
    TMyData *page = pruned->GetChild(1)->GetChild(0)->GetChild(0);
    // Removing PAGE leaves SOUR empty, and removing that leaves BIRT empty, so both go too. The
    // call thus destroys the node it was made on; no pointer to page or its parents may be used
    // afterwards.
    page->GetParent()->DeleteChildAndPrune(page);
    EXPECT_EQ(dump(pruned.get()), "0 INDI\n1 NAME x");
    pruned->DeleteChildAndPrune(pruned->GetChild(0));
    EXPECT_EQ(pruned->GetChildCount(), 0); // the record itself stays

    auto cleared = tree("0 INDI\n1 birt Y\n2 DATE 1900\n2 PLAC X\n1 BIRT\n");
    // The lookup ignores case and meets "birt" first. Its value and children go, while the node
    // itself keeps its place.
    cleared->ClearChild("BIRT");
    EXPECT_EQ(dump(cleared.get()), "0 INDI\n1 birt\n1 BIRT");
}

TEST(MyData, SwapPositionAcrossParentsExchangesLevelAndParent)
{
    auto indi = tree("0 INDI\n1 BIRT\n2 DATE 1900\n2 NOTE n\n3 CONT more\n1 DEAT\n");
    TMyData *birt = indi->GetChild(0);
    TMyData *note = birt->GetChild(1);
    TMyData *deat = indi->GetChild(1);
    // Each node takes the other's place with its whole subtree, so CONT below NOTE moves from
    // level 3 to 2.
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

    // After the swap above, the record has one NOTE of its own. Exchanging it with itself
    // succeeds, while number 1 does not exist.
    EXPECT_TRUE(indi->SwapChildrenWithTag("NOTE", 0, 0));
    EXPECT_FALSE(indi->SwapChildrenWithTag("NOTE", 0, 1));
}

TEST(MyData, SortChildrenByDate)
{
    auto fam = tree("0 FAM\n1 EVEN\n2 DATE 1900\n1 EVEN\n2 DATE 1850\n1 EVEN\n2 DATE 1800\n1 EVEN u\n");
    // The result tells whether the order changed, so a second call returns false. The event
    // without a date comes first.
    EXPECT_TRUE(fam->SortChildrenByDate(nullptr));
    EXPECT_EQ(dump(fam.get()),
              "0 FAM\n1 EVEN u\n1 EVEN\n2 DATE 1800\n1 EVEN\n2 DATE 1850\n1 EVEN\n2 DATE 1900");
    EXPECT_FALSE(fam->SortChildrenByDate(nullptr));

    // The sort key function decides the order.
    auto reversed = [](const QString &d) { return QString::number(3000 - d.toInt()); };
    // The keys turn the order round: 1900 becomes 1100 and 1800 becomes 1200. With 1900 at index
    // 1, the undated event still stands first.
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
    // TYPE, _PRIM and tags without a value do not count as content, even when nested like MAP. A
    // NOTE counts until the options leave it out; a SOUR with a page and the node's own value
    // count in both checks.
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
    // With false the node's own value is left out, so the same "BIRT Y" that IsEmpty calls filled
    // is empty here.
    EXPECT_TRUE(own->IsEmptyEx(false));
}

TEST(MyData, ValuesKeepEveryCharacter)
{
    TMyData n;
    // The same node takes all texts in turn, so each value replaces one of another length or
    // character range: 15 and 16 characters, letters within and beyond Latin-1, and a length above
    // the 16-bit limit of 65535.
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
    // A reference needs one @ at each end, something between them and no further @. A lone "@"
    // cannot serve as both ends.
    for (const char *notXref : {"@@", "@@I1@", "@I1@@", "I1@", "@"}) {
        n.SetValue(notXref);
        EXPECT_FALSE(n.ValueIsXref()) << notXref;
    }
}
