// Copying a text for the user to the clipboard, with the notice of what was copied that the
// user may switch off (Allgemein/ShowClipboardText).
#pragma once

#include <QString>

/// Puts the text on the clipboard; while the notice is on, shows "CopiedTextToClipboard"
/// with the text (its first 1000 characters and "..." when longer).
void CopyTextToClipboardWithNotice(const QString &text);
