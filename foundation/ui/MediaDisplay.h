// Showing media files in windows: the preview of a file in a panel with an image, the
// picture of a file that is no picture (its type's icon with its name), opening a file with
// the desktop's program, and the button pictures of the picture windows.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>

class QLabel;
class TTntExtendedImage;

/// The pictures of the picture windows' buttons.
enum class TMediaGlyph {
    First,
    Previous,
    Next,
    Last,
    Close,
    SideBySide,
    Open,
    OriginalSize,
    FitToWindow,
    Smaller,
    Bigger,
};

/// A button picture, `size` pixels square, drawn in the button text colour (grey when disabled).
QPixmap MediaButtonPicture(TMediaGlyph glyph, bool enabled, int size = 24);

/// Whether a file or address may be handed to the desktop: http and https addresses, mail
/// links, and local files that are no program, script or desktop entry.
bool IsSafeToOpen(const QString &pathOrUrl);
/// Opens a file, web address or mail link with the desktop's program (under the wait cursor);
/// false when the desktop could not. Anything IsSafeToOpen refuses is not opened (with the
/// message "MediaOpenRefused"). Tests put their own handler in place.
bool OpenMediaWithDesktop(const QString &pathOrUrl);
/// Replaces the way files are opened; an empty handler goes back to the desktop.
void SetMediaOpenHandler(std::function<bool(const QString &pathOrUrl)> handler);

/// A picture of `size` filled with the background: the icon of the file's type (of the web
/// browser for a web address) centred, and `text` centred below it, the top of the text half a
/// text height below the icon. Without an icon only the background and the text.
QImage RenderFileIconPicture(QSize size, const QColor &background, const QString &pathOrUrl,
                             const QString &text, const QFont &font);

/// Paints a panel label in a colour (its background) with a caption.
void SetPanelLook(QLabel *panel, const QColor &color, const QString &caption);

/// Shows a media file in a panel and its image: no file (a web address counts as none) turns
/// the panel silver with "PictureNotFound" and clears the image; a picture file is shown as a
/// thumbnail at the image's size on a white panel; any other file shows its type's icon with
/// its name on the panel colour.
void ShowMediaPreview(const QString &path, QLabel *panel, TTntExtendedImage *image);
