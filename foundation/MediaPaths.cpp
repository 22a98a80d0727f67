#include "foundation/MediaPaths.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace
{

bool isAbsoluteLocal(const QString &path)
{
    return path.startsWith(u'/');
}

// A folder of a link made usable: separators as "/", and a relative folder (".\Bilder\",
// "Bilder\") taken relative to the family folder. Empty when it cannot be placed.
QString placeFolder(const QString &stored, const QString &familyFolder)
{
    const QString folder = LocalMediaPath(stored);
    if (folder.isEmpty() || isAbsoluteLocal(folder))
        return folder;
    if (folder.size() >= 2 && folder[1] == u':')
        return folder; // a drive letter of another system: never found here, the later candidates may be
    return familyFolder.isEmpty() ? QString() : CombinePath(familyFolder, folder);
}

QString familyFolderOf(const QString &familyFile)
{
    if (familyFile.isEmpty())
        return QString();
    return QFileInfo(LocalMediaPath(familyFile)).absolutePath();
}

// The family title: the file name without folder up to its last ".".
QString familyTitleOf(const QString &familyFile)
{
    const QString name = QFileInfo(LocalMediaPath(familyFile)).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString LocalMediaPath(const QString &storedPath)
{
    if (IsUrl(storedPath) || IsMailtoLink(storedPath))
        return storedPath;
    QString path = storedPath;
    path.replace(u'\\', u'/');
    return path;
}

QString FindPathIgnoringCase(const QString &path)
{
    const QString local = LocalMediaPath(path);
    if (!isAbsoluteLocal(local))
        return QString();
    if (QFileInfo::exists(local))
        return local;
    const QStringList steps = local.split(u'/', Qt::SkipEmptyParts);
    QString found = QStringLiteral("/");
    for (const QString &step : steps) {
        if (step == QLatin1String("."))
            continue;
        const QString exact = CombinePath(found, step);
        if (step == QLatin1String("..") || QFileInfo::exists(exact)) {
            found = exact;
            continue;
        }
        const QStringList entries =
            QDir(found).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const auto match = std::find_if(entries.begin(), entries.end(), [&step](const QString &entry) {
            return entry.compare(step, Qt::CaseInsensitive) == 0;
        });
        if (match == entries.end())
            return QString();
        found = CombinePath(found, *match);
    }
    return QFileInfo::exists(found) ? found : QString();
}

QString GetUniqueFileName(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return path;
    const QString folder = ExtractFolderPart(path);
    const QString name = ExtractNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString title = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    for (int n = 2;; ++n) {
        const QString candidate = folder + title + u'(' + QString::number(n) + u')' + ext;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool IsSameMediaFile(const QString &first, const QString &second)
{
    if (first == second)
        return true;
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (a.isFile() && b.isFile())
        return AreFilesIdentical(first, second);
    return ExtractNamePart(first) == ExtractNamePart(second);
}

bool IsSamePath(const QString &first, const QString &second)
{
    const auto tidy = [](const QString &path) {
        return path.isEmpty() ? QString() : QDir::cleanPath(LocalMediaPath(RemoveCurrentDirParts(path)));
    };
    return tidy(first).compare(tidy(second), Qt::CaseInsensitive) == 0;
}

bool IsFileOlderThanDays(const QString &path, int days)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    const QDateTime changed = info.lastModified();
    if (!changed.isValid())
        return false;
    const qint64 age = changed.secsTo(QDateTime::currentDateTime()) / 86400; // truncated toward zero
    return age > days;
}

QString MediaFolderWith(const QString &familyFile, bool create, const TMediaFolders &folders)
{
    if (familyFile.isEmpty())
        return QString();
    const QString familyFolder = familyFolderOf(familyFile);
    const QString title = familyTitleOf(familyFile);

    const QString pics = CombinePath(familyFolder, title + QStringLiteral(".pics"));
    const QString foundPics = FindPathIgnoringCase(pics);
    if (!foundPics.isEmpty() && QFileInfo(foundPics).isDir())
        return foundPics;

    const QString media = CombinePath(familyFolder, JoinWithBlank(title, QStringLiteral("Media")));
    const QString foundMedia = FindPathIgnoringCase(media);
    if (!foundMedia.isEmpty() && QFileInfo(foundMedia).isDir())
        return foundMedia;
    if (!create || QDir().mkdir(media))
        return media;

    if (!folders.picturesSetting.isEmpty() && !folders.picturesSettingRemovable)
        return folders.picturesSetting;
    if (!folders.userPictures.isEmpty())
        return folders.userPictures;
    if (!folders.userDocuments.isEmpty())
        return folders.userDocuments;
    return familyFolder;
}

bool IsRelativeMediaLink(const QString &link)
{
    if (link.isEmpty() || IsUrl(link) || IsMailtoLink(link) || link.startsWith(u'/') || link.startsWith(u'\\'))
        return false;
    return !(link.size() >= 2 && link[1] == u':');
}

QString FindMediaFileWith(const QString &name, const QString &folder, const QString &altFolder,
                          const QString &familyFile, const TMediaFolders &folders)
{
    if (folder.isEmpty() && altFolder.isEmpty() && (IsUrl(name) || IsMailtoLink(name)))
        return name;
    for (const QString &web : {folder, altFolder}) {
        if (IsUrl(web)) {
            if (name.isEmpty())
                return web;
            return web.endsWith(u'/') ? web + name : web + u'/' + name;
        }
    }
    if (name.isEmpty())
        return QString();

    const QString n = LocalMediaPath(name);
    const QString d = familyFolderOf(familyFile);
    const QString t = familyFile.isEmpty() ? QString() : familyTitleOf(familyFile);
    const QString linkFolder = placeFolder(folder, d);
    const QString linkAltFolder = placeFolder(altFolder, d);

    QStringList candidates;
    const auto add = [&candidates, &n](const QString &base, const QString &sub = QString()) {
        if (base.isEmpty())
            return;
        candidates << CombinePath(sub.isEmpty() ? base : CombinePath(base, sub), n);
    };
    add(linkFolder);
    add(linkAltFolder);
    add(d);
    if (!t.isEmpty()) {
        add(d, t + QStringLiteral(" Media"));
        add(d, t + QStringLiteral(".pics"));
        add(d, t + QStringLiteral("_Photos"));
        add(d, t);
    }
    add(folders.picturesSetting);
    if (!t.isEmpty())
        add(folders.picturesSetting, t);
    add(folders.programFolder);
    add(folders.userPictures);
    if (!t.isEmpty())
        add(folders.userPictures, t);
    add(folders.userDocuments);
    if (!t.isEmpty())
        add(folders.userDocuments, t);
    // The link's last folder name beside the family file: a family moved with its picture
    // folder to another computer.
    QString last = LocalMediaPath(folder.isEmpty() ? altFolder : folder);
    if (!last.isEmpty()) {
        if (last.endsWith(u'/'))
            last.chop(1);
        last = last.mid(last.lastIndexOf(u'/') + 1);
        if (!last.isEmpty() && last != QLatin1String(".") && last != QLatin1String(".."))
            add(d, last);
    }

    for (const QString &candidate : candidates) {
        const QString found = FindPathIgnoringCase(candidate);
        // Found through a relative link ("/home/a/../pics/x.jpg"): without its ".." steps.
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return isAbsoluteLocal(found) ? QDir::cleanPath(found) : found;
    }
    return QString();
}
