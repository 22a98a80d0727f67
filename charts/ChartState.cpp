// Chart state of one run and the page metrics of the finished chart.
#include "charts/ChartState.h"

#include <QSet>

#include "localisation/Settings.h"

namespace
{

constexpr double MmPerInch = 25.4;
constexpr int PosterOverlapMm = 10;
constexpr int FallbackPageWidth = 1200;
constexpr int FallbackPageHeight = 1800;
constexpr int FallbackOverlap = 60;

// A static inside the function is made on first use, so the provider can be set or asked for even
// while other globals are still being initialised.
std::function<TChartDevice()> &DeviceProvider()
{
    static std::function<TChartDevice()> provider;
    return provider;
}

// Meant for values from 0 up: 37.8 gives 38. The cast cuts towards zero, so -1.6 would give -1.
int Rounded(double v)
{
    return int(v + 0.5);
}

int MarginMm()
{
    return Settings().Tafel.MindestRandAbstand;
}

} // namespace

void SetChartDeviceProvider(std::function<TChartDevice()> provider)
{
    DeviceProvider() = std::move(provider);
}

// The provider is asked on each call, so the page metrics follow a change of printer. Without a
// provider a default TChartDevice is used.
TChartDevice CurrentChartDevice()
{
    TChartDevice device = DeviceProvider() ? DeviceProvider()() : TChartDevice{};
    // A device without resolution would divide by zero; it counts as 96 dpi.
    if (device.DpiX <= 0)
        device.DpiX = 96;
    if (device.DpiY <= 0)
        device.DpiY = 96;
    return device;
}

void TChartState::ReleaseBoards()
{
    AncestorBoard.reset();
    DescendantBoard.reset();
}

// The requested total width and height are not reset here, so they carry over to the new run.
void TChartState::StartRun()
{
    ReleaseBoards();
    DrawnPersons.clear();
    ChartWidth = ChartHeight = 0;
    MetafileWidth = MetafileHeight = 0;
    StartFrameRect = QRect();
    FramePlaces.clear();
}

QList<TPerson *> TChartState::ChartPersons() const
{
    QList<TPerson *> persons;
    // A person may stand in several frames; the set lets each one in once, in the order of the
    // first frame. Frames without a person are skipped.
    QSet<const TPerson *> seen;
    for (const TChartFramePlace &place : FramePlaces)
        if (place.Person && !seen.contains(place.Person)) {
            seen.insert(place.Person);
            persons.append(place.Person);
        }
    return persons;
}

// Also changes the state: a request below the content is set to 0 and stays dropped for later
// calls. With content 3000, a request of 4000 is returned as it is; a request of 2000 gives way to
// 3000 plus two margins, at 96 dpi and 10 mm 3000 + 2 * 38 = 3076.
int TChartState::TotalWidthFor(int contentWidth)
{
    if (RequestedTotalWidth >= 1 && RequestedTotalWidth >= contentWidth)
        return RequestedTotalWidth;
    RequestedTotalWidth = 0;
    return contentWidth + 2 * MmToPixelsX(MarginMm());
}

int TChartState::TotalHeightFor(int contentHeight)
{
    if (RequestedTotalHeight >= 1 && RequestedTotalHeight >= contentHeight)
        return RequestedTotalHeight;
    RequestedTotalHeight = 0;
    return contentHeight + 2 * MmToPixelsY(MarginMm());
}

int TChartState::MmToPixelsX(int mm) const
{
    return Rounded(CurrentChartDevice().DpiX * mm / MmPerInch);
}

int TChartState::MmToPixelsY(int mm) const
{
    return Rounded(CurrentChartDevice().DpiY * mm / MmPerInch);
}

// Converts with the current device and not the one the chart was made for, so the result changes
// when the resolution does.
double TChartState::GetChartWidthMmExact() const
{
    return MetafileWidth * MmPerInch / CurrentChartDevice().DpiX;
}

double TChartState::GetChartHeightMmExact() const
{
    return MetafileHeight * MmPerInch / CurrentChartDevice().DpiY;
}

int TChartState::GetChartWidthMm() const
{
    return Rounded(GetChartWidthMmExact());
}

int TChartState::GetChartHeightMm() const
{
    return Rounded(GetChartHeightMmExact());
}

// Neighbouring pages share the overlap, so each page after the first adds one step. Page 1200 and
// overlap 60 give a step of 1140; a size of 3000 leaves 2940 to cover, which is 2 steps and a
// rest, so 3 pages.
int TChartState::CountPosterPages(bool sameOrientation, bool across, int marginMm, float zoom) const
{
    const TChartDevice device = CurrentChartDevice();
    int pageWidth = FallbackPageWidth;
    int pageHeight = FallbackPageHeight;
    if (device.HasPrinter && device.PageWidth > 0 && device.PageHeight > 0) {
        pageWidth = device.PageWidth;
        pageHeight = device.PageHeight;
    }
    if (!sameOrientation)
        std::swap(pageWidth, pageHeight);
    const int overlap = !device.HasPrinter
                            ? FallbackOverlap
                            : Rounded((across ? device.DpiX : device.DpiY) * PosterOverlapMm / MmPerInch);
    // The zoom scales the content alone; the margins keep their size in millimetres.
    const int size = across ? 2 * MmToPixelsX(marginMm) + Rounded(ChartWidth * double(zoom))
                            : 2 * MmToPixelsY(marginMm) + Rounded(ChartHeight * double(zoom));
    const int step = (across ? pageWidth : pageHeight) - overlap;
    // An overlap as large as the page would make the step zero or negative, and the division below
    // needs a positive one.
    if (step <= 0)
        return 1;
    const int cover = size - overlap;
    return cover / step + (cover % step > 0 ? 1 : 0);
}

int TChartState::GetPageColumns() const
{
    return GetPageColumnsFor(true, MarginMm(), 1.0f);
}

int TChartState::GetPageRows() const
{
    return GetPageRowsFor(true, MarginMm(), 1.0f);
}
