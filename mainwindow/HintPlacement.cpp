/*
 * Places tool tips below their control through an event filter on the application. The filter
 * catches the tool tip event, asks HintIsPlaced whether the control takes part, and shows the text
 * at the point PlaceHintBelowControl works out.
 */
#include "mainwindow/HintPlacement.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <cmath>

namespace
{

// The height of the system's mouse cursor; the desktop's standard size.
constexpr int kCursorHeight = 32;
// A hint stays this long unless the mouse moves on.
constexpr int kHintShowMs = 64000;

class THintFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *control = static_cast<QWidget *>(watched);
        if (!HintIsPlaced(control) || control->toolTip().isEmpty())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QRect rect(control->mapToGlobal(QPoint(0, 0)), control->size());
        QToolTip::showText(PlaceHintBelowControl(rect, help->globalPos(), kCursorHeight), control->toolTip(),
                           control, QRect(), kHintShowMs);
        // Consuming the event keeps the control from showing the same hint at Qt's own position.
        return true;
    }
};

} // namespace

QPoint PlaceHintBelowControl(const QRect &controlRect, const QPoint &proposed, int cursorHeight,
                             int cursorSize)
{
    // A cursor height of 32 gives 16 at size 1 and 16 * 1.75 = 28 at size 2.
    const double scaled = cursorHeight * 0.5 * (1.0 + 0.75 * (cursorSize - 1));
    const int h = int(std::floor(scaled + 0.5));
    // With 16, a control 20 high gets its hint at top + 22; one 16 high takes the other branch.
    if (h < controlRect.height())
        return QPoint(controlRect.left(), controlRect.top() + controlRect.height() + 2);
    return QPoint(controlRect.left(),
                  std::max(proposed.y(), controlRect.top() + controlRect.height() / 2 + h));
}

bool HintIsPlaced(const QWidget *control)
{
    if (!control || !control->parentWidget())
        return false;
    const QString name = control->objectName();
    return !name.contains(QLatin1String("Tree")) && !name.contains(QLatin1String("View"));
}

void InstallHintPlacement()
{
    // A second call finds the filter and leaves, so events are not filtered twice.
    static THintFilter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new THintFilter(qApp);
    qApp->installEventFilter(filter);
}
