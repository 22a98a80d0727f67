/*
 * Counts the unordered pairs of two parallel person lists in a hash, and finds the index of given
 * lists through a registry kept per thread. Contains, SetFirstPair and RemoveFirstPair call
 * catchUp first, so that the counts match the lists before they are read or changed.
 */
#include "model/PairListIndex.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace
{

std::vector<TPairListIndex *> &registered()
{
    thread_local std::vector<TPairListIndex *> indexes;
    return indexes;
}

} // namespace

TPairListIndex::TPairListIndex(TPersonList &first, TPersonList &second) : m_first(first), m_second(second)
{
    registered().push_back(this);
}

TPairListIndex::~TPairListIndex()
{
    auto &indexes = registered();
    indexes.erase(std::remove(indexes.begin(), indexes.end(), this), indexes.end());
}

TPairListIndex *TPairListIndex::For(const TPersonList *first, const TPersonList *second)
{
    for (TPairListIndex *index : registered())
        if (&index->m_first == first && &index->m_second == second)
            return index;
    return nullptr;
}

TPairListIndex::TKey TPairListIndex::keyOf(const TPerson *a, const TPerson *b)
{
    // std::less orders pointers to unrelated objects reliably, which a plain < does not promise.
    return std::less<const TPerson *>()(b, a) ? TKey(b, a) : TKey(a, b);
}

void TPairListIndex::count(qsizetype position, int delta)
{
    const TKey key = keyOf(m_first.at(position), m_second.at(position));
    // A missing pair starts at 0. A pair at positions 0 and 4 counts 2, so it is still found after
    // position 0 leaves.
    int &n = m_counts[key];
    n += delta;
    if (n <= 0)
        m_counts.remove(key);
}

void TPairListIndex::catchUp()
{
    // When one list has already grown and the other not yet, the half pair waits.
    const qsizetype size = std::min(m_first.size(), m_second.size());
    if (size < m_indexed) {
        m_counts.clear();
        m_indexed = 0;
    }
    for (; m_indexed < size; ++m_indexed)
        count(m_indexed, +1);
}

bool TPairListIndex::Contains(const TPerson *a, const TPerson *b)
{
    catchUp();
    return m_counts.contains(keyOf(a, b));
}

void TPairListIndex::SetFirstPair(TPerson *first, TPerson *second)
{
    catchUp();
    // Uncounted before the lists change, because count reads the persons from them.
    count(0, -1);
    m_first.first() = first;
    m_second.first() = second;
    count(0, +1);
}

void TPairListIndex::RemoveFirstPair()
{
    catchUp();
    count(0, -1);
    m_first.removeFirst();
    m_second.removeFirst();
    // The remaining pairs move down one place. With 5 indexed pairs left at 5, catchUp would see 4
    // < 5 and count everything again.
    --m_indexed;
}
