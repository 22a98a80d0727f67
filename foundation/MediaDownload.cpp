#include "foundation/MediaDownload.h"

#include "foundation/WaitCursor.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaPaths.h"
#include "foundation/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace
{

// The download goes into a temporary file in the folder first, so no existing file is
// touched; the caller renames it when it wants it. False (and the file emptied) on failure.
bool fetchIntoTemporaryFile(const QUrl &url, QTemporaryFile &part, const TDownloadLimits &limits)
{
    part.resize(0);
    part.seek(0);
    const bool ok = FetchHttp(url, part, limits) && part.flush();
    if (!ok)
        part.resize(0);
    return ok;
}

// Gives the downloaded file its name; never replaces a file that is there.
bool keepAs(QTemporaryFile &part, const QString &target)
{
    if (!part.rename(target))
        return false;
    part.setAutoRemove(false);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

} // namespace

bool DownloadHttpToFile(const QUrl &url, const QString &target, const TDownloadLimits &limits)
{
    if (target.isEmpty() || QFileInfo::exists(target))
        return false;
    const QFileInfo info(target);
    QTemporaryFile part(CombinePath(info.absolutePath(), QStringLiteral(".download-XXXXXX")));
    if (!part.open() || !fetchIntoTemporaryFile(url, part, limits))
        return false;
    part.close();
    return keepAs(part, target);
}

QString DownloadMediaUrlToFolder(const QString &url, const QString &folder, const TDownloadLimits &limits)
{
    TWaitCursor wait;
    const QString ext = GetValidFileExt(url);
    if (ext.isEmpty() || SanitizeFileName(ext) != ext || folder.isEmpty())
        return QString();
    const QString name = SanitizeFileName(ExtractNamePart(url));
    if (name.isEmpty())
        return QString();
    const QString localFolder = LocalMediaPath(folder);

    QTemporaryFile part(CombinePath(localFolder, QStringLiteral(".download-XXXXXX")));
    if (!part.open())
        return QString();
    bool ok = fetchIntoTemporaryFile(QUrl(url), part, limits);
    if (!ok && QUrl(url).scheme().isEmpty()) // "www.example.org/a.jpg"
        ok = fetchIntoTemporaryFile(QUrl(QStringLiteral("http://") + url), part, limits);
    part.close();
    if (!ok)
        return QString();

    QString target = CombinePath(localFolder, name);
    if (QFileInfo::exists(target)) {
        if (AreFilesIdentical(target, part.fileName()))
            return target;
        target = GetUniqueFileName(target);
    }
    return keepAs(part, target) ? target : QString();
}
