/*
 * Joins a folder and a file name, adding a separator only where the folder does not already end in
 * one.
 */
#include "fileformats/WzhMediaPaths.h"

#include "foundation/MediaPaths.h"
#include "foundation/TextUtils.h"

#include <QFileInfo>

QString JoinMediaFolderAndName(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ||
        folder.endsWith(QLatin1Char(':')))
        return folder + name;
    // A folder mixing both separators counts as non-Windows and gets "/".
    const bool windows =
        folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/')) && !IsUrl(folder);
    return folder + (windows ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}
