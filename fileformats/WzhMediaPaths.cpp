#include "fileformats/WzhMediaPaths.h"

#include "fileformats/FamilyFileState.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"
#include "model/MyData.h"

#include <QFileInfo>

#include <vector>

namespace
{

QString localPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace

QString JoinMediaFolderAndName(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ||
        folder.endsWith(QLatin1Char(':')))
        return folder + name;
    const bool windows =
        folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/')) && !IsUrl(folder);
    return folder + (windows ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

bool FileOrUrlExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (IsUrl(path))
        return IsFileUrl(path);
    return QFileInfo(localPath(path)).isFile();
}

// FindMediaFile and FindMediaFileForCurrentFile are the media folders' (localisation/MediaFolders.h).

void ResolveMediaPaths(TMyData *node, const QString &familyFile)
{
    if (!node)
        return;
    std::vector<TMyData *> stack{node};
    while (!stack.empty()) {
        TMyData *n = stack.back();
        stack.pop_back();
        if (n->GetLevel() == 0 && n->GetTag() == "HEAD")
            continue;
        if (n->GetTag() == "FILE" && n->GetParent() && n->GetParent()->GetTag() != "HEAD") {
            const QString value = n->GetValue();
            const QString found = FindMediaFile(ExtractNamePart(value), ExtractFolderPart(value),
                                                n->GetValueAt("_ALTPATH"), familyFile);
            if (!found.isEmpty()) {
                n->SetValue(found);
                n->DeleteAt("_ALTPATH");
            }
        }
        for (int i = n->GetChildCount() - 1; i >= 0; --i)
            stack.push_back(n->GetChild(i));
    }
}
