// The chart preview's zoom arithmetic.
#include "charts/ChartZoom.h"

#include <algorithm>

float ZoomStepDown(float zoom)
{
    if (zoom > ChartZoomSteps.back())
        return zoom;
    for (std::size_t i = 1; i < ChartZoomSteps.size(); ++i)
        if (zoom <= ChartZoomSteps[i])
            return ChartZoomSteps[i - 1];
    return zoom;
}

float ZoomStepUp(float zoom)
{
    if (zoom < ChartZoomSteps.front())
        return zoom;
    for (int n = int(ChartZoomSteps.size()) - 2; n >= 0; --n)
        if (zoom >= ChartZoomSteps[n])
            return ChartZoomSteps[n + 1];
    return zoom;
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
