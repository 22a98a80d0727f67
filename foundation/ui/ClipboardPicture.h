// Saving the picture of the clipboard into the media folder of the open family file: the
// preview window shows it while the user types its title, and it is written as a JPEG file
// under a name that overwrites nothing.
#pragma once

#include <QString>

#include <functional>

class QWidget;

/// What saving a clipboard picture asks of the windows above.
struct TClipboardPictureServices {
    /// Asks for the picture's title in the one-line input dialog with the caption; false on
    /// Cancel. Default: a plain input dialog.
    std::function<bool(QWidget *parent, const QString &caption, QString &text)> askTitle;
    /// The current person's display name while the person editor is visible, else empty.
    std::function<QString()> editorPersonName;
};

TClipboardPictureServices &ClipboardPictureServices();

/// The path of the saved file; empty when the clipboard holds no picture or the user does not
/// want it saved (the clipboard is emptied then); "." when the user cancelled the title or the
/// picture could not be saved (the reason is shown). The calling form is where the preview
/// window is centred. `typedTitle`, when given, receives the title the user typed.
QString SaveClipboardPictureToMediaFolder(QWidget *callingForm, QString *typedTitle = nullptr);
