// The walk of the data-file finder: a worker thread that looks through folders for family
// files (own files, GEDCOM files and backups), reads their headers for the person count and
// reports each proven family file with the number of the search it belongs to.
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

/// One family file the walk found.
struct TFoundFamilyFile {
    QString Folder;
    QString Name;
    qint64 Size = 0;
    QDateTime Modified;
    int Persons = 0;
    bool Gedcom = false; ///< the content is GEDCOM (else the program's own format)
};
Q_DECLARE_METATYPE(TFoundFamilyFile)

/// Which extensions the walk looks at (".wzh", ".ged", ".bak").
struct TFinderKinds {
    bool Wzh = true;
    bool Ged = true;
    bool Bak = true;
};

/// Examines one candidate: its kind by the extension (compared in lower case) and its
/// content; false when it is not wanted or not a family file of its kind (a backup is
/// whichever kind its content proves).
bool ExamineFamilyFile(const QString &path, const TFinderKinds &kinds, TFoundFamilyFile &found);

/// The folders the finder walks: the documents folder, the program folder and its "Data"
/// folder, and the mount points of local and network file systems that are neither removable
/// nor pseudo file systems.
QStringList FamilyFileFinderRoots();
/// Mount points the walk never enters (pseudo file systems such as /proc and /sys).
QStringList PseudoFileSystemMounts();

/// The worker: walks its roots depth-first, never following symbolic links and skipping
/// hidden folders, pseudo file systems and folders seen before; checks for interruption
/// before every entry. Owned by the dialog, which interrupts and waits for it.
class TSearchThread : public QThread
{
    Q_OBJECT
public:
    TSearchThread(const QStringList &roots, int generation, QObject *parent = nullptr);

    /// The kinds may change while the walk runs; later candidates follow them.
    void SetKinds(const TFinderKinds &kinds);
    int Generation() const { return m_generation; }

signals:
    void FileFound(int generation, const TFoundFamilyFile &file);
    void WalkEnded(int generation);

protected:
    void run() override;

private:
    void SearchFolder(const QString &folder);

    QStringList m_roots;
    QStringList m_skipped;
    QSet<QString> m_seen;
    int m_generation;
    std::atomic<bool> m_wzh{true}, m_ged{true}, m_bak{true};
};
