/*
 * Keeps one program-wide callback in a function-local static, which exists from its first use.
 */
#include "editor/OnlineMatchHook.h"

namespace
{

TOnlineMatchHook &hook()
{
    static TOnlineMatchHook h;
    return h;
}

} // namespace

void SetOnlineMatchHook(TOnlineMatchHook h)
{
    hook() = std::move(h);
}

const TOnlineMatchHook &OnlineMatchHook()
{
    return hook();
}
