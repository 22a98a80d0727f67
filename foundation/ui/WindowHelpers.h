// Helpers that the program's windows share: the main window and where new windows
// go, facts about the screen, searching data trees, focusing the first input
// field, tab pages, list scroll ranges, tool-bar buttons and the folder choice.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>

class QListWidget;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// ---- the main window

/// The program's main window (null until it registers; cleared when it is destroyed).
QWidget *MainForm();
void SetMainForm(QWidget *mainForm);
/// Set once the main window has been shown for the first time; windows are
/// centred on the main window only from then on.
bool MainFormShown();
void SetMainFormShown(bool shown);

// ---- placing windows

/// The part of the primary screen not covered by panels.
QRect GetWorkArea();
/// One coordinate of a window of the given extent: centred on the form (start
/// and extent) when `onForm`, then kept between areaStart and areaEnd - extent
/// (the far limit wins for a window larger than the area); otherwise centred in
/// the area. Halves are truncated toward zero.
int CenteredCoordinate(int extent, bool onForm, int formStart, int formExtent, int areaStart, int areaEnd);
/// Left of a window of that width: centred on the form when it is given, visible
/// and `formShown`, else centred in the work area.
int GetCenteredLeftOn(int width, const QWidget *form, bool formShown);
int GetCenteredTopOn(int height, const QWidget *form, bool formShown);
/// The same on the main window, once it has been shown.
int GetCenteredLeft(int width);
int GetCenteredTop(int height);
/// Moves the window to GetCenteredLeft / GetCenteredTop for its own frame size.
void CenterOnMainForm(QWidget *window);

/// The width a window needs for its whole title in the title bar, with room for the bar's
/// icon and buttons.
int TitleBarWidth(const QWidget *window);
/// Widens the window to show its whole title (at most two thirds of its screen), also one whose
/// vertical box layout fixes its size; never narrows, and leaves a size the program set alone.
void WidenToShowTitle(QWidget *window);

/// Where a window stands against another, as a kept place is stored: between the two client
/// areas, frames left out (a window manager may report a frame only after the window was
/// shown, so a place stored with the frame and restored without it creeps on every opening).
QPoint WindowOffsetFrom(const QWidget *window, const QWidget *anchor);
/// Puts the window's client area at the offset from the anchor's, kept inside the area.
void MoveToOffsetFrom(QWidget *window, const QWidget *anchor, QPoint offset, const QRect &area);

/// Width or height of the screen that shows most of the window (the primary
/// screen for no window).
int GetMonitorWidth(const QWidget *window);
int GetMonitorHeight(const QWidget *window);

/// True when the desktop runs a high-contrast theme (a GTK or Qt theme whose name
/// says so, or a palette of pure black and white).
bool IsHighContrast();

/// True when (x, y), in the coordinates of the control's parent, lies inside the
/// control, edges included.
bool IsPointInsideControl(int x, int y, const QWidget *control);

// ---- data trees
// Items of the data trees carry a pointer to their family-data node in
// TreeNodeDataRole (as quintptr) and a small key (0-255) in TreeNodeKeyRole.

constexpr int TreeNodeDataRole = Qt::UserRole + 1;
constexpr int TreeNodeKeyRole = Qt::UserRole + 2;

void SetTreeNodeData(QTreeWidgetItem *item, const void *node);
const void *TreeNodeData(const QTreeWidgetItem *item);

/// The first item in tree order (depth first) that carries the node; null when none does.
QTreeWidgetItem *FindTreeNodeByData(QTreeWidget *tree, const void *node);
/// The first item in tree order whose node has the tag (case ignored), asked
/// through `tagOf`; null when none has.
QTreeWidgetItem *FindTreeNodeByTag(QTreeWidget *tree, const QByteArray &tag,
                                   const std::function<QByteArray(const void *node)> &tagOf);
/// The first item in tree order whose key equals `key`.
QTreeWidgetItem *FindTreeNodeByKey(QTreeWidget *tree, int key);

// ---- focus, tabs, lists, tool bars

/// Gives the focus to the first enabled, visible and editable line edit (text
/// cursor at its end) or combo box inside the container, searching named
/// controls in their order and descending into containers; for a tab widget its
/// current page. False when none was found.
bool FocusFirstEditField(QWidget *container);
/// Makes the first tab whose tab is visible the current one; nothing when none is.
void ShowFirstVisibleTab(QTabWidget *tabs);
/// Shows or hides every tab (the pages themselves stay); returns the page count.
int SetAllTabsVisible(QTabWidget *tabs, bool visible);
/// Hides all tabs: the pages are then switched by the program only.
int HideAllTabSheets(QTabWidget *tabs);
int ShowAllTabSheets(QTabWidget *tabs);

/// The horizontal scroll range a list needs for its widest item: 0 when every
/// item fits the list's width, else that item's width plus `extraPerItem` (the
/// check box of a check list). Also turns the list's horizontal scroll bar on
/// exactly when it is needed.
int UpdateListBoxScrollWidth(QListWidget *list);
int UpdateCheckListBoxScrollWidth(QListWidget *list);

/// Number of the tool bar's plain buttons (separators, check buttons and buttons
/// with a drop-down menu do not count).
int CountToolBarButtons(const QToolBar *toolBar);

// ---- folder choice

/// Lets the user choose a folder, starting in `initialFolder` when it exists.
/// Empty when the user cancels. Goes through ExecFileDialog.
QString BrowseForFolder(QWidget *owner, const QString &title, const QString &initialFolder);
