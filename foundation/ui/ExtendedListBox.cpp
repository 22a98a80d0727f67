/*
 * Paints a list whose rows can each carry a push button, and shows a hint window for the row under
 * the pointer. The delegate installed by the constructor hands each row's painting and height back
 * to the list, so DrawItem, GetButtonRect and GetTextRect decide how a row looks. Mouse moves and
 * presses pass through TrackPointer first, which tests the pointer against the same GetButtonRect
 * that the painting uses. It leaves its answer in m_isOnButton and m_hintIndex, which the hint
 * choice and the button's hover look then read.
 */
#include "foundation/ui/ExtendedListBox.h"

#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <cmath>

#include "foundation/ui/ImageList.h"

namespace
{

// The list is the delegate's parent as well as its target, so the plain pointer stays valid while
// the delegate is in use.
class TExtendedListDelegate : public QStyledItemDelegate
{
public:
    explicit TExtendedListDelegate(TTntExtendedListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the selection flag is taken from the option; font, colours and enabled state are
        // read from the list itself.
        m_list->DrawItem(*painter, index.row(), option.rect, option.state & QStyle::State_Selected);
    }

    // Rows are as wide as the list; their texts are cut with an ellipsis instead of scrolling.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The width of 1 never makes the contents wider than the viewport, and the view stretches
        // each row to the viewport's width.
        return QSize(1, m_list->ItemHeight());
    }

private:
    TTntExtendedListBox *m_list;
};

// Rounds to the nearest integer, halves to even.
int RoundEven(double value)
{
    // nearbyint follows the current rounding mode, by default to the nearest even: 2.5 gives 2 and
    // 3.5 gives 4.
    return int(std::nearbyint(value));
}

// Hint lines: a line ends at every CR and at every LF.
QStringList HintLines(const QString &text)
{
    QStringList lines;
    QString line;
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
        } else {
            line.append(c);
        }
    }
    // The last line is added even when it is empty, so the result has at least one entry: "" gives
    // one line, "a\n" gives two.
    lines.append(line);
    return lines;
}

} // namespace

TTntExtendedListBox::TTntExtendedListBox(QWidget *parent) : QListWidget(parent)
{
    QFont listFont = font();
    listFont.setPointSize(12);
    setFont(listFont);
    // Both row colours are computed once from the palette of this moment; afterwards only their
    // setters change them. A white base of 255 gives 239.7 per channel, rounded to 240.
    const QColor base = palette().color(QPalette::Base);
    m_alternatingColor =
        QColor(RoundEven(base.red() * 0.94), RoundEven(base.green() * 0.94), RoundEven(base.blue() * 0.94));
    m_highlightColor = palette().color(QPalette::Highlight);
    // Kept so that TrackPointer can put it back when the pointer leaves a button.
    m_normalCursor = viewport()->cursor();
    setItemDelegate(new TExtendedListDelegate(this));
    // Lets the view measure one row for all, which holds because the delegate returns the same
    // height for every index.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves would arrive only while a mouse button is held, and neither hints
    // nor the button cursor would follow the pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    // The list owns the label as a child, but the ToolTip flag makes it a window of its own, so it
    // can reach beyond the list and is placed in global coordinates.
    m_hintWindow = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_hintWindow->setObjectName(QStringLiteral("HintWindow"));
    // Hint texts may contain characters such as "<", which must not be read as markup.
    m_hintWindow->setTextFormat(Qt::PlainText);
    m_hintWindow->setAutoFillBackground(true);
    m_hintWindow->setForegroundRole(QPalette::ToolTipText);
    m_hintWindow->setBackgroundRole(QPalette::ToolTipBase);
    m_hintWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_hintWindow->setMargin(1);
    m_hintWindow->hide();
}

TTntExtendedListBox::~TTntExtendedListBox() = default;

int TTntExtendedListBox::AddItem(const QString &text, const QVariant &object)
{
    // Constructing the item with the list as parent already inserts it and gives the list
    // ownership, so only its row has to be looked up.
    auto *item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, object);
    return row(item);
}

QVariant TTntExtendedListBox::GetObject(int index) const
{
    // item() returns null for an index out of range, which ends as an invalid QVariant just like
    // an entry without an object.
    const QListWidgetItem *entry = item(index);
    return entry ? entry->data(Qt::UserRole) : QVariant();
}

// Generates setters that ignore an unchanged value and otherwise repaint. A repaint is enough
// because none of these values affects the row height; button and text rectangles are computed
// afresh from the members at each use.
#define WZH_LIST_SETTER(Name, Type, member)                                                                  \
    void TTntExtendedListBox::Set##Name(Type value)                                                          \
    {                                                                                                        \
        if (member == value)                                                                                 \
            return;                                                                                          \
        member = value;                                                                                      \
        viewport()->update();                                                                                \
    }

// The image list is only pointed to and not deleted by this class, so it must outlive its use here
// or be replaced with null first.
WZH_LIST_SETTER(AlternatingRowColors, bool, m_alternatingRowColors)
WZH_LIST_SETTER(AlternatingColor, const QColor &, m_alternatingColor)
WZH_LIST_SETTER(HighlightColor, const QColor &, m_highlightColor)
WZH_LIST_SETTER(HideSelection, bool, m_hideSelection)
WZH_LIST_SETTER(ButtonText, const QString &, m_buttonText)
WZH_LIST_SETTER(ButtonWidth, int, m_buttonWidth)
WZH_LIST_SETTER(HorizontalTextMargin, int, m_horizontalTextMargin)
WZH_LIST_SETTER(ButtonMargin, int, m_buttonMargin)
WZH_LIST_SETTER(ImageList, TImageList *, m_imageList)
WZH_LIST_SETTER(ImageIndex, int, m_imageIndex)
#undef WZH_LIST_SETTER

void TTntExtendedListBox::SetButtonOrientation(TTntButtonOrientationSet value)
{
    if (m_buttonOrientation == value)
        return;
    m_buttonOrientation = value;
    // TrackPointer leaves m_isOnButton alone over a row when there are no buttons, so a leftover
    // true would keep choosing the button's hint and block SetCursor.
    if (value == boNone) {
        viewport()->setCursor(m_normalCursor);
        m_isOnButton = false;
    }
    viewport()->update();
}

void TTntExtendedListBox::SetCursor(const QCursor &cursor)
{
    // Over a button the new cursor is only stored; TrackPointer applies it when the pointer moves
    // off the button.
    m_normalCursor = cursor;
    if (!m_isOnButton)
        viewport()->setCursor(cursor);
}

void TTntExtendedListBox::SetItemHeight(int height)
{
    // The delegate reports this height, so the rows must be laid out again; a repaint alone would
    // leave them at their old positions.
    m_itemHeight = std::max(1, height);
    doItemsLayout();
}

QRect TTntExtendedListBox::GetButtonRect(const QRect &row) const
{
    // Both corners are set to (-1, -1), a point outside the rows; the callers here test for boNone
    // before using the result.
    if (m_buttonOrientation == boNone)
        return QRect(QPoint(-1, -1), QPoint(-1, -1));
    // right and bottom lie one past the last pixel, so plain differences give the size. With
    // margin 5 and width 60, a 300 x 38 row at (0, 0) has its button at (5, 5) on the left or
    // (235, 5) on the right, 60 x 28 in size.
    const int top = row.top() + m_buttonMargin;
    const int bottom = row.top() + row.height() - m_buttonMargin;
    int left, right;
    if (m_buttonOrientation == boLeft) {
        left = row.left() + m_buttonMargin;
        right = left + m_buttonWidth;
    } else {
        right = row.left() + row.width() - m_buttonMargin;
        left = right - m_buttonWidth;
    }
    return QRect(left, top, right - left, bottom - top);
}

QRect TTntExtendedListBox::GetTextRect(const QRect &row) const
{
    int left = row.left() + m_horizontalTextMargin;
    int right = row.left() + row.width() - m_horizontalTextMargin;
    // The button's margin counts on both sides: 60 + 2 * 5 = 70. In a 300 pixel row with a left
    // button the text runs from 75 to 295, so it is 220 wide. In a very narrow row the width can
    // become negative, which DrawItem clamps before it cuts the text.
    const int buttonSpace = m_buttonWidth + 2 * m_buttonMargin;
    if (m_buttonOrientation == boLeft)
        left += buttonSpace;
    else if (m_buttonOrientation == boRight)
        right -= buttonSpace;
    return QRect(left, row.top(), right - left, row.height());
}

int TTntExtendedListBox::MyTextWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : HintLines(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int TTntExtendedListBox::MyTextHeight(const QFontMetrics &metrics, const QString &text)
{
    return int(HintLines(text).size()) * metrics.height();
}

void TTntExtendedListBox::DrawItem(QPainter &painter, int index, const QRect &rect, bool selected) const
{
    painter.save();
    // A visible selection wins over the alternating colour, which applies to odd indexes, that is
    // the second, fourth and further even-numbered rows.
    QColor background = palette().color(QPalette::Base);
    if (selected && !m_hideSelection)
        background = m_highlightColor;
    else if (m_alternatingRowColors && index % 2 == 1)
        background = m_alternatingColor;
    painter.fillRect(rect, background);

    // With m_hideSelection every row takes the button text colour, selected or not. The disabled
    // colour is tested last and so overrides both.
    QColor textColour = palette().color(QPalette::Text);
    if (m_hideSelection)
        textColour = palette().color(QPalette::ButtonText);
    else if (selected)
        textColour = palette().color(QPalette::HighlightedText);
    if (!isEnabled())
        textColour = palette().color(QPalette::Disabled, QPalette::Text);
    const QRect textRect = GetTextRect(rect);
    // An index without an item still draws its background and button, with empty text.
    const QListWidgetItem *entry = item(index);
    const QString text = entry ? entry->text() : QString();
    painter.setFont(font());
    painter.setPen(textColour);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, textRect.width())));

    if (m_buttonOrientation != boNone) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = GetButtonRect(rect);
        // Replaces the state that initFrom copied from the list, so focus or hover of the whole
        // list does not show on every button.
        button.state = QStyle::State_Raised | (isEnabled() ? QStyle::State_Enabled : QStyle::State_None);
        // m_isOnButton says only that some button is under the pointer; m_hintIndex tells which
        // row it belongs to.
        if (m_isOnButton && index == m_hintIndex)
            button.state |= QStyle::State_MouseOver;
        button.features = QStyleOptionButton::None;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
        const QPixmap image =
            m_imageList && m_imageIndex >= 0 ? m_imageList->GetBitmap(m_imageIndex) : QPixmap();
        if (image.isNull()) {
            painter.setPen(
                palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
            painter.drawText(button.rect, Qt::AlignCenter | Qt::TextSingleLine, m_buttonText);
        } else {
            // The picture's top-left pixel gives its transparent colour.
            QPixmap masked = image;
            const QColor transparent = image.toImage().pixelColor(0, 0);
            masked.setMask(image.createMaskFromColor(transparent, Qt::MaskInColor));
            // Centres by the image list's cell size: a 16 pixel wide cell in a 60 pixel button
            // starting at 5 is drawn at 5 + 22 = 27.
            painter.drawPixmap(button.rect.left() + (button.rect.width() - m_imageList->Width()) / 2,
                               button.rect.top() + (button.rect.height() - m_imageList->Height()) / 2,
                               masked);
        }
    }
    // Undoes the font and pen changes, since the view paints its other rows with the same painter.
    painter.restore();
}

void TTntExtendedListBox::HideHint()
{
    if (m_hintWindow)
        m_hintWindow->hide();
    // With -1 the next move over any row counts as a new row, so TrackPointer fetches its hint
    // again.
    m_hintIndex = -1;
}

void TTntExtendedListBox::ShowHint(const QString &text, const QPoint &position, const QRect &row)
{
    if (!m_hintWindow)
        return;
    const QFontMetrics metrics = m_hintWindow->fontMetrics();
    // The hint starts 3 pixels above the row's lower edge, but no lower than the viewport's end
    // when the row is cut off there. A row at 38 with height 38 gives 73; in a viewport 60 high it
    // becomes 60.
    const int top = std::min(row.top() + row.height() - 3, viewport()->height());
    const QRect area(position.x(), top, MyTextWidth(metrics, text) + 7, MyTextHeight(metrics, text) + 2);
    m_hintWindow->setText(text);
    m_hintWindow->setGeometry(QRect(viewport()->mapToGlobal(area.topLeft()), area.size()));
    m_hintWindow->show();
    m_hintWindow->raise();
}

void TTntExtendedListBox::TrackPointer(const QPoint &position)
{
    // The position is in viewport coordinates, as are the rectangles from visualRect. Below the
    // last row the index is invalid.
    const QModelIndex modelIndex = indexAt(position);
    const int index = modelIndex.isValid() ? modelIndex.row() : -1;
    QCursor cursor = m_normalCursor;
    bool buttonStateChanged = false;
    if (index == -1) {
        HideHint();
        m_isOnButton = false;
    } else if (m_buttonOrientation != boNone) {
        const bool onButton = GetButtonRect(visualRect(modelIndex)).contains(position);
        if (onButton)
            cursor = m_buttonCursor;
        buttonStateChanged = onButton != m_isOnButton;
        m_isOnButton = onButton;
    }
    // The hint is renewed on a new row or when the pointer crosses the button's edge within the
    // same row. Other moves leave it in place, so it does not trail the pointer and the handlers
    // are not called for every move.
    if (index != -1 && (index != m_hintIndex || (m_buttonOrientation != boNone && buttonStateChanged))) {
        const QVariant object = GetObject(index);
        QString text;
        // An installed handler replaces the fixed hint completely; when it returns an empty text,
        // the fixed one is not used instead.
        if (m_isOnButton)
            text = m_onButtonGetHintText ? m_onButtonGetHintText(this, index, object) : m_buttonHint;
        else
            text = m_onListGetHintText ? m_onListGetHintText(this, index, object) : m_listHint;
        if (text.isEmpty() && m_hintWindow)
            m_hintWindow->hide();
        else
            ShowHint(text, position, visualRect(modelIndex));
        // Stored even when the text was empty, so the handler is not asked again at each move and
        // DrawItem still knows the row under the pointer.
        m_hintIndex = index;
    }
    viewport()->setCursor(cursor);
    if (buttonStateChanged)
        viewport()->update();
}

void TTntExtendedListBox::mouseMoveEvent(QMouseEvent *event)
{
    TrackPointer(event->position().toPoint());
    QListWidget::mouseMoveEvent(event);
}

void TTntExtendedListBox::mousePressEvent(QMouseEvent *event)
{
    // A click without a move before it (touch, a window that just opened) still knows
    // whether it hit a button.
    TrackPointer(event->position().toPoint());
    viewport()->update();
    // The base class emits its press and selection signals from here, so the pointer must be
    // tracked before: their handlers may read IsOnButton.
    QListWidget::mousePressEvent(event);
}

bool TTntExtendedListBox::viewportEvent(QEvent *event)
{
    // Reporting the event as handled keeps the base class from showing a tooltip of its own.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QListWidget::viewportEvent(event);
}

void TTntExtendedListBox::leaveEvent(QEvent *event)
{
    HideHint();
    QListWidget::leaveEvent(event);
}

void TTntExtendedListBox::hideEvent(QHideEvent *event)
{
    // The hint is a separate window, so it is closed explicitly when the list disappears.
    HideHint();
    QListWidget::hideEvent(event);
}
