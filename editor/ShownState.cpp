/*
 * Takes a snapshot of a control's value as a QVariant and keeps it on the widget itself as a
 * dynamic property, so no separate table has to follow the widget's lifetime. The area functions
 * collect the input controls afresh on each call and apply the single-control functions to them. A
 * control created after the snapshot therefore counts as changed.
 */
#include "editor/ShownState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

#include <algorithm>

namespace
{
constexpr const char *kShownState = "wzhShownState";

QVariant stateOf(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    // Index and text both count: in an editable list, typed text can differ while the index stays,
    // as from "2|abc" to "2|abd".
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return QString::number(list->currentIndex()) + u'|' + list->currentText();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->isChecked();
    return {};
}

// The controls of the area that hold a value the user can change.
QList<QWidget *> inputControls(const QWidget *area)
{
    QList<QWidget *> controls;
    for (QWidget *w : area->findChildren<QWidget *>()) {
        // A plain push button also yields a valid state (false), so buttons are judged by being
        // checkable instead.
        const auto *button = qobject_cast<const QAbstractButton *>(w);
        if ((button && button->isCheckable()) || (!button && stateOf(w).isValid()))
            controls << w;
    }
    return controls;
}
} // namespace

void RememberShown(QWidget *control)
{
    if (control)
        control->setProperty(kShownState, stateOf(control));
}

void RememberShownControls(QWidget *area)
{
    for (QWidget *control : inputControls(area))
        RememberShown(control);
}

bool ChangedSinceShown(const QWidget *control)
{
    if (!control)
        return false;
    const QVariant shown = control->property(kShownState);
    return !shown.isValid() || shown != stateOf(control);
}

bool AnyChangedSinceShown(const QWidget *area)
{
    const QList<QWidget *> controls = inputControls(area);
    return std::any_of(controls.begin(), controls.end(),
                       [](const QWidget *c) { return ChangedSinceShown(c); });
}
