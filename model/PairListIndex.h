// A lookup kept beside two pair lists of persons, so that asking whether two persons
// stand at one position of the lists costs the same for a list of ten pairs and one of
// a hundred thousand. While an index lives, IsPairInPairLists answers for its lists from it.
#pragma once

#include "model/NodeUtilities.h" // TPersonList

#include <QHash>

#include <utility>

class TPerson;

/// Registered for the two lists (first, second) from construction to destruction, on the
/// thread that built it. The lists may grow at their ends by any code: the index takes in
/// the new pairs before it answers. Removing or replacing the first pair goes through the
/// index; any other shrinking of the lists makes it count them again.
class TPairListIndex
{
public:
    TPairListIndex(TPersonList &first, TPersonList &second);
    ~TPairListIndex();
    TPairListIndex(const TPairListIndex &) = delete;
    TPairListIndex &operator=(const TPairListIndex &) = delete;

    /// Both persons stand at one position of the lists, in either order.
    bool Contains(const TPerson *a, const TPerson *b);
    /// Pair 0 becomes (first, second); the lists hold at least one pair.
    void SetFirstPair(TPerson *first, TPerson *second);
    /// Pair 0 leaves both lists; the lists hold at least one pair.
    void RemoveFirstPair();

    /// The index registered for exactly these two lists on this thread; null when none.
    static TPairListIndex *For(const TPersonList *first, const TPersonList *second);

private:
    using TKey = std::pair<const TPerson *, const TPerson *>;
    static TKey keyOf(const TPerson *a, const TPerson *b);
    void catchUp();
    void count(qsizetype position, int delta);

    TPersonList &m_first;
    TPersonList &m_second;
    QHash<TKey, int> m_counts; ///< unordered pair -> how often the lists hold it
    qsizetype m_indexed = 0;   ///< leading pairs of the lists that m_counts holds
};
