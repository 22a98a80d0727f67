#include "localisation/MediaInfo.h"

#include "foundation/MediaMetadata.h"
#include "foundation/MediaThumbnails.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"

QString GetMediaFileTitle(const QString &path)
{
    return GetMediaFileTitleWith(path, Settings().IgnoredPictureDescriptions);
}

QString GetMediaFileDate(const QString &path, bool useFileDate)
{
    return GetMediaFileDateWith(path, useFileDate, CurrentDateContext());
}

QString GetMediaFileDateOrFileDate(const QString &path)
{
    return GetMediaFileDate(path, true);
}

bool LoadMediaThumbnail(QImage &picture, const QString &path, int width, int height, bool cropToFill,
                        const QColor &background)
{
    return LoadMediaThumbnailImage(picture, path, width, height, cropToFill, background,
                                   Settings().Allgemein.ExifAdjustOrientation);
}

bool LoadThumbnail(QImage &picture, const QString &path, int width, int height)
{
    return LoadMediaThumbnail(picture, path, width, height, false, Qt::white);
}

bool LoadThumbnailOnColor(QImage &picture, const QString &path, int width, int height,
                          const QColor &background)
{
    return LoadMediaThumbnail(picture, path, width, height, false, background);
}

bool LoadThumbnailCropped(QImage &picture, const QString &path, int width, int height, bool cropToFill)
{
    return LoadMediaThumbnail(picture, path, width, height, cropToFill, Qt::white);
}
