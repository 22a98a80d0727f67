/*
 * Draws a combo box whose open list and closed field look alike, because both end in DrawItem: the
 * list through a delegate, the field through paintEvent. The delegate, the text centring and the
 * size hints share m_itemHeight, so a change of font or image list has to pass through
 * UpdateItemHeight. The row number doubles as the picture number.
 */
#include "foundation/ui/PictureComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "foundation/ui/CanvasUtils.h"
#include "foundation/ui/ImageList.h"

namespace
{

class TPictureComboDelegate : public QStyledItemDelegate
{
public:
    explicit TPictureComboDelegate(TPictureComboBox *box) : QStyledItemDelegate(box), m_box(box) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        // DrawItem fills 20 pixels beyond the right edge of its rectangle; this clip keeps the row
        // inside its own area.
        painter->setClipRect(option.rect);
        m_box->DrawItem(*painter, index.row(), option.rect);
        // Only a focus frame marks the entry under the pointer.
        if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
            painter->setPen(QPen(m_box->palette().color(QPalette::Highlight), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            // A one pixel outline covers one pixel more than the rectangle's width and height, so
            // both are reduced by one to stay inside the clip.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_box->ItemHeight());
    }

private:
    TPictureComboBox *m_box;
};

} // namespace

TPictureComboBox::TPictureComboBox(QWidget *parent) : QComboBox(parent)
{
    // The box is the delegate's parent and deletes it, since setItemDelegate takes no ownership.
    setItemDelegate(new TPictureComboDelegate(this));
    UpdateItemHeight();
}

void TPictureComboBox::UpdateItemHeight()
{
    const int textHeight = fontMetrics().height() + 2;
    m_itemHeight = textHeight;
    if (m_imageList) {
        // pointSize() is -1 for a font set in pixels, hence the fallback. With pictures 16 pixels
        // high the limit is 20: a text height of 17 then gives rows of 20, while a font of size 20
        // or more keeps its text height.
        const int points = font().pointSize() > 0 ? font().pointSize() : font().pixelSize();
        if (points < m_imageList->Height() + 4)
            m_itemHeight = std::max(textHeight, m_imageList->Height() + 4);
    }
    updateGeometry();
    update();
}

void TPictureComboBox::SetIconList(TImageList *list)
{
    if (!list)
        return;
    m_imageList = list;
    UpdateItemHeight();
}

void TPictureComboBox::SetShadow(bool shadow)
{
    m_shadow = shadow;
    update();
}

void TPictureComboBox::SetShadowColour(const QColor &colour)
{
    m_shadowColour = colour;
    update();
}

void TPictureComboBox::SetBackgroundColour(const QColor &colour)
{
    m_backgroundColour = colour;
    update();
}

int TPictureComboBox::GetImageIndex(int index) const
{
    // "Anna|3" and "Anna| 3" both give 3. The first bar counts, so "a|b|2" leaves "b|2", which is
    // no number and gives 0.
    const QString entry = itemText(index);
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? 0 : entry.mid(bar + 1).trimmed().toInt();
}

QString TPictureComboBox::DisplayString(int index) const
{
    const QString entry = itemText(index);
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? entry : entry.left(bar);
}

int TPictureComboBox::DropDownWidth() const
{
    if (m_dropDownFixedWidth > 0)
        return m_dropDownFixedWidth;
    const QFontMetrics metrics = fontMetrics();
    const int extra = m_imageList ? m_imageList->Width() + 16 : 8;
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)) + extra);
    return widest;
}

void TPictureComboBox::DrawItem(QPainter &painter, int index, const QRect &rect) const
{
    painter.save();
    painter.fillRect(rect.adjusted(0, 0, 20, 0), m_backgroundColour);
    int offset = 0;
    if (m_imageList) {
        m_imageList->Draw(painter, rect.left(), rect.top() + 2, index, isEnabled());
        offset = m_imageList->Width() + 4;
    }
    painter.setFont(font());
    // Measuring "X" instead of the text puts all entries at the same height whatever their
    // letters: with rows of 20 and a text height of 14, y lies 3 below the top.
    const int y = rect.top() + m_itemHeight / 2 - GetCanvasTextHeight(painter, QStringLiteral("X")) / 2;
    const QString text = itemText(index);
    painter.setBackgroundMode(Qt::TransparentMode);
    if (m_shadow) {
        painter.setPen(m_shadowColour);
        DrawCanvasText(painter, rect.left() + offset - 1, y - 1, text);
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    DrawCanvasText(painter, rect.left() + offset, y, text);
    painter.restore();
}

void TPictureComboBox::showPopup()
{
    const int width = DropDownWidth();
    // Set before the base class opens the list, so that the popup is laid out with it.
    view()->setMinimumWidth(width);
    QComboBox::showPopup();
}

QSize TPictureComboBox::sizeHint() const
{
    QSize size = QComboBox::sizeHint();
    if (m_imageList)
        size.rwidth() += m_imageList->Width() + 4;
    size.setHeight(std::max(size.height(), m_itemHeight + 6));
    return size;
}

QSize TPictureComboBox::minimumSizeHint() const
{
    QSize size = QComboBox::minimumSizeHint();
    if (m_imageList)
        size.rwidth() += m_imageList->Width() + 4;
    size.setHeight(std::max(size.height(), m_itemHeight + 6));
    return size;
}

void TPictureComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Without this clip the extra 20 pixels filled by DrawItem would run over the arrow. It also
    // trims an entry taller than the field, whose top offset below becomes negative.
    painter.setClipRect(field);
    // The entry is drawn as in the list, centred in the field's height.
    const QRect entry(field.left(), field.top() + (field.height() - m_itemHeight) / 2, field.width(),
                      m_itemHeight);
    DrawItem(painter, currentIndex(), entry);
}

void TPictureComboBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // The base class does not know m_itemHeight, so a new font has to trigger the calculation
    // here.
    if (event->type() == QEvent::FontChange)
        UpdateItemHeight();
}
