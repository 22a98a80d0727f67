// Where the program's hints (tool tips) appear: below the control they belong to, clear of
// the mouse cursor, so the hint never hides the control or sits under the pointer.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

/// The hint position for a control at `controlRect` (screen coordinates) when the hint would
/// show at `proposed` and the cursor is `cursorHeight` pixels high: the control's left edge two
/// pixels below its bottom when half the cursor (scaled by `cursorSize`, 1 = normal) is lower
/// than the control; otherwise the control's left edge and the lower of the proposed position and
/// the control's middle plus that half cursor.
QPoint PlaceHintBelowControl(const QRect &controlRect, const QPoint &proposed, int cursorHeight,
                             int cursorSize = 1);

/// True for a control whose hints are placed (it has a parent and its name contains neither
/// "Tree" nor "View": trees and views place their item hints themselves).
bool HintIsPlaced(const QWidget *control);

/// Installs the placement for every hint of the application (the main window does it at start).
void InstallHintPlacement();
