// The media folder of a family file and the search for linked media files, with the folders
// of the settings (Dateien/Bilder) and of the user.
#pragma once

#include <QString>

#include "foundation/MediaPaths.h"

/// The folders of the settings and the user in force now.
TMediaFolders CurrentMediaFolders();

/// The media folder of a family file (see MediaFolderWith); empty for an empty path.
QString GetMediaFolderFor(const QString &familyFile, bool create);
/// GetMediaFolderFor with the folder made when missing.
QString GetMediaFolder(const QString &familyFile);

/// Where a linked media file lies (see FindMediaFileWith); empty when it is nowhere.
QString FindMediaFile(const QString &name, const QString &folder, const QString &altFolder,
                      const QString &familyFile);
/// FindMediaFile for the open family file.
QString FindMediaFileForCurrentFile(const QString &name, const QString &folder, const QString &altFolder);
