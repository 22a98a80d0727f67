// Writing the open family as an own family file: the header, a person section
// per person of the chain and a record section per other record with an id.
//
// The writer only reads the model. Person numbers it needs are given back
// afterwards, media links are ordered on the way out, and a file on disk is
// replaced only once every byte of the new one is written.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

class QIODevice;
class TAllData;
class TOpenFamily;
class TPerson;

/// What one write stores besides the records.
struct TWzhWriteOptions {
    /// Only persons with a mark, and the records they reference.
    bool onlyMarked = false;
    /// Item 206; with onlyMarked only written when chosenPerson is set.
    int startPersonMode = 1;
    TPerson *startPerson = nullptr;
    TPerson *colourPerson = nullptr;
    /// The person chosen for the list or chart whose persons are written (onlyMarked).
    TPerson *chosenPerson = nullptr;
    QChar dateSeparator;
    QByteArray shortDateFormat;
    QByteArray origIds;
    QByteArray origNames;
    QByteArray origVersions;
    /// The file being written: base of relative media folders.
    QString targetPath;
    /// The open family file: where media files are looked for.
    QString dataFileName;
    /// Media folders written relative to the target's folder.
    bool relativeMediaPaths = false;
    /// Folder the media of this save were copied to; empty when none.
    QString exportMediaFolder;
    /// Size of the blocks in which the relation items of persons wait for the persons'
    /// turn in the file (a few blocks' worth at a time); the bytes written do not hang on it.
    qint64 relationBlockBytes = qint64(2) << 20;
};

/// Options taken from the family as a save of it uses them: start mode (0 counts
/// as 1), the navigator's or the fixed start person, the colour-coding person, the
/// family's date format, the origin chains, ExportMediaFolder and the database's
/// relative-paths flag.
TWzhWriteOptions WzhWriteOptionsOf(const TOpenFamily &family, const TAllData &db, const QString &targetPath,
                                   bool onlyMarked);
/// The same after the family's start mode 0 became 1.
TWzhWriteOptions CurrentWzhWriteOptions(TOpenFamily &family, const TAllData &db, const QString &targetPath,
                                        bool onlyMarked);

/// The whole file of the family (its database, which must be there) as bytes. The person chain
/// (chainPerson is any of its persons) is written from its first person.
/// Returns 0.
int SerializeWzhFile(const TOpenFamily &family, TPerson *chainPerson, const TWzhWriteOptions &options,
                     QByteArray &out);
/// The same bytes written to the device in blocks as they are made, so a big family never
/// lies in memory twice; false when a write failed.
bool SerializeWzhFileTo(const TOpenFamily &family, QIODevice &device, TPerson *chainPerson,
                        const TWzhWriteOptions &options);
/// Writes the bytes through a temporary file beside the target that replaces it
/// only when complete: 0, -3 (cannot be created) or -6 (a write failed; the old
/// file stays as it was).
int WriteWzhBytesToFile(const QString &path, const QByteArray &bytes);
/// Serialises straight into the file, in blocks, with the same safety: 0, -3, -6.
int WriteWzhFileWithOptions(const TOpenFamily &family, const QString &path, TPerson *chainPerson,
                            const TWzhWriteOptions &options);
/// The family (its database and person chain) with WzhWriteOptionsOf; the family stays as it is.
int WriteWzhFile(const TOpenFamily &family, const QString &path, bool onlyMarked);
/// Saves the family. Interactive: progress, and on success the path becomes
/// the family's file and its saved state (NoteFamilyWritten). A failure shows the saving-problem message and
/// returns false; the file that was there stays untouched.
bool SaveFamilyToWzhFile(TOpenFamily &family, const QString &path, bool interactive, bool onlyMarked);

/// Writes 0, 1, 2 ... into the WorkNumber of the persons of the chain in order
/// (with onlyMarked only of the marked ones); returns the count.
int NumberPersonsForWzhFile(TPerson *person, bool onlyMarked);
/// The first person of the person's chain; null for null.
TPerson *GetChainFirstPerson(TPerson *person);
