#include "foundation/ui/AppStyle.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace
{

/// `from` moved `percent` of the way towards `to`.
QColor Towards(const QColor &from, const QColor &to, int percent)
{
    const auto mix = [percent](int a, int b) { return a + (b - a) * percent / 100; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

/// The thumb as a solid bar between the button colour and the text colour: darker than the
/// track on light palettes, lighter on dark ones; darker still under the mouse and when held.
void DrawThumb(const QStyleOptionSlider &bar, const QRect &thumb, QPainter *painter)
{
    const QColor button = bar.palette.color(QPalette::Button);
    const QColor text = bar.palette.color(QPalette::WindowText);
    const bool onThumb = bar.activeSubControls & QStyle::SC_ScrollBarSlider;
    int percent = 32;
    if (!(bar.state & QStyle::State_Enabled))
        percent = 14;
    else if (onThumb && (bar.state & QStyle::State_Sunken))
        percent = 52;
    else if (onThumb && (bar.state & QStyle::State_MouseOver))
        percent = 42;
    const bool horizontal = bar.orientation == Qt::Horizontal;
    // Inset across the bar, so that a strip of track stays on either side of the thumb.
    const QRect body =
        thumb.adjusted(horizontal ? 0 : 2, horizontal ? 2 : 0, horizontal ? -1 : -2, horizontal ? -2 : -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(Towards(button, text, percent + 12), 1));
    painter->setBrush(Towards(button, text, percent));
    painter->drawRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

} // namespace

void TAppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider) ||
        proxy()->styleHint(SH_ScrollBar_Transient, option, widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Track, arrows and frame as the style draws them; the thumb on top of them.
    QStyleOptionSlider rest = *bar;
    rest.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    const QRect thumb = proxy()->subControlRect(control, bar, SC_ScrollBarSlider, widget);
    if (thumb.isValid())
        DrawThumb(*bar, thumb, painter);
}

void TAppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    // A list sorted from the smallest value shows an arrow pointing up, one sorted from the
    // largest (the newest change first) an arrow pointing down; Fusion draws them the other way.
    const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
    if (element != PE_IndicatorHeaderArrow || !header || header->sortIndicator == QStyleOptionHeader::None) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QStyleOptionHeader turned = *header;
    turned.sortIndicator = header->sortIndicator == QStyleOptionHeader::SortUp ? QStyleOptionHeader::SortDown
                                                                               : QStyleOptionHeader::SortUp;
    QProxyStyle::drawPrimitive(element, &turned, painter, widget);
}

int AccentRise(const QFont &font)
{
    static QHash<QString, int> rises;
    const QString key = font.key();
    const auto known = rises.constFind(key);
    if (known != rises.constEnd())
        return *known;
    const QFontMetrics metrics(font);
    const int top = -metrics.tightBoundingRect(QStringLiteral("ÄÖÜÅÉ")).top();
    const int rise = std::max(0, top - metrics.ascent());
    rises.insert(key, rise);
    return rise;
}

QSize TAppStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
    if (type != CT_ItemViewItem || !item || !(item->features & QStyleOptionViewItem::HasDisplay))
        return result;
    // The text sits centred on the font's height, so an accent rising above the ascent needs
    // that much room above and, to stay centred, below it as well.
    const int needed = QFontMetrics(item->font).height() + 2 * AccentRise(item->font);
    result.setHeight(std::max(result.height(), needed));
    return result;
}

void InstallAppStyle()
{
    const QStyle *current = QApplication::style();
    if (!current || current->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    QApplication::setStyle(new TAppStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}
