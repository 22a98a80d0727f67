/*
 * Moves, copies, counts and summarises subtrees of the node tree. A move goes through AttachNode,
 * which detaches, appends, relists and renumbers in that order; a copy goes through CopyNodeTree,
 * which CloneNodeTree reuses with a temporary parent. Renumbering and copying walk with their own
 * stack, while the content text recurses and therefore carries a depth limit and a set of the
 * records being collected. A parent lists each child under a tag that can differ from the child's
 * own, so moving or copying a child has to carry that listed tag along.
 */
#include "model/NodeUtilities.h"

#include "foundation/TextUtils.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/PairListIndex.h"
#include "model/WalkStack.h"

#include <QSet>

#include <algorithm>

namespace
{

// Climbs the parent chain, so the cost is the node's depth, not the size of the subtree. A node
// counts as inside its own subtree, which is how AttachNode also refuses to put a node under
// itself.
bool isInsideSubtreeOf(const TMyData *node, const TMyData *root)
{
    for (const TMyData *n = node; n; n = n->GetParent()) {
        if (n == root)
            return true;
    }
    return false;
}

// Content texts deeper than this are left out: no family file holds such
// nesting, and the text is only a summary.
constexpr int ContentDepthLimit = 64;

// The set holds the records on the current path, not all those seen: each is removed when its call
// returns, so a record linked from two siblings is written twice while a cycle is cut. A node
// valued A with a childless child B and a child C that has the children D and E gives A, B, [C, D,
// E].
QString contentText(const TMyData *node, const QString &startText, QSet<const TMyData *> &collecting,
                    int depth)
{
    QString text = startText;
    // Returns the text so far, not an empty one, because callers replace their running text with
    // the result.
    if (!node || depth > ContentDepthLimit)
        return text;
    const TAllData *db = node->GetDatabase();
    auto recordOf = [db](const TMyData *n) -> const TMyData * {
        return db ? db->FindRecord(QByteArrayView(n->GetTag()), QStringView(n->GetValue())) : nullptr;
    };
    if (!node->IsValueEmpty()) {
        // A link in the node's own value continues the running text without brackets, unlike a
        // linked child below.
        if (node->ValueIsXref()) {
            const TMyData *record = recordOf(node);
            if (record && record != node && !collecting.contains(record)) {
                collecting.insert(record);
                text = contentText(record, text, collecting, depth + 1);
                collecting.remove(record);
            }
        } else {
            text = JoinWithComma(text, node->GetValue());
        }
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TMyData *child = node->GetChild(i);
        if (!child)
            continue;
        if (child->ValueIsXref()) {
            const TMyData *record = recordOf(child);
            if (record) {
                // The link is skipped whole here, its own children included.
                if (collecting.contains(record))
                    continue;
                collecting.insert(record);
                const QString part = contentText(record, QString(), collecting, depth + 1);
                collecting.remove(record);
                if (!part.isEmpty())
                    text = JoinWithComma(text, u'[' + part + u']');
            } else {
                // No record was found: the call adds nothing for the link itself, only the content
                // of its children, without brackets.
                text = contentText(child, text, collecting, depth + 1);
            }
        } else if (child->GetChildCount() < 2) {
            text = JoinWithComma(text, contentText(child, QString(), collecting, depth + 1));
        } else {
            const QString part = contentText(child, QString(), collecting, depth + 1);
            if (!part.isEmpty())
                text = JoinWithComma(text, u'[' + part + u']');
        }
    }
    return text;
}

} // namespace

void AttachNode(TMyData *newParent, QByteArrayView tag, TMyData *node)
{
    // Hanging a node under itself or its own descendant would close a loop in the parent chain,
    // and the walks here would not end.
    if (!newParent || !node || isInsideSubtreeOf(newParent, node))
        return;
    // Relisting in place keeps the order of the siblings; detaching and appending would move the
    // node to the end.
    if (node->GetParent() == newParent) {
        const int at = newParent->IndexOfChild(node);
        if (at >= 0) {
            newParent->SetChildListTag(at, tag);
            SetLevelRecursive(node, newParent->GetLevel() + 1);
            return;
        }
    }
    node->DetachFromParent();
    newParent->AppendChild(node);
    // The node was just appended, so it is the last entry.
    newParent->SetChildListTag(newParent->GetChildCount() - 1, tag);
    SetLevelRecursive(node, newParent->GetLevel() + 1);
}

void SetLevelRecursive(TMyData *node, int level)
{
    if (!node)
        return;
    TWalkStack<std::pair<TMyData *, int>> stack;
    stack.push({node, level});
    while (!stack.empty()) {
        // Copies the pair out before the pop, as the slot may be overwritten by the pushes below.
        // The level travels with the node, so the result does not depend on the order of visits or
        // on levels stored before.
        const auto [n, l] = stack.top();
        stack.pop();
        n->SetLevel(l);
        for (int i = 0; i < n->GetChildCount(); ++i) {
            if (TMyData *c = n->GetChild(i))
                stack.push({c, l + 1});
        }
    }
}

void MoveTagToFront(TMyData *node, QByteArrayView tag)
{
    if (!node)
        return;
    // Covers both a tag that is not listed and a child that already stands first.
    const int at = node->IndexOfChildTag(tag);
    if (at <= 0)
        return;
    // The listed tag belongs to the list entry, not to the child, so it is saved before the entry
    // goes and set again after the insertion.
    const QByteArray listed = node->GetChildTagAnsi(at);
    TMyData *child = node->TakeChildAt(at);
    if (!child)
        return;
    node->InsertChild(0, child);
    node->SetChildListTag(0, QByteArrayView(listed));
}

bool MoveNodeUnder(TMyData *newParent, TMyData *node)
{
    if (!node)
        return false;
    // The result says only that the node was not null; AttachNode may still have left it where it
    // was.
    AttachNode(newParent, QByteArrayView(node->GetTag()), node);
    return true;
}

TMyData *CopyNodeTree(TMyData *targetParent, const TMyData *node)
{
    if (!targetParent || !node)
        return nullptr;
    TMyData *copy = targetParent->AddChildById(node->GetTagId(), node->GetValue());
    copy->SetKind(node->GetKind());
    // Pairs of (original, copy) whose children are still to be copied.
    TWalkStack<std::pair<const TMyData *, TMyData *>> stack;
    // Children are added in order when their parent is popped, so siblings keep their order
    // although the subtrees are visited last first.
    stack.push({node, copy});
    while (!stack.empty()) {
        const auto [from, to] = stack.top();
        stack.pop();
        for (int i = 0; i < from->GetChildCount(); ++i) {
            const TMyData *c = from->GetChild(i);
            if (!c)
                continue;
            TMyData *cc = to->AddChildById(c->GetTagId(), c->GetValue());
            cc->SetKind(c->GetKind());
            // AddChildById lists the copy by its own tag, so a differing listed tag is carried
            // over separately.
            if (from->GetChildTagId(i) != c->GetTagId())
                to->SetChildListTag(to->GetChildCount() - 1, QByteArrayView(from->GetChildTagAnsi(i)));
            if (c->GetChildCount() > 0)
                stack.push({c, cc});
        }
    }
    return copy;
}

TMyData *CloneNodeTree(const TMyData *node)
{
    if (!node)
        return nullptr;
    // Serves as a temporary parent on the stack; the copy has to be taken out before the holder is
    // destroyed at the end of the function.
    TMyData holder;
    CopyNodeTree(&holder, node);
    TMyData *copy = holder.TakeChildAt(0);
    // Under the holder the copy was a child; detached it is a root, so its levels start at 0.
    if (copy)
        SetLevelRecursive(copy, 0);
    return copy;
}

int CountChildrenWithTag(const TMyData *node, QByteArrayView tag)
{
    if (!node)
        return 0;
    const TagId id = LookupTag(tag);
    // No child can be matched by a tag the lookup does not know, so the walk is skipped.
    if (id == UnknownTag)
        return 0;
    int n = 0;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (node->GetChildTagId(i) == id)
            ++n;
    }
    return n;
}

int CountSameTagSiblings(const TMyData *node)
{
    if (!node)
        return 0;
    const TMyData *parent = node->GetParent();
    if (!parent)
        return 1;
    // Compares the tags in the parent's list with the node's own tag, so a node listed under
    // another tag does not count itself.
    int n = 0;
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        if (parent->GetChildTagId(i) == node->GetTagId())
            ++n;
    }
    return n;
}

// From level 3 this climbs two steps. It also stops at the top of a detached subtree, whatever its
// level, and gives null for null.
TMyData *GetAnchorNode(TMyData *node)
{
    TMyData *n = node;
    while (n && n->GetLevel() > 1 && n->GetParent())
        n = n->GetParent();
    return n;
}

QString NodePlaceText(const TMyData *node)
{
    if (!node)
        return {};
    QString place = node->GetValueAt("PLAC");
    if (place.isEmpty())
        place = node->GetValueAt("ADDR.CITY");
    if (place.isEmpty() && node->GetTagId() == KnownTag::RESI) {
        const QString value = node->GetValue();
        if (ResidenceValueNamesPlace(value))
            place = value;
    }
    return place;
}

// An empty value passes as well, which leaves the place empty in NodePlaceText.
bool ResidenceValueNamesPlace(QStringView value)
{
    if (value.compare(u"Y", Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar c : value)
        if (c == u':' || c == u';' || c == u'\r' || c == u'\n')
            return false;
    return true;
}

QString NodeContentText(const TMyData *node, const QString &startText)
{
    QSet<const TMyData *> collecting;
    // The record that holds the node counts as being collected from the start, so a link back to
    // it adds nothing even when the node lies deep inside.
    if (node)
        collecting.insert(node->GetRoot());
    return contentText(node, startText, collecting, 0);
}

QString MediaFileValue(const TMyData *mediaNode)
{
    if (!mediaNode)
        return {};
    // The first FILE child decides even when its value is empty; _FILE is read only when there is
    // no such child.
    if (const TMyData *file = mediaNode->FindChildById(KnownTag::FILE))
        return file->GetValue();
    return mediaNode->GetValueAt("_FILE");
}

bool IsPairInPairLists(const TPerson *a, const TPerson *b, const TPersonList *listA, const TPersonList *listB)
{
    if (!listA || !listB)
        return false;
    if (TPairListIndex *index = TPairListIndex::For(listA, listB))
        return index->Contains(a, b);
    // Without an index the lists are scanned up to the shorter length. With p, q in one and r, s
    // in the other, (p, r) and (r, p) match at position 0, while (p, s) does not match.
    const qsizetype n = std::min(listA->size(), listB->size());
    for (qsizetype i = 0; i < n; ++i) {
        const TPerson *x = listA->at(i);
        const TPerson *y = listB->at(i);
        if ((x == a && y == b) || (x == b && y == a))
            return true;
    }
    return false;
}

// Recurses depth first and stops at the first value found. The node must not be null.
bool HoldsAnyValue(const TMyData *node)
{
    if (!node->IsValueEmpty())
        return true;
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (HoldsAnyValue(node->GetChild(i)))
            return true;
    return false;
}
