// The message-box handler that shows the program's boxes on screen with QMessageBox, keeping
// the buttons, icon, default button and answer codes of the Windows flags.
#pragma once

#include "foundation/MessageBox.h"

class QAbstractButton;
class QMessageBox;
class QString;
class QWidget;

/// The width a window needs for its caption in a title bar: the caption in the title font with
/// the room of the title bar's icon and buttons.
int CaptionRoom(const QWidget &window, const QString &caption);

/// Builds (does not show) the box for a request: buttons, icon and default button from the
/// flags, the caption as window title, and width enough for the caption. Each button carries
/// its answer code.
QMessageBox *CreateAppMessageBox(const TMessageBoxRequest &request, QWidget *parent);

/// The answer code of a clicked button of a box made by CreateAppMessageBox; the box's escape
/// answer when no button was clicked (closed by its close box).
int AppMessageBoxAnswer(const QMessageBox *box, const QAbstractButton *clicked);

/// The window a box is shown over: the drop owner window when set, else the application's
/// active window (null when there is none).
QWidget *AppMessageBoxParent(const TMessageBoxRequest &request);

/// Shows the box modally and returns the answer code; 0 when no application object with
/// widgets exists. Called from another thread, it shows the box on the user-interface thread
/// and waits for the answer.
int ExecAppMessageBox(const TMessageBoxRequest &request);

/// Installs ExecAppMessageBox as the handler of every message box (at program start).
void InstallAppMessageBoxHandler();
