// Walks over the media links of the data: relinking to a folder, copying, downloading and
// resolving the stored paths when a file is opened.
#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaDownload.h"
#include "foundation/MediaPaths.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace
{

bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(LocalMediaPath(path)).isFile();
}

QString portable(const QString &path)
{
    return IsPortableMode() && IsOnRemovableDrive(path) ? MakePortablePath(path) : path;
}

// Pre-order over the node and its descendants; the visit may change values but not the tree
// above the visited node's children.
template <class Visit> void walk(TMyData *root, Visit &&visit)
{
    std::vector<TMyData *> stack{root};
    while (!stack.empty()) {
        TMyData *node = stack.back();
        stack.pop_back();
        visit(node);
        for (int i = node->GetChildCount() - 1; i >= 0; --i)
            if (TMyData *child = node->GetChild(i))
                stack.push_back(child);
    }
}

// A FILE node whose file the copy, download and resolve walks look at.
bool isMediaFileNode(const TMyData *node)
{
    const TMyData *parent = node->GetParent();
    return node->GetTag() == "FILE" && parent && !(parent->GetTag() == "HEAD" && !parent->GetParent());
}

void dropAltPath(TMyData *fileNode)
{
    while (TMyData *alt = fileNode->FindNthChild("_ALTPATH", 0))
        delete alt;
}

QString foundSource(const TMyData *fileNode)
{
    const QString value = fileNode->GetValue();
    if (value.isEmpty())
        return QString();
    return FindMediaFileForCurrentFile(ExtractNamePart(value), ExtractFolderPart(value),
                                       fileNode->GetValueAt("_ALTPATH"));
}

// Places the source in the folder: a file of that name (or of one of its numbered names
// "title(2).ext", ...) with the same bytes is used as it is; a different file is never
// overwritten, and the copy takes the first free numbered name. Empty when the copy failed.
QString placeCopy(const QString &source, const QString &targetFolder)
{
    const QString local = LocalMediaPath(source);
    const QString target = CombinePath(targetFolder, ExtractNamePart(local));
    const QFileInfo info(target);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString title = info.fileName().left(info.fileName().size() - suffix.size());
    for (int n = 1;; ++n) {
        const QString candidate =
            n == 1 ? target : CombinePath(info.path(), title + QStringLiteral("(%1)").arg(n) + suffix);
        if (!QFileInfo::exists(candidate))
            return QFile::copy(local, candidate) ? candidate : QString();
        if (IsSamePath(local, candidate) || AreFilesIdentical(local, candidate))
            return candidate;
    }
}

template <class Visit> void walkRecords(const TAllData &db, const TAllData::TRecordStep &step, Visit &&visit)
{
    qint64 total = 0;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t)
        if (const TRecordList *list = db.GetRecordListAt(t))
            total += list->Count();
    qint64 done = 0;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        if (!list)
            continue;
        for (int i = 0; i < list->Count(); ++i) {
            if (TMyData *record = list->At(i))
                visit(record);
            if (step)
                step(++done, total);
        }
    }
}

} // namespace

// ---- nodes

void TMyData::RelinkMediaFromFolder(const QString &folder, bool copy, int &found, int &copyable)
{
    walk(this, [&](TMyData *node) {
        if (node->GetTag() != "OBJE" || (node->GetParent() && !node->IsValueEmpty()))
            return;
        const QString path = node->GetMediaFileValue();
        if (path.isEmpty() || IsUrl(path))
            return; // web addresses are never relinked
        const QString newPath = CombinePath(folder, ExtractNamePart(LocalMediaPath(path)));
        if (newPath.compare(path, Qt::CaseInsensitive) == 0)
            return;
        if (!isFile(newPath) && isFile(path)) {
            ++copyable;
            if (copy)
                QFile::copy(LocalMediaPath(path), newPath);
        }
        if (isFile(newPath)) {
            node->SetValueAt("FILE", portable(newPath));
            ++found;
            node->DeleteAt("FILE._ALTPATH");
        }
    });
}

int TMyData::CopyMediaFiles(const QString &targetFolder, bool update, int count)
{
    walk(this, [&](TMyData *node) {
        if (!isMediaFileNode(node))
            return;
        const QString source = foundSource(node);
        if (source.isEmpty() || IsUrl(source))
            return; // web addresses are only downloaded
        const QString placed = placeCopy(source, targetFolder);
        if (placed.isEmpty())
            return;
        ++count;
        if (update) {
            node->SetValue(portable(placed));
            dropAltPath(node);
        }
    });
    return count;
}

int TMyData::DownloadMediaFiles(const QString &targetFolder, bool update, QStringList *log, int count)
{
    walk(this, [&](TMyData *node) {
        if (!isMediaFileNode(node))
            return;
        const QString url = foundSource(node);
        if (url.isEmpty() || !IsUrl(url) || !IsFileUrl(url))
            return;
        const QString local = DownloadMediaUrlToFolder(url, targetFolder);
        if (local.isEmpty()) {
            if (log)
                log->append(GetLangText("Error") + QStringLiteral(" - ") + url);
            return;
        }
        if (log)
            log->append(GetLangText("OK") + QStringLiteral(" - ") + url);
        ++count;
        if (update) {
            node->SetValue(portable(local));
            dropAltPath(node);
        }
    });
    return count;
}

void TMyData::ResolveMediaPaths(const QString &familyFileName)
{
    walk(this, [&](TMyData *node) {
        if (!isMediaFileNode(node) || node->IsValueEmpty())
            return;
        const QString value = node->GetValue();
        const QString found = FindMediaFile(ExtractNamePart(value), ExtractFolderPart(value),
                                            node->GetValueAt("_ALTPATH"), familyFileName);
        if (found.isEmpty())
            return;
        // A link relative to the family file that leads to the file stays relative.
        const bool keepsRelative =
            IsRelativeMediaLink(value) &&
            QDir::cleanPath(found) ==
                QDir::cleanPath(QFileInfo(familyFileName).absolutePath() + u'/' + LocalMediaPath(value));
        if (found != value && !keepsRelative)
            node->SetValue(found);
        dropAltPath(node);
    });
}

// ---- persons

void TPerson::RelinkMediaFromFolder(const QString &folder, bool copy, int &found, int &copyable)
{
    if (IndiNode)
        IndiNode->RelinkMediaFromFolder(folder, copy, found, copyable);
}

int TPerson::CopyMediaFiles(const QString &targetFolder, bool update)
{
    return IndiNode ? IndiNode->CopyMediaFiles(targetFolder, update, 0) : 0;
}

int TPerson::DownloadMediaFiles(const QString &targetFolder, bool update, QStringList *log)
{
    return IndiNode ? IndiNode->DownloadMediaFiles(targetFolder, update, log, 0) : 0;
}

void TPerson::ResolveMediaPaths(const QString &familyFileName)
{
    if (IndiNode)
        IndiNode->ResolveMediaPaths(familyFileName);
}

// ---- the whole file

void TAllData::RelinkMediaFromFolder(const QString &folder, bool copy, int &found, int &copyable,
                                     const TRecordStep &step)
{
    walkRecords(*this, step,
                [&](TMyData *record) { record->RelinkMediaFromFolder(folder, copy, found, copyable); });
}

int TAllData::CopyMediaFiles(const QString &targetFolder, bool update, const TRecordStep &step)
{
    int count = 0;
    walkRecords(*this, step, [&](TMyData *record) { count = record->CopyMediaFiles(targetFolder, update, count); });
    return count;
}

int TAllData::DownloadMediaFiles(const QString &targetFolder, bool update, QStringList *log)
{
    if (log) {
        if (!log->isEmpty())
            log->append(QString());
        log->append(GetLangText("DownloadFiles"));
        log->append(GetLangText("TargetDir") + QStringLiteral(": ") + targetFolder);
    }
    int count = 0;
    walkRecords(*this, {}, [&](TMyData *record) {
        count = record->DownloadMediaFiles(targetFolder, update, log, count);
    });
    return count;
}
