// Call names that other genealogy programs mark inside the given names
// ("Karl °Hans° Otto", "Karl "Hans" Otto", "*Hans Otto") turned into this
// program's edit form, the call name between underscores ("Karl _Hans_ Otto").
#pragma once

#include <QString>

/// The given names with the first recognised pair of call-name marks replaced
/// by underscores; the text unchanged when no rule applies. The rules, tried in
/// this order, the first that applies being the only one carried out:
///  1. "° " ... " °" (degree sign and blank, each pair becomes one "_");
///  2. "°" ... "°";
///  3. ">" ... "<" (a name written "<Hans>" is left alone);
///  4. a pair of double quotes;
///  5. an asterisk before the name ("*Hans Otto", "Otto *Hans") or around it
///     ("*Hans* Otto"); one at the end or before a blank marks nothing;
///  6. "Karl Hans 'Hans'": a name in apostrophes that also stands in the text
///     before them marks that occurrence ("Karl _Hans_"); otherwise the text
///     stays as it is, apostrophes included.
/// Pairs count from the first opening to the last closing mark.
QString ConvertRufnameMarks(const QString &givenNames);
