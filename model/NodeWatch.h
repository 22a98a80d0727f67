// Windows that keep nodes of the open family in view (the person editor's fact panels) learn
// that such a node is about to be freed, whichever path frees it: a node tells every watch
// before its subtree and its storage go, so no window is left holding a freed node. Freeing
// the whole file is told once by TFamilyNotices::FamilyClosing instead. A watch hears of the
// nodes of its own family and of nodes that belong to no database (a record already unlisted,
// a detached subtree); the nodes of other families (one read on its own) it does not hear of.
#pragma once

#include <functional>

class TMyData;
class TOpenFamily;

class TNodeWatch
{
public:
    /// Called with each node of the program's family about to be freed, on the thread that
    /// made the watch. The node, its parent and its subtree are still intact, but the data is
    /// in the middle of a change: the watcher only drops or re-points what it holds.
    using TGoing = std::function<void(const TMyData *node)>;

    TNodeWatch(const TOpenFamily &family, TGoing going);
    ~TNodeWatch();
    TNodeWatch(const TNodeWatch &) = delete;
    TNodeWatch &operator=(const TNodeWatch &) = delete;

    void Tell(const TMyData *node) const { m_going(node); }
    const TOpenFamily &Family() const { return m_family; }

private:
    const TOpenFamily &m_family;
    TGoing m_going;
};

/// Tells every watch of the family (null: the node's record is listed nowhere, every watch)
/// that the node is about to be freed; the node's own clean-up calls it.
void AnnounceNodeGoing(const TOpenFamily *family, const TMyData *node);
