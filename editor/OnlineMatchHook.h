// The online match lookup of one person, as the person editor's online-match button reaches
// it: set by the online search's install function; empty, the button stays hidden.
#pragma once

#include <functional>

class TPerson;

using TOnlineMatchHook = std::function<void(TPerson *person)>;

void SetOnlineMatchHook(TOnlineMatchHook hook);
const TOnlineMatchHook &OnlineMatchHook();
