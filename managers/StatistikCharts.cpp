#include "managers/StatistikCharts.h"

#include "foundation/TextFormat.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kLegendWidth = 190;
constexpr int kCloudMargin = 6;
constexpr int kCloudGap = 10;

// The four colours of the terms, by count from rare to frequent.
const QColor kCloudColours[] = {QColor(0, 0, 0), QColor(0, 0, 255), QColor(255, 128, 0), QColor(255, 0, 0)};

} // namespace

TPieChart::TPieChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PieChart"));
    setMinimumSize(480, 300);
    setAutoFillBackground(true);
}

void TPieChart::Clear()
{
    for (int i = 0; i < SliceCount; ++i) {
        m_values[i] = 0;
        m_captions[i].clear();
    }
    update();
}

void TPieChart::SetSlice(int index, int percent, const QString &caption)
{
    if (index < 0 || index >= SliceCount)
        return;
    m_values[index] = percent;
    m_captions[index] = caption;
    update();
}

QColor TPieChart::SliceColour(int index)
{
    static const QColor colours[SliceCount] = {
        QColor(100, 149, 237), QColor(128, 0, 0), QColor(255, 255, 64),
        QColor(0, 255, 255),   QColor(0, 255, 0), QColor(255, 127, 80),
        QColor(70, 130, 180),  QColor(0, 128, 0), QColor(160, 160, 160)};
    return colours[index % SliceCount];
}

QFont TPieChart::LegendFont() const
{
    QFont legend = font();
    legend.setPointSize(9);
    return legend;
}

void TPieChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int sum = 0;
    for (int value : m_values)
        sum += value;
    if (sum <= 0)
        return;
    // A flat three-dimensional pie: the side wall first, then the top.
    const int pieWidth = std::max(100, width() - kLegendWidth - 40);
    const int diameter = std::min(pieWidth, (height() - 40) * 2);
    const int depth = 10;
    const QRect top(20, (height() - diameter / 2 - depth) / 2, diameter, diameter / 2);
    for (int layer = depth; layer >= 0; --layer) {
        int start = 90 * 16;
        for (int i = 0; i < SliceCount; ++i) {
            const int span = -int(std::lround(m_values[i] * 360.0 * 16 / sum));
            if (span == 0)
                continue;
            const QColor colour = SliceColour(i);
            painter.setBrush(layer == 0 ? colour : colour.darker(140));
            painter.setPen(layer == 0 ? QPen(colour.darker(160)) : Qt::NoPen);
            painter.drawPie(top.translated(0, layer), start, span);
            start += span;
        }
    }
    // The legend at the top right: colour, caption and percentage.
    painter.setFont(LegendFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics(painter.font());
    const int left = width() - kLegendWidth - 10;
    int y = 10;
    for (int i = 0; i < SliceCount; ++i) {
        if (m_values[i] == 0 && m_captions[i].isEmpty())
            continue;
        painter.setBrush(SliceColour(i));
        painter.drawRect(QRect(left, y + 2, 10, 10));
        painter.drawText(QRect(left + 16, y, kLegendWidth - 16, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_captions[i] + QStringLiteral(" ") + QString::number(m_values[i]) + u'%');
        y += metrics.height() + 4;
    }
}

TTagCloud::TTagCloud(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TagCloud"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
}

void TTagCloud::Clear()
{
    m_items.clear();
    m_placed.clear();
    m_page = 0;
    m_hover = -1;
    layoutItems();
}

void TTagCloud::AddItem(const TTagCloudItem &item)
{
    m_items.append(item);
}

namespace
{
/// The number a caption starts with ("10", "10-19"); -1 when it starts with no digit.
qint64 leadingNumber(const QString &caption)
{
    qsizetype digits = 0;
    while (digits < caption.size() && digits < 18 && caption[digits].isDigit())
        ++digits;
    return digits == 0 ? -1 : caption.left(digits).toLongLong();
}
} // namespace

void TTagCloud::SortItems()
{
    // Numbers by their value (2 before 10), before the words; words alphabetically.
    std::stable_sort(m_items.begin(), m_items.end(), [](const TTagCloudItem &a, const TTagCloudItem &b) {
        const qint64 x = leadingNumber(a.Caption);
        const qint64 y = leadingNumber(b.Caption);
        if (x != y && (x >= 0 || y >= 0))
            return x >= 0 && (y < 0 || x < y);
        return LessForUser(a.Caption, b.Caption);
    });
    layoutItems();
}

int TTagCloud::PageCount() const
{
    return m_pageCount;
}

void TTagCloud::SetCurrentPage(int page)
{
    m_page = std::clamp(page, 0, m_pageCount - 1);
    m_hover = -1;
    update();
}

QFont TTagCloud::fontFor(int value) const
{
    QFont itemFont = font();
    int size = SmallestFontSize;
    if (m_maxValue > m_minValue) {
        // Logarithmic, so a few very frequent terms leave the others readable.
        const double share = (std::log(double(value)) - std::log(double(m_minValue))) /
                             (std::log(double(m_maxValue)) - std::log(double(m_minValue)));
        size = SmallestFontSize + int(std::lround(share * (LargestFontSize - SmallestFontSize)));
    }
    itemFont.setPointSize(size);
    return itemFont;
}

void TTagCloud::layoutItems()
{
    m_placed.clear();
    m_minValue = m_maxValue = 0;
    for (const TTagCloudItem &item : m_items) {
        const int value = std::max(1, item.Value);
        m_minValue = m_minValue == 0 ? value : std::min(m_minValue, value);
        m_maxValue = std::max(m_maxValue, value);
    }
    const int areaWidth = std::max(50, width() - 2 * kCloudMargin);
    const int areaHeight = std::max(30, height() - 2 * kCloudMargin);
    int page = 0, x = 0, y = 0, lineHeight = 0;
    qsizetype lineStart = 0;
    // A line's terms share its baseline: they are moved down to the line's height at its end.
    auto finishLine = [&](qsizetype end) {
        for (qsizetype i = lineStart; i < end; ++i)
            m_placed[i].Rect.moveTop(m_placed[i].Rect.top() + lineHeight - m_placed[i].Rect.height());
        lineStart = end;
    };
    for (const TTagCloudItem &item : m_items) {
        const QFont itemFont = fontFor(std::max(1, item.Value));
        const QFontMetrics metrics(itemFont);
        const int w = std::min(areaWidth, metrics.horizontalAdvance(item.Caption) + 2);
        const int h = metrics.height();
        if (x > 0 && x + w > areaWidth) {
            finishLine(m_placed.size());
            x = 0;
            y += lineHeight + 2;
            lineHeight = 0;
        }
        if (y > 0 && y + h > areaHeight) {
            ++page;
            y = 0;
        }
        m_placed.append({page, QRect(kCloudMargin + x, kCloudMargin + y, w, h), itemFont.pointSize()});
        x += w + kCloudGap;
        lineHeight = std::max(lineHeight, h);
    }
    finishLine(m_placed.size());
    const int pages = page + 1;
    const bool changed = pages != m_pageCount;
    m_pageCount = pages;
    m_page = std::clamp(m_page, 0, m_pageCount - 1);
    update();
    if (changed)
        emit PagesChanged(m_pageCount);
}

void TTagCloud::PaintPage(QPainter &painter, int page) const
{
    const int range = std::max(1, m_maxValue - m_minValue + 1);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const TPlaced &placed = m_placed[i];
        if (placed.Page != page)
            continue;
        QFont itemFont = font();
        itemFont.setPointSize(placed.PointSize);
        itemFont.setUnderline(i == m_hover);
        painter.setFont(itemFont);
        const int step = (std::max(1, m_items[i].Value) - m_minValue) * 4 / range;
        painter.setPen(kCloudColours[std::clamp(step, 0, 3)]);
        painter.drawText(
            placed.Rect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
            QFontMetrics(itemFont).elidedText(m_items[i].Caption, Qt::ElideRight, placed.Rect.width()));
    }
}

int TTagCloud::ItemAt(const QPoint &point) const
{
    for (qsizetype i = 0; i < m_placed.size(); ++i) {
        if (m_placed[i].Page == m_page && m_placed[i].Rect.contains(point))
            return int(i);
    }
    return -1;
}

QRect TTagCloud::ItemRect(int index, int *page) const
{
    if (index < 0 || index >= m_placed.size())
        return {};
    if (page)
        *page = m_placed[index].Page;
    return m_placed[index].Rect;
}

void TTagCloud::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintPage(painter, m_page);
}

void TTagCloud::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void TTagCloud::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = ItemAt(event->position().toPoint());
    if (hover != m_hover) {
        m_hover = hover;
        setCursor(hover >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void TTagCloud::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = ItemAt(event->position().toPoint());
    if (index >= 0)
        emit TagClicked(m_items[index].Caption);
}

void TTagCloud::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hover >= 0) {
        m_hover = -1;
        update();
    }
}

bool TTagCloud::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = ItemAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_items[index].Hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
