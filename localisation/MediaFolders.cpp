#include "localisation/MediaFolders.h"

#include "foundation/AppFolders.h"
#include "localisation/Settings.h"

namespace
{

QString picturesSetting()
{
    const QString folder = Settings().Dateien.Bilder;
    // The portable layout keeps the folder relative to the program.
    return folder.startsWith(u'.') ? CombinePath(GetProgramFolder(), folder) : folder;
}

} // namespace

TMediaFolders CurrentMediaFolders()
{
    TMediaFolders folders;
    folders.picturesSetting = picturesSetting();
    folders.userPictures = GetMyPicturesFolder();
    folders.userDocuments = GetMyDocumentsFolder();
    folders.programFolder = GetProgramFolder();
    return folders;
}

QString GetMediaFolderFor(const QString &familyFile, bool create)
{
    TMediaFolders folders = CurrentMediaFolders();
    if (create)
        folders.picturesSettingRemovable =
            !folders.picturesSetting.isEmpty() && IsOnRemovableDrive(folders.picturesSetting);
    return MediaFolderWith(familyFile, create, folders);
}

QString GetMediaFolder(const QString &familyFile)
{
    return GetMediaFolderFor(familyFile, true);
}

QString FindMediaFile(const QString &name, const QString &folder, const QString &altFolder,
                      const QString &familyFile)
{
    return FindMediaFileWith(name, folder, altFolder, familyFile, CurrentMediaFolders());
}

QString FindMediaFileForCurrentFile(const QString &name, const QString &folder, const QString &altFolder)
{
    return FindMediaFile(name, folder, altFolder, GetDataFileFullPath());
}
