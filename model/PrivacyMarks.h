// Records and facts marked confidential: the RESN restriction or the _PRIV flag
// of other programs, read and written the same way everywhere.
#pragma once

class TMyData;

/// True when the node's first RESN child is "privacy" or "confidential", or its
/// first _PRIV child is "y" (case ignored). False for null.
bool IsMarkedPrivate(const TMyData *node);

/// Marks the node private (RESN "confidential", overwriting another RESN value)
/// or unmarks it (the first RESN deleted whatever its value); both drop the first
/// _PRIV child. True when the private state changed; the caller then flags the
/// person as changed.
bool SetMarkedPrivate(TMyData *node, bool makePrivate);
