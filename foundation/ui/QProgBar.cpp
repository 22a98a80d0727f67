/*
 * Draws a progress bar pixel by pixel from tables prepared in advance. A new position is turned
 * into a drawn length in pixels, and painting looks up the colours for each pixel along the bar
 * and, in block mode, whether that pixel belongs to a block. The tables depend on size,
 * orientation, colours and block measures, so the setters rebuild what they affect, and methods
 * that need current measures call SetUsefullWidth first. While the tables are locked the
 * rebuilding waits, and UnlockInits catches up. The caption is laid over the finished picture.
 */
#include "foundation/ui/QProgBar.h"

#include <QLocale>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace
{

TWinColor Win(const QColor &color)
{
    return QColorToWinColor(color);
}

QRgb ToQRgb(TWinColor color)
{
    return qRgb(WinRed(color), WinGreen(color), WinBlue(color));
}

} // namespace

TQProgressBar::TQProgressBar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(64, 16);
    SetUsefullWidth();
}

int TQProgressBar::BarLength() const
{
    return m_orientation == boHorizontal ? width() : height();
}

int TQProgressBar::Thickness() const
{
    return m_orientation == boHorizontal ? height() : width();
}

QSize TQProgressBar::sizeHint() const
{
    return m_orientation == boHorizontal ? QSize(64, 16) : QSize(16, 64);
}

// Brings the cached measures up to date and rebuilds the tables when the size differs from the one
// they were made for. Under a lock it returns before m_tableSize is stored, so a size change made
// meanwhile is still noticed afterwards. The drawn length comes last, as it depends on
// m_innerLength, and only with a positive maximum, by which it divides.
void TQProgressBar::SetUsefullWidth()
{
    m_border = BorderWidth();
    m_innerLength = InnerLength();
    if (m_tableSize == size() || m_initLocked)
        return;
    m_tableSize = size();
    if (BlockMode())
        InitBlockArray();
    InitPixArray();
    if (m_maximum > 0)
        UpdateDrawnLength();
}

// Qt delays the resize event of a hidden widget, so the cached length may be out of date until the
// measures are refreshed here.
int TQProgressBar::DrawnLength()
{
    SetUsefullWidth();
    return m_drawnLength;
}

const QList<TQProgressBar::TBlockEntry> &TQProgressBar::BlockTable()
{
    SetUsefullWidth();
    return m_blocks;
}

void TQProgressBar::SetOrientation(TQBarOrientation orientation)
{
    // The resize below can call SetUsefullWidth through resizeEvent; the lock keeps it from
    // building tables halfway through the change.
    LockInits();
    if (orientation != m_orientation) {
        // Only a bar lying the wrong way is turned: 64 x 16 set to vertical becomes 16 x 64, while
        // one already upright keeps its size.
        const bool flatWrongWay = orientation == boVertical ? width() > height() : height() > width();
        m_orientation = orientation;
        if (flatWrongWay)
            resize(height(), width());
    }
    m_initLocked = false;
    // A default QSize is invalid and equals no real widget size, so the next call rebuilds even
    // when width and height did not change, as with a square bar.
    m_tableSize = QSize();
    SetUsefullWidth();
    InitBlockArray();
    update();
}

// Like the colour setters below, this rebuilds the colour table at once. Under a lock InitPixArray
// does nothing, and UnlockInits makes up for it.
void TQProgressBar::SetBarKind(TQBarKind kind)
{
    m_barKind = kind;
    InitPixArray();
    update();
}

void TQProgressBar::SetBarLook(TQBarLook look)
{
    m_barLook = look;
    InitPixArray();
    update();
}

void TQProgressBar::SetFCorner(bool round)
{
    m_corner = round ? 5 : 0;
    update();
}

void TQProgressBar::SetBkgColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void TQProgressBar::SetBothColors(const QColor &color)
{
    m_startColor = m_finalColor = color;
    m_singleColor = true;
    InitPixArray();
    update();
}

void TQProgressBar::SetStartClr(const QColor &color)
{
    m_startColor = color;
    // Compared as TWinColor, the form the table is calculated in. When both ends match,
    // GetColorBetween returns the start colour without calculating.
    m_singleColor = Win(m_startColor) == Win(m_finalColor);
    InitPixArray();
    update();
}

void TQProgressBar::SetFinalClr(const QColor &color)
{
    m_finalColor = color;
    m_singleColor = Win(m_startColor) == Win(m_finalColor);
    InitPixArray();
    update();
}

void TQProgressBar::SetInactivePos(bool show)
{
    m_showInactivePos = show;
    InitPixArray();
    update();
}

void TQProgressBar::SetInvInactPos(bool invert)
{
    m_invertInactPos = invert;
    InitPixArray();
    update();
}

void TQProgressBar::SetInactPosClr(const QColor &color)
{
    m_inactivePosColor = color;
    InitPixArray();
    update();
}

void TQProgressBar::SetShape(bool shaped)
{
    m_shaped = shaped;
    update();
}

void TQProgressBar::SetShapeColor(const QColor &color)
{
    m_shapeColor = color;
    update();
}

// The measures are refreshed first because the limit depends on them: with a bar length of 64 and
// a border of 2, a size above 60 is ignored and the old one stays.
void TQProgressBar::SetBlockSize(int size)
{
    SetUsefullWidth();
    if (size > BarLength() - 2 * m_border)
        return;
    m_blockSize = std::abs(size);
    if (BlockMode())
        InitBlockArray();
    InitPixArray();
    update();
}

void TQProgressBar::SetSpaceSize(int size)
{
    SetUsefullWidth();
    if (size > BarLength() - 2 * m_border)
        return;
    m_spaceSize = std::abs(size);
    if (BlockMode())
        InitBlockArray();
    InitPixArray();
    update();
}

void TQProgressBar::SetFullBlock(bool full)
{
    m_showFullBlock = full;
    if (full)
        InitBlockArray();
    InitPixArray();
    update();
}

void TQProgressBar::SetMaxPos(int maximum)
{
    // A maximum of 0 makes SetPosition return at once, which keeps UpdateDrawnLength from dividing
    // by zero.
    m_maximum = std::max(maximum, 0);
    update();
}

// m_position keeps the value as given, even above the maximum; only the drawn length and the
// percentage are limited.
void TQProgressBar::SetPosition(int position)
{
    if (position == m_position || m_maximum <= 0)
        return;
    SetUsefullWidth();
    m_position = position;
    UpdateDrawnLength();
}

// Turns the position into pixels by way of the percentage: position 50 of 200 is 25 %, and with an
// inner length of 60 that draws 15 pixels.
void TQProgressBar::UpdateDrawnLength()
{
    const int position = m_position;
    if (position <= 0) {
        m_drawnLength = 0;
        update();
        return;
    }
    const int q = std::min(position, m_maximum);
    m_percentage = q * 100.0 / m_maximum;
    const double x = m_innerLength * m_percentage / 100.0;
    bool repaint = true;
    // A small position above zero is raised to the minimum length, so that the first progress can
    // be seen.
    if (x > 0 && x < MinimumDrawnLength()) {
        m_drawnLength = MinimumDrawnLength();
    } else if (x <= m_innerLength) {
        const int length = int(std::nearbyint(x));
        const int step = m_blockSize + m_spaceSize;
        // Inside a block that is not yet full nothing new would show.
        if (length == m_drawnLength ||
            (BlockMode() && m_showFullBlock && length % step != 0 && m_innerLength >= length + step))
            repaint = false;
        m_drawnLength = length;
    } else {
        m_drawnLength = m_innerLength;
    }
    if (m_autoHint) {
        setToolTip(m_showPosAsPct ? QLocale().toString(m_percentage, 'g', 15) + QStringLiteral(" %")
                                  : QString::number(m_position));
    }
    if (repaint)
        update();
    // The delay returns control to the event loop first, so the full bar can still be painted
    // before it disappears.
    if (m_hideOnTerminate && q == m_maximum)
        QTimer::singleShot(100, this, &QWidget::hide);
}

// Stores the text and works out its place from the present size, font and alignment, which is why
// SetCapAlign and SetFont call it again. It must not call update(): paintEvent uses it, and each
// paint would then ask for another.
void TQProgressBar::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_captionShown = !caption.isEmpty();
    if (!m_captionShown)
        return;
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(caption);
    m_captionPos.setY((height() - metrics.height()) / 2);
    if (m_captionAlign & Qt::AlignHCenter)
        m_captionPos.setX((width() - textWidth) / 2);
    else if (m_captionAlign & Qt::AlignRight)
        m_captionPos.setX(width() - textWidth - 1);
    else
        m_captionPos.setX(0);
}

void TQProgressBar::SetCapAlign(Qt::Alignment align)
{
    m_captionAlign = align;
    SetCaption(m_caption);
}

void TQProgressBar::SetFont(const QFont &font)
{
    setFont(font);
    SetCaption(m_caption);
    update();
}

void TQProgressBar::SetCaptionOvr(bool autoCaption)
{
    m_autoCaption = autoCaption;
    update();
}

// SetUsefullWidth rebuilds only after a size change, so the colour table is rebuilt here in any
// case to pick up colours set during the lock.
void TQProgressBar::UnlockInits()
{
    m_initLocked = false;
    SetUsefullWidth();
    InitPixArray();
}

void TQProgressBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SetUsefullWidth();
}

// Makes one entry per pixel along the bar, telling whether it lies in a block and where that block
// ends in the direction of growth. With block size 10, space 2 and inner length 30 the horizontal
// blocks are 3-12, 15-24 and 27-30, the last one cut short.
void TQProgressBar::InitBlockArray()
{
    const int size = std::max(1, m_innerLength + 1);
    m_blocks = QList<TBlockEntry>(size);
    // With both sizes 0 the loops below would never advance. The table then stays filled with
    // entries outside any block.
    if (m_blockSize <= 0 || m_spaceSize <= 0)
        return;
    const int last = size - 1;
    if (m_orientation == boHorizontal) {
        QList<int> ends;
        for (int start = 3; start <= last;) {
            const int end = std::min(start + m_blockSize - 1, last);
            for (int p = start; p <= end; ++p)
                m_blocks[p] = {true, end};
            ends.append(end);
            start = end + m_spaceSize + 1;
        }
        // A gap position takes the end of the block that follows it.
        int next = 0;
        for (int p = 1; p <= last; ++p) {
            if (m_blocks[p].inBlock)
                continue;
            // `next` only moves forward because p rises, so one pass over the ends serves the
            // whole table.
            while (next < ends.size() && ends[next] < p)
                ++next;
            m_blocks[p].edge = next < ends.size() ? ends[next] : last;
        }
    } else {
        // Upright bars are laid out from the bottom, and the edge is a block's top. With the same
        // sizes and a border of 1 the blocks are 18-27, 6-15 and 2-3; gap pixels 16 and 17 take
        // edge 6, the top of the block above them.
        const int lowest = 2 * m_border;
        QList<int> tops;
        for (int end = last - 3; end >= lowest;) {
            const int start = std::max(end - m_blockSize + 1, lowest);
            for (int p = start; p <= end; ++p)
                m_blocks[p] = {true, start};
            tops.append(start);
            end = start - m_spaceSize - 1;
        }
        int next = 0;
        for (int p = last - 1; p >= lowest; --p) {
            if (m_blocks[p].inBlock)
                continue;
            while (next < tops.size() && tops[next] > p)
                ++next;
            m_blocks[p].edge = next < tops.size() ? tops[next] : lowest;
        }
    }
}

// Maps a place across the bar, 0 to 1, to a lightness: 164.6 at 0, about 203 near 0.3, 171 at 0.5,
// about 145 near 0.7 and 178 at 1. The bright and the dark band make the bar look round.
double TQProgressBar::MakeCylinder(double x)
{
    return -4342.9 * std::pow(x, 5) + 10543 * std::pow(x, 4) - 8216 * std::pow(x, 3) + 2018.1 * x * x +
           11.096 * x + 164.6;
}

// Mixes each colour channel in proportion: red 78 to 140 at position 50 between 0 and 100 gives 78
// + 31 = 109. The two early returns leave only positions strictly between the limits, so the
// divisor is never zero.
TWinColor TQProgressBar::GetColorBetween(TWinColor start, TWinColor final, int maximum, int minimum,
                                         int position) const
{
    if (m_singleColor || minimum >= position)
        return start;
    if (maximum <= position)
        return final;
    const double ratio = double(position - minimum) / double(maximum - minimum);
    auto part = [ratio](int s, int f) {
        if (f > s)
            return s + int((f - s) * ratio);
        if (f < s)
            return s - int((s - f) * ratio);
        return s;
    };
    return WinRGB(part(WinRed(start), WinRed(final)), part(WinGreen(start), WinGreen(final)),
                  part(WinBlue(start), WinBlue(final)));
}

TCLRArray TQProgressBar::GetGradientAr2(TWinColor color, int n) const
{
    TCLRArray column;
    if (n <= 0)
        return column;
    column.reserve(n);
    const THLS hls = RGBtoHLS(color);
    for (int k = 0; k < n; ++k) {
        const double x = double(k) / n;
        int lightness;
        // Glass takes the lightness from the curve alone and keeps just hue and saturation.
        // Otherwise the colour's own lightness shifts the curve: 120 gives 164 + 120 - 212 = 72 at
        // the first pixel. The clamp holds dark and bright colours within the 0 to 240 scale.
        if (m_barLook == blGlass)
            lightness = int(std::nearbyint(MakeCylinder(x)));
        else
            lightness = std::clamp(int(MakeCylinder(x)) + hls.lightness - 212, 0, 240);
        column.append(HLStoRGB(hls.hue, lightness, hls.saturation));
    }
    return column;
}

void TQProgressBar::InitPixArray()
{
    if (m_initLocked)
        return;
    // The last index, n - 1, equals the last row or column paintEvent fills, so it can look up
    // colours by pixel coordinate. For a thickness of 22 and a border of 2, n is 19 and pixels 3
    // to 18 are painted.
    const int n = std::max(1, Thickness() - 2 * m_border + 1);
    const TWinColor start = Win(m_startColor), final = Win(m_finalColor);
    m_colorTable.clear();
    m_colorTable.reserve(m_innerLength + 1);
    // Index i is the pixel along the bar, and both ends are included, so the final colour is
    // reached exactly at m_innerLength.
    for (int i = 0; i <= m_innerLength; ++i) {
        const TWinColor c = GetColorBetween(start, final, m_innerLength, 0, i);
        m_colorTable.append(m_barKind == bkCylinder ? GetGradientAr2(c, n) : TCLRArray(n, c));
    }
    const TWinColor inactive = Win(m_inactivePosColor);
    if (height() - 2 * m_border <= 0)
        m_inactiveColumn = TCLRArray(1, inactive);
    else if (m_barKind == bkCylinder)
        m_inactiveColumn = GetGradientAr2(inactive, n);
    else
        m_inactiveColumn = TCLRArray(n, inactive);
    // Mirrors the lightness on the 240 scale, 200 becoming 40, so highlight and shadow change
    // places.
    if (m_barKind == bkCylinder && m_invertInactPos) {
        for (TWinColor &c : m_inactiveColumn) {
            const THLS hls = RGBtoHLS(c);
            c = HLStoRGB(hls.hue, 240 - hls.lightness, hls.saturation);
        }
    }
}

void TQProgressBar::paintEvent(QPaintEvent *)
{
    SetUsefullWidth();
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // This painter has its own block so that it is finished before setPixel writes to the same
        // image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, m_corner > 0);
        if (m_shaped) {
            p.setPen(QPen(m_shapeColor, 1));
            p.setBrush(m_backgroundColor);
            p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), m_corner / 2.0, m_corner / 2.0);
        } else {
            p.fillRect(rect(), m_backgroundColor);
        }
    }

    const int b2 = 2 * m_border;
    auto entry = [](const TCLRArray &column, int index) {
        return column.isEmpty() ? TWinColor(0) : column.at(std::clamp(index, 0, int(column.size()) - 1));
    };
    auto inBlock = [&](int position) {
        return position >= 0 && position < m_blocks.size() && m_blocks[position].inBlock;
    };
    auto blockEdge = [&](int position) { return m_blocks[position].edge; };
    const bool blocks = BlockMode() && !m_blocks.isEmpty();

    if (m_orientation == boHorizontal) {
        auto paintColumn = [&](int x, bool active) {
            if (x < 0 || x >= width() || x >= m_colorTable.size())
                return;
            const TCLRArray &column = active ? m_colorTable.at(x) : m_inactiveColumn;
            for (int y = b2 - 1; y <= height() - b2 && y < height(); ++y)
                if (y >= 0)
                    image.setPixel(x, y, ToQRgb(entry(column, y)));
        };
        for (int x = b2 - 1; x <= m_drawnLength; ++x) {
            if (!blocks) {
                paintColumn(x, true);
            } else if (inBlock(x)) {
                // With full blocks only, a block appears once the bar reaches its far end: block
                // 15-24 stays hidden, or in the inactive colour, at length 20 and is filled from
                // 24 on.
                if (!m_showFullBlock || m_drawnLength >= blockEdge(x))
                    paintColumn(x, true);
                else if (m_showInactivePos)
                    paintColumn(x, false);
            }
        }
        if (m_showInactivePos)
            for (int x = std::max(m_drawnLength + 1, 3); x <= m_innerLength; ++x)
                if (!blocks || inBlock(x))
                    paintColumn(x, false);
    } else {
        auto paintRow = [&](int y, bool active) {
            if (y < 0 || y >= height() || y >= m_colorTable.size())
                return;
            const TCLRArray &column = active ? m_colorTable.at(y) : m_inactiveColumn;
            for (int x = b2 - 1; x <= width() - b2 && x < width(); ++x)
                if (x >= 0)
                    image.setPixel(x, y, ToQRgb(entry(column, x)));
        };
        // An upright bar grows from the bottom: height 64 and drawn length 20 give a top edge at
        // row 44.
        const int barTop = height() - m_drawnLength;
        for (int y = m_innerLength - 1; y >= barTop; --y) {
            if (!blocks) {
                paintRow(y, true);
            } else if (inBlock(y)) {
                if (!m_showFullBlock || blockEdge(y) >= barTop)
                    paintRow(y, true);
                else if (m_showInactivePos)
                    paintRow(y, false);
            }
        }
        if (m_showInactivePos) {
            const int from = m_drawnLength <= 2 ? m_innerLength : barTop - 1;
            for (int y = from; y >= b2; --y)
                if (!blocks || inBlock(y))
                    paintRow(y, false);
        }
    }

    if (m_autoCaption) {
        SetCaption(m_showPosAsPct ? QLocale().toString(m_percentage, 'g', 15) + QLatin1Char('%')
                                  : QString::number(m_position));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
    if (m_captionShown) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // drawText expects the baseline, while m_captionPos holds the top of the text, so the
        // ascent is added.
        painter.drawText(m_captionPos.x(), m_captionPos.y() + fontMetrics().ascent(), m_caption);
    }
}
