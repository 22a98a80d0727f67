// The main window's view of the open family: persons, changed, deleted since loading, file
// name. Files are read and written through the format table (fileformats/FileFormats.h).
#pragma once
#include "fileformats/FileFormats.h"

#include <QByteArray>
#include <QString>
#include <functional>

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
};
TFamilyDataLinks &FamilyDataLinks();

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
