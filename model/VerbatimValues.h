// Values read from a GEDCOM file that their display form would not give back ("07 JUL 1877",
// "28 Jan 1456-1457"): the node holds the value as it came, and the GEDCOM and own-file writers
// keep it so until the value changes.
#pragma once

class TMyData;

/// True when the node's value is kept as it was read.
bool IsVerbatimValue(const TMyData *node);
/// Marks the node's value as kept as it was read.
void MarkVerbatimValue(const TMyData *node);
/// Forgets the mark: the value changed, or the node goes.
void ForgetVerbatimValue(const TMyData *node);
