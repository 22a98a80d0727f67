// A guard that lets a page or a row be left only when the data shown on it could be stored:
// Qt's tab widgets and item views change their current page or row without asking, so the
// guard catches the user's clicks and keys that would move away and asks first. Changes the
// program makes itself (setCurrentIndex) are not asked about.
#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;
class QTabWidget;

class TChangeGuard : public QObject
{
    Q_OBJECT
public:
    /// Asked with the index (page number, or row) being left; false keeps it.
    using TCanLeave = std::function<bool(int current)>;

    /// Guards the pages of the tab widget (tab clicks, keys and wheel of its tab bar,
    /// Ctrl+Tab and Ctrl+PageUp/PageDown in the pages).
    static TChangeGuard *GuardPages(QTabWidget *tabs, TCanLeave canLeave);
    /// Guards the current row of the view (clicks on another row, moving keys).
    static TChangeGuard *GuardRows(QAbstractItemView *view, TCanLeave canLeave);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TChangeGuard(QObject *owner, TCanLeave canLeave);
    /// The index a user input would leave, or -1 when the input moves nothing.
    int leavingIndex(QObject *watched, QEvent *event) const;

    QTabWidget *m_tabs = nullptr;
    QAbstractItemView *m_view = nullptr;
    TCanLeave m_canLeave;
    bool m_asking = false;
};
