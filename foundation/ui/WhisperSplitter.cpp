/*
 * Draws splitter bars and keeps their colours in step with the splitter's settings. The splitter
 * holds the two colours and the dot count, while each bar holds just the colour it shows at the
 * moment. Mouse entry and leave switch that colour by asking the splitter, and the colour setters
 * push changes to the existing bars. Paints and double clicks of the bars come out as signals of
 * the splitter, so a listener connects to one object.
 */
#include "foundation/ui/WhisperSplitter.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>

TWhisperSplitterHandle::TWhisperSplitterHandle(Qt::Orientation orientation, TWhisperSplitter *parent)
    : QSplitterHandle(orientation, parent), m_currentColor(parent->GetMyColor())
{
    setCursor(orientation == Qt::Horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    setAttribute(Qt::WA_Hover);
}

TWhisperSplitter *TWhisperSplitterHandle::Splitter() const
{
    // The constructor takes a TWhisperSplitter as parent, so the cast needs no check.
    return static_cast<TWhisperSplitter *>(splitter());
}

void TWhisperSplitterHandle::ColorChanged(const QColor &oldColor, const QColor &newColor)
{
    if (m_currentColor == oldColor) {
        m_currentColor = newColor;
        update();
    }
}

void TWhisperSplitterHandle::HighlightColorChanged(const QColor &oldColor, const QColor &newColor)
{
    // A bar at rest normally shows the other colour and fails this comparison; it fetches the new
    // highlight at its next enterEvent.
    if (m_currentColor == oldColor) {
        m_currentColor = newColor;
        update();
    }
}

void TWhisperSplitterHandle::paintEvent(QPaintEvent *)
{
    TWhisperSplitter *owner = Splitter();
    // The first paint fetches the colour again, unless enterEvent has already cleared the flag;
    // otherwise a bar entered before its first paint would lose its highlight.
    if (m_firstPaint) {
        m_currentColor = owner->GetMyColor();
        m_firstPaint = false;
    }
    QPainter painter(this);
    const QRect r = rect();
    const bool upright = orientation() == Qt::Horizontal;
    // QRect::right() is one less than the far edge: a bar 8 wide at 0 has right() 7, so the
    // gradient ends at 8.
    QLinearGradient gradient(r.topLeft(),
                             upright ? QPointF(r.right() + 1, r.top()) : QPointF(r.left(), r.bottom() + 1));
    gradient.setColorAt(0, m_currentColor);
    gradient.setColorAt(1, palette().color(QPalette::Dark));
    painter.fillRect(r, gradient);

    const QImage dot = TWhisperSplitter::GripDot();
    const int count = owner->GetBitmapInterations();
    const int w = dot.width(), h = dot.height();
    // The dots are centred as one block: in an upright bar 8 x 400, ten dots of 4 x 4 start at y =
    // (400 - 40) / 2 = 180, with x = 2.
    for (int i = 0; i < count; ++i) {
        if (upright)
            painter.drawImage((r.width() - w) / 2, (r.height() - h * count) / 2 + i * h, dot);
        else
            painter.drawImage((r.width() - w * count) / 2 + i * h, (r.height() - h) / 2, dot);
    }
    // The painter must end before the signal, since a widget takes one painter at a time and a
    // slot may open its own on the bar.
    painter.end();
    emit owner->OnPaint(this);
}

void TWhisperSplitterHandle::enterEvent(QEnterEvent *event)
{
    QSplitterHandle::enterEvent(event);
    m_currentColor = Splitter()->GetMyHighlightColor();
    m_firstPaint = false;
    update();
}

void TWhisperSplitterHandle::leaveEvent(QEvent *event)
{
    QSplitterHandle::leaveEvent(event);
    m_currentColor = Splitter()->GetMyColor();
    update();
}

void TWhisperSplitterHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    QSplitterHandle::mouseDoubleClickEvent(event);
    emit Splitter()->OnDblClick(this);
}

TWhisperSplitter::TWhisperSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
    // Both colours are read from the palette once, here; a later palette change does not alter
    // them.
    m_color = palette().color(QPalette::Button);
    m_highlightColor = palette().color(QPalette::Light);
    setHandleWidth(8);
    setChildrenCollapsible(false);
    connect(this, &QSplitter::splitterMoved, this, &TWhisperSplitter::OnMoved);
}

TWhisperSplitter::TWhisperSplitter(QWidget *parent) : TWhisperSplitter(Qt::Horizontal, parent) {}

QSplitterHandle *TWhisperSplitter::createHandle()
{
    // QSplitter calls this when it needs a bar for a pane. The setters below reach the bars
    // through a cast to this type.
    return new TWhisperSplitterHandle(orientation(), this);
}

void TWhisperSplitter::SetMyColor(const QColor &color)
{
    // The old colour is kept because each bar compares it with the one it shows.
    const QColor old = m_color;
    m_color = color;
    for (int i = 0; i < count(); ++i)
        if (auto *bar = qobject_cast<TWhisperSplitterHandle *>(handle(i)))
            bar->ColorChanged(old, color);
}

void TWhisperSplitter::SetMyHighlightColor(const QColor &color)
{
    const QColor old = m_highlightColor;
    m_highlightColor = color;
    for (int i = 0; i < count(); ++i)
        if (auto *bar = qobject_cast<TWhisperSplitterHandle *>(handle(i)))
            bar->HighlightColorChanged(old, color);
}

void TWhisperSplitter::SetBitmapInterations(int count)
{
    // A negative count is stored as 0.
    m_bitmapInterations = std::max(0, count);
    for (int i = 0; i < this->count(); ++i)
        handle(i)->update();
}

void TWhisperSplitter::SetPaneSize(int index, int size)
{
    if (count() != 2 || index < 0 || index > 1)
        return;
    // With a width of 608 and a handle of 8, 600 is left to share: size 200 for pane 0 gives {200,
    // 400}, for pane 1 {400, 200}. A size above 600 leaves the other pane 0.
    const int total = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth();
    QList<int> sizes{size, qMax(0, total - size)};
    if (index == 1)
        std::swap(sizes[0], sizes[1]);
    setSizes(sizes);
    // Other handlers of the program may run here; `sizes` is local, so the second call asks for
    // the same split.
    QCoreApplication::processEvents();
    setSizes(sizes);
}

QImage TWhisperSplitter::GripDot()
{
    // Built at the first call and shared afterwards. The transparent pixels need the alpha channel
    // of ARGB32 to let the gradient show through.
    static const QImage dot = [] {
        const QRgb t = qRgba(0, 0, 0, 0), b = qRgb(0, 0, 0), s = qRgb(192, 192, 192), w = qRgb(255, 255, 255);
        const QRgb rows[4][4] = {{t, t, t, t}, {t, b, b, t}, {t, b, s, w}, {t, t, w, w}};
        QImage image(4, 4, QImage::Format_ARGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, rows[y][x]);
        return image;
    }();
    return dot;
}
