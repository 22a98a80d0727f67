// Asking ahead for the nodes of a record that a walk will reach a few records later, so that a
// walk through records scattered in memory does not wait for each node in turn.
#pragma once

#include "model/MyData.h"
#include "model/NodeValue.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QByteArrayView>

#include <cstddef>
#include <utility>

/// Asks for the nodes `depth` levels below the node, and for the long values of those on the way.
inline void PrefetchNodesBelow(const TMyData *node, int depth)
{
    const int n = node->GetChildCount();
    for (int k = 0; k < n; ++k) {
        const TMyData *child = node->GetChild(k);
        if (depth == 0) {
            __builtin_prefetch(child);
            continue;
        }
        const TNodeValue &value = child->RawValue();
        if (!value.isEmpty())
            __builtin_prefetch(value.storage());
        PrefetchNodesBelow(child, depth - 1);
    }
}

/// Hands the item to the look-ahead under the xref that a link's value names, for a lookup in
/// the list. Only a Latin-1 value is asked for ahead; any other item is passed on without it.
template <class Item, int Depth, class Handler>
void PushLinkLookup(TLookAhead<Item, Depth> &ahead, const TRecordList *list, const TNodeValue &xref,
                    Item item, Handler &&handle)
{
    if (list && xref.isLatin1())
        ahead.Push(list, xref.latin1Bytes(), std::move(item), handle);
    else
        ahead.Push(nullptr, {}, std::move(item), handle);
}

/// For a walk through persons whose nodes lie scattered in memory: the person 16 places ahead
/// is asked for, its record 12 places ahead, and the nodes `levels` levels below the records
/// of persons 9, 6 and 3 places ahead, a level deeper with each step nearer, so that each
/// level is reached from nodes that have already come in.
template <class List> void PrefetchPersonsAhead(const List &persons, std::size_t i, int levels)
{
    const auto indiAt = [&persons, i](std::size_t ahead) -> const TMyData * {
        return i + ahead < persons.size() ? persons[i + ahead]->GetIndiNode() : nullptr;
    };
    if (i + 16 < persons.size())
        __builtin_prefetch(persons[i + 16]);
    if (const TMyData *indi = indiAt(12))
        __builtin_prefetch(indi);
    for (int level = 0; level < levels; ++level)
        if (const TMyData *indi = indiAt(std::size_t(9 - 3 * level)))
            PrefetchNodesBelow(indi, level);
}
