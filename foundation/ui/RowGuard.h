// Keeps a list's highlight on the row it shows when a click or a key that moves to another row
// is refused: the list's own handler puts the current row back while the input is handled, and
// the input must not then leave the other row highlighted.
#pragma once

class QAbstractItemView;

/// After every mouse press on another row of the single-selection view, and every key that
/// leaves it on its row, the selection follows the current row (none when the handler left no
/// row current).
void KeepSelectionOnCurrentRow(QAbstractItemView *view);
