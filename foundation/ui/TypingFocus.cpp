#include "foundation/ui/TypingFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

void KeepIconButtonsOutOfTabOrder(QWidget *root)
{
    for (QToolButton *button : root->findChildren<QToolButton *>())
        if (button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly)
            button->setFocusPolicy(Qt::NoFocus);
}

void LetTabLeaveMemos(QWidget *root)
{
    for (QPlainTextEdit *memo : root->findChildren<QPlainTextEdit *>())
        memo->setTabChangesFocus(true);
}

void SetTabOrderChain(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

bool TakesTypedText(const QWidget *widget)
{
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
    return !event->text().isEmpty() && event->text().at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void DeliverKeyTo(QWidget *field, const QKeyEvent *event)
{
    QWidget *target = field;
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        target = combo->lineEdit();
    if (!target->hasFocus())
        target->setFocus(Qt::TabFocusReason);
    QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
    QApplication::sendEvent(target, &copy);
}

void SetAnswersTyping(QWidget *field)
{
    field->setProperty("answersTyping", true);
}

bool PassTypingOnToNextField(QWidget *focus, const QKeyEvent *event)
{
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
    QWidget *field = focus->nextInFocusChain();
    while (field && field != focus && !(TakesTypedText(field) && field->window() == focus->window()))
        field = field->nextInFocusChain();
    if (!field || field == focus) {
        QApplication::beep();
        return true;
    }
    DeliverKeyTo(field, event);
    return true;
}
