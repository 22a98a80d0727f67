// The working state of the chart engine that the chart dialog owns for the whole run:
// boards, sizes, data items, frame style values; and the page metrics that turn the
// finished chart's size into millimetres and poster pages of the reference device.
#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "charts/ChartBoard.h"
#include "foundation/ColorUtils.h"

class TPerson;

/// What the chart needs of the reference device: resolution and printable page.
struct TChartDevice {
    int DpiX = 600;
    int DpiY = 600;
    int PageWidth = 5100; ///< printable width in device pixels (Letter at 600 dpi)
    int PageHeight = 6600;
    bool HasPrinter = true; ///< false: screen resolution and the fallback page
};

/// The device the metrics ask; by default 600 dpi Letter. The reference device installs
/// its own provider; an empty function restores the default.
void SetChartDeviceProvider(std::function<TChartDevice()> provider);
TChartDevice CurrentChartDevice();

/// Field codes of the data items that the metrics ask about.
inline constexpr int MarriageDateItem = 109;
inline constexpr int MarriagePlaceItem = 110;

/// One frame of the finished chart: its person and its place in the chart picture.
struct TChartFramePlace {
    TPerson *Person = nullptr;
    QRect Rect;
};

class TChartState
{
public:
    TChartState() = default;
    TChartState(const TChartState &) = delete;
    TChartState &operator=(const TChartState &) = delete;

    int GenerationLimit = -1;
    int StartPersonRow = 0;
    QByteArray FrameStyleName;
    /// Boards of the chart being made; each owns the frames of its run.
    std::unique_ptr<TArray> AncestorBoard;
    std::unique_ptr<TArray> DescendantBoard;
    QStringList StyleFiles;
    QStringList StyleSections;
    int HeadingHeight = 0;
    QList<int> DataFieldCodes;
    QList<TPerson *> DrawnPersons;
    bool HasDefaultPictureMale = false;
    bool HasDefaultPictureFemale = false;
    bool HasDefaultPictureUnknown = false;
    QString FrameFileMale;
    QString FrameFileFemale;
    QString FrameFileUnknown;
    int BorderLeft = 0;
    int BorderRight = 0;
    int BorderTop = 0;
    int FileBorderTop = 0;
    int BorderBottom = 0;
    int FileBorderBottom = 0;
    float PictureOverlap = -1.0f;
    TWinColor FrameFontColor = 0;
    int ChartWidth = 0; ///< laid-out extent, margins excluded (printer pixels)
    int ChartHeight = 0;
    int MetafileWidth = 0; ///< size of the chart picture (printer pixels)
    int MetafileHeight = 0;
    /// The start person's frame in the chart picture (printer pixels); empty when the chart
    /// has none. The preview opens its detailed views there.
    QRect StartFrameRect;
    /// Every frame of the finished chart (printer pixels), in drawing order.
    QList<TChartFramePlace> FramePlaces;
    int RequestedTotalWidth = 0; ///< asked for in the page format dialog; 0 = automatic
    int RequestedTotalHeight = 0;
    QString ChartTitle;

    /// Frees both boards and every frame of their runs.
    void ReleaseBoards();
    /// Each chart run: boards freed, drawn persons and frames emptied, sizes back to 0.
    void StartRun();
    /// The distinct persons of the finished chart's frames, in drawing order.
    QList<TPerson *> ChartPersons() const;

    /// The picture width for a content width: the requested width when it holds the content,
    /// else the content plus both margins, dropping the request.
    int TotalWidthFor(int contentWidth);
    int TotalHeightFor(int contentHeight);

    // ---- page metrics
    int MmToPixelsX(int mm) const;
    int MmToPixelsY(int mm) const;
    int GetChartWidthMm() const;
    int GetChartHeightMm() const;
    double GetChartWidthMmExact() const;
    double GetChartHeightMmExact() const;
    int CountPosterPages(bool sameOrientation, bool across, int marginMm, float zoom) const;
    int GetPageColumnsFor(bool sameOrientation, int marginMm, float zoom) const
    {
        return CountPosterPages(sameOrientation, true, marginMm, zoom);
    }
    int GetPageRowsFor(bool sameOrientation, int marginMm, float zoom) const
    {
        return CountPosterPages(sameOrientation, false, marginMm, zoom);
    }
    int GetPageColumns() const;
    int GetPageRows() const;
    bool ShowsMarriageDate() const { return DataFieldCodes.contains(MarriageDateItem); }
    bool ShowsMarriagePlace() const { return DataFieldCodes.contains(MarriagePlaceItem); }
};
