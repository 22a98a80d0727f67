/*
 * Searches folders for family files on a worker thread and reports each one whose content could be
 * read as such. FamilyFileFinderRoots proposes where to start, TSearchThread::run takes its roots
 * one after another, and SearchFolder descends from each, handing every plain file to
 * ExamineFamilyFile. Hits and the end of the walk leave the thread as signals carrying the
 * generation number. Interruption is cooperative: the walk tests for it between entries, not while
 * a file is being read.
 */
#include "mainwindow/FileFinder.h"

#include "fileformats/GedcomSniffer.h"
#include "fileformats/WzhReader.h"
#include "foundation/AppFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace
{

bool isPseudoFileSystem(const QByteArray &type)
{
    // The type must match a whole entry, so other "fuse." types than the one listed are treated as
    // ordinary file systems.
    static const QSet<QByteArray> pseudo{"proc",     "sysfs",   "devtmpfs",    "devpts",         "tmpfs",
                                         "cgroup",   "cgroup2", "securityfs",  "debugfs",        "tracefs",
                                         "configfs", "fusectl", "mqueue",      "hugetlbfs",      "pstore",
                                         "bpf",      "autofs",  "binfmt_misc", "efivarfs",       "ramfs",
                                         "squashfs", "nsfs",    "rpc_pipefs",  "fuse.gvfsd-fuse"};
    return pseudo.contains(type);
}

} // namespace

bool ExamineFamilyFile(const QString &path, const TFinderKinds &kinds, TFoundFamilyFile &found)
{
    const QFileInfo info(path);
    // isFile() follows links, so a link to a file would pass without the second test.
    if (!info.isFile() || info.isSymLink())
        return false;
    const QString extension = info.suffix().toLower();
    const bool wzh = extension == QLatin1String("wzh") && kinds.Wzh;
    const bool ged = extension == QLatin1String("ged") && kinds.Ged;
    const bool bak = extension == QLatin1String("bak") && kinds.Bak;
    if (!wzh && !ged && !bak)
        return false;
    // -1 means not proven to be a family file; 0 is a valid count and is reported.
    int persons = -1;
    bool gedcom = false;
    if (wzh || bak)
        persons = ReadWzhFilePersonCount(path);
    // A ".bak" is tried in the program's own format first and as GEDCOM only if that fails. A
    // ".wzh" gets no second try. A backup giving -1 and then 12 is reported with 12 persons and
    // Gedcom set.
    if (persons < 0 && (ged || bak)) {
        persons = CountGedcomFilePersons(path);
        gedcom = true;
    }
    if (persons < 0)
        return false;
    found = {info.absolutePath(), info.fileName(), info.size(), info.lastModified(), persons, gedcom};
    return true;
}

QStringList PseudoFileSystemMounts()
{
    QStringList mounts;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (isPseudoFileSystem(volume.fileSystemType()))
            mounts.append(volume.rootPath());
    return mounts;
}

QStringList FamilyFileFinderRoots()
{
    QStringList roots{GetMyDocumentsFolder(), GetProgramFolder()};
    const QString data = QDir(GetProgramFolder()).filePath(QStringLiteral("Data"));
    if (QFileInfo(data).isDir())
        roots.append(data);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || isPseudoFileSystem(volume.fileSystemType()))
            continue;
        if (IsOnRemovableDrive(volume.rootPath()))
            continue;
        roots.append(volume.rootPath());
    }
    // Duplicates are removed by spelling only. Roots lying inside one another remain, and
    // SearchFolder sorts them out through m_seen.
    roots.removeAll(QString());
    roots.removeDuplicates();
    return roots;
}

// The mounts to skip are collected once, here; one added during the walk is not in the list.
TSearchThread::TSearchThread(const QStringList &roots, int generation, QObject *parent)
    : QThread(parent), m_roots(roots), m_skipped(PseudoFileSystemMounts()), m_generation(generation)
{
}

void TSearchThread::SetKinds(const TFinderKinds &kinds)
{
    // The flags are atomic because the worker reads them for each candidate while another thread
    // may set them.
    m_wzh = kinds.Wzh;
    m_ged = kinds.Ged;
    m_bak = kinds.Bak;
}

void TSearchThread::run()
{
    for (const QString &root : std::as_const(m_roots)) {
        if (isInterruptionRequested())
            break;
        SearchFolder(root);
    }
    // Sent after an interrupted walk as well, so it does not prove that all roots were searched.
    emit WalkEnded(m_generation);
}

void TSearchThread::SearchFolder(const QString &folder)
{
    // Overlapping roots and bind mounts lead to the same folder more than once.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty when the folder does not exist. Marking a folder as seen before
    // descending also stops any loop that leads back to it.
    if (canonical.isEmpty() || m_seen.contains(canonical) || m_skipped.contains(canonical))
        return;
    m_seen.insert(canonical);
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        if (isInterruptionRequested())
            return;
        const QFileInfo info = entries.nextFileInfo();
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            // Hidden folders are skipped here, but hidden files are examined, and a root is
            // entered even when hidden.
            if (!info.isHidden())
                SearchFolder(info.absoluteFilePath());
            continue;
        }
        TFoundFamilyFile found;
        // Reading a file can take a while, so interruption is tested again before the hit is
        // reported.
        if (ExamineFamilyFile(info.absoluteFilePath(), {m_wzh, m_ged, m_bak}, found) &&
            !isInterruptionRequested())
            emit FileFound(m_generation, found);
    }
}
