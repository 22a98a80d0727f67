// The zoom of the chart preview: its fixed steps, one step down or up from any zoom, the
// typed percentage, and the fit views, as plain arithmetic.
#pragma once

#include "foundation/ZoomSteps.h"

inline constexpr const auto &ChartZoomSteps = ZoomSteps;
/// Chart lengths of the preview are 1/300 inch.
inline constexpr int ChartUnitsPerInch = 300;

/// The next smaller step (a zoom between steps goes to the step below it); unchanged above 6400
/// and below 1.
float ZoomStepDown(float zoom);
/// The next larger step; 1 from below 1.
float ZoomStepUp(float zoom);
/// A typed zoom held within 1 to 6400.
float ClampZoom(float zoom);
/// The zoom at which a chart of the given length (1/300 inch) fills the available screen
/// pixels; 0 when the chart has no length.
double FitZoom(int availablePixels, int chartUnits, double screenDpi);
/// The whole-page view's zoom from the fit zooms across and down: whole percents from 5 % up,
/// below that as far as the chart needs (hundredths of a percent, at least 0.01 %), so even a
/// chart tens of metres wide shows whole.
double WholePageZoom(double fitWidth, double fitHeight);
/// A chart length in screen pixels at the zoom.
int ChartToScreen(int chartUnits, double screenDpi, double zoom);
