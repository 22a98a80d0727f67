/*
 * Sits as an event filter on a tab widget or an item view and holds back input that would change
 * the current page or row until a callback agrees. A factory sets either m_tabs or m_view, and
 * leavingIndex branches on which of them is set. eventFilter lets leavingIndex judge the event,
 * asks m_canLeave when the result is not -1, and swallows the event if the answer is false.
 */
#include "editor/ChangeGuard.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace
{
bool isMovingKey(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool isPageSwitchKey(const QKeyEvent *key)
{
    // Plain PageUp and PageDown do not switch pages. Shift+Tab arrives as Key_Backtab, which is
    // why that key is tested too.
    if (!(key->modifiers() & Qt::ControlModifier))
        return false;
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp ||
           key->key() == Qt::Key_PageDown;
}
} // namespace

TChangeGuard::TChangeGuard(QObject *owner, TCanLeave canLeave)
    : QObject(owner), m_canLeave(std::move(canLeave))
{
}

// The tab widget is the guard's parent and deletes it. Two filters are needed: clicks and wheel go
// to the tab bar, while Ctrl+Tab pressed in a page reaches the tab widget itself.
TChangeGuard *TChangeGuard::GuardPages(QTabWidget *tabs, TCanLeave canLeave)
{
    auto *guard = new TChangeGuard(tabs, std::move(canLeave));
    guard->m_tabs = tabs;
    tabs->tabBar()->installEventFilter(guard);
    tabs->installEventFilter(guard);
    return guard;
}

TChangeGuard *TChangeGuard::GuardRows(QAbstractItemView *view, TCanLeave canLeave)
{
    auto *guard = new TChangeGuard(view, std::move(canLeave));
    guard->m_view = view;
    // Item views get mouse events on their viewport but keys on the view itself.
    view->viewport()->installEventFilter(guard);
    view->installEventFilter(guard);
    return guard;
}

int TChangeGuard::leavingIndex(QObject *watched, QEvent *event) const
{
    const QEvent::Type type = event->type();
    // Only input moves away; other events also come while the watched widget is being
    // destroyed, when its item-view or tab-widget part is already gone.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::Wheel &&
        type != QEvent::KeyPress)
        return -1;
    if (m_tabs) {
        const int current = m_tabs->currentIndex();
        QTabBar *bar = m_tabs->tabBar();
        if (watched == bar && type == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // tabAt gives -1 beside the tabs. With page 1 current, a press on tab 2 returns 1 and
            // a press on tab 1 returns -1.
            const int target = bar->tabAt(mouse->position().toPoint());
            return target >= 0 && target != current ? current : -1;
        }
        if (watched == bar && type == QEvent::Wheel)
            return current;
        if (watched == bar && type == QEvent::KeyPress)
            return isMovingKey(static_cast<QKeyEvent *>(event)) ? current : -1;
        if (watched == m_tabs && type == QEvent::KeyPress)
            return isPageSwitchKey(static_cast<QKeyEvent *>(event)) ? current : -1;
        return -1;
    }
    // Without a current index the row is -1, and there is nothing to leave.
    const int current = m_view->currentIndex().row();
    if (current < 0)
        return -1;
    if (watched == m_view->viewport() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        const QModelIndex target = m_view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        return target.isValid() && target.row() != current ? current : -1;
    }
    if (watched == m_view && type == QEvent::KeyPress)
        return isMovingKey(static_cast<QKeyEvent *>(event)) ? current : -1;
    return -1;
}

bool TChangeGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (m_asking || !m_canLeave)
        return false;
    const int leaving = leavingIndex(watched, event);
    if (leaving < 0)
        return false;
    // The question may show a message box, whose events must not ask again.
    m_asking = true;
    const bool mayLeave = m_canLeave(leaving);
    m_asking = false;
    if (mayLeave)
        return false;
    // Returning true stops delivery to the watched widget; accepting keeps a key or wheel event
    // from going on to the parent.
    event->accept();
    return true;
}
