/*
 * Marks are node addresses in one process-wide set behind a mutex, so a mark must be forgotten
 * before its node is freed, or a later node at the same address would count as marked.
 */
#include "model/VerbatimValues.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <atomic>

namespace
{

// Few nodes are marked, and most families have none: the count spares every lookup then.
struct TVerbatimSet {
    QMutex lock;
    QSet<const TMyData *> nodes;
    std::atomic<qsizetype> count{0};
};

TVerbatimSet &verbatimSet()
{
    static TVerbatimSet set;
    return set;
}

} // namespace

bool IsVerbatimValue(const TMyData *node)
{
    TVerbatimSet &set = verbatimSet();
    if (set.count.load(std::memory_order_relaxed) == 0)
        return false;
    QMutexLocker locker(&set.lock);
    return set.nodes.contains(node);
}

void MarkVerbatimValue(const TMyData *node)
{
    TVerbatimSet &set = verbatimSet();
    QMutexLocker locker(&set.lock);
    set.nodes.insert(node);
    // Written under the lock, so the count follows the set's changes in order even though readers
    // load it without the lock.
    set.count.store(set.nodes.size(), std::memory_order_relaxed);
}

void ForgetVerbatimValue(const TMyData *node)
{
    TVerbatimSet &set = verbatimSet();
    if (set.count.load(std::memory_order_relaxed) == 0)
        return;
    QMutexLocker locker(&set.lock);
    if (set.nodes.remove(node))
        set.count.store(set.nodes.size(), std::memory_order_relaxed);
}
