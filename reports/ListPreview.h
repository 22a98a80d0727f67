// The list preview in the main window: the page printer over the client area with the
// page toolbar (print, printer set-up, options, save, page moves, three views, zoom box
// and steps, close), the list command that leads into it and the close that leads back
// to the navigator. One preview belongs to each main window.
#pragma once

#include "foundation/ZoomSteps.h"

#include <QObject>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QWidget;
class TMainForm;
class TPagePrinter;

/// The zoom steps of the page preview, each a whole percent.
inline constexpr const auto &PreviewZoomSteps = WholeZoomSteps;
/// One step down or up from the zoom; the zoom itself beyond the ends.
int PreviewZoomSmaller(int zoom);
int PreviewZoomBigger(int zoom);

class TListPreview : public QObject
{
    Q_OBJECT
public:
    explicit TListPreview(TMainForm &form);

    TMainForm &Form() const { return m_form; }
    TPagePrinter &PrintPreview() const;
    QWidget *PrintPreviewPanel = nullptr;
    QPlainTextEdit *PreviewMemo = nullptr;
    QToolBar *PageToolBar = nullptr;
    QAction *TBPPPrint = nullptr, *TBPrintOptionen = nullptr, *TBOptionen = nullptr, *TBPPExport = nullptr;
    QAction *TBPPTLeft = nullptr, *TBPPLeft = nullptr, *TBPPRight = nullptr, *TBPPTRight = nullptr;
    QAction *TBPPView1 = nullptr, *TBPPView2 = nullptr, *TBPPView3 = nullptr;
    QAction *TBSmaller = nullptr, *TBBigger = nullptr, *TBPPClose = nullptr;
    QComboBox *ZoomList = nullptr;
    QMenu *SavePopupMenu = nullptr;

    bool IsShowing() const;
    /// The list command: the list dialog, the list, then the preview. `sender`'s data, when
    /// above 0, is the list kind + 1 the dialog opens on.
    void ListeDruckenClick(QAction *sender);
    /// Builds a list into the preview with `build` (no list dialog) and shows it when built.
    /// `build` writes to `ListOutputTarget()`: saving the shown list calls it again.
    void BuildAndShow(const std::function<bool()> &build);
    /// The same for the pages of the page-based ancestor chart: shown as whole pages, saved only
    /// as PDF or family file; "Optionen" calls `options` (the chart's options) instead of the
    /// list options.
    void ShowChartPages(const std::function<bool()> &build, const std::function<void()> &options);
    /// Whether the pages shown are the page-based ancestor chart's.
    bool ShowsChartPages() const;
    /// Builds the shown pages again into the preview (after an option changed).
    void RebuildShownPages();
    void PPTLeftClick();
    void PPLeftClick();
    void PPRightClick();
    void PPTRightClick();
    void PPView1Click();
    void PPView2Click();
    void PPView3Click();
    void ZoomListClick(int index);
    /// Enter in the zoom box's edit field.
    void ZoomListEnter();
    void PrintPreviewResize();
    void PPPrintClick();
    void PPCloseClick();
    void TBSmallerClick();
    void TBBiggerClick();
    void TBPrintOptionenClick();
    void TBOptionenClick();
    /// Writes the list shown into a file (the list dispatcher with the file target); true when
    /// the list was made.
    bool SaveListClick();
    /// The entry of the "Speichern" menu: the list again as a file of a list format, the pages as
    /// a PDF file, or the listed persons as a family file.
    void FileFormatClick(int format);
    /// The kind of list the preview shows (page of the list dialog).
    int ShownListKind() const;
    /// Page buttons and the status bar's page and zoom after a move.
    void UpdatePageState();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void showPreview();
    bool rebuildShownList();
    void buildAndShow(const std::function<bool()> &build, int previewMode);
    void setZoom(int zoom);
    void showZoom(bool inStatusBar);
    void pressView(QAction *view);
    bool m_navigatorWasVisible = false;
    /// How the shown list was built when not through the list dialog (the one-person sheet).
    std::function<bool()> m_rebuild;
    /// The chart's options while the page-based chart is shown.
    std::function<void()> m_chartOptions;
    TMainForm &m_form;
};

/// The preview of the main window (made by InstallListCommands' attach), or null.
TListPreview *ListPreviewOf(const TMainForm &form);
