/*
 * Shows a list or chart page by page inside the main window, in place of the navigator, with a
 * toolbar of its own for turning pages, zooming, printing, set-up and saving. A run sets the
 * output target to the preview, lets the builder write its pages, and only then swaps panel and
 * toolbar in, picks a view and disables the main menus; closing the preview undoes that swap. The
 * way to make the shown pages again is kept in m_rebuild, or is ListDispatch when that is empty,
 * so new options, a new page orientation and saving in a list format all rerun a builder. The
 * set-up button's data tells a list (0) from a chart (1).
 */
#include "reports/ListPreview.h"

#include "foundation/FileHelpers.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/WaitCursor.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/Settings.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/ProgramFiles.h"
#include "platform/ReferenceDevice.h"
#include "reports/ListDispatch.h"
#include "reports/ListDruckForm.h"
#include "reports/ListWriterState.h"
#include "reports/PagePrinter.h"
#include "reports/PrintDialogForm.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"
#include "reports/SavePopupMenu.h"
#include <QFileInfo>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

int PreviewZoomSmaller(int zoom)
{
    return ZoomStepBelow(PreviewZoomSteps, zoom);
}

int PreviewZoomBigger(int zoom)
{
    return ZoomStepAbove(PreviewZoomSteps, zoom);
}

namespace
{
QLabel *statusPanel(const TMainForm &form, int index)
{
    return form.StatusPanel(index);
}

// A panel that the form does not have is skipped, so callers need not check the index. The preview
// uses panel 1 for the page, 2 for the zoom, and clears 3 when a list starts.
void setStatus(const TMainForm &form, int index, const QString &text)
{
    if (QLabel *panel = statusPanel(form, index))
        panel->setText(text);
}
} // namespace

// Panel and toolbar are built once and stay hidden until showPreview. The page printer is not
// created here; PrintPreview() brings it into the panel when it is first asked for.
TListPreview::TListPreview(TMainForm &form) : QObject(&form), m_form(form)
{
    // ListPreviewOf finds the object by exactly this name among the form's direct children, so
    // name and parent must both stay as they are.
    setObjectName(QStringLiteral("_ListPreview"));
    QWidget *central = form.centralWidget();
    PrintPreviewPanel = new QWidget(central);
    PrintPreviewPanel->setObjectName(QStringLiteral("PrintPreviewPanel"));
    auto *layout = new QVBoxLayout(PrintPreviewPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stands in for the pages when there is no printer; showPreview fills it and shows either this
    // or the page printer.
    PreviewMemo = new QPlainTextEdit(PrintPreviewPanel);
    PreviewMemo->setObjectName(QStringLiteral("PreviewMemo"));
    PreviewMemo->setReadOnly(true);
    PreviewMemo->hide();
    layout->addWidget(PreviewMemo);
    PrintPreviewPanel->hide();
    if (central && central->layout())
        central->layout()->addWidget(PrintPreviewPanel);
    buildToolBar();
}

// The page printer is a widget obtained from elsewhere and adopted on first use. Once its parent
// is the panel the block is skipped, so it is added to the layout and gets the event filter only
// once. Setting a new parent hides a widget in Qt; showPreview makes it visible again.
TPagePrinter &TListPreview::PrintPreview() const
{
    TPagePrinter &printer = PreviewPagePrinter();
    if (printer.parentWidget() != PrintPreviewPanel) {
        printer.setParent(PrintPreviewPanel);
        static_cast<QVBoxLayout *>(PrintPreviewPanel->layout())->addWidget(&printer, 1);
        // The filter is how the preview learns of resizes, see eventFilter. The cast is needed
        // because this method is const while a filter object must not be.
        printer.installEventFilter(const_cast<TListPreview *>(this));
    }
    return printer;
}

void TListPreview::buildToolBar()
{
    PageToolBar = new QToolBar(&m_form);
    PageToolBar->setObjectName(QStringLiteral("PageToolBar"));
    PageToolBar->setWindowTitle(QStringLiteral("Seiten"));
    PageToolBar->setMovable(false);
    PageToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QStyle *style = m_form.style();
    // Creates one button's action, owned by the form, and connects it to this object. The slot may
    // be a member function or a lambda, hence the auto parameter.
    auto add = [this, style](const char *name, const QString &caption, QStyle::StandardPixmap icon,
                             auto slot) {
        auto *action = new QAction(style->standardIcon(icon), caption, &m_form);
        action->setObjectName(QString::fromLatin1(name));
        action->setProperty("wzhBuilt", true);
        connect(action, &QAction::triggered, this, slot);
        PageToolBar->addAction(action);
        return action;
    };
    TBPPPrint =
        add("TBPPPrint", QStringLiteral("Drucken"), QStyle::SP_DialogOkButton, &TListPreview::PPPrintClick);
    TBPrintOptionen = add("TBPrintOptionen", QStringLiteral("Einrichten"), QStyle::SP_FileDialogDetailedView,
                          &TListPreview::TBPrintOptionenClick);
    TBOptionen = add("TBOptionen", QStringLiteral("Optionen"), QStyle::SP_FileDialogInfoView,
                     &TListPreview::TBOptionenClick);
    // A click on the button itself opens its menu, not just one on the arrow. The button is looked
    // up at click time because the toolbar creates it only when the action is added.
    TBPPExport = add("TBPPExport", QStringLiteral("Speichern"), QStyle::SP_DialogSaveButton, [this] {
        if (auto *button = qobject_cast<QToolButton *>(PageToolBar->widgetForAction(TBPPExport)))
            button->showMenu();
    });
    SavePopupMenu = SavePopupMenuOf(m_form);
    TBPPExport->setMenu(SavePopupMenu);
    PageToolBar->addSeparator();
    TBPPTLeft =
        add("TBPPTLeft", QStringLiteral("Erste"), QStyle::SP_MediaSkipBackward, &TListPreview::PPTLeftClick);
    TBPPLeft = add("TBPPLeft", QStringLiteral("Vorherige"), QStyle::SP_MediaSeekBackward,
                   &TListPreview::PPLeftClick);
    TBPPRight =
        add("TBPPRight", QStringLiteral("Nächste"), QStyle::SP_MediaSeekForward, &TListPreview::PPRightClick);
    TBPPTRight = add("TBPPTRight", QStringLiteral("Letzte"), QStyle::SP_MediaSkipForward,
                     &TListPreview::PPTRightClick);
    PageToolBar->addSeparator();
    TBPPView1 = add("TBPPView1", QStringLiteral("Originalgröße"), QStyle::SP_TitleBarNormalButton,
                    &TListPreview::PPView1Click);
    TBPPView2 =
        add("TBPPView2", QStringLiteral("Ganze Seite"), QStyle::SP_FileIcon, &TListPreview::PPView2Click);
    TBPPView3 = add("TBPPView3", QStringLiteral("Fensterbreite"), QStyle::SP_TitleBarMaxButton,
                    &TListPreview::PPView3Click);
    for (QAction *view : {TBPPView1, TBPPView2, TBPPView3})
        view->setCheckable(true);
    auto *zoomPanel = new QWidget(PageToolBar);
    zoomPanel->setObjectName(QStringLiteral("_TBZoomPanel"));
    auto *zoomLayout = new QVBoxLayout(zoomPanel);
    zoomLayout->setContentsMargins(4, 0, 4, 0);
    ZoomList = new QComboBox(zoomPanel);
    ZoomList->setObjectName(QStringLiteral("_TBZoomList"));
    ZoomList->setEditable(true);
    ZoomList->setInsertPolicy(QComboBox::NoInsert);
    ZoomList->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("125%"),
                        QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
                        QStringLiteral("35%"), QStringLiteral("25%"), QStringLiteral("10%"),
                        QStringLiteral("5%")});
    // Wide enough for four digits and the percent sign, with 32 pixels more for the frame and the
    // arrow.
    ZoomList->setMinimumWidth(ZoomList->fontMetrics().horizontalAdvance(QStringLiteral("0000%")) + 32);
    // The box holds the focus and hands typed keys to its line edit directly, past any filter
    // of the line edit: Enter is caught on both.
    ZoomList->installEventFilter(this);
    ZoomList->lineEdit()->installEventFilter(this);
    // The signal activated comes only from a choice by the user, so showZoom can set the box's
    // text without starting another zoom.
    connect(ZoomList, &QComboBox::activated, this, &TListPreview::ZoomListClick);
    zoomLayout->addWidget(ZoomList);
    PageToolBar->addWidget(zoomPanel);
    TBSmaller =
        add("TBSmaller", QStringLiteral("Kleiner"), QStyle::SP_ArrowDown, &TListPreview::TBSmallerClick);
    TBBigger = add("TBBigger", QStringLiteral("Größer"), QStyle::SP_ArrowUp, &TListPreview::TBBiggerClick);
    // The zoom steps show their arrows only (their text is the tool tip), so the whole bar
    // fits a window of 1,100 pixels in the longer German captions too.
    for (QAction *step : {TBSmaller, TBBigger})
        if (auto *button = qobject_cast<QToolButton *>(PageToolBar->widgetForAction(step)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    PageToolBar->addSeparator();
    TBPPClose = add("TBPPClose", QStringLiteral("Schließen"), QStyle::SP_DialogCloseButton,
                    &TListPreview::PPCloseClick);
    m_form.addToolBar(Qt::TopToolBarArea, PageToolBar);
    PageToolBar->hide();
}

bool TListPreview::IsShowing() const
{
    return PrintPreviewPanel->isVisible() || PageToolBar->isVisible();
}

// The menu path to a list. An action with data n above 0 preselects list kind n - 1 in the dialog,
// so 3 gives kind 2; data 0 or no sender keeps the kind last used. Leaving at the dialog, the
// builder or the printer choice returns before the window is switched over.
void TListPreview::ListeDruckenClick(QAction *sender)
{
    m_form.CloseStartupWindows();
    if (!ProgramPrintersAvailable()) {
        ShowAppMessage(GetLangText("NoPrinterFound"));
        return;
    }
    SetListOutputTarget(ListTargetPreview);
    TBPrintOptionen->setData(0);
    const int tag = sender ? sender->data().toInt() : 0;
    if (tag > 0)
        Settings().Druck.Liste = tag - 1;
    TListDruckForm &dialog = ListDruckForm();
    dialog.setWindowTitle(GetLangText("CreateAList"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    setStatus(m_form, 3, QString());
    // With no rebuild function, rebuildShownList falls back to ListDispatch, which suits a list
    // that came from this dialog. A function left from an earlier BuildAndShow would otherwise
    // make the wrong list again.
    m_rebuild = nullptr;
    m_chartOptions = nullptr;
    if (!ListDispatch(0, false))
        return;
    if (!TPrinterSelectForm::EnsurePrinter())
        return;
    showPreview();
    PPView3Click();
    UpdatePageState();
    m_form.SetMainMenusEnabled(false);
}

// For lists that bring their own builder. The function is kept and called again later for new
// options, a new page set-up or saving, so whatever it captures must still be valid then.
void TListPreview::BuildAndShow(const std::function<bool()> &build)
{
    m_chartOptions = nullptr;
    buildAndShow(build, 0);
}

// The `options` function replaces the general options dialog while the chart is shown. It has to
// be stored before the build, as buildAndShow does not touch it.
void TListPreview::ShowChartPages(const std::function<bool()> &build, const std::function<void()> &options)
{
    m_chartOptions = options;
    buildAndShow(build, 1);
}

bool TListPreview::ShowsChartPages() const
{
    return TBPrintOptionen->data().toInt() == 1;
}

// Makes the pages again in place, without touching the view or the toolbars. The target is set
// first because the builder asks for it and a save may have changed it.
void TListPreview::RebuildShownPages()
{
    SetListOutputTarget(ListTargetPreview);
    rebuildShownList();
    UpdatePageState();
}

/// `previewMode` 0 for a list, 1 for the page-based chart (kept in the set-up button's data).
void TListPreview::buildAndShow(const std::function<bool()> &build, int previewMode)
{
    m_form.CloseStartupWindows();
    if (!ProgramPrintersAvailable()) {
        ShowAppMessage(GetLangText("NoPrinterFound"));
        return;
    }
    // Target and mode are set before the builder runs, since ShowsChartPages and the rebuild read
    // the mode from the button's data.
    SetListOutputTarget(ListTargetPreview);
    TBPrintOptionen->setData(previewMode);
    setStatus(m_form, 3, QString());
    m_rebuild = build;
    if (!build() || !TPrinterSelectForm::EnsurePrinter())
        return;
    showPreview();
    // A chart page is seen whole, a list at the window's width.
    if (previewMode == 1)
        PPView2Click();
    else
        PPView3Click();
    UpdatePageState();
    m_form.SetMainMenusEnabled(false);
}

// The one place that decides how the shown pages are made again. The output target must be set
// beforehand: SaveListClick uses the same call to write a file.
bool TListPreview::rebuildShownList()
{
    return m_rebuild ? m_rebuild() : ListDispatch(TBPrintOptionen->data().toInt(), true);
}

// Switches the window over to the preview. It may run again while the preview is already open, as
// after a page set-up, and then only refreshes the state.
void TListPreview::showPreview()
{
    TBPPPrint->setToolTip(GetLangText("Printing") + QStringLiteral(" [") + ProgramPrinterName() + u']');
    TBPPPrint->setEnabled(ProgramPrintersAvailable());
    TBPPExport->setEnabled(true);
    TPagePrinter &printer = PrintPreview();
    // The navigator's state is noted only on the way in. On a second call the navigator is already
    // hidden, and noting that would keep PPCloseClick from bringing it back.
    if (!PrintPreviewPanel->isVisible())
        m_navigatorWasVisible = m_form.NavigatorPanel->isVisible();
    m_form.NavigatorPanel->hide();
    PrintPreviewPanel->show();
    // The page toolbar looks like the main toolbar (icon size, texts under the icons or not).
    PageToolBar->setIconSize(m_form.MainToolBar->iconSize());
    PageToolBar->setToolButtonStyle(m_form.MainToolBar->toolButtonStyle());
    m_form.MainToolBar->hide();
    PageToolBar->show();
    // Without a printer the pages cannot be laid out for one: a note says so, and that the
    // list can still be saved.
    const bool printerThere = ProgramPrintersAvailable();
    PreviewMemo->setPlainText(GetLangText("PreviewNeedsPrinter"));
    printer.setVisible(printerThere);
    PreviewMemo->setVisible(!printerThere);
    for (QAction *view : {TBPPView1, TBPPView2, TBPPView3})
        view->setVisible(printerThere);
    ZoomList->setVisible(printerThere);
}

// To be called after every change of page or page count. On page 1 of 3 only the forward buttons
// work, on page 3 of 3 only the backward ones; with no pages the forward buttons are off as well,
// since no page is below a count of 0.
void TListPreview::UpdatePageState()
{
    TPagePrinter &printer = PrintPreview();
    const int page = printer.GetPageNumber();
    const int count = printer.GetPageCount();
    TBPPTLeft->setEnabled(page > 1);
    TBPPLeft->setEnabled(page > 1);
    TBPPRight->setEnabled(page < count);
    TBPPTRight->setEnabled(page < count);
    setStatus(m_form, 1, FormatLangTextIntInt("PageXOfY", page, count));
    showZoom(true);
}

// The page is tested again although the button is disabled at the first page, and the state is
// refreshed even when nothing moved.
void TListPreview::PPTLeftClick()
{
    if (PrintPreview().GetPageNumber() > 1)
        PrintPreview().SetPageNumber(1);
    UpdatePageState();
}

void TListPreview::PPLeftClick()
{
    if (PrintPreview().GetPageNumber() > 1)
        PrintPreview().SetPageNumber(PrintPreview().GetPageNumber() - 1);
    UpdatePageState();
}

void TListPreview::PPRightClick()
{
    if (PrintPreview().GetPageNumber() < PrintPreview().GetPageCount())
        PrintPreview().SetPageNumber(PrintPreview().GetPageNumber() + 1);
    UpdatePageState();
}

void TListPreview::PPTRightClick()
{
    if (PrintPreview().GetPageNumber() < PrintPreview().GetPageCount())
        PrintPreview().SetPageNumber(PrintPreview().GetPageCount());
    UpdatePageState();
}

// Reads the zoom back from the page printer instead of repeating the value asked for, so box and
// status bar show what is in effect, also after fitting to page or width.
void TListPreview::showZoom(bool inStatusBar)
{
    const QString text = QString::number(PrintPreview().GetZoomPercent()) + u'%';
    ZoomList->setEditText(text);
    if (inStatusBar)
        setStatus(m_form, 2, text);
}

// Keeps at most one of the three view buttons pressed; null releases all of them, for a zoom that
// is none of these views. The buttons are checkable, so a click on a pressed one releases it, and
// this call after each click presses it again. Setting the check does not trigger the action, so
// nothing loops.
void TListPreview::pressView(QAction *view)
{
    for (QAction *button : {TBPPView1, TBPPView2, TBPPView3})
        button->setChecked(button == view);
}

void TListPreview::PPView1Click()
{
    PrintPreview().SetZoomPercent(100);
    showZoom(true);
    pressView(TBPPView1);
}

void TListPreview::PPView2Click()
{
    PrintPreview().ZoomToFit();
    showZoom(true);
    pressView(TBPPView2);
}

// The zoom comes first and the press last: a resize during the zooming releases this button
// through PrintPreviewResize.
void TListPreview::PPView3Click()
{
    PrintPreview().ZoomToWidth();
    showZoom(true);
    pressView(TBPPView3);
}

void TListPreview::setZoom(int zoom)
{
    PrintPreview().SetZoomPercent(zoom);
}

// A row chosen from the drop-down list. The row's text carries a percent sign, so "75%" has to be
// reduced to its number, 75.
void TListPreview::ZoomListClick(int index)
{
    pressView(nullptr);
    // An index below 0 names no row; the zoom then stays as it is.
    if (index >= 0)
        setZoom(LeadingInt(ZoomList->itemText(index).toLatin1()));
}

// Takes a typed zoom with or without the percent sign: "85", "85%" and "85 %" all give 85. Only
// one sign is cut off, so "85%%" is not a number and brings the old zoom back.
void TListPreview::ZoomListEnter()
{
    QString text = ZoomList->currentText();
    if (text.endsWith(u'%')) {
        text.chop(1);
        ZoomList->setEditText(text);
    }
    bool ok = false;
    const int zoom = text.trimmed().toInt(&ok);
    if (!ok) {
        // Not a number: the zoom stays, and the box shows it again instead of the text.
        showZoom(false);
        return;
    }
    setZoom(zoom);
    // The sign may be back already, because a resize caused by the new zoom rewrites the box
    // through showZoom; it must not be added twice.
    if (!ZoomList->currentText().contains(u'%'))
        ZoomList->setEditText(ZoomList->currentText() + u'%');
    setStatus(m_form, 2, ZoomList->currentText());
    pressView(nullptr);
}

// After a resize the zoom need no longer fit the page or the width, so those two buttons are
// released. The original-size button stays, as 100% does not depend on the window.
void TListPreview::PrintPreviewResize()
{
    if (!PrintPreview().isVisible())
        return;
    showZoom(false);
    TBPPView2->setChecked(false);
    TBPPView3->setChecked(false);
}

// Serves the zoom box, its line edit and the page printer. Enter is swallowed by returning true,
// so the combo box does not handle it a second time; a resize is only noted and passed on.
bool TListPreview::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ZoomList || watched == ZoomList->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ZoomListEnter();
            return true;
        }
    } else if (event->type() == QEvent::Resize && qobject_cast<TPagePrinter *>(watched) &&
               watched == &PreviewPagePrinter()) {
        // Resize events also reach the filter while the main window takes its children down;
        // only a living page printer is asked for.
        PrintPreviewResize();
    }
    return QObject::eventFilter(watched, event);
}

// Prints the pages already laid out, without running the builder again. The printer and the page
// count are checked before the dialog opens, because its page range is prepared from the count.
void TListPreview::PPPrintClick()
{
    if (!TPrinterSelectForm::EnsurePrinter())
        return;
    TPagePrinter &printer = PrintPreview();
    if (printer.GetPageCount() == 0) {
        ShowAppMessage(GetLangText("NothingToPrint"));
        return;
    }
    TPrintDialogForm &dialog = PrintDialogForm();
    dialog.Prepare(printer.GetPageCount(), true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printer.SetCopies(dialog.PrintCopies->value());
    printer.SetCollate(dialog.PrintCollate->isChecked());
    // The default is the whole document; the current page or a range narrows it.
    int first = 1;
    int last = printer.GetPageCount();
    if (dialog.PrintActPage->isChecked()) {
        first = last = printer.GetPageNumber();
    } else if (dialog.PrintPages->isChecked()) {
        first = dialog.PrintFrom->value();
        // The last page is never below the first: from 5 to 3 prints page 5 alone.
        last = std::max(first, dialog.PrintTo->value());
    }
    printer.SetPrintFromPage(first);
    printer.SetPrintToPage(last);
    printer.SetTitle(ExtractFileTitle(OpenFamilyFileName()));
    bool printed = false;
    QString failure;
    // The exception is caught here so that the page range and the cursor are put back in every
    // outcome before a message appears.
    try {
        printed = printer.Print();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The range belongs to the page printer, which lives on after this print; 0 and 0 clear it so
    // that it does not carry over to later use.
    printer.SetPrintFromPage(0);
    printer.SetPrintToPage(0);
    QApplication::restoreOverrideCursor();
    // A cancelled print and one that failed are told apart, the failure with its reason.
    if (!failure.isEmpty())
        ShowAppMessageBox(FormatLangTextStr("PrintingFailed", failure), MB_OK | MB_ICONSTOP);
    else if (!printed)
        ShowAppMessage(GetLangText("PrintingCancelled"));
}

// Leaves the preview and puts the window back as showPreview found it, then clears what belonged
// to the shown list: footer, status panels, mode, chart options and title.
void TListPreview::PPCloseClick()
{
    TPagePrinter &printer = PrintPreview();
    // A document begun and ended with nothing written in between takes the place of the pages
    // shown.
    printer.BeginDoc();
    printer.EndDoc();
    PageToolBar->hide();
    m_form.MainToolBar->show();
    PrintPreviewPanel->hide();
    // The navigator also appears when it was hidden before but the family has a current person by
    // now.
    m_form.NavigatorPanel->setVisible(m_navigatorWasVisible || CurrentFamily().CurrentPerson != nullptr);
    m_form.SetMainMenusEnabled(true);
    printer.SetFriendlyFooter(QByteArray());
    for (int panel = 1; panel <= 4; ++panel)
        setStatus(m_form, panel, QString());
    TBPrintOptionen->setData(0);
    m_chartOptions = nullptr;
    ListState().ListTitle.clear();
    m_form.UpdateMenuStates();
}

// The step starts from the zoom in effect, so it also works from a value that fitting or typing
// produced and that is none of the steps.
void TListPreview::TBSmallerClick()
{
    setZoom(PreviewZoomSmaller(PrintPreview().GetZoomPercent()));
    pressView(nullptr);
    showZoom(true);
}

void TListPreview::TBBiggerClick()
{
    setZoom(PreviewZoomBigger(PrintPreview().GetZoomPercent()));
    pressView(nullptr);
    showZoom(true);
}

// Page set-up for the shown list or chart. Cancelling at the printer choice or in the dialog
// changes nothing; otherwise the orientation is stored and the pages are made again, because their
// layout depends on it.
void TListPreview::TBPrintOptionenClick()
{
    try {
        if (!TPrinterSelectForm::EnsurePrinter())
            return;
        QPrinter &printer = GetProgramPrinter();
        if (!PrinterSetupDialog()(printer))
            return;
        const int landscape = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
        // Kept in memory for the running program and written to the ini file for the next start: 1
        // is landscape, 0 portrait.
        Settings().Druck.Ausrichtung = landscape;
        WriteIniInteger("Druck", "Ausrichtung", landscape);
        SetListOutputTarget(ListTargetPreview);
        rebuildShownList();
        showPreview();
        // A chart stays at the whole page; a list goes on to the window's width, the same views as
        // on first showing.
        PPView2Click();
        if (TBPrintOptionen->data().toInt() == 0)
            PPView3Click();
        UpdatePageState();
    } catch (const std::exception &error) {
        ShowAppMessage(QString::fromLocal8Bit(error.what()));
    }
}

// A chart with its own options function uses that and is responsible for any rebuild itself.
// Everything else gets the options dialog, opened at its list page, and is made again when the
// dialog is accepted.
void TListPreview::TBOptionenClick()
{
    if (ShowsChartPages() && m_chartOptions) {
        m_chartOptions();
        return;
    }
    // An exception must not leave a slot into Qt's event loop, so it ends here as a message.
    try {
        TOptionenForm options(&m_form);
        options.StartPageIndex = options.PageIndexOf(QStringLiteral("DruckenListen"));
        if (options.exec() != QDialog::Accepted)
            return;
        SetListOutputTarget(ListTargetPreview);
        rebuildShownList();
        UpdatePageState();
    } catch (const std::exception &error) {
        ShowAppMessage(QString::fromLocal8Bit(error.what()));
    }
}

// Saves by running the builder once more with the file as target. The target goes back to the
// preview afterwards, because later actions on the open preview expect it there.
bool TListPreview::SaveListClick()
{
    SetListOutputTarget(ListTargetFile);
    const bool made = rebuildShownList();
    SetListOutputTarget(ListTargetPreview);
    // The preview's pages stay as they are: the builders wrote into the file only.
    return made;
}

int TListPreview::ShownListKind() const
{
    return Settings().Druck.Liste;
}

// Saves what the preview shows in one of three ways: list formats run the builder again into a
// file, the family file holds the marked persons, and PDF writes the pages as they are laid out.
void TListPreview::FileFormatClick(int format)
{
    TFileDialogState &dialogs = FileDialogState();
    dialogs.currentFileKind = dialogs.saveDialogFormat = format;
    TOutputDocumentState document;
    document.ListKind = ShownListKind();
    const QString name = GetOutputDocumentName(CurrentFamily(), document);
    bool saved = false;
    QString written = dialogs.chosenFileName;
    if (format >= SaveAmiPro && format <= SaveBirthdays) {
        ListState().ListOutputFormat = format;
        // Cleared so that a name found after the run can only come from this run. Saving counts as
        // done when the builder reports success, a name is there and the file exists, so a
        // cancelled file dialog does not lead to the question about opening.
        ListState().ListOutputFileName.clear();
        saved = SaveListClick();
        written = ListState().ListOutputFileName;
        saved = saved && !written.isEmpty() && QFileInfo::exists(written);
    } else if (format == SaveWzh) {
        if (!AskSaveFileName(&m_form, FileDialogSaveList, name))
            return;
        SaveMarkedPersonsAsFamilyFile(dialogs.chosenFileName);
        // Returns early, so a family file is never offered for opening in another program.
        return;
    } else if (format == SavePdf) {
        if (!AskSaveFileName(&m_form, FileDialogSavePages, name))
            return;
        written = dialogs.chosenFileName;
        {
            // The inner block ends the wait cursor before the error message can appear.
            TWaitCursor wait;
            // The chart's pages are a chart; a list's pages carry the list's title, as their
            // page header shows it (a list without one is named after the file).
            const bool chart = ShowsChartPages();
            // Control characters become blanks, and simplified() then trims the ends and joins
            // runs of blanks: "A", a line break, two blanks and "B" give "A B". A header of
            // nothing but such characters ends up empty and the file's name is used.
            QString header = PrintPreview().GetHeader();
            for (QChar &c : header)
                c = c.unicode() < 32 ? QChar(u' ') : c; // text marks and line breaks
            header = header.simplified();
            const QString title = chart              ? GetLangText("AncestorSheet")
                                  : header.isEmpty() ? QFileInfo(written).completeBaseName()
                                                     : header;
            saved = WritePagesPdf(PrintPreview(), written, title, GetLangText(chart ? "Sheet" : "Pages"));
        }
        if (!saved)
            ShowSavingError();
    }
    // The format is tested again although the family file has returned above: the field is shared
    // with the file dialog, where another row may have been chosen since it was set.
    if (saved && dialogs.saveDialogFormat != SaveWzh)
        AskAndOpenOutputFile(written);
}

// Null when the form has no preview. Only direct children are searched, which is enough because
// the constructor makes the form the parent.
TListPreview *ListPreviewOf(const TMainForm &form)
{
    return form.findChild<TListPreview *>(QStringLiteral("_ListPreview"), Qt::FindDirectChildrenOnly);
}
