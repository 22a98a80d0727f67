// Titles, dates and thumbnails of media files with the user's settings: the picture
// descriptions to ignore, the display form of dates and the EXIF orientation switch.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

/// The title a media file tells about itself (see GetMediaFileTitleWith), with the ignored
/// picture descriptions of the settings. Empty when it has none or the file is missing.
QString GetMediaFileTitle(const QString &path);
/// The date a media file tells about itself in the display form of the current language
/// (see GetMediaFileDateWith); with `useFileDate` the date of its last change when it has none.
QString GetMediaFileDate(const QString &path, bool useFileDate);
/// GetMediaFileDate with the file's own date as the last resort.
QString GetMediaFileDateOrFileDate(const QString &path);

/// A thumbnail of the file (see LoadMediaThumbnailImage) turned upright when the setting
/// Allgemein/ExifAdjustOrientation is on; true when `picture` holds one.
bool LoadMediaThumbnail(QImage &picture, const QString &path, int width, int height, bool cropToFill,
                        const QColor &background);
/// Without cropping, on white.
bool LoadThumbnail(QImage &picture, const QString &path, int width, int height);
/// Without cropping, on the given background.
bool LoadThumbnailOnColor(QImage &picture, const QString &path, int width, int height,
                          const QColor &background);
/// With the crop flag given, on white.
bool LoadThumbnailCropped(QImage &picture, const QString &path, int width, int height, bool cropToFill);
