// Where the open family's data came from: the import origin, the programs it passed through and
// the Tiny Tafel researcher lines, cleared together when a new family starts.
#pragma once

class TOpenFamily;

/// Empties the family's import source, own-file creator, character set, the chain of original
/// programs and the Tiny Tafel header.
void ClearFamilyOrigin(TOpenFamily &family);
