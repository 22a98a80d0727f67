// Writing the open family as a GEDCOM 5.5.1 file: the byte-order mark, the header with the
// program's navigation tags, every record of the database and the trailer.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class TAllData;
class TOpenFamily;
class TPerson;

/// Today as a GEDCOM date, "05 MAR 2026".
QByteArray GetTodayGedcomDate();

/// True when the device is missing or has seen a write error.
bool FileHasWriteError(const QIODevice *file);

/// True when some text of the data (a value of any record, the header included, or the origin
/// chains of the family) cannot be written in the ANSI code page.
bool FamilyNeedsUnicode(const TOpenFamily &family, const TAllData &db);
/// How many letters of those texts the ANSI code page lacks: each becomes "?" in a file forced
/// to ANSI.
int CountLettersMissingInAnsi(const TOpenFamily &family, const TAllData &db);

/// What a GEDCOM file holds besides the records.
struct TGedcomExportOptions {
    bool utf8 = true;
    /// The file being written (its name goes into HEAD.FILE; media paths are made from it).
    QString targetPath;
    /// 1 the navigator's person, 2 the fixed start person.
    int startPersonMode = 1;
    TPerson *startPerson = nullptr;
    TPerson *colourPerson = nullptr;
    /// The programs the data passed through, in the program's storage form.
    QByteArray origIds;
    QByteArray origNames;
    QByteArray origVersions;
    /// Header date and time; empty: today and now.
    QByteArray date;
    QString time;
};

/// The options of the family: start mode (0 counts as 1), start person (the navigator's person
/// when none is fixed), colour person and origin chains.
TGedcomExportOptions GedcomExportOptionsOf(const TOpenFamily &family, const QString &targetPath, bool utf8);
/// The options of the family after SettleStartPerson (FamilyFileState.h).
TGedcomExportOptions CurrentGedcomExportOptions(TOpenFamily &family, const QString &targetPath, bool utf8);

/// The header lines, from "0 HEAD" to the navigation tags, in the file's encoding.
QByteArray GedcomHeaderLines(const TAllData &db, const TGedcomExportOptions &options);

/// The whole file of the family into the device: byte-order mark (UTF-8), header, records,
/// "0 TRLR". A change date that does not read back goes out as today with the time of now; the
/// records and the order of their lists stay as they are. Lines deeper than level 99 go out at
/// level 99; their count into linesMovedUp when given. False on a write error or without a
/// database.
bool WriteGedcomFile(const TOpenFamily &family, QIODevice &file, const TGedcomExportOptions &options,
                     int *linesMovedUp = nullptr);

/// Writes the family to the target path through a temporary file that replaces the target only
/// when complete, keeping `backupCount` numbered backups of the old file. The family stays as it
/// is. A failure shows "CouldNotOpenFile" or the saving-problem message and leaves the old file
/// and its backups as they were. Lines moved up to level 99 are told in "GedcomLinesMovedUp".
bool ExportGedcomFile(const TOpenFamily &family, const QString &target, bool utf8, int backupCount = 0);
/// The export of the family, with what it means for it (NoteFamilyWritten): when askName
/// is false or the family has no file yet, the written file becomes the family's file; the
/// changed state is cleared only when the written file is the open family file and that is a
/// GEDCOM file.
bool ExportGedcomFile(TOpenFamily &family, const QString &target, bool askName, bool utf8, int backupCount = 0);
