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
        if (m_inside ||
            (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick))
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPersistentModelIndex target = m_view->indexAt(mouse->position().toPoint());
        if (!target.isValid() || sameRow(m_view->currentIndex(), target))
            return false;
        // The press is handled here at once, so that what it left behind can be looked at.
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        QItemSelectionModel *selection = m_view->selectionModel();
        const QModelIndex current = m_view->currentIndex();
        if (!selection || !target.isValid() || sameRow(current, target))
            return true;
        if (current.isValid())
            selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            selection->clearSelection();
        return true;
    }

private:
    static bool sameRow(const QModelIndex &a, const QModelIndex &b)
    {
        return a.isValid() && b.isValid() && a.row() == b.row() && a.parent() == b.parent();
    }

    QAbstractItemView *m_view;
    bool m_inside = false;
};

} // namespace

void KeepSelectionOnCurrentRow(QAbstractItemView *view)
{
    view->viewport()->installEventFilter(new TRowGuard(view));
}
