// Whether a person's NAME line, as another program wrote it, says other given names, another
// surname or another suffix than the name parts below it: the import keeps the parts, and the
// import report names the names whose line gave way.
#pragma once

class TMyData;

/// True when the NAME node's own value ("Elisabeth /Example-Name/") disagrees with its parts
/// (GIVN, SURN, NSFX, read with NPFX, SPFX and NICK): a part the value holds that the parts do
/// not hold alike. Case, commas, blanks, slashes and call-name marks do not count; a part the
/// node lacks is taken from the value and cannot disagree. False for an empty value.
bool NameLineDisagreesWithParts(const TMyData &name);
