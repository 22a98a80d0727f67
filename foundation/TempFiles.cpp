/*
 * Hands out unique temporary names and records them in an ini list that several running copies
 * share. Two kinds of lock work together: a brief one on the list for a read-modify-write, and one
 * per name, kept in m_owned, which shows other copies that the name's run still lives. A new name
 * is locked before it is listed; a later run looks for recovery entries whose lock is free, and
 * deleting such an entry also clears the temporary files no other run holds. Methods that change
 * the list take m_mutex first, then the list's lock. The free functions at the end all use one
 * shared object.
 */
#include "foundation/TempFiles.h"

#include "foundation/AppFolders.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace
{

constexpr const char *BookkeepingName = "WzhTemp.ini";
constexpr const char *RecoverySection = "WzhTemp";
constexpr const char *TempSection = "TempFiles";

// Holds the lock of the bookkeeping file for one read-modify-write. When the
// lock cannot be had within the wait, the work goes on without it rather than
// hang the program.
class BookkeepingLock
{
public:
    explicit BookkeepingLock(const QString &bookkeepingFile)
        : m_lock(bookkeepingFile + QStringLiteral(".lock"))
    {
        // Times are in milliseconds: a list lock older than 30 s counts as left behind, and the
        // wait for it ends after 10 s.
        m_lock.setStaleLockTime(30000);
        m_lock.tryLock(10000);
    }

private:
    QLockFile m_lock;
};

// Splits at the first "=": "3=~temp1.wzh" gives "~temp1.wzh". A line without "=" has an empty
// value, while nameOf takes the whole line as the name.
QByteArray valueOf(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : line.mid(eq + 1);
}

QByteArray nameOf(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? line : line.left(eq);
}

// Only names this bookkeeping hands out are ever deleted from disk.
bool isTempFileName(const QString &name)
{
    // The pattern admits no path separator, so a list value such as "../~temp1.wzh" never reaches
    // QFile::remove.
    static const QRegularExpression pattern(QStringLiteral("^~temp[0-9]+\\.[A-Za-z0-9_]{0,16}$"));
    return pattern.match(name).hasMatch();
}

QString lockPathOf(const QString &filePath)
{
    return filePath + QStringLiteral(".lock");
}

} // namespace

int FindValueIndexFromEnd(const QList<QByteArray> &lines, const QByteArray &text)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (valueOf(lines[i]) == text)
            return int(i);
    return -1;
}

int FindNameIndexFromEnd(const QList<QByteArray> &lines, const QByteArray &text)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (nameOf(lines[i]) == text)
            return int(i);
    return -1;
}

TTempFileBookkeeping::TTempFileBookkeeping(const QString &folder) : m_folder(folder) {}

TTempFileBookkeeping::~TTempFileBookkeeping() = default;

QString TTempFileBookkeeping::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return QFileInfo(GetAppDataFileName(QLatin1String(BookkeepingName))).absolutePath();
}

QString TTempFileBookkeeping::FilePath(const QString &name) const
{
    return CombinePath(folder(), name);
}

QString TTempFileBookkeeping::BookkeepingFile() const
{
    return FilePath(QLatin1String(BookkeepingName));
}

bool TTempFileBookkeeping::IsOwnName(const QString &name) const
{
    QMutexLocker locker(&m_mutex);
    return m_owned.count(name) > 0;
}

// Needs m_mutex held by the caller, as it reads m_owned. For a name of another run it tries the
// lock without waiting: getting it proves that nobody holds it, and it is given back at once. Only
// LockFailedError counts as held; another error, such as a missing permission, gives false.
bool TTempFileBookkeeping::isHeldByLivingRun(const QString &name) const
{
    if (m_owned.count(name))
        return true;
    QLockFile probe(lockPathOf(FilePath(name)));
    probe.setStaleLockTime(0); // a run's lock never ages; only a dead owner frees it
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

// Needs m_mutex held by the caller. Once unlocked, the name looks to other copies like one of an
// ended run. Does nothing for a name this object does not hold.
void TTempFileBookkeeping::releaseName(const QString &name)
{
    const auto it = m_owned.find(name);
    if (it != m_owned.end()) {
        it->second->unlock();
        m_owned.erase(it);
    }
}

void TTempFileBookkeeping::deleteNameFile(const QString &name) const
{
    if (isTempFileName(name))
        QFile::remove(FilePath(name));
}

// Counts n up until the full name is in neither section and its lock can be had. Names are
// compared with their extension, so "~temp1.txt" can be given out beside "~temp1.wzh". The list's
// lock is meant to cover everything from reading the sections to writing the new entry, so that
// two copies do not choose the same name.
QString TTempFileBookkeeping::NewTempFileName(const QString &extension, bool forRecovery)
{
    const QString ext = extension.startsWith(u'.') ? extension : QStringLiteral(".") + extension;
    const QByteArray section = forRecovery ? RecoverySection : TempSection;
    const QByteArray otherSection = forRecovery ? TempSection : RecoverySection;

    QMutexLocker locker(&m_mutex);
    const QString bookkeeping = BookkeepingFile();
    QDir().mkpath(QFileInfo(bookkeeping).absolutePath());
    BookkeepingLock lock(bookkeeping);
    TIniFile ini(bookkeeping);
    const QList<QByteArray> lines = ini.ReadSectionValues(section);
    // A name of the other section is skipped too, so that deleting temporary
    // files can never hit a recovery file.
    const QList<QByteArray> otherLines = ini.ReadSectionValues(otherSection);

    QString name;
    std::unique_ptr<QLockFile> nameLock;
    for (int n = 1;; ++n) {
        name = QStringLiteral("~temp%1%2").arg(n).arg(ext);
        const QByteArray bytes = name.toLatin1();
        if (FindValueIndexFromEnd(lines, bytes) >= 0 || FindValueIndexFromEnd(otherLines, bytes) >= 0)
            continue;
        nameLock = std::make_unique<QLockFile>(lockPathOf(FilePath(name)));
        nameLock->setStaleLockTime(0);
        // Only a lock held elsewhere moves on to the next number. Stopping on other errors
        // matters: where no lock file can be made, the loop would otherwise never end.
        if (nameLock->tryLock(0) || nameLock->error() != QLockFile::LockFailedError)
            break; // ours (or a folder where locks cannot be made at all)
    }
    // Keys may have gaps after deletions: with keys 0 and 2 left, the count gives 2, which is
    // taken, so the new key is 3.
    int key = int(lines.size());
    while (FindNameIndexFromEnd(lines, QByteArray::number(key)) >= 0)
        ++key;
    ini.WriteString(section, QByteArray::number(key), name.toLatin1());
    ini.UpdateFile(); // a failure is not reported; the name serves all the same
    // Moving the lock into m_owned keeps it held after this method returns. A name without a lock
    // is not entered, so IsOwnName gives false for it.
    if (nameLock->isLocked())
        m_owned[name] = std::move(nameLock);
    return name;
}

QString TTempFileBookkeeping::CreateTempWzhFileName()
{
    return NewTempFileName(QStringLiteral(".wzh"), true);
}

QString TTempFileBookkeeping::FindLeftoverTempFile()
{
    QMutexLocker locker(&m_mutex);
    const QString bookkeeping = BookkeepingFile();
    if (!QFileInfo::exists(bookkeeping))
        return QString();
    BookkeepingLock lock(bookkeeping);
    TIniFile ini(bookkeeping);
    const QList<QByteArray> lines = ini.ReadSectionValues(RecoverySection);
    QString found;
    bool tempFilesCleared = false;
    // Runs from the bottom up and overwrites found, so the entry nearest the top wins. The lines
    // are a copy read beforehand; deleting keys from the ini does not shift the index.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString value = QString::fromLatin1(valueOf(lines[i]));
        if (value.isEmpty() || isHeldByLivingRun(value))
            continue; // this run's or another living run's file
        if (QFileInfo::exists(FilePath(value))) {
            found = value;
            continue;
        }
        // The file of an ended run is gone: drop its entry (and the temporary
        // files that no living run holds).
        ini.DeleteKey(RecoverySection, nameOf(lines[i]));
        // One pass over the temporary files per call is enough, however many recovery entries turn
        // out to be gone.
        if (!tempFilesCleared) {
            for (const QByteArray &temp : ini.ReadSectionValues(TempSection)) {
                const QString tempName = QString::fromLatin1(valueOf(temp));
                if (isHeldByLivingRun(tempName))
                    continue;
                deleteNameFile(tempName);
                ini.DeleteKey(TempSection, nameOf(temp));
            }
            tempFilesCleared = true;
        }
    }
    if (ini.isModified())
        ini.UpdateFile();
    return found;
}

// Drops the recovery entry first, then releases the name's lock and deletes its file. A name held
// by another living run ends the call before anything is changed.
void TTempFileBookkeeping::DeleteTempFileEntry(const QString &name)
{
    QMutexLocker locker(&m_mutex);
    const bool own = m_owned.count(name) > 0;
    const QString bookkeeping = BookkeepingFile();
    if (QFileInfo::exists(bookkeeping)) {
        BookkeepingLock lock(bookkeeping);
        if (!own && isHeldByLivingRun(name))
            return; // another running copy's recovery file
        TIniFile ini(bookkeeping);
        const QList<QByteArray> lines = ini.ReadSectionValues(RecoverySection);
        const int index = FindValueIndexFromEnd(lines, name.toLatin1());
        // Temporary files are cleared only when the name was a listed recovery entry; for another
        // name the list stays as it is.
        if (index >= 0) {
            ini.DeleteKey(RecoverySection, nameOf(lines[index]));
            for (const QByteArray &temp : ini.ReadSectionValues(TempSection)) {
                const QString tempName = QString::fromLatin1(valueOf(temp));
                // Unlike the search for leftovers, this also clears the temporary files of this
                // run; only those held by other runs stay.
                const bool ownTemp = m_owned.count(tempName) > 0;
                if (!ownTemp && isHeldByLivingRun(tempName))
                    continue; // another running copy's temporary file
                deleteNameFile(tempName);
                ini.DeleteKey(TempSection, nameOf(temp));
                releaseName(tempName);
            }
            ini.UpdateFile();
        }
    } else if (!own && isHeldByLivingRun(name)) {
        // Without a list the name may still be locked by another run, so its file is left alone
        // here too.
        return;
    }
    // Reached for unlisted names as well; deleteNameFile still refuses names that lack the "~temp"
    // form.
    releaseName(name);
    deleteNameFile(name);
}

TTempFileBookkeeping &ProgramTempFiles()
{
    static TTempFileBookkeeping bookkeeping;
    return bookkeeping;
}

QString NewTempFileName(const QString &extension, bool forRecovery)
{
    return ProgramTempFiles().NewTempFileName(extension, forRecovery);
}

QString CreateTempWzhFileName()
{
    return ProgramTempFiles().CreateTempWzhFileName();
}

QString FindLeftoverTempFile()
{
    return ProgramTempFiles().FindLeftoverTempFile();
}

void DeleteTempFileEntry(const QString &name)
{
    ProgramTempFiles().DeleteTempFileEntry(name);
}
