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

QString familyFolderOf(const QString &familyFile)
{
    if (familyFile.isEmpty())
        return {};
    return QFileInfo(localPath(familyFile)).absolutePath();
}

QString joinWebFolder(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return folder;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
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

QString FindMediaFile(const QString &name, const QString &folder, const QString &altFolder,
                      const QString &familyFile)
{
    if (folder.isEmpty() && altFolder.isEmpty() && (IsUrl(name) || IsMailtoLink(name)))
        return name;
    if (IsUrl(folder))
        return joinWebFolder(folder, name);
    if (IsUrl(altFolder))
        return joinWebFolder(altFolder, name);
    if (name.isEmpty())
        return {};
    const QString d = familyFolderOf(familyFile);
    const QString title = familyFile.isEmpty() ? QString() : ExtractFileTitle(localPath(familyFile));
    auto absolute = [&](const QString &f) {
        return f.startsWith(QLatin1Char('.')) && !d.isEmpty() ? CombinePath(d, localPath(f)) : f;
    };
    const QString f1 = absolute(folder);
    const QString f2 = absolute(altFolder);

    std::vector<QString> candidates;
    // A bare name would be looked up in the working folder, which means nothing here.
    if (!f1.isEmpty())
        candidates.push_back(JoinMediaFolderAndName(f1, name));
    if (!f2.isEmpty())
        candidates.push_back(JoinMediaFolderAndName(f2, name));
    if (!d.isEmpty()) {
        candidates.push_back(CombinePath(d, name));
        if (!title.isEmpty()) {
            for (const QString &sub : {title + QStringLiteral(" Media"), title + QStringLiteral(".pics"),
                                       title + QStringLiteral("_Photos"), title})
                candidates.push_back(CombinePath(CombinePath(d, sub), name));
        }
    }
    candidates.push_back(CombinePath(GetProgramFolder(), name));
    QString last = !folder.isEmpty() ? folder : altFolder;
    if (!last.isEmpty() && !d.isEmpty()) {
        last = localPath(last);
        if (last.endsWith(QLatin1Char('/')))
            last.chop(1);
        last = last.mid(last.lastIndexOf(QLatin1Char('/')) + 1);
        if (!last.isEmpty() && last != QLatin1String(".") && last != QLatin1String(".."))
            candidates.push_back(CombinePath(CombinePath(d, last), name));
    }
    for (const QString &c : candidates)
        if (FileOrUrlExists(c))
            return c;
    return {};
}

QString FindMediaFileForCurrentFile(const QString &name, const QString &folder, const QString &altFolder)
{
    return FindMediaFile(name, folder, altFolder, GetDataFileFullPath());
}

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
