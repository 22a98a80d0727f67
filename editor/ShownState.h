// What an input control showed when the editor filled it from the data, so that a store
// writes only what the user changed: a value shown in another spelling (a type word in the
// language's words, a mark the boxes show as ticked) is not written back unless changed.
#pragma once

class QWidget;

/// Remembers the control's present state (the text of an edit, the choice of a list, the tick
/// of a box or button) as the one it shows of the data.
void RememberShown(QWidget *control);
/// Remembers every edit, list, box and button inside the area.
void RememberShownControls(QWidget *area);
/// True when the control holds another state than the one remembered, and for a control whose
/// state was never remembered.
bool ChangedSinceShown(const QWidget *control);
/// True when any edit, list, box or button inside the area is changed since shown.
bool AnyChangedSinceShown(const QWidget *area);
