// The zoom of the chart preview: its fixed steps, one step down or up from any zoom, the
// typed percentage, and the fit views, as plain arithmetic.
#pragma once

#include <array>

inline constexpr std::array<float, 21> ChartZoomSteps{
    1.0f,   6.25f,  12.5f,  25.0f,  33.3f,  50.0f,   68.0f,   77.4f,   100.0f,  125.0f, 150.0f,
    200.0f, 300.0f, 400.0f, 600.0f, 800.0f, 1200.0f, 1600.0f, 2400.0f, 3200.0f, 6400.0f};
/// Chart lengths of the preview are 1/300 inch.
inline constexpr int ChartUnitsPerInch = 300;

/// The next smaller step (a zoom between steps goes to the step below it); unchanged above 6400.
float ZoomStepDown(float zoom);
/// The next larger step; unchanged below 1.
float ZoomStepUp(float zoom);
/// A typed zoom held within 1 to 6400.
float ClampZoom(float zoom);
/// The zoom at which a chart of the given length (1/300 inch) fills the available screen
/// pixels; 0 when the chart has no length.
double FitZoom(int availablePixels, int chartUnits, double screenDpi);
/// A chart length in screen pixels at the zoom.
int ChartToScreen(int chartUnits, double screenDpi, double zoom);
