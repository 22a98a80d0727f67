// What the main window asks of the chart preview, which lives in charts/ above it: the chart
// preview puts its controls into the window once it is built, and takes a picture dropped on
// the window while it shows, and is left by the window's first close request while it shows.
// The chart layer fills the hooks from the program's entry.
#pragma once

#include <functional>

class QString;
class TMainForm;

struct TChartPreviewHooks {
    /// Called once at the end of the main window's construction.
    std::function<void(TMainForm &form)> AttachToMainForm;
    /// A file dropped on the window: true when the chart preview showed and took it.
    std::function<bool(TMainForm &form, const QString &file)> DropOnPreview;
    /// True while the chart preview fills the main window.
    std::function<bool(const TMainForm &form)> IsShowing;
    /// Leaves the chart preview for the navigator.
    std::function<void(TMainForm &form)> Close;
};

TChartPreviewHooks &ChartPreviewHooks();
