// The one table of family file formats: for every kind its extension, the language key of its
// file-dialog row, its encoding, whether it keeps everything of the family, and its reader and
// writer. File → Open/Add/Save/Save as, the command line, drops, recent files, backups and the
// tests all read and write family files through ReadFamilyFile and WriteFamilyFile.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class TOpenFamily;

/// Kind of a family file (also the format ids of the family-file rows of the file dialogs and
/// of the remembered dialog choices).
enum TFamilyFileKind : int {
    FileKindOwn = 1,
    FileKindGedcom = 2,
    FileKindWinHelpBook = 3,
    FileKindHtmlPage = 4,
    FileKindTinyTafel = 5,
    FileKindHtmlSite = 6,
    FileKindHtmlSiteForTools = 7,
    FileKindGedMl = 8,
    FileKindGedcomXml = 9,
    FileKindCsv = 10,
    FileKindGedcomWithOptions = 11,
    FileKindBackup = 99,
};

/// The character set a writer uses.
enum class TFileEncoding : int {
    Automatic, ///< Unicode when the data needs it (or the file read last was Unicode), else ANSI
    Ansi,
    Unicode,
};

/// A kind of family file with the encoding it is written in.
struct TFileFormat {
    TFileFormat(TFamilyFileKind kind = FileKindOwn, TFileEncoding encoding = TFileEncoding::Automatic)
        : Kind(kind), Encoding(encoding)
    {
    }
    TFamilyFileKind Kind;
    TFileEncoding Encoding;
    /// Copy the family's media files into a folder beside the written file (kinds that keep
    /// media links), and link them from there in the written file: a step of SaveFamilyToFile
    /// (WriteFamilyFile copies nothing).
    bool CopyMedia = false;
    /// Ask before a format that cannot hold the whole family (CSV) leaves parts of it out: a
    /// step of SaveFamilyToFile's Save As. Off for an export to a name a tool script gave.
    bool WarnOfLosses = true;
    /// Unicode for Unicode, ANSI for ANSI, else `automatic`.
    bool Unicode(bool automatic) const
    {
        return Encoding == TFileEncoding::Automatic ? automatic : Encoding == TFileEncoding::Unicode;
    }
};

/// The format a file-dialog id or a remembered choice stands for: the kind plus 100 times the
/// encoding (102 GEDCOM in ANSI, 202 GEDCOM in Unicode, 110 and 210 the same for CSV).
TFileFormat FileFormatOfId(int id);
int FileFormatId(TFileFormat format);

/// One row of the table.
struct TFileFormatRow {
    TFamilyFileKind Kind;
    const char *Extension; ///< with its dot (".wzh")
    const char *FilterKey; ///< language key of the file-dialog row ("description|pattern")
    bool KeepsEverything;  ///< a save leaves the family in its saved state
    bool Readable;         ///< the program opens files of the kind
    bool KeepsMediaLinks;  ///< media files can be copied beside the written file
};

/// Every row, in the order of the save dialog.
const QList<TFileFormatRow> &FileFormatRows();
/// The row of the kind, or null.
const TFileFormatRow *FindFileFormatRow(int kind);
/// The kind of a path by its lower-cased extension: ".ged" GEDCOM, ".csv" CSV, ".bak" backup,
/// else the own format.
TFamilyFileKind FileKindOfPath(const QString &path);
/// The kind a path is saved as: GEDCOM and CSV by their extension, else the own format (also
/// for a backup).
TFamilyFileKind SaveKindOfPath(const QString &path);
/// The extension (without dot) a kind is written with; empty for an unknown kind.
QString FileExtensionOfKind(int kind);
bool IsBackupPath(const QString &path);

/// Reads a family file into the family (`add`: added to what is loaded, else in place
/// of it). Returns the number of persons read, 0 for a file without persons, a negative code
/// when the file could not be read (the reader has shown its own message then). A backup is
/// tried as own family file, then as GEDCOM, then as CSV; "NoKnownFileFormat" when none takes it.
/// A missing file is named in "CouldNotFindFile" (and, when opening, leaves no file name).
/// After one of the table's readers took the file the after-load steps run. A reader put in by
/// SetFamilyFileReader reads into the family it is handed.
int ReadFamilyFile(TOpenFamily &family, const QString &path, bool add);
/// Writes the family into the path as a file of the format with the table's writer of the kind
/// (GEDCOM, GEDCOM XML and GedML in Unicode when the data or the file read last asks for it
/// under TFileEncoding::Automatic; numbered backups of the old file where the kind keeps them).
/// Asks nothing and changes nothing of the family: what the write means for the family is the
/// caller's NoteFamilyWritten. False (after the message) when not written.
bool WriteFamilyFile(const TOpenFamily &family, const QString &path, TFileFormat format);
/// What a successful write of the family means for it. Own format: the file becomes the family's
/// file and its saved state. GEDCOM: the file becomes the family's file when no name was asked
/// for or the family had none; it is the saved state only when it is the family's own GEDCOM
/// file. Other kinds leave the family as it was.
void NoteFamilyWritten(TOpenFamily &family, const QString &path, TFileFormat format, bool askedName);
/// The program's save of the family into the path: a save onto the family's own file in its own
/// kind is the plain save with its questions (a file of another program, a CSV file about to
/// lose details), every other target a Save As whose dialog the windows have shown (the
/// originator asked for where the kind needs one, media copied when the format asks). Then
/// NoteFamilyWritten. False (after the message) when not written or cancelled.
bool SaveFamilyToFile(TOpenFamily &family, const QString &path, TFileFormat format);

/// Reads a file of one kind; the result as ReadFamilyFile's.
using TFamilyFileReader = std::function<int(TOpenFamily &family, const QString &path, bool add)>;
/// Writes the family as a file of one kind (it must leave the family as it is).
using TFamilyFileWriter =
    std::function<bool(const TOpenFamily &family, const QString &path, TFileFormat format)>;
/// Puts another reader or writer in for a kind (tests, the windows); an empty function puts the
/// table's own back. WriteFamilyFile and SaveFamilyToFile hand such a writer the whole write.
void SetFamilyFileReader(TFamilyFileKind kind, TFamilyFileReader reader);
void SetFamilyFileWriter(TFamilyFileKind kind, TFamilyFileWriter writer);
/// Puts every reader and writer of the table back.
void ResetFamilyFileFormats();
