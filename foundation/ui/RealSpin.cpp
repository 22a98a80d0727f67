/*
 * Builds a decimal edit from three layers: a repeating arrow button, a pair of such buttons, and a
 * line edit that holds the pair at its right edge. A press on an arrow first moves the focus to
 * the edit; the click then travels as OnUpClick or OnDownClick to UpClick or DownClick. The text
 * itself is the stored value: GetValue parses it and SetValue rewrites it. Limits, increment and
 * steps are whole numbers of ten-thousandths, so four decimals stay exact. Typed text is held to
 * the limits only when the focus leaves.
 */
#include "foundation/ui/RealSpin.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <cmath>

// ---- TTimerSpeedButton ------------------------------------------------------------------------

TTimerSpeedButton::TTimerSpeedButton(QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    setAutoRepeatDelay(400);
    setAutoRepeatInterval(100);
    // The state starts empty, so this call is what turns the repeat on.
    SetTimeBtnState(tbAllowTimer);
}

void TTimerSpeedButton::SetTimeBtnState(TTimeBtnState state)
{
    m_state = state;
    // The timer flag drives Qt's own auto-repeat, which sends clicked again and again while the
    // button is held, so one handler serves both single and repeated steps.
    setAutoRepeat(state.testFlag(tbAllowTimer));
    update();
}

void TTimerSpeedButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!m_state.testFlag(tbFocusRect))
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(3, 3, -3, -3);
    // The focus frame moves by one pixel with the pressed button.
    if (isDown())
        option.rect.translate(1, 1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

// ---- TSpinButton ------------------------------------------------------------------------------

TSpinButton::TSpinButton(QWidget *parent) : QWidget(parent)
{
    m_upButton = new TTimerSpeedButton(this);
    m_upButton->setObjectName(QStringLiteral("UpButton"));
    m_upButton->setArrowType(Qt::UpArrow);
    m_downButton = new TTimerSpeedButton(this);
    m_downButton->setObjectName(QStringLiteral("DownButton"));
    m_downButton->setArrowType(Qt::DownArrow);
    m_focusedButton = m_upButton;
    for (TTimerSpeedButton *button : {m_upButton, m_downButton}) {
        button->setIconSize(QSize(7, 4));
        // Qt sends pressed before clicked, so the focus has already moved when the step is made.
        connect(button, &QAbstractButton::pressed, this, [this, button] { ButtonPressed(button); });
    }
    connect(m_upButton, &QAbstractButton::clicked, this, [this] { emit OnUpClick(this); });
    connect(m_downButton, &QAbstractButton::clicked, this, [this] { emit OnDownClick(this); });
    setFocusPolicy(Qt::NoFocus);
    resize(20, 25);
}

void TSpinButton::SetUpGlyph(const QPixmap &glyph)
{
    // The arrow type must be off for the picture to show, since a tool button with an arrow type
    // draws the arrow instead of its icon.
    m_upButton->setArrowType(glyph.isNull() ? Qt::UpArrow : Qt::NoArrow);
    m_upButton->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
}

void TSpinButton::SetDownGlyph(const QPixmap &glyph)
{
    m_downButton->setArrowType(glyph.isNull() ? Qt::DownArrow : Qt::NoArrow);
    m_downButton->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
}

void TSpinButton::AdjustSize(int width, int height)
{
    width = std::max(width, 15);
    m_upButton->setGeometry(0, 0, width, height / 2);
    // For a height of 25 the up button is 12 high and the down button starts at 11 with height 14,
    // so it ends exactly at the lower edge and the two share one pixel row.
    m_downButton->setGeometry(0, m_upButton->height() - 1, width, height - m_upButton->height() + 1);
}

void TSpinButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    AdjustSize(width(), height());
}

// The linked control comes first, and the pair takes the focus itself only if its policy has been
// changed from the NoFocus set in the constructor. The pointer is a QPointer, so it reads as null
// once the control is destroyed.
void TSpinButton::ButtonPressed(TTimerSpeedButton *button)
{
    SetFocusBtn(button);
    if (m_focusControl && m_focusControl->focusPolicy() & Qt::TabFocus && m_focusControl->isEnabled() &&
        !m_focusControl->hasFocus())
        m_focusControl->setFocus(Qt::MouseFocusReason);
    else if (focusPolicy() & Qt::TabFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void TSpinButton::SetFocusBtn(TTimerSpeedButton *button)
{
    // While the pair takes no Tab focus, the up button stays the focused one whichever arrow is
    // pressed.
    if (!(focusPolicy() & Qt::TabFocus) || button == m_focusedButton)
        return;
    // Just the focus flag is removed, because clearing the whole state would also stop the
    // auto-repeat. The old button must lose it before the pointer changes.
    m_focusedButton->SetTimeBtnState(m_focusedButton->GetTimeBtnState() & ~TTimerSpeedButton::tbFocusRect);
    m_focusedButton = button;
    if (hasFocus())
        m_focusedButton->SetTimeBtnState(m_focusedButton->GetTimeBtnState() | TTimerSpeedButton::tbFocusRect);
}

void TSpinButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_focusedButton->SetTimeBtnState(m_focusedButton->GetTimeBtnState() | TTimerSpeedButton::tbFocusRect);
}

void TSpinButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focusedButton->SetTimeBtnState(m_focusedButton->GetTimeBtnState() & ~TTimerSpeedButton::tbFocusRect);
}

void TSpinButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // The keys go through click, so they send the same signals as the mouse.
        m_focusedButton->click();
        break;
    case Qt::Key_Up:
        SetFocusBtn(m_upButton);
        m_upButton->click();
        break;
    case Qt::Key_Down:
        SetFocusBtn(m_downButton);
        m_downButton->click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---- TRealSpinEdit ----------------------------------------------------------------------------

TRealSpinEdit::TRealSpinEdit(QWidget *parent) : QLineEdit(parent)
{
    m_button = new TSpinButton(this);
    m_button->setObjectName(QStringLiteral("SpinButton"));
    m_button->resize(15, 17);
    // Pressing an arrow puts the focus into this edit, so the pair needs none of its own.
    m_button->SetFocusControl(this);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &TSpinButton::OnUpClick, this, [this] { UpClick(); });
    connect(m_button, &TSpinButton::OnDownClick, this, [this] { DownClick(); });
    setText(QStringLiteral("0"));
    PlaceButton();
}

// Turns a value into ten-thousandths, rounding halves away from zero: 1.23456 becomes 12346.
// Clamping comes before the multiplication so that the product fits into 64 bits.
qint64 TRealSpinEdit::ToUnits(double value)
{
    constexpr double limit = 922337203685477.0; // the range of the fixed-point value
    return std::llround(std::clamp(value, -limit, limit) * 10000.0);
}

QString TRealSpinEdit::FormatValue(double value)
{
    const QLocale locale;
    const qint64 units = ToUnits(value);
    // Adding 1 before negating avoids overflow at the lowest 64-bit value. For -12500 this gives
    // 12499 + 1 = 12500, shown as -1.25.
    const quint64 magnitude = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    QString text = QString::number(magnitude / 10000);
    // The padding keeps leading zeros of the fraction: 500 units give "0500", cut to "05", hence
    // 0.05. A whole number loses its four zeros and gets no separator.
    QString decimals = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (!decimals.isEmpty())
        text += locale.decimalPoint() + decimals;
    if (units < 0)
        text.prepend(locale.negativeSign());
    return text;
}

// On failure the caller's value stays untouched, which lets GetValue fall back to MinValue.
bool TRealSpinEdit::ParseValue(const QString &text, double &value)
{
    QLocale locale;
    // Without this, "1,234" in an English format would read as 1234. Rejected here, it goes to the
    // second attempt and reads as 1.234, while "1,234.5" then has two decimal separators and
    // fails.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    const QString trimmed = text.trimmed();
    bool ok = false;
    double read = locale.toDouble(trimmed, &ok);
    if (!ok) {
        // The other separator of "," and "." is taken as the decimal separator too.
        QString other = trimmed;
        other.replace(QLatin1Char(','), locale.decimalPoint())
            .replace(QLatin1Char('.'), locale.decimalPoint());
        read = locale.toDouble(other, &ok);
    }
    if (!ok || !std::isfinite(read) || std::abs(read) > 922337203685477.0)
        return false;
    value = read;
    return true;
}

double TRealSpinEdit::GetValue() const
{
    double value = 0;
    if (!ParseValue(text(), value))
        return GetMinValue();
    // The trip through units rounds to four decimals, the same grid the limits lie on, so
    // comparing with them is exact.
    return FromUnits(ToUnits(value));
}

void TRealSpinEdit::SetValue(double value)
{
    setText(FormatValue(CheckValue(value)));
}

double TRealSpinEdit::CheckValue(double value) const
{
    // Equal limits mean no limits whatever their value, so both at 5 do not pin the value to 5.
    // When they differ, std::clamp needs the minimum to be the lower one.
    if (m_minValue == m_maxValue)
        return value;
    return std::clamp(value, GetMinValue(), GetMaxValue());
}

// The edit is not made read-only, because UpClick and DownClick refuse a read-only edit. Drops are
// stopped here, typing in IsValidChar, and cut and paste in the key and menu handlers.
void TRealSpinEdit::SetEditorEnabled(bool enabled)
{
    m_editorEnabled = enabled;
    setAcceptDrops(enabled);
}

void TRealSpinEdit::UpClick()
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    // Adding whole units avoids the drift of binary fractions: 0.2 plus 0.1 is 2000 + 1000 = 3000,
    // exactly 0.3. SetValue then applies the limits, and an unreadable text steps from MinValue.
    SetValue(FromUnits(ToUnits(GetValue()) + m_increment));
}

void TRealSpinEdit::DownClick()
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    SetValue(FromUnits(ToUnits(GetValue()) - m_increment));
}

bool TRealSpinEdit::IsValidChar(QChar c) const
{
    bool valid = QStringLiteral("+,-.0123456789").contains(c) || c == QLocale().decimalPoint().front() ||
                 (c < QLatin1Char(' ') && c != QLatin1Char('\r'));
    // Other control characters still pass, so a shortcut such as copy keeps working in a disabled
    // editor.
    if (!m_editorEnabled && (c >= QLatin1Char(' ') || c == QLatin1Char('\b')))
        valid = false;
    return valid;
}

void TRealSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        if (event->key() == Qt::Key_Up)
            UpClick();
        else
            DownClick();
        event->accept();
        return;
    }
    // This must precede the character test, since these shortcuts usually carry control characters
    // that IsValidChar accepts even when the editor is disabled.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        if (CutAndPasteAllowed())
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    // Handled before the test below, which would refuse the carriage return and beep.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event); // left to the dialog's default button
        return;
    }
    QString typed = event->text();
    // Backspace is judged as one fixed character whatever text the event carries. In a disabled
    // editor Delete becomes 0x7F, which lies above the blank and is therefore refused too.
    if (event->key() == Qt::Key_Backspace)
        typed = QStringLiteral("\b");
    else if (event->key() == Qt::Key_Delete && !m_editorEnabled)
        typed = QString(QChar(0x7F));
    // A key without text, such as Home, skips the loop and reaches the line edit.
    for (QChar c : std::as_const(typed)) {
        if (!IsValidChar(c)) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TRealSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->objectName() == QLatin1String("edit-cut"))
            action->setEnabled(action->isEnabled() && CutAndPasteAllowed());
    }
    // The popup call returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TRealSpinEdit::PlaceButton()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int buttonWidth = std::max(15, m_button->width());
    m_button->setGeometry(width() - buttonWidth - frame, frame, buttonWidth,
                          std::max(1, height() - 2 * frame));
    // The margin keeps the text clear of the buttons: at width 100 with a frame of 2, a 15 wide
    // pair starts at 83 and the text keeps 17 free.
    setTextMargins(0, 0, buttonWidth + 2, 0);
}

void TRealSpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TRealSpinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focus by mouse, including a press on an arrow, leaves the selection alone. The line edit
    // selects its text by itself on Tab, so with AutoSelect off that has to be undone.
    if (m_autoSelect && event->reason() != Qt::MouseFocusReason)
        selectAll();
    else if (!m_autoSelect && event->reason() != Qt::MouseFocusReason)
        deselect();
}

void TRealSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const double value = GetValue();
    // The text is rewritten only when out of range: with limits 0 and 10, a typed 12 becomes 10.
    // An unreadable text counts as MinValue, passes the check and stays as typed.
    if (CheckValue(value) != value)
        SetValue(value);
}
