// The characters that act as text marks in display texts and outputs (bold, raw markup,
// underline, headings, linked persons), kept out of values read from the family data.
#pragma once

#include <QString>

/// The characters 1 to 8, 11, 12 and 14 to 31 as blanks: family data read into display texts can
/// then hold no text mark of the outputs (TAB, LF and CR stay). The text itself when it has none.
QString BlankMarkCharacters(const QString &text);
