// Shared helpers of the family-file operations: the remembered rows of the file dialogs, the
// open family file's name as the settings keep it, the person chain's numbering, and the hooks
// through which the loaders reach the main window. The state of the open family itself lives in
// TOpenFamily (model/OpenFamily.h).
#pragma once

#include "fileformats/FileFormats.h"
#include "localisation/LangDateContext.h"
#include "model/OpenFileState.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <atomic>
#include <functional>

class TPerson;

// The kinds of family files and their table: fileformats/FileFormats.h.

// ---- files chosen and open

/// Format id whose row the next open dialog preselects (one dialog only).
extern int OpenDialogFormat;
/// Format id whose row the save dialogs preselect.
extern int SaveDialogFormat;

/// Path of the family's file, empty for a family never saved (stored as the setting
/// "LastFileName"): the family's CurrentFileName; the program's family mirrors it into
/// CurrentFamilyFileName (foundation/AppFolders.h) for readers on any thread (TOpenFamily::FileName).
QString DataFileName(const TOpenFamily &family);
void SetDataFileName(TOpenFamily &family, const QString &path);

// ---- persons that travel in the file

// StartPersonMode (0 none, 1 the navigator's person at saving time, 2 the fixed StartPerson),
// StartPerson and ColourCodingPerson: model/OpenFileState.h.

/// The first person of the chain holding the person; null for null.
TPerson *FindChainStart(TPerson *person);
/// What the writers take for a start mode of 0 (the navigator's person, as mode 1) made the
/// family's own, as a save always did; with fixStartPerson (GEDCOM) a missing start person also
/// becomes the navigator's person.
void SettleStartPerson(TOpenFamily &family, bool fixStartPerson);
/// Writes 0, 1, 2 ... into the WorkNumber of every person of the chain from its
/// first person on; returns the number of persons (0 for null).
int NumberPersonChain(TPerson *person);

// ---- the family's date format

// The short-date format and separator in force for a family (the file's when it brought
// one, else the system's) are the family's own (TOpenFamily::Dates); every reader of stored
// dates reads them from the family it works on (family.Dates.Context()). A reader puts the
// file's format in force for the family it fills; the writers store the format of the family
// they write.

// ---- what the loaders need of the windows above them

struct TFamilyFileHooks {
    /// Progress of a long read or write: position and maximum (bytes or records).
    std::function<void(qint64 position, qint64 maximum)> Progress;
    /// Shows the progress window with the caption for a step that Progress then moves on,
    /// until ProgressClose; empty: no window.
    std::function<void(const QString &caption)> ProgressOpen;
    std::function<void()> ProgressClose;
    /// Lets pending events run during a long read (between persons).
    std::function<void()> ProcessEvents;
    /// The open command for backup files, starting in the folder.
    std::function<void(const QString &folder)> OpenBackupFileIn;
    /// The information box with a show-always check box; returns the box's state
    /// afterwards. Empty: a plain information box, the state stays as it was.
    std::function<bool(const QString &text, bool showAlways)> ShowInfoWithCheckBox;
};
TFamilyFileHooks &FamilyFileHooks();
