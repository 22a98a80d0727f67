/*
 * Places and sizes windows, and offers small searches and settings for trees, tab pages, lists and
 * tool bars. The functions are free-standing; the state kept here is the main window's pointer and
 * its shown flag. GetCenteredLeft and GetCenteredTop read both at each call, so windows are
 * centred on the main window after SetMainForm and SetMainFormShown(true), and in the work area
 * before. Both axes go through CenteredCoordinate, which is plain arithmetic. The tree searches
 * depend on the data roles that the items carry in column 0.
 */
#include "foundation/ui/WindowHelpers.h"

#include "foundation/ui/FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{

QPointer<QWidget> &mainForm()
{
    // QPointer lets the entry become null by itself when the window is destroyed, so later
    // centring falls back to the work area.
    static QPointer<QWidget> form;
    return form;
}

bool &mainFormShown()
{
    static bool shown = false;
    return shown;
}

QScreen *screenOf(const QWidget *window)
{
    if (window) {
        if (QScreen *screen = window->screen())
            return screen;
    }
    // This may be null too when there is no screen at all; the callers then report 0.
    return QGuiApplication::primaryScreen();
}

} // namespace

// ---- the main window

QWidget *MainForm()
{
    return mainForm();
}

void SetMainForm(QWidget *form)
{
    mainForm() = form;
}

bool MainFormShown()
{
    return mainFormShown();
}

void SetMainFormShown(bool shown)
{
    mainFormShown() = shown;
}

// ---- placing windows

QRect GetWorkArea()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 800, 600);
}

int CenteredCoordinate(int extent, bool onForm, int formStart, int formExtent, int areaStart, int areaEnd)
{
    // An extent of 400 in an area from 0 to 1920 gives 760. An extent larger than the area gives a
    // start before it, with the excess split over both sides.
    if (!onForm)
        return areaStart + (areaEnd - areaStart - extent) / 2;
    // Each half is truncated by itself: a form at 100 with extent 801 and a window of 300 give 100
    // + 400 - 150 = 350.
    int result = formStart + formExtent / 2 - extent / 2;
    if (result < areaStart)
        result = areaStart;
    // This check comes second, so it decides for an oversized window: extent 1000 in 0 to 800 is
    // first raised to 0, then set to -200.
    if (result > areaEnd - extent)
        result = areaEnd - extent;
    return result;
}

int GetCenteredLeftOn(int width, const QWidget *form, bool formShown)
{
    const QRect area = GetWorkArea();
    const bool onForm = form && form->isVisible() && formShown;
    const QRect frame = onForm ? form->frameGeometry() : QRect();
    // The area's end is left + width, since QRect::right() would be one pixel short.
    return CenteredCoordinate(width, onForm, frame.left(), frame.width(), area.left(),
                              area.left() + area.width());
}

int GetCenteredTopOn(int height, const QWidget *form, bool formShown)
{
    const QRect area = GetWorkArea();
    const bool onForm = form && form->isVisible() && formShown;
    const QRect frame = onForm ? form->frameGeometry() : QRect();
    return CenteredCoordinate(height, onForm, frame.top(), frame.height(), area.top(),
                              area.top() + area.height());
}

int GetCenteredLeft(int width)
{
    return GetCenteredLeftOn(width, MainForm(), MainFormShown());
}

int GetCenteredTop(int height)
{
    return GetCenteredTopOn(height, MainForm(), MainFormShown());
}

void CenterOnMainForm(QWidget *window)
{
    if (!window)
        return;
    // move() places the frame, so the frame's size is what has to be centred. Until a frame is
    // known, frameGeometry equals the client area.
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    window->move(GetCenteredLeft(size.width()), GetCenteredTop(size.height()));
}

int TitleBarWidth(const QWidget *window)
{
    // Icon, help and close buttons and the bar's margins beside a bold caption.
    constexpr int kTitleBarRoom = 130;
    QFont bold = window->font();
    bold.setBold(true);
    // Measured in bold, since a caption may be drawn so: a title of 300 pixels asks for 430.
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kTitleBarRoom;
}

void WidenToShowTitle(QWidget *window)
{
    const int screenWidth = GetMonitorWidth(window);
    // On a screen 1920 wide the limit is 1280. GetMonitorWidth gives 0 without a screen, and 800
    // is the limit then.
    const int wanted = qMin(TitleBarWidth(window), screenWidth > 0 ? screenWidth * 2 / 3 : 800);
    if (window->width() >= wanted)
        return;
    QLayout *layout = window->layout();
    // Such a layout holds the window at its size hint and would undo a resize, so the contents
    // must grow instead. A fixed layout that is not a vertical box is left as it is.
    if (layout && layout->sizeConstraint() == QLayout::SetFixedSize) {
        // A window as large as its fields: a strut of the vertical box widens them.
        auto *box = qobject_cast<QBoxLayout *>(layout);
        if (box &&
            (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
            const QMargins margins = box->contentsMargins();
            // The strut lies inside the margins: 430 wanted with margins of 11 on both sides makes
            // a strut of 408.
            box->addStrut(wanted - margins.left() - margins.right());
            box->activate();
        }
        return;
    }
    // A size the program gave the window on purpose stays.
    if (!window->testAttribute(Qt::WA_Resized) && window->maximumWidth() >= wanted)
        window->resize(wanted, window->height());
}

QPoint WindowOffsetFrom(const QWidget *window, const QWidget *anchor)
{
    // MoveToOffsetFrom adds this difference back. A window at (300, 250) with its anchor at (100,
    // 100) gives (200, 150).
    return window->geometry().topLeft() - anchor->geometry().topLeft();
}

void MoveToOffsetFrom(QWidget *window, const QWidget *anchor, QPoint offset, const QRect &area)
{
    const QPoint wanted = anchor->geometry().topLeft() + offset;
    // qMax keeps the upper bound from falling below the lower one, which qBound requires; a window
    // wider than the area therefore starts at the area's left edge.
    const int left = qBound(area.left(), wanted.x(), qMax(area.left(), area.right() - window->width()));
    const int top = qBound(area.top(), wanted.y(), qMax(area.top(), area.bottom() - window->height()));
    // setGeometry places the client area, in line with WindowOffsetFrom; move() would place the
    // frame and shift the window by its border.
    window->setGeometry(left, top, window->width(), window->height());
}

int GetMonitorWidth(const QWidget *window)
{
    QScreen *screen = screenOf(window);
    // The full screen, panels included, unlike GetWorkArea.
    return screen ? screen->geometry().width() : 0;
}

int GetMonitorHeight(const QWidget *window)
{
    QScreen *screen = screenOf(window);
    return screen ? screen->geometry().height() : 0;
}

bool IsHighContrast()
{
    for (const char *variable : {"GTK_THEME", "QT_STYLE_OVERRIDE"}) {
        // An unset variable reads as empty text and does not match.
        if (QString::fromLocal8Bit(qgetenv(variable))
                .contains(QLatin1String("contrast"), Qt::CaseInsensitive))
            return true;
    }
    const QPalette palette = QApplication::palette();
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const auto pure = [](const QColor &c) { return c == QColor(Qt::black) || c == QColor(Qt::white); };
    // Both colours must be pure and different: white on black counts, dark grey on white does not.
    return pure(window) && pure(text) && window != text;
}

bool IsPointInsideControl(int x, int y, const QWidget *control)
{
    if (!control)
        return false;
    const QRect r = control->geometry();
    // Adding the width includes the far edge: a control at x = 10, 20 wide, accepts 10 to 30.
    return x >= r.x() && x <= r.x() + r.width() && y >= r.y() && y <= r.y() + r.height();
}

// ---- data trees

void SetTreeNodeData(QTreeWidgetItem *item, const void *node)
{
    // The item stores just the address and does not own the node. Whoever deletes a node must also
    // clear or remove its item, because FindTreeNodeByTag hands the address to its callback.
    if (item)
        item->setData(0, TreeNodeDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
}

const void *TreeNodeData(const QTreeWidgetItem *item)
{
    // An item without data yields 0 and so a null pointer, the same as a null item.
    return item ? reinterpret_cast<const void *>(item->data(0, TreeNodeDataRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem *FindTreeNodeByData(QTreeWidget *tree, const void *node)
{
    if (!tree)
        return nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Searching for null therefore finds the first item that carries no node.
        if (TreeNodeData(*it) == node)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem *FindTreeNodeByTag(QTreeWidget *tree, const QByteArray &tag,
                                   const std::function<QByteArray(const void *node)> &tagOf)
{
    // Calling an empty std::function would throw, so it ends the search here.
    if (!tree || !tagOf)
        return nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const void *node = TreeNodeData(*it);
        // Items without a node are passed over, and `tagOf` never receives null.
        if (node && tagOf(node).compare(tag, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem *FindTreeNodeByKey(QTreeWidget *tree, int key)
{
    if (!tree)
        return nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QVariant value = (*it)->data(0, TreeNodeKeyRole);
        // Without isValid, an item that has no key would convert to 0 and match a search for key
        // 0.
        if (value.isValid() && value.toInt() == key)
            return *it;
    }
    return nullptr;
}

// ---- focus, tabs, lists, tool bars

namespace
{

// Walks the children depth first and stops at the first field that takes the focus; true travels
// up through all the levels. A child without an object name is skipped together with everything
// below it, so a container must be named for its fields to be found.
bool focusIn(QWidget *container)
{
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || w->objectName().isEmpty())
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() &&
                edit->focusPolicy() != Qt::NoFocus) {
                // The cursor is set and the selection cleared before the focus comes; setFocus
                // without a reason does not select the text as Tab would.
                edit->setCursorPosition(edit->text().size());
                edit->deselect();
                edit->setFocus();
                return true;
            }
            continue;
        }
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isVisible() && combo->isEnabled() && combo->focusPolicy() != Qt::NoFocus) {
                combo->setFocus();
                return true;
            }
            // An unsuitable combo box is not searched further, so its inner line edit cannot take
            // the focus.
            continue;
        }
        if (qobject_cast<QLabel *>(w) || !w->isVisible() || !w->isEnabled())
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            // Only the current page is searched, since fields on the other pages are not visible.
            if (tabs->currentWidget() && focusIn(tabs->currentWidget()))
                return true;
            continue;
        }
        if (focusIn(w))
            return true;
    }
    return false;
}

} // namespace

bool FocusFirstEditField(QWidget *container)
{
    if (!container)
        return false;
    // focusIn looks at children, so a tab widget passed as the container itself needs the same
    // step to its current page here.
    if (auto *tabs = qobject_cast<QTabWidget *>(container))
        return tabs->currentWidget() ? focusIn(tabs->currentWidget()) : false;
    return focusIn(container);
}

void ShowFirstVisibleTab(QTabWidget *tabs)
{
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->isTabVisible(i)) {
            tabs->setCurrentIndex(i);
            return;
        }
    }
}

int SetAllTabsVisible(QTabWidget *tabs, bool visible)
{
    if (!tabs)
        return 0;
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabVisible(i, visible);
    // Counts all the pages, also those whose tab already had the wanted state.
    return tabs->count();
}

int HideAllTabSheets(QTabWidget *tabs)
{
    return SetAllTabsVisible(tabs, false);
}

int ShowAllTabSheets(QTabWidget *tabs)
{
    return SetAllTabsVisible(tabs, true);
}

namespace
{

int listScrollWidth(QListWidget *list, int extraPerItem)
{
    if (!list)
        return 0;
    // Widths are measured with the list's own font; a font set on a single item is not considered.
    const QFontMetrics metrics(list->font());
    const int available = list->viewport()->width();
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        int width = 0;
        // An item with line breaks is as wide as its longest line.
        for (const QString &line : list->item(i)->text().split(u'\n'))
            width = std::max(width, metrics.horizontalAdvance(line));
        widest = std::max(widest, width + extraPerItem);
    }
    // With 200 pixels available, a widest item of 260 gives 260 and one of 180 gives 0.
    const int range = widest > available ? widest : 0;
    // The bar comes whenever the lines are wider than the list, also after the window was made
    // narrower: a list whose bar is off lays its lines out in its width and cuts them with "...".
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return range;
}

} // namespace

int UpdateListBoxScrollWidth(QListWidget *list)
{
    return listScrollWidth(list, 0);
}

int UpdateCheckListBoxScrollWidth(QListWidget *list)
{
    // The null check comes first because style() is called before listScrollWidth can test the
    // list.
    return listScrollWidth(list, list ? list->style()->pixelMetric(QStyle::PM_IndicatorWidth) : 0);
}

int CountToolBarButtons(const QToolBar *toolBar)
{
    if (!toolBar)
        return 0;
    int count = 0;
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator() || action->isCheckable() || action->menu())
            continue;
        // Actions shown by another kind of widget, or by none, fail the cast and are not counted.
        if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action))) {
            // A menu can be set on the button instead of its action, so the button is checked as
            // well.
            if (button->menu() || button->popupMode() == QToolButton::MenuButtonPopup)
                continue;
            ++count;
        }
    }
    return count;
}

// ---- folder choice

QString BrowseForFolder(QWidget *owner, const QString &title, const QString &initialFolder)
{
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    // This option takes effect in Directory mode, which is set just before.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // If the folder is gone, the dialog opens in its own default place.
    if (!initialFolder.isEmpty() && QFileInfo(initialFolder).isDir())
        dialog.setDirectory(initialFolder);
    return ExecFileDialog(dialog);
}
