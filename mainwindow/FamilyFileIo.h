// The main window's road to the family data and its files: the state of the open
// family (persons, changed, deleted since loading, file name), the readers chosen
// by extension and the writers chosen by file kind. Readers and writers register
// themselves here; until one is registered for a kind, its file cannot be opened.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

/// File kinds of the open and save commands (menu item tags).
namespace FamilyFileKind
{
constexpr int Own = 1;
constexpr int Gedcom = 2;
constexpr int WinHelpBook = 3;
constexpr int HtmlPage = 4;
constexpr int TinyTafel = 5;
constexpr int HtmlSite = 6;
constexpr int GedMl = 8;
constexpr int GedcomXml = 9;
constexpr int Csv = 10;
constexpr int GedcomWithOptions = 11;
constexpr int Backup = 99;
} // namespace FamilyFileKind

/// Reads a family file into the open data (`add`: added to what is loaded, else
/// in place of it). Returns the number of persons read, 0 for a file without
/// persons, a negative code when the file could not be read (the reader has
/// shown its own message then).
using TFamilyFileReader = std::function<int(const QString &path, bool add)>;
/// Writes the open data into a file of a kind; true when written.
using TFamilyFileWriter = std::function<bool(const QString &path, int kind)>;

/// The open family as the main window sees it: by default the model's own state
/// (changed flags, deleted persons, the database's person count); tests put
/// their own in.
struct TFamilyDataLinks {
    std::function<int()> personCount;
    std::function<bool()> dataChanged;
    std::function<void(bool)> setDataChanged;
    std::function<int()> deletedPersonCount;
    std::function<void(int)> setDeletedPersonCount;
    /// Frees all records and persons of the open data.
    std::function<void()> closeData;
    /// True while a background save of another kind writes the data (the main
    /// window's own recovery save is known to it).
    std::function<bool()> backgroundSaveRunning;
    /// Changed since the last recovery save.
    std::function<bool()> changedSinceRecoverySave;
    std::function<void(bool)> setChangedSinceRecoverySave;
    /// The whole open data as the bytes of an own family file, taken on the
    /// user-interface thread; an empty result means no recovery copy can be made.
    std::function<QByteArray()> recoverySnapshot;
    /// Runs after every file a reader took (`added` for a file added to the open one).
    std::function<void(bool added)> afterLoad;
};
TFamilyDataLinks &FamilyDataLinks();

class TPerson;
/// What the file-properties dialog edits beyond the database: the start person
/// that travels in the file and what is known of the program that wrote the
/// file. Defaults keep the values here. (The family's date format is the one in
/// force for every reader of dates: FamilyDateFormat, localisation/LangDateContext.h.)
struct TFamilyFileSettings {
    int startPersonMode = 1; ///< 1 the person shown last, 2 the fixed StartPerson
    TPerson *startPerson = nullptr;
    QString originProgram; ///< creator of the own file, else the GEDCOM source
};
TFamilyFileSettings &FamilyFileSettings();
/// Puts the defaults back (tests).
void ResetFamilyDataLinks();

/// The path of the open family file (empty for a new family); setting it keeps
/// the folders' and the model's record of it together.
QString OpenFamilyFileName();
void SetOpenFamilyFileName(const QString &path);

int FamilyPersonCount();
bool FamilyHasPersons();
bool FamilyDataChanged();
void SetFamilyDataChanged(bool changed);
int FamilyDeletedPersonCount();
void SetFamilyDeletedPersonCount(int count);

/// Registers the reader of a lower-case extension with its dot (".ged"); the
/// reader of "" reads every extension without a reader of its own (the own
/// format). An empty function removes the registration.
void SetFamilyFileReader(const QString &extension, TFamilyFileReader reader);
void SetFamilyFileWriter(int kind, TFamilyFileWriter writer);
bool HasFamilyFileWriter(int kind);
/// Forgets every reader and writer (tests).
void ClearFamilyFileFormats();

/// The reader of a file: by its lower-case extension, else the reader of "".
/// A ".bak" file is tried with the own-format reader, then the GEDCOM and the
/// CSV reader. Returns the persons read; a negative code when no reader took the
/// file ("NoKnownFileFormat" is shown when none exists for it). After a reader
/// took the file, the links' afterLoad runs.
int ReadFamilyFile(const QString &path, bool add);
/// Writes the open data with the writer of the kind; false (with
/// "NoKnownFileFormat") when none is registered.
bool WriteFamilyFile(const QString &path, int kind);

/// The file kind of a path for saving: ".ged" GEDCOM, ".csv" CSV, else the own format.
int FamilyFileKindOfPath(const QString &path);
/// The extension ("wzh", "ged" ...) a kind is saved with; empty for an unknown kind.
QString FamilyFileExtensionOfKind(int kind);
