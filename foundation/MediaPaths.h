// Where the media files of a family file lie: its media folder, the search for a linked file
// that is not where its link says, unique names for copies, and the path and file comparisons
// these rules use. Paths stored by Windows programs ("C:\...", ".\Bilder\a.jpg") are read with
// backslashes as separators; a missing name is matched without regard to case.
#pragma once

#include <QString>

/// A stored local path with its backslashes read as separators; web addresses and mail links
/// stay as they are.
QString LocalMediaPath(const QString &storedPath);

/// True for a link to a local file given relative to the family file ("Bilder/Anna.jpg",
/// "..\Fotos\Hans.png"): no web address or mail link, no leading separator, no drive letter.
bool IsRelativeMediaLink(const QString &link);

/// The path of an existing file or folder: the path itself when it exists, else the path whose
/// folder steps and name differ from it only in case. Empty when there is none. A relative path
/// gives an empty text (it would depend on the process's current folder).
QString FindPathIgnoringCase(const QString &path);

/// The path itself when nothing of that name exists, else folder + title + "(n)" + extension for
/// n = 2, 3, ... (no blank before the parenthesis): the first that does not exist.
QString GetUniqueFileName(const QString &path);

/// True when the path texts are equal; else, when both files exist, when they hold the same
/// bytes; else (one or both missing) when their names without folder are equal.
bool IsSameMediaFile(const QString &first, const QString &second);

/// True when both paths name the same place, compared without regard to case after "\.\" and
/// "/./" steps, backslashes and a trailing separator are tidied.
bool IsSamePath(const QString &first, const QString &second);

/// True when the file exists and its last change lies more than `days` whole days back.
bool IsFileOlderThanDays(const QString &path, int days);

/// Folders besides the family file's own where media files are sought and kept.
struct TMediaFolders {
    QString picturesSetting;               ///< Dateien/Bilder; may be empty
    bool picturesSettingRemovable = false; ///< the setting lies on a removable drive
    QString userPictures;                  ///< may be empty
    QString userDocuments;                 ///< may be empty
    QString programFolder;
};

/// The media folder of a family file: "<title>.pics" beside it when that folder exists, else
/// "<title> Media" beside it. With `create` that folder is made when missing; when it cannot
/// be made, the first of the pictures setting (when set and not removable), the user's pictures
/// folder, the user's documents folder and the family folder. Empty for an empty family path.
QString MediaFolderWith(const QString &familyFile, bool create, const TMediaFolders &folders);

/// Where a linked media file lies: `name` is the name part of the link, `folder` its folder
/// part, `altFolder` its alternative folder. Web addresses come back as addresses; local
/// candidates are tried in order (the folder, the alternative folder, the family folder and the
/// folders named after the family file beside it, the pictures setting, the program folder, the
/// user's pictures and documents folders, and the link's last folder name beside the family
/// file), each also without regard to case. Empty when none exists.
QString FindMediaFileWith(const QString &name, const QString &folder, const QString &altFolder,
                          const QString &familyFile, const TMediaFolders &folders);
