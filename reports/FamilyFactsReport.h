// The family facts overview as a list: labelled counts with optional details and
// percentages, the generations and islands, the oldest facts and the most frequent
// places and surnames.
#pragma once

/// details: 0 the main lines, 1 with detail lines and the living persons, sources and
/// addresses, 2 also with percentages. The graphic flag is accepted for the dialog's
/// setting and changes nothing. True when the report was written.
bool CreateFamilyFacts(int target, int details, bool graphic);
