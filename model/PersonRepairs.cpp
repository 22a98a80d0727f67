// Repairs of one person's record: duplicate facts merged, addresses moved
// into residences, commas out of names, empty nodes and the date order.
#include "model/Person.h"

#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "model/RecordMerge.h"
#include "model/WalkStack.h"

#include <algorithm>

// Compares each pair of facts with the same tag and merges the later one, k, into the earlier one,
// j. Returns the number of merges; without an open family nothing can be merged.
int TPerson::MergeDuplicateFacts(QStringList *log)
{
    if (!IndiNode)
        return 0;
    TOpenFamily *family = Family();
    QList<QByteArray> tags;
    CollectTags(tags);
    int merges = 0;
    for (const QByteArray &tag : tags) {
        const int n = GetTagCount(tag);
        // Deletions happen only behind j, so the earlier positions still to come remain valid. The
        // count for k is read anew each time because it shrinks with every merge.
        for (int j = n - 2; j >= 0; --j) {
            for (int k = j + 1; k < GetTagCount(tag);) {
                TMyData *a = FindNode(tag, j);
                TMyData *b = FindNode(tag, k);
                if (!a || !b || !(NodesEqual(a, b) || NodesCompatible(a, b))) {
                    ++k;
                    continue;
                }
                if (log) {
                    log->append(
                        GetPrimaryName() + QStringLiteral(": ") +
                        FormatLangTextStrIntInt("RepairDoubleFactJoined", QString::fromLatin1(tag), j, k));
                }
                // Read before the merge, which may let the two nodes change places. After a merge
                // k is not raised, since the next fact of this tag has moved up to that position.
                const int place = IndiNode->IndexOfChild(b);
                if (!family || !MergeData(*family, a, b)) {
                    ++k;
                    continue;
                }
                // The node now standing at the source's place goes (the source,
                // or the former target after a bare event changed places with it).
                delete IndiNode->GetChild(place);
                ++merges;
            }
        }
    }
    return merges;
}

void TPerson::CollectTags(QList<QByteArray> &list) const
{
    list.clear();
    for (int i = 0; IndiNode && i < IndiNode->GetChildCount(); ++i) {
        const TMyData *child = IndiNode->GetChild(i);
        if (!child)
            continue;
        const QByteArray &tag = child->GetTag();
        // Links to families are no facts, so MergeDuplicateFacts does not get to see them.
        if (tag == "FAMS" || tag == "FAMC")
            continue;
        const auto less = [](const QByteArray &x, const QByteArray &y) {
            return x.compare(y, Qt::CaseInsensitive) < 0;
        };
        // The list is kept sorted without regard to case, which the binary search depends on. Tags
        // differing only in case give one entry, in the spelling met first.
        const auto at = std::lower_bound(list.begin(), list.end(), tag, less);
        if (at == list.end() || at->compare(tag, Qt::CaseInsensitive) != 0)
            list.insert(at, tag);
    }
}

bool TPerson::MoveAddressesIntoResidences()
{
    bool moved = false;
    // Each address gets a residence of its own. Moving it out of the person's direct sub-nodes is
    // what brings the loop to its end.
    while (IndiNode) {
        TMyData *addr = IndiNode->FindNthChild("ADDR", 0);
        if (!addr)
            break;
        TMyData *resi = IndiNode->AddValueAt("RESI", QString());
        MoveNodeUnder(resi, addr);
        // The first DATE and PLAC directly below the person go with the address. A second address
        // gets only those still left there.
        for (const char *tag : {"DATE", "PLAC"}) {
            if (TMyData *node = IndiNode->FindNthChild(tag, 0))
                MoveNodeUnder(resi, node);
        }
        moved = true;
    }
    return moved;
}

bool TPerson::ReplaceCommasInNames()
{
    // Only the name and its pieces: a citation's page or a note below the NAME keeps its commas.
    static const QByteArray pieces[] = {"GIVN", "SURN", "NPFX", "NSFX", "SPFX", "NICK", "_RUFNAME", "_MARNM"};
    auto replace = [](TMyData *node) {
        if (!node->GetValue().contains(QLatin1Char(',')))
            return 0;
        // Each comma becomes one space and existing spaces stay, so "Meier, Hans" ends up with two
        // spaces in between.
        node->SetValue(node->GetValue().replace(QLatin1Char(','), QLatin1Char(' ')));
        return 1;
    };
    int replaced = 0;
    for (int i = 0; IndiNode && i < IndiNode->GetChildCount(); ++i) {
        TMyData *name = IndiNode->GetChild(i);
        if (!name || name->GetTag() != "NAME")
            continue;
        replaced += replace(name);
        for (int k = 0; k < name->GetChildCount(); ++k) {
            TMyData *piece = name->GetChild(k);
            if (piece && std::find(std::begin(pieces), std::end(pieces), piece->GetTag()) != std::end(pieces))
                replaced += replace(piece);
        }
    }
    return replaced > 0;
}

int TPerson::DeleteEmptyNodes(TMyData **firstWatched, TMyData **secondWatched,
                              std::vector<TMyData *> *familiesLeft)
{
    if (!IndiNode)
        return 0;
    int count = IndiNode->DeleteEmptyNodes(firstWatched, secondWatched);
    // If a list is passed, the families are only appended to it, uncleaned, and the count covers
    // the person's own record alone. The caller then has to clean them, and may find a family
    // twice when collecting from both partners.
    for (TMyData *family : GetFamilies()) {
        if (family && familiesLeft)
            familiesLeft->push_back(family);
        else if (family)
            count += family->DeleteEmptyNodes(firstWatched, secondWatched);
    }
    return count;
}

bool TPerson::SortEventsByDate()
{
    if (!IndiNode)
        return false;
    bool moved = IndiNode->SortChildrenByDate();
    for (TMyData *family : GetFamilies()) {
        // The sort must stand before the "or": the other way round, families after the first
        // change would no longer be sorted.
        if (family)
            moved = family->SortChildrenByDate() || moved;
    }
    return moved;
}
