/*
 * Passes each node about to be freed to the live watches, which list themselves when constructed
 * and leave when destroyed. The list has no lock: an announcement from a thread other than the one
 * that made the first watch is dropped.
 */
#include "model/NodeWatch.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{
struct Watches {
    std::vector<const TNodeWatch *> list;
    std::thread::id thread;
    // Mirrors whether the list is non-empty, so a thread can ask without touching the list.
    std::atomic<bool> any{false};
};

// Never destroyed: nodes of static objects may still be freed during exit.
Watches &watches()
{
    static Watches *instance = new Watches;
    return *instance;
}
} // namespace

TNodeWatch::TNodeWatch(const TOpenFamily &family, TGoing going) : m_family(family), m_going(std::move(going))
{
    Watches &w = watches();
    // The thread is taken anew whenever the list starts from empty.
    if (w.list.empty())
        w.thread = std::this_thread::get_id();
    w.list.push_back(this);
    w.any.store(true, std::memory_order_relaxed);
}

TNodeWatch::~TNodeWatch()
{
    Watches &w = watches();
    w.list.erase(std::remove(w.list.begin(), w.list.end(), this), w.list.end());
    w.any.store(!w.list.empty(), std::memory_order_relaxed);
}

void AnnounceNodeGoing(const TOpenFamily *family, const TMyData *node)
{
    Watches &w = watches();
    if (!w.any.load(std::memory_order_relaxed) || std::this_thread::get_id() != w.thread)
        return;
    // By index: a watch told may end another one.
    for (std::size_t i = 0; i < w.list.size(); ++i)
        if (!family || &w.list[i]->Family() == family)
            w.list[i]->Tell(node);
}
