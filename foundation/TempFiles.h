// Bookkeeping of recovery and temporary file names in "WzhTemp.ini", shared by
// every running copy of the program: unique names, leftovers of crashed runs.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <map>
#include <memory>

class QLockFile;

/// Keeps the list of recovery files (section "WzhTemp") and other temporary
/// files (section "TempFiles") of one folder.
///
/// Every read-modify-write of the list runs under a lock file, so running
/// copies of the program never lose each other's entries. Each name this run
/// registers is held by a lock file of its own ("<name>.lock") while the run
/// lives: an entry whose lock a living run holds is never taken for a leftover
/// and never deleted by another run. Only bare names of the form
/// "~temp<number>.<extension>" in the folder are ever deleted from disk.
class TTempFileBookkeeping
{
public:
    /// Bookkeeping in `folder`; an empty folder means the per-user data folder
    /// (`GetAppDataFileName`), looked up at each call.
    explicit TTempFileBookkeeping(const QString &folder = QString());
    /// Releases this run's name locks; the entries stay (a later run finds them).
    ~TTempFileBookkeeping();
    TTempFileBookkeeping(const TTempFileBookkeeping &) = delete;
    TTempFileBookkeeping &operator=(const TTempFileBookkeeping &) = delete;

    /// Registers and returns a new name "~temp<n><extension>" (a missing dot is
    /// added), in "WzhTemp" when `forRecovery`, else in "TempFiles".
    QString NewTempFileName(const QString &extension, bool forRecovery);
    /// `NewTempFileName(".wzh", true)`.
    QString CreateTempWzhFileName();
    /// The recovery file of an ended run that still exists (the entry nearest
    /// the top of the list), or empty. Entries of ended runs whose file is gone
    /// are removed; entries of living runs are left alone.
    QString FindLeftoverTempFile();
    /// Removes a recovery entry (this run's, or one of an ended run) with the
    /// temporary files registered by this run or by ended runs, and deletes the
    /// recovery file. A name that is not registered: only the file is deleted.
    void DeleteTempFileEntry(const QString &name);

    /// Full path of a registered name.
    QString FilePath(const QString &name) const;
    /// Full path of "WzhTemp.ini".
    QString BookkeepingFile() const;
    /// True when `name` was registered by this object and is still held.
    bool IsOwnName(const QString &name) const;

private:
    QString folder() const;
    bool isHeldByLivingRun(const QString &name) const;
    void releaseName(const QString &name);
    void deleteNameFile(const QString &name) const;

    QString m_folder;
    mutable QMutex m_mutex;
    std::map<QString, std::unique_ptr<QLockFile>> m_owned;
};

/// The bookkeeping of this program run (per-user data folder).
TTempFileBookkeeping &ProgramTempFiles();

/// The functions of this run's bookkeeping.
QString NewTempFileName(const QString &extension, bool forRecovery);
QString CreateTempWzhFileName();
QString FindLeftoverTempFile();
void DeleteTempFileEntry(const QString &name);

/// Index of the last "name=value" line whose value equals `text` exactly; -1 when none.
int FindValueIndexFromEnd(const QList<QByteArray> &lines, const QByteArray &text);
/// Index of the last "name=value" line whose name equals `text` exactly; -1 when none.
int FindNameIndexFromEnd(const QList<QByteArray> &lines, const QByteArray &text);
