#include "localisation/MediaLinks.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaPaths.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureFiles.h"
#include "foundation/TextFormat.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/MediaInfo.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace
{

bool onRemovableDrive(const QString &path)
{
    return IsPathOnRemovableDrive(path);
}

QString driveOf(const QString &path)
{
    const auto &hook = MediaLinkServices().driveOf;
    if (hook)
        return hook(path);
    QFileInfo info(path);
    while (!info.exists() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo storage(info.absoluteFilePath());
    return storage.isValid() ? storage.rootPath() : QString();
}

int ask(const QString &text, int flags, bool &showAgain)
{
    const auto &hook = MediaLinkServices().askWithShowAgain;
    return hook ? hook(text, flags, showAgain) : ShowAppMessageBox(text, flags);
}

void showErrorByKey(const char *key)
{
    ShowAppMessageBox(GetLangText(key), MB_ICONERROR);
}

bool copyWithoutOverwriting(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (QFileInfo::exists(to) || !QFile::copy(from, to)) {
        showErrorByKey("ErrorOnCopy");
        return false;
    }
    return true;
}

// The family file has a name: asks for one when it has not (the Save command) and says so.
bool ensureFamilyFileName()
{
    if (!GetDataFileFullPath().isEmpty())
        return true;
    ShowAppMessageBox(GetLangText("SaveToCreateMediaDir"), MB_ICONINFORMATION);
    if (MediaLinkServices().saveFamilyFile)
        MediaLinkServices().saveFamilyFile();
    return !GetDataFileFullPath().isEmpty();
}

// The folder a file from (or for) a removable drive is copied into.
QString removableCopyFolder(bool familyOnRemovable, const QString &familyFolder)
{
    if (familyOnRemovable)
        return familyFolder;
    const TMediaFolders folders = CurrentMediaFolders();
    if (!folders.picturesSetting.isEmpty() && !onRemovableDrive(folders.picturesSetting))
        return folders.picturesSetting;
    if (!folders.userPictures.isEmpty())
        return folders.userPictures;
    if (!folders.userDocuments.isEmpty())
        return folders.userDocuments;
    return familyFolder;
}

// The target of a copy: the name itself, or a unique name when another file has it. An
// identical file is used as it is (`copy` false).
QString copyTarget(const QString &target, const QString &source, bool &copy)
{
    copy = true;
    if (!QFileInfo::exists(target))
        return target;
    if (AreFilesIdentical(target, source)) {
        copy = false;
        return target;
    }
    return GetUniqueFileName(target);
}

// The alternative folder of a link: the folder of the file relative to the family folder
// ("./Bilder/"), empty for the family folder itself.
QString altFolderFor(const QString &familyFile, const QString &file)
{
    const QString folder = ExtractFolderPart(MakeRelativeMediaPath(familyFile, file));
    return folder == QLatin1String("./") || folder == QLatin1String(".\\") ? QString() : folder;
}

void appendLink(TMediaLinkOwner &owner, const QString &path, bool toCurrentPerson, const QString &familyFile)
{
    const QString localPath =
        LocalMediaPath(path).startsWith(u'.') ? CombinePath(GetProgramFolder(), path) : path;
    const QString suffix = QFileInfo(ExtractNamePart(path)).suffix();
    owner.AddValueAt("OBJE", QString());
    owner.AddValueAt("OBJE.FILE", path);
    owner.AddValueAt("OBJE.FILE.FORM", suffix.isEmpty() ? QStringLiteral("unknown") : suffix.toLower());
    if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        owner.AddValueAt("OBJE.FILE._CTYP", QStringLiteral("document"));
    owner.AddValueAt("OBJE.TITL", GetMediaFileTitle(localPath));
    if (toCurrentPerson)
        owner.AddValueAt("OBJE._DATE", GetMediaFileDate(localPath, false));
    // Readers take the alternative folder from below FILE, so it is written there.
    if (!familyFile.isEmpty())
        owner.AddValueAt("OBJE.FILE._ALTPATH", altFolderFor(familyFile, localPath));
}

} // namespace

bool IsPathOnRemovableDrive(const QString &path)
{
    const auto &hook = MediaLinkServices().isOnRemovableDrive;
    if (path.isEmpty())
        return false;
    return hook ? hook(path) : IsOnRemovableDrive(path);
}

TMediaLinkServices &MediaLinkServices()
{
    static TMediaLinkServices services;
    return services;
}

bool AddMediaFileTo(const QString &filePath, TMediaLinkOwner &owner, bool toCurrentPerson)
{
    if (filePath.isEmpty())
        return false;
    const QString file = QFileInfo(LocalMediaPath(filePath)).absoluteFilePath();
    QString familyFile = GetDataFileFullPath();
    const QString fileName = ExtractNamePart(file);
    QString path = file;

    const bool fileRemovable = onRemovableDrive(file);
    const bool familyRemovable = onRemovableDrive(familyFile);
    const bool removableRule =
        (fileRemovable && !familyRemovable) || (familyRemovable && driveOf(file) != driveOf(familyFile));
    TGeneralSettings &general = Settings().Allgemein;
    if (removableRule) {
        if (general.RemovableDrivePicCopy) {
            bool showAgain = true;
            const int answer = ask(GetLangText(familyRemovable ? "MakeCopyOnStick" : "MakeCopyOnHarddisk"),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1, showAgain);
            StoreShowAgainAnswer(TShowAgainFlag::RemovableDrivePicCopy, showAgain);
            if (answer == IDNO)
                return false;
        }
        const QString folder = removableCopyFolder(familyRemovable, QFileInfo(familyFile).absolutePath());
        bool copy = true;
        path = copyTarget(CombinePath(folder, fileName), file, copy);
        if (copy && !copyWithoutOverwriting(file, path))
            return false;
    } else if (!IsSamePath(ExtractFolderPart(file), GetMediaFolderFor(familyFile, false))) {
        if (general.AskCopyToMediaDir) {
            bool showAgain = true;
            const int answer = ask(GetLangText("CopyToMediaDirOfFile"),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1, showAgain);
            StoreShowAgainAnswer(TShowAgainFlag::AskCopyToMediaDir, showAgain);
            general.CopyToMediaDir = answer == IDYES;
        }
        if (general.CopyToMediaDir) {
            // A family never saved gets its name (and so its media folder) first; a save the
            // user cancelled adds nothing, and that is no failed copy.
            if (!ensureFamilyFileName())
                return false;
            familyFile = GetDataFileFullPath();
            bool copy = true;
            path = copyTarget(CombinePath(GetMediaFolder(familyFile), fileName), file, copy);
            if (copy && !copyWithoutOverwriting(file, path))
                return false;
        }
        if (IsPortableMode() && onRemovableDrive(path) && driveOf(path) == driveOf(familyFile))
            path = MakePortablePath(path);
    }

    if (owner.HasMediaFileName(path)) {
        showErrorByKey("FileAlreadyExists");
        return false;
    }
    try {
        appendLink(owner, path, toCurrentPerson, familyFile);
    } catch (...) {
        ShowAppMessageBox(GetLangText("ErrorOnAddFile"), MB_OK);
        return false;
    }
    if (MediaLinkServices().markChanged)
        MediaLinkServices().markChanged();
    return true;
}

bool AddMediaFile(const QString &filePath, TMyData *record)
{
    if (filePath.isEmpty() || !MediaLinkServices().ownerFor)
        return false;
    const std::unique_ptr<TMediaLinkOwner> owner = MediaLinkServices().ownerFor(record);
    if (!owner)
        return false;
    return AddMediaFileTo(filePath, *owner, record == nullptr);
}

QString MediaFileInfoText(const QString &fileValue, const QString &altPath, const QString &foundPath,
                          const QImage *picture)
{
    const auto labelByKey = [](const char *key) { return GetLangText(key) + QStringLiteral(": "); };
    QStringList lines;
    lines << labelByKey("FileName") + ExtractNamePart(fileValue);
    const QString folder = ExtractFolderPart(fileValue);
    if (!folder.isEmpty())
        lines << labelByKey("FilePath") + folder;
    if (!altPath.isEmpty())
        lines << labelByKey("AlternativePath") + altPath;
    const QFileInfo found(foundPath);
    if (!foundPath.isEmpty() && found.isFile())
        lines << labelByKey("Size") + FormatText(GetLangText("NumBytes"), {TFormatArg::Count(found.size())});
    else
        lines << GetLangText("NotFound");
    if (!foundPath.isEmpty()) {
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        bool headerRead = true;
        if (IsJpegFile(foundPath))
            GetJPGSize(foundPath, width, height);
        else if (IsPngFile(foundPath))
            GetPNGSize(foundPath, width, height);
        else if (IsTiffFile(foundPath))
            GetTIFSize(foundPath, width, height);
        else
            headerRead = false;
        if (headerRead) {
            if (width != 0 && height != 0)
                lines << labelByKey("Format") + QStringLiteral("%1 x %2").arg(width).arg(height);
        } else if (picture && !picture->isNull()) {
            lines << labelByKey("Format") +
                         QStringLiteral("%1 x %2").arg(picture->width()).arg(picture->height());
        } else {
            const QString suffix = QFileInfo(ExtractNamePart(foundPath)).suffix();
            lines << labelByKey("Format") + (suffix.isEmpty() ? QString() : u'.' + suffix);
        }
    }
    return lines.join(u'\n');
}

QString GetMediaFileInfoText(TMyData *node, const QString &foundPath, const QImage *picture)
{
    const TMediaLinkServices &services = MediaLinkServices();
    const QString fileValue = services.mediaFileValue ? services.mediaFileValue(node) : QString();
    const QString altPath = services.mediaAltPath ? services.mediaAltPath(node) : QString();
    return MediaFileInfoText(fileValue, altPath, foundPath, picture);
}
