// What the main window's own commands ask of the online match search, which lies above it:
// set by the search's install function, empty otherwise.
#pragma once

#include <functional>

struct TInternetSearchLink {
    /// After the options dialog closed with OK: a running search whose consent was withdrawn stops.
    std::function<void()> AfterOptions;
};

TInternetSearchLink &InternetSearchLink();
