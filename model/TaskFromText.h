// Research tasks made from a text (findings of the checks, automatic tasks): a new inline
// "_TODO" of middle priority, status open and today's date, never twice with the same
// description for one person.
#pragma once

#include <QString>

class TOpenFamily;
class TPerson;

/// Appends to the person's record a "_TODO" with PRTY "5", STAT "open", DATE today (display
/// form) and DESC the text, unless one of its own "_TODO" entries has exactly that DESC.
/// True when the task was added (the family is then marked changed).
bool AddResearchTaskFromText(TOpenFamily &family, TPerson *person, const QString &description);
