// The fixed zoom steps of the chart and page previews, and one step down or up along
// them from any zoom.
#pragma once

#include <array>
#include <cstddef>

inline constexpr std::array<float, 21> ZoomSteps{1.0f,   6.25f,  12.5f,   25.0f,   33.3f,   50.0f,   68.0f,
                                                 77.4f,  100.0f, 125.0f,  150.0f,  200.0f,  300.0f,  400.0f,
                                                 600.0f, 800.0f, 1200.0f, 1600.0f, 2400.0f, 3200.0f, 6400.0f};

/// The steps as whole percents, each rounded (6.25 gives 6, 77.4 gives 77).
inline constexpr std::array<int, ZoomSteps.size()> WholeZoomSteps = [] {
    std::array<int, ZoomSteps.size()> whole{};
    for (std::size_t i = 0; i < ZoomSteps.size(); ++i)
        whole[i] = int(ZoomSteps[i] + 0.5f);
    return whole;
}();

/// The step below the zoom (a zoom between steps goes to the step below it); the zoom
/// itself above the last step.
template <typename T, std::size_t N> T ZoomStepBelow(const std::array<T, N> &steps, T zoom)
{
    for (std::size_t i = 1; i < N; ++i)
        if (steps[i] >= zoom)
            return steps[i - 1];
    return zoom;
}

/// The step above the zoom; the zoom itself below the first step.
template <typename T, std::size_t N> T ZoomStepAbove(const std::array<T, N> &steps, T zoom)
{
    for (std::size_t n = N - 1; n-- > 0;)
        if (steps[n] <= zoom)
            return steps[n + 1];
    return zoom;
}
