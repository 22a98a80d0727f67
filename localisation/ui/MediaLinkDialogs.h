// The dialogs through which the media rules ask their questions: the message dialog with its
// "show always" box for copying files into the media folder or off a removable drive.
#pragma once

/// Puts the message dialog (TMsgBoxForm) behind MediaLinkServices().askWithShowAgain. The main
/// window calls it once at start.
void InstallMediaLinkDialogs();
