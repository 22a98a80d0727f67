// Thumbnails of media files: pictures decoded at the size they are shown (never at full size
// for a small box), the cover picture of an MP3 file, else the icon of the file's type.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

/// The light 3-D colour of the system (the background of empty thumbnails).
QColor Light3DColor();

/// The picture file decoded to fit into `box` (never enlarged; its aspect ratio kept) or, with
/// `cover`, to cover `box` completely (aspect ratio kept, the larger side overhanging). A width
/// or height of 0 or less stands for the picture's own. With `adjustOrientation` the picture is
/// turned upright by its EXIF orientation (the box applies to the upright picture). The decoder
/// scales while it reads (JPEG: in the compressed data), so a large photo costs little for a
/// small box. A null image when the file cannot be decoded.
QImage ReadScaledPicture(const QString &path, QSize box, bool cover, bool adjustOrientation);

/// The size of the picture as it is shown: its stored size, width and height swapped when
/// `adjustOrientation` turns it by 90 degrees. Invalid when the file is no readable picture.
QSize ReadPictureSize(const QString &path, bool adjustOrientation);

/// The icon of the desktop's program for the file's type (of the web browser for a web address
/// or mail link), `size` pixels square; a null image when the desktop has none.
QImage GetAssociatedIcon(const QString &pathOrUrl, int size);

/// Fills `picture` with a thumbnail of the file; true when it holds one.
/// - An empty path: a `width` x `height` bitmap (64 for negative values) in the light 3-D
///   colour; false.
/// - A picture: decoded to fit into `width` x `height` (negative: the picture's own), or with
///   `cropToFill` exactly that size, filled and centred with the overhang cut off equally.
/// - Else the cover of an MP3 file (at its own size); else the type icon centred on a bitmap of
///   the requested size (negative: 64) filled with `background` (light 3-D without an icon).
bool LoadMediaThumbnailImage(QImage &picture, const QString &path, int width, int height, bool cropToFill,
                             const QColor &background, bool adjustOrientation);
