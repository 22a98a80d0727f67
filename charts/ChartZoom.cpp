// The chart preview's zoom arithmetic.
#include "charts/ChartZoom.h"

#include <algorithm>

float ZoomStepDown(float zoom)
{
    return ZoomStepBelow(ChartZoomSteps, zoom);
}

float ZoomStepUp(float zoom)
{
    return ZoomStepAbove(ChartZoomSteps, zoom);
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

int ChartToScreen(int chartUnits, double screenDpi, double zoom)
{
    return int(double(chartUnits) * screenDpi / ChartUnitsPerInch * zoom / 100.0);
}
