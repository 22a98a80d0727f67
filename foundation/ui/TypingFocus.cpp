/*
 * Sends printable keys that land on a widget without text input to a text field further along the
 * focus chain, and prepares the Tab stops this relies on. LetTabLeaveMemos puts an event filter on
 * each memo; the filter records the last Tab departure in one static record, which
 * PassTypingOnToNextField consults while it looks for a field. That search follows Qt's focus
 * chain, so the order laid down by SetTabOrderChain also decides where a key ends up. DeliverKeyTo
 * then moves the focus before it sends the key.
 */
#include "foundation/ui/TypingFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>

void KeepIconButtonsOutOfTabOrder(QWidget *root)
{
    // The search is recursive but covers just the buttons that exist now, so call this after the
    // window is built. NoFocus also stops focus by click, which leaves the text cursor in its
    // field when a button is pressed.
    for (QToolButton *button : root->findChildren<QToolButton *>())
        if (button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly)
            button->setFocusPolicy(Qt::NoFocus);
}

namespace
{
// The memo Tab or Shift+Tab left last and the widget the focus went to from it: keys typed
// there are not handed back into that memo, where they would join its last word.
struct TMemoLeftByTab {
    // QPointer turns null when its widget is destroyed, so a new widget at the same address cannot
    // match an old record.
    QPointer<QWidget> memo;
    QPointer<QWidget> reached;
};

TMemoLeftByTab &memoLeftByTab()
{
    static TMemoLeftByTab left;
    return left;
}

class TMemoTabWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        TMemoLeftByTab &left = memoLeftByTab();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            // The focus widget is already the one the focus goes to.
            left.memo = static_cast<QWidget *>(watched);
            left.reached = QApplication::focusWidget();
        } else if (left.memo == watched) {
            // Leaving the same memo in another way, such as by a mouse click, drops the record; a
            // focus loss in a different memo leaves it alone.
            left = {};
        }
        // False lets the event continue to the memo: the filter just watches.
        return false;
    }
};

/// True when the focus came to `focus` by Tab from `field`, a memo, and has not moved since.
bool justLeftByTab(const QWidget *focus, const QWidget *field)
{
    const TMemoLeftByTab &left = memoLeftByTab();
    return left.memo == field && left.reached == focus;
}
} // namespace

void LetTabLeaveMemos(QWidget *root)
{
    for (QPlainTextEdit *memo : root->findChildren<QPlainTextEdit *>()) {
        memo->setTabChangesFocus(true);
        // The property keeps a repeated call from installing a second filter, so the function can
        // run again after memos were added. The memo is the filter's parent and deletes it.
        if (!memo->property("tabWatched").toBool()) {
            memo->setProperty("tabWatched", true);
            memo->installEventFilter(new TMemoTabWatch(memo));
        }
    }
}

void SetTabOrderChain(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        // For a, b, c this links (a, b) and then (b, c). The order matters: linking (a, b) last
        // would pull b away from c again.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

bool TakesTypedText(const QWidget *widget)
{
    // isVisible and isEnabled take the parents into account, so a field on a hidden tab page does
    // not count.
    if (!widget || !widget->isEnabled() || !widget->isVisible())
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return !memo->isReadOnly();
    if (const auto *memo = qobject_cast<const QTextEdit *>(widget))
        return !memo->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    return false;
}

bool SearchesByKeys(const QWidget *widget)
{
    const auto *combo = qobject_cast<const QComboBox *>(widget);
    return qobject_cast<const QAbstractItemView *>(widget) || (combo && !combo->isEditable());
}

bool IsTypingKey(const QKeyEvent *event)
{
    // Return and Backspace carry control characters as text, which isPrint rejects. Shift is not
    // in the mask, so capitals pass.
    return !event->text().isEmpty() && event->text().at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void DeliverKeyTo(QWidget *field, const QKeyEvent *event)
{
    QWidget *target = field;
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        target = combo->lineEdit();
    // With the Tab reason a plain QLineEdit selects its contents, so the key sent next replaces
    // them.
    if (!target->hasFocus())
        target->setFocus(Qt::TabFocusReason);
    // sendEvent returns after the key was handled, so a copy on the stack lives long enough.
    QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
    QApplication::sendEvent(target, &copy);
}

void SetAnswersTyping(QWidget *field)
{
    // PassTypingOnToNextField reads this property by the same name.
    field->setProperty("answersTyping", true);
}

bool PassTypingOnToNextField(QWidget *focus, const QKeyEvent *event)
{
    // Releases and shortcut overrides are key events too; without the type check one keystroke
    // could be delivered twice.
    if (!focus || event->type() != QEvent::KeyPress || focus != focus->window()->focusWidget() ||
        !focus->isVisible())
        return false; // a key passed up from a child, or a widget the user cannot see
    if (TakesTypedText(focus) || SearchesByKeys(focus) || qobject_cast<QLineEdit *>(focus->focusProxy()) ||
        focus->property("answersTyping").toBool())
        return false;
    if (!IsTypingKey(event))
        return false;
    if (event->text() == u" " && qobject_cast<QAbstractButton *>(focus))
        return false; // Space presses the button
    // The chain is a ring, so coming back to `focus` ends the walk. After Tab from a memo to a
    // button, a typed letter skips that memo and goes to the next field, or beeps if the memo was
    // the only one.
    QWidget *field = focus->nextInFocusChain();
    while (field && field != focus &&
           !(TakesTypedText(field) && field->window() == focus->window() && !justLeftByTab(focus, field)))
        field = field->nextInFocusChain();
    if (!field || field == focus) {
        QApplication::beep();
        return true;
    }
    DeliverKeyTo(field, event);
    return true;
}
