// The chart preview of the main window: the finished chart's recording replayed at a zoom
// (100 % is the printed size) in a scroll area that paints only the visible part, the chart
// tool bar with views, zoom steps, typed zoom and the chart options, drag scrolling, and the
// chart command that leads from the chart dialog and the person choice to the preview.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRectF>

#include "charts/LineCharts.h"
#include "foundation/ui/TntForm.h"

class QAction;
class QComboBox;
class QMenu;
class QSpinBox;
class QToolBar;
class QToolButton;
class TMainForm;
class TMetafile;
class TListPreview;
class TPerson;

/// The scroll area that shows the recording (PaintPreviewScrollBox).
class TChartPreviewView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TChartPreviewView(QWidget *parent = nullptr);
    void SetChart(const TMetafile *chart, int widthUnits, int heightUnits);
    float Zoom = 100.0f;
    double ScreenDpi() const;
    /// Chart size in screen pixels at the zoom.
    QSize ShownSize() const;
    /// Ranges follow the zoom, keeping the visible centre; a chart that was shown whole
    /// opens on its start area.
    void UpdateRanges();
    /// The part of the chart the detailed views open on (the start person's frame), as
    /// fractions of the chart's width and height; empty: the chart's top middle.
    void SetStartArea(const QRectF &area) { m_startArea = area; }
    QRectF StartArea() const { return m_startArea; }
    /// Scrolls the start area into the middle of the view (as far as the bars go).
    void ScrollToStart();
    int WidthUnits() const { return m_widthUnits; }
    int HeightUnits() const { return m_heightUnits; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    const TMetafile *m_chart = nullptr;
    int m_widthUnits = 0;
    int m_heightUnits = 0;
    QRectF m_startArea;
    bool m_dragging = false;
    QPoint m_last;
};

/// The percentage dialog of the chart tool bar.
class TPercentageForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPercentageForm(QWidget *parent = nullptr);
    QSpinBox *Value = nullptr;
    QToolButton *SBtnOK = nullptr;
    QToolButton *SBtnCancel = nullptr;
    /// OK: the value held within 1 to 6400.
    void SBtnOKClick();
};

/// The chart preview in the main window (PaintPreviewPanel) with its tool bar.
class TChartPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TChartPreview(TMainForm &form);

    TChartPreviewView *View = nullptr;
    QToolBar *PosterToolBar = nullptr;
    QComboBox *ZoomList = nullptr; ///< "_TBZoomList2"
    QMenu *PaintBoxPopupMenu = nullptr;

    /// The chart command: dialog, person choice, chart (tag: page index + 1 preselected, 0 none).
    void Erstellen2Click(int tag);
    /// Builds the chart of the dialog's active page for the person and shows it.
    void ShowChartPreview(bool first);
    bool CreateChartForPreview(bool first);
    /// The common-ancestor (4) or relationship (5) chart of a pair chosen elsewhere: the chart
    /// dialog's page of that kind with its stored options, then the preview.
    void ShowPairChart(int kind, TPerson *first, TPerson *second);
    void PPCloseClick();
    bool IsShowing() const;
    /// A picture dropped while the preview shows becomes the background.
    void DropPicture(const QString &file);

    void TBSmaller2Click();
    void TBBigger2Click();
    void TBPercent2Click();
    void PPView4Click();
    void PPView5Click();
    void PPView6Click();
    void TBPPView7Click();
    void ZoomList2Enter();
    /// "Format": the page format dialog, then the chart laid out again for its choice.
    void PPFormatClick();
    /// "Einrichten": the printer set-up; on OK the chart is made again for the new page.
    void TBPrintOptionen2Click();
    /// Repaints and brings buttons, zoom box and status up to date.
    void Refresh();
    /// The options menu for the page-based ancestor chart in the list preview: its entries
    /// build those pages again.
    void ShowPageChartOptions();

    TPerson *StartPerson = nullptr;
    /// The second person of the two-person charts.
    TPerson *SecondPerson = nullptr;
    TPerson *ChosenAncestor = nullptr;

private:
    QAction *addButton(const char *name, const char *caption, const char *hint);
    void releaseViews(QAction *pressed = nullptr);
    void buildOptionsMenu();
    /// The options menu's ticks from the settings.
    void syncOptionsMenu();
    /// The list preview while it shows the page-based chart, else null.
    TListPreview *shownChartPages() const;
    TMainForm &m_form;
};

/// Registers the chart commands and the chart preview's hooks of the main window.
void InstallChartCommands();
/// The chart preview of the main window (null before it is attached).
TChartPreview *MainChartPreview();
