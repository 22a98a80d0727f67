/*
 * Delivers a view's presses and keys itself, lets the handlers run to their end, and then compares
 * the current row with the row aimed at or started from. Where the view stayed on its old row, the
 * selection is put back there. An event delivered this way is reported as consumed, so that it
 * does not arrive twice. A flag lets the filter's own delivery pass through untouched.
 */
#include "foundation/ui/RowGuard.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPersistentModelIndex>

namespace
{

class TRowGuard : public QObject
{
public:
    explicit TRowGuard(QAbstractItemView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_inside)
            return false;
        if (event->type() == QEvent::KeyPress && watched == m_view)
            return handleKey(event);
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Persistent, because the handlers may insert or remove rows: the index follows its row
        // and turns invalid when that row goes.
        const QPersistentModelIndex target = m_view->indexAt(mouse->position().toPoint());
        if (!target.isValid() || sameRow(m_view->currentIndex(), target))
            return false;
        // The press is handled here at once, so that what it left behind can be looked at.
        handleNow(watched, event);
        if (!target.isValid() || sameRow(m_view->currentIndex(), target))
            return true;
        selectCurrentRow();
        return true;
    }

private:
    /// A key that would move to another row (arrows, pages, a letter that searches): when the
    /// list stays on its row, the highlight does too.
    bool handleKey(QEvent *event)
    {
        const QPersistentModelIndex before = m_view->currentIndex();
        handleNow(m_view, event);
        const QModelIndex current = m_view->currentIndex();
        QItemSelectionModel *selection = m_view->selectionModel();
        // A row that was current must still be current; if there was none, there must still be
        // none, a case sameRow would answer with false.
        if (!selection || !(before.isValid() ? sameRow(current, before) : !current.isValid()))
            return true; // the list moved
        if (current.isValid() ? !selection->isRowSelected(current.row(), current.parent())
                              : selection->hasSelection())
            selectCurrentRow();
        return true;
    }

    void handleNow(QObject *watched, QEvent *event)
    {
        // sendEvent runs the event filters again, this one included; without the flag the call
        // would recurse without end.
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
    }

    void selectCurrentRow()
    {
        QItemSelectionModel *selection = m_view->selectionModel();
        if (!selection)
            return;
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid())
            selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            selection->clearSelection();
    }

    static bool sameRow(const QModelIndex &a, const QModelIndex &b)
    {
        // The parent counts too, because row numbers start at 0 again under each parent; the
        // column does not.
        return a.isValid() && b.isValid() && a.row() == b.row() && a.parent() == b.parent();
    }

    QAbstractItemView *m_view;
    bool m_inside = false;
};

} // namespace

void KeepSelectionOnCurrentRow(QAbstractItemView *view)
{
    auto *guard = new TRowGuard(view);
    view->viewport()->installEventFilter(guard);
    view->installEventFilter(guard);
}
