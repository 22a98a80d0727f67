// Reading a GEDCOM file into the open family: the character set, the header,
// records and persons built line by line, and the completion afterwards
// (names, child lists, godparents, place records, report, questions).
//
// An import reads into a database of its own and hands the data over to the
// open family only when the file was accepted; a file that is refused or cut
// off and not accepted leaves the open family as it was when adding, and an
// empty family without file name when opening.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TAllData;
class TOpenFamily;
class TPerson;

enum class TGedcomImportMode : int {
    Open = 0,    ///< in place of the open family
    Add = 1,     ///< added to the open family (ids padded with "X" so they stay apart)
    OpenSet = 2, ///< in place of the open family, path set by the caller (handled like Open)
};

/// Reads the GEDCOM file into the family. `silent` (set while a backup file is tried with each
/// reader in turn) suppresses "NoGedcomFile", "CouldNotOpenFile",
/// "PrematureEOF", the questions about a cut-off file and web media, and the
/// report and summary windows; the version questions are asked all the same.
/// Returns 1 when the file was read to its "TRLR" line (or the user accepted
/// a file cut off before it) and the data is now the family's; else 0.
/// The import report (`ImportReport`) receives the lines of this import.
int ImportGedcomFile(TOpenFamily &family, const QString &fileName, TGedcomImportMode mode, bool silent);

/// The person listed under the trimmed id in the family's database, or a new
/// person made with that id and linked into the chain after `PersonChainHead`
/// (becoming it when the chain is empty); null for an empty id.
TPerson *GetOrCreateGedcomPerson(TOpenFamily &family, const QString &id);
/// The person of the family listed under the trimmed text when it begins with "@"; else null.
TPerson *FindGedcomPerson(const TOpenFamily &family, const QString &text);
/// From the first "@" up to and including the next "@"; empty without both.
QString GetFirstXrefInText(const QString &text);

/// The godparents text with every id that names a person (`FindGedcomPerson`,
/// after `PadXref` with the prefix when it is above 0) replaced by the name
/// `nameOf` gives for that person; other text, and ids naming nobody, stay as
/// they are. The names put in are not searched again, so this always ends.
QString ReplaceGodparentIds(const TOpenFamily &family, const QString &text,
                            const std::function<QString(TPerson *)> &nameOf, int xrefPrefix = 0);

/// What the import needs of the windows and of the media download, which live
/// above it. Every entry may stay empty: the import then goes on without it.
struct TGedcomImportHooks {
    // ---- windows
    /// Shows the progress window with the caption (a language text).
    std::function<void(const QString &caption)> ProgressOpen;
    /// Moves the bar: done of total; lets pending events run.
    std::function<void(qint64 done, qint64 total)> ProgressStep;
    /// Hides the progress window (questions) or closes it (end of a phase).
    std::function<void()> ProgressClose;
    /// The hourglass cursor on (true) and off.
    std::function<void(bool busy)> BusyCursor;
    /// Shows the import report window modally.
    std::function<void()> ShowReport;

    // ---- web media (installed with the windows)
    /// Downloads the web media files into the folder and points FILE at the
    /// copies; returns how many it got, log lines into the list. Without it
    /// the import does not offer the download.
    std::function<int(TAllData &data, const QString &folder, QStringList *log)> DownloadMediaFiles;
    /// The media folder of a family file, created when missing.
    std::function<QString(const QString &familyFile)> GetMediaFolder;
};

TGedcomImportHooks &GedcomImportHooks();

/// An opened file of at least MinimumPersons persons has them completed on two cores, in
/// slices of SlicePersons persons of the chain, where a second core is at hand.
struct TGedcomCompletionSplit {
    int MinimumPersons = 50000;
    int SlicePersons = 4096;
    int Splits = 0; ///< completions split so far (for tests; imports on other threads count too)
};
TGedcomCompletionSplit &GedcomCompletionSplit();
