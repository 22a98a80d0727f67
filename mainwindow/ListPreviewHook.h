// How the main window reaches its list preview, which the lists folder builds: attached
// once the window is built (the "Liste" submenu is filled then), asked whether it shows,
// and closed by the window's first close request while it shows.
#pragma once

#include <functional>

class TMainForm;

struct TListPreviewHooks {
    /// Runs at the end of the main window's construction.
    std::function<void(TMainForm &form)> attach;
    /// True while the list preview fills the main window.
    std::function<bool(const TMainForm &form)> isShowing;
    /// Leaves the list preview for the navigator.
    std::function<void(TMainForm &form)> close;
};

TListPreviewHooks &ListPreviewHooks();
