/*
 * Keeps a check box sitting in the title gap of a group box and passes its state on to the box's
 * direct child widgets. User clicks and SetChecked both end in CheckBoxClick, which signals, sets
 * the children's enabled state and signals again. The children are enabled when the tick equals
 * m_checkedEnables, and widgets added later get the same state on arrival. The check box is placed
 * again whenever size, font, style, polish or layout direction changes, because its position comes
 * from the style's title rectangle.
 */
#include "foundation/ui/CheckGroupBox.h"

#include <QChildEvent>
#include <QLayout>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <cmath>

namespace
{

// Searches nested layouts too; an item that is no layout passes null down, which ends that branch.
bool LayoutHolds(const QLayout *layout, const QWidget *widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (LayoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

} // namespace

TCheckGroupBox::TCheckGroupBox(QWidget *parent) : QGroupBox(parent)
{
    m_checkBox = new TXCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("CheckBox"));
    m_checkBox->setChecked(true);
    // The clicked signal comes from the user only, not from setChecked, so SetChecked has to call
    // CheckBoxClick itself. The lambda calls the virtual method, so an override is reached.
    connect(m_checkBox, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    AdjustCheckBounds();
}

TCheckGroupBox::TCheckGroupBox(const QString &caption, QWidget *parent) : TCheckGroupBox(parent)
{
    SetCaption(caption);
}

QString TCheckGroupBox::GetCaption() const
{
    return m_checkBox->text();
}

bool TCheckGroupBox::ManagedByLayout() const
{
    const QWidget *parent = parentWidget();
    return parent && LayoutHolds(parent->layout(), this);
}

// Sums text, left margin, square and spacing: 80 + 6 + 13 + 6 gives 105. SetCaption refuses this
// at a width of 105 and accepts it from 106.
int TCheckGroupBox::CaptionWidthNeeded(const QString &caption) const
{
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_checkBox) +
                          style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_checkBox);
    return m_checkBox->fontMetrics().horizontalAdvance(caption) + CheckBoxLeft + indicator;
}

void TCheckGroupBox::SetCaption(const QString &caption)
{
    // Outside a layout, Qt sets WA_Resized once the size was set explicitly. Inside one, equal
    // minimum and maximum widths mark a fixed box, which refuses a caption that is too wide as
    // well.
    const bool sizeFixedByOwner =
        !ManagedByLayout() ? testAttribute(Qt::WA_Resized) : minimumWidth() == maximumWidth();
    if (sizeFixedByOwner && CaptionWidthNeeded(caption) >= width())
        return;
    m_checkBox->setText(caption);
    AdjustCheckBounds();
}

bool TCheckGroupBox::GetChecked() const
{
    return m_checkBox->isChecked();
}

void TCheckGroupBox::SetChecked(bool checked)
{
    m_checkBox->setChecked(checked);
    CheckBoxClick();
}

// A disabled box only has its children updated; neither signal is fired then.
void TCheckGroupBox::SetCheckedEnables(bool value)
{
    m_checkedEnables = value;
    if (isEnabled())
        CheckBoxClick();
    else
        ApplyEnable();
}

TLeftRight TCheckGroupBox::GetAlignment() const
{
    // A right-to-left direction draws the square at the right end, which leaves the caption on the
    // left.
    return m_checkBox->layoutDirection() == Qt::RightToLeft ? taLeftJustify : taRightJustify;
}

void TCheckGroupBox::SetAlignment(TLeftRight alignment)
{
    m_checkBox->setLayoutDirection(alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// Unlike ApplyEnable this includes the check box and disregards the tick. Child windows such as
// dialogs are left alone. A child disabled here is disabled explicitly, so enabling the box again
// does not bring it back without another call.
void TCheckGroupBox::InitializeEnabled()
{
    const bool enabled = isEnabled();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->setEnabled(enabled);
}

void TCheckGroupBox::ApplyEnable()
{
    // Qt passes a disabled state on to everything inside a widget, so nested boxes and their
    // content follow the direct children; a nested check group box keeps its own rule for
    // its own content.
    const bool enable = GetEnable();
    // The check box is left out, or unticking it would disable it and the user could not tick it
    // again.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != m_checkBox && !child->isWindow())
            child->setEnabled(enable);
}

// OnClick comes before the children change, so its receivers still see their old state; receivers
// of OnCheckBoxClick see the new one.
void TCheckGroupBox::CheckBoxClick()
{
    emit OnClick();
    ApplyEnable();
    if (!isEnabled())
        return;
    emit OnCheckBoxClick(this);
}

void TCheckGroupBox::AdjustCheckBounds()
{
    if (!m_checkBox)
        return;
    // The frame's own title is made of blanks as wide as the check box, so the frame line
    // leaves a gap where the check box sits.
    const QSize hint = m_checkBox->sizeHint();
    const int blank = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    // A check box 100 wide with blanks of 4 gives 25 + 1 = 26 blanks; the extra one keeps the
    // frame line clear of the caption. The lower bound of 1 above prevents a division by zero.
    const int blanks = int(std::ceil(double(hint.width()) / blank)) + 1;
    const QString title(blanks, QLatin1Char(' '));
    if (QGroupBox::title() != title)
        setTitle(title);

    // The label rectangle depends on the title, so it is asked for only after the blanks are set.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const int left = std::max(CheckBoxLeft, label.left());
    const int top = std::max(0, label.top() + (label.height() - hint.height()) / 2);
    // The width is cut to what the frame has left: a hint of 100 in a box 80 wide, starting at 9,
    // gives 71.
    m_checkBox->setGeometry(left, top, std::min(hint.width(), std::max(0, width() - left)), hint.height());
    m_checkBox->raise();
}

void TCheckGroupBox::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    AdjustCheckBounds();
}

void TCheckGroupBox::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        AdjustCheckBounds();
}

// The base class runs first, so at Polish the final font and style are in place before measuring.
bool TCheckGroupBox::event(QEvent *event)
{
    const bool result = QGroupBox::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::LayoutDirectionChange)
        AdjustCheckBounds();
    return result;
}

void TCheckGroupBox::childEvent(QChildEvent *event)
{
    QGroupBox::childEvent(event);
    // Controls put into the box later follow the box's present state.
    if (m_checkBox && event->added() && event->child()->isWidgetType() && event->child() != m_checkBox) {
        auto *widget = static_cast<QWidget *>(event->child());
        if (!widget->isWindow())
            widget->setEnabled(GetEnable());
    }
}
