// The chart preview's scroll area, tool bar and zoom, and the percentage dialog.
#include "charts/ChartPreview.h"

#include <cmath>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "charts/ChartZoom.h"
#include "charts/TafelDruckForm.h"
#include "foundation/ui/FormSetup.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "platform/MetafilePlayer.h"

// ---------------------------------------------------------------- the scroll area

TChartPreviewView::TChartPreviewView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("PaintPreviewScrollBox"));
    viewport()->setObjectName(QStringLiteral("PaintPreviewBox"));
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));
    viewport()->setPalette(pal);
    // paintEvent fills the ground itself with the palette colour set above, so Qt need not fill it
    // first.
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
}

double TChartPreviewView::ScreenDpi() const
{
    return logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

// The view keeps the pointer and not a copy, so the recording must stay alive until another chart
// or null is set. The sizes are stored before UpdateRanges, which computes the new scroll length
// from them.
void TChartPreviewView::SetChart(const TMetafile *chart, int widthUnits, int heightUnits)
{
    m_chart = chart;
    m_widthUnits = widthUnits;
    m_heightUnits = heightUnits;
    UpdateRanges();
    viewport()->update();
}

QSize TChartPreviewView::ShownSize() const
{
    return {ChartToScreen(m_widthUnits, ScreenDpi(), Zoom), ChartToScreen(m_heightUnits, ScreenDpi(), Zoom)};
}

namespace
{
/// The bar position that puts the point at `fraction` of a chart `length` long in the middle
/// of a view `page` long (the bar's range clamps it at the chart's ends).
int centredOn(double fraction, int length, int page)
{
    // Example: fraction 0.5 of a chart 2000 long in a view of 800 gives 1000 - 400 = 600. For a
    // chart shorter than the view, half the chart's own length is taken off instead.
    return int(fraction * length - std::min(length, page) / 2);
}
} // namespace

// Works out the new position from the bars' old range, page and value before overwriting them. It
// therefore has to run after each change of zoom, chart size or view size, and the bars should not
// get new ranges elsewhere.
void TChartPreviewView::UpdateRanges()
{
    const QSize shown = ShownSize();
    const QSize port = viewport()->size();
    auto update = [this](QScrollBar *bar, int length, int page, double start) {
        // Maximum plus page step is the old chart length, or the old view length when the chart
        // fitted. The test below takes the chart as shown whole when at most a twentieth of that
        // could be scrolled: length 1000 in a view of 960 leaves 40, and 40 * 20 = 800 is within
        // 1000.
        const int oldRange = bar->maximum() + bar->pageStep();
        const int newRange = std::max(length, 0);
        int position = 0;
        // The chart stood (all but a few pixels) whole: open on the start area.
        if (bar->maximum() * 20 <= oldRange && !m_startArea.isEmpty()) {
            position = centredOn(start, newRange, page);
        } else if (oldRange > 0) {
            // The old centre is kept as a fraction. Length 2000, view 800 and value 600 give
            // centre 1000, so 0.5; at a new length of 4000 the bar goes to 2000 - 400 = 1600.
            const int centre = std::min(oldRange, page) / 2 + bar->value();
            position = centredOn(double(centre) / oldRange, newRange, page);
        }
        // Page step and range come before the value, because setValue clamps to the range in force
        // at that moment.
        bar->setPageStep(page);
        bar->setRange(0, std::max(0, newRange - page));
        bar->setValue(position);
    };
    const QPointF start = m_startArea.center();
    update(horizontalScrollBar(), shown.width(), port.width(), start.x());
    update(verticalScrollBar(), shown.height(), port.height(), start.y());
}

// Uses the page steps and ranges left by UpdateRanges, so after a zoom change that has to run
// first.
void TChartPreviewView::ScrollToStart()
{
    QScrollBar *across = horizontalScrollBar();
    QScrollBar *down = verticalScrollBar();
    if (m_startArea.isEmpty()) {
        across->setValue(across->maximum() / 2);
        down->setValue(0);
        return;
    }
    const QSize shown = ShownSize();
    const QPointF start = m_startArea.center();
    across->setValue(centredOn(start.x(), shown.width(), across->pageStep()));
    down->setValue(centredOn(start.y(), shown.height(), down->pageStep()));
}

void TChartPreviewView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QColor ground = viewport()->palette().color(QPalette::Window);
    painter.fillRect(event->rect(), ground);
    const QSize shown = ShownSize();
    if (!m_chart || shown.isEmpty())
        return;
    // A chart smaller than the view is centred in that direction. The bar's range is then 0 to 0,
    // so the offset and the scroll value do not add up.
    const int x = shown.width() < viewport()->width() ? (viewport()->width() - shown.width()) / 2 : 0;
    const int y = shown.height() < viewport()->height() ? (viewport()->height() - shown.height()) / 2 : 0;
    const QRect target(x - horizontalScrollBar()->value(), y - verticalScrollBar()->value(), shown.width(),
                       shown.height());
    // A one-pixel pen paints one pixel beyond a rectangle's width and height, so moving just the
    // top left corner out puts the border right around the chart. It is drawn before the clip is
    // set, which would cut it off.
    if (x > 0 || y > 0) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(target.adjusted(-1, -1, 0, 0));
    }
    // Only the visible part is replayed: the player skips records outside the clip.
    painter.setClipRect(event->rect() & target);
    PlayMetafile(painter, *m_chart, QRectF(target));
}

void TChartPreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateRanges();
}

void TChartPreviewView::scrollContentsBy(int, int)
{
    // paintEvent places the chart from the bar values, so the whole view is painted again and no
    // pixels are shifted.
    viewport()->update();
}

void TChartPreviewView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_last = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void TChartPreviewView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // The grabbed point stays under the mouse.
    const QPoint at = event->position().toPoint();
    const QPoint delta = at - m_last;
    // Subtracted because the chart follows the mouse: dragging to the right uncovers what lies to
    // the left, at a lower bar value. Each move counts from the previous one, as m_last is renewed
    // below.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
    m_last = at;
}

void TChartPreviewView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        viewport()->unsetCursor();
    }
}

void TChartPreviewView::wheelEvent(QWheelEvent *event)
{
    // Shift turns the wheel to the horizontal bar.
    QScrollBar *bar = event->modifiers() & Qt::ShiftModifier ? horizontalScrollBar() : verticalScrollBar();
    // A turn may arrive with a horizontal part alone, so x is used when y is 0. Just the sign
    // counts: each event moves the bar by one single step, 16 pixels, however large the delta.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (bar->isVisible() && delta != 0)
        bar->setValue(bar->value() + (delta < 0 ? bar->singleStep() : -bar->singleStep()));
    // Accepted even when the bar is hidden, so the turn does not go on to the parent widget.
    event->accept();
}

// ---------------------------------------------------------------- percentage dialog

TPercentageForm::TPercentageForm(QWidget *parent) : TTntForm(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("PercentageForm"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    Value = new QSpinBox(this);
    Value->setObjectName(QStringLiteral("Value"));
    // Typing is free; OK holds the value within 1 to 6400.
    Value->setRange(0, 99999);
    row->addWidget(Value);
    auto *percent = new QLabel(QStringLiteral("%"), this);
    percent->setObjectName(QStringLiteral("Label1"));
    row->addWidget(percent);
    SBtnOK = new QToolButton(this);
    SBtnOK->setObjectName(QStringLiteral("SBtnOK"));
    SBtnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    SBtnOK->setToolTip(QStringLiteral("OK"));
    SBtnCancel = new QToolButton(this);
    SBtnCancel->setObjectName(QStringLiteral("SBtnCancel"));
    SBtnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    SBtnCancel->setToolTip(QStringLiteral("Abbrechen"));
    row->addWidget(SBtnOK);
    row->addWidget(SBtnCancel);
    connect(SBtnOK, &QToolButton::clicked, this, &TPercentageForm::SBtnOKClick);
    connect(SBtnCancel, &QToolButton::clicked, this, &QDialog::reject);
    // The signal comes on Enter but also when the box loses focus. The focus test lets Enter act
    // as OK, while tabbing on to Cancel does not close the dialog.
    connect(Value, &QSpinBox::editingFinished, this, [this] {
        if (Value->hasFocus())
            SBtnOKClick();
    });
    PrepareForm(this);
}

void TPercentageForm::SBtnOKClick()
{
    // Takes over text still being typed before the value is read. The clamped number is then
    // written back, so Value holds it once the dialog is accepted.
    Value->interpretText();
    Value->setValue(int(ClampZoom(float(Value->value()))));
    accept();
}
