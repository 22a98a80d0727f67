// The save dispatcher: the one road by which the open family is written to a file of any kind,
// with the questions that protect the user's data and the numbered backups. Files are read
// through ReadFamilyFile (fileformats/FileFormats.h).
#pragma once

#include "fileformats/FileFormats.h"

#include <QByteArray>
#include <QString>

#include <functional>

/// What the dispatchers need of the windows above them. Every entry may stay empty: a missing
/// dialog counts as cancelled, a missing action does nothing.
struct TFileDispatchHooks {
    /// The shared file dialog (0 open, 1 add, 2 save) in the folder, proposing `path`; on OK it
    /// sets `path` to the chosen file and CurrentFileKind (and SaveDialogFormat for saving) and
    /// returns true.
    std::function<bool(int dialogKind, const QString &folder, QString &path)> ChooseFile;
    /// The file-properties dialog, modally; false when cancelled.
    std::function<bool()> EditFileProperties;
    /// Save As in the own format (the main window's command); its result is the save's.
    std::function<int()> SaveAsOwnFile;
    /// The main window's list of recent files.
    std::function<void(const QString &path)> AddToRecentFiles;
    /// A Yes/No question (No the default) with a "show always" box; `showAgain` holds the
    /// box's state before and after. Missing: a plain question, the state unchanged.
    std::function<int(const QString &text, bool &showAgain)> AskWithShowAgain;
    /// True while a Shift key is held (a plain save then writes over a write-protected file).
    std::function<bool()> ShiftHeld;
    /// True while the background recovery save writes.
    std::function<bool()> BackgroundSaveBusy;
    /// A family file was read in place of the open family (not added to it): the online match
    /// search may start.
    std::function<void()> FamilyOpened;
    /// Writes a kind the dispatcher has no writer of its own for (the hypertext book's kinds
    /// 3, 4, 6 and 7), with its own dialogs; false when cancelled or not written. The book
    /// leaves the family's file name and changed state alone.
    std::function<bool(const QString &path, int kind)> WriteOtherKind;
};
TFileDispatchHooks &FileDispatchHooks();

/// Writes the family. Returns non-zero when the file was written; 0 when nothing was
/// written: a question answered No, a dialog cancelled, or a failed write (reported to the
/// user). The caller treats 0 as Cancel.
int SaveFamilyFile(TOpenFamily &family, bool askName, bool useCurrentPath, bool copyMedia,
                   bool ignoreWriteProtection);
int SaveFamilyFileAs(TOpenFamily &family, bool askName);
/// Writes the family to the path as a file of the format (the dialog was the caller's): with
/// askName the question before a CSV file leaves out what it cannot hold (unless the format
/// says otherwise), the originator check for GEDCOM, the question before a GEDCOM or CSV file
/// forced to ANSI loses letters, backups, the writer. Non-zero when written.
int SaveFamilyFileTo(TOpenFamily &family, const QString &path, TFileFormat format, bool askName);
int SaveFamilyFileEx(TOpenFamily &family, bool askName, bool useCurrentPath);

/// The table's writer of the format's kind for the family (WriteFamilyFile without the writers
/// put in by tests): asks nothing and leaves the family as it is. False (after the message) when
/// not written.
bool WriteFamilyFileOfKind(const TOpenFamily &family, const QString &path, TFileFormat format);
/// Writes the family as own family file to the path through a temporary file, keeping
/// `backupCount` backups; the family stays as it is. A failure shows the saving-problem message
/// and leaves the old file and its backups alone.
bool WriteOwnFamilyFile(const TOpenFamily &family, const QString &path, int backupCount);
/// The same after the family's start mode 0 became 1; on success the path becomes its file and
/// its saved state.
bool SaveOwnFamilyFile(TOpenFamily &family, const QString &path, int backupCount);

/// Copies every media file of the family into the folder (made when missing); with updateLinks
/// the links then name the copies. Shows how many were copied.
void CopyMediaFilesToFolder(TOpenFamily &family, const QString &folder, bool updateLinks);

/// False, after "StillSavingTryAgainLater", while the background recovery save writes.
bool CheckBackgroundSaveIdle();

// ---- small helpers of the list writers and the Tiny Tafel export

/// b when a is negative, a when b is negative, else the smaller.
int MinIgnoringNegative(int a, int b);
/// b when a is negative, a when b is negative, else the larger.
int MaxIgnoringNegative(int a, int b);
/// The year a date text ends with (its last four characters begin with it), -1 when that is
/// not above 900 or the text is shorter than four characters.
int GetYearFromDateTail(const QByteArray &text);
int GetDateTextYear(const QString &text);
/// A place for the OEM code page: slashes and backslashes become ", ".
QByteArray PlaceToOemText(const QString &place);
