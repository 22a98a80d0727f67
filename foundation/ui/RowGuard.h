// Keeps a list's highlight on the row it shows when a click on another row is refused: the
// list's own handler puts the current row back while the click is handled, and the click
// must not then leave the clicked row highlighted.
#pragma once

class QAbstractItemView;

/// After every mouse press on another row of the single-selection view, the selection
/// follows the current row (none when the handler left no row current).
void KeepSelectionOnCurrentRow(QAbstractItemView *view);
