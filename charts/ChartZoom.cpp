// The chart preview's zoom arithmetic.
#include "charts/ChartZoom.h"

#include <algorithm>
#include <cmath>

float ZoomStepDown(float zoom)
{
    // Below the first step (a whole-page view of a huge chart) there is no smaller step.
    return zoom < ChartZoomSteps.front() ? zoom : ZoomStepBelow(ChartZoomSteps, zoom);
}

float ZoomStepUp(float zoom)
{
    return zoom < ChartZoomSteps.front() ? ChartZoomSteps.front() : ZoomStepAbove(ChartZoomSteps, zoom);
}

float ClampZoom(float zoom)
{
    return std::clamp(zoom, ChartZoomSteps.front(), ChartZoomSteps.back());
}

double FitZoom(int availablePixels, int chartUnits, double screenDpi)
{
    if (chartUnits <= 0 || screenDpi <= 0)
        return 0;
    return double(availablePixels) * ChartUnitsPerInch * 100.0 / chartUnits / screenDpi;
}

double WholePageZoom(double fitWidth, double fitHeight)
{
    const double fit = std::min(fitWidth, fitHeight);
    if (fit >= 5)
        return std::floor(fit);
    return std::max(std::floor(fit * 100) / 100, 0.01);
}

int ChartToScreen(int chartUnits, double screenDpi, double zoom)
{
    return int(double(chartUnits) * screenDpi / ChartUnitsPerInch * zoom / 100.0);
}
