// Opening an own family file for the open dispatcher: the read with progress,
// the messages of a failed read, and the hand-over of start person, colour
// person and date format.
#pragma once

/// How the file is loaded.
enum class TWzhLoadMode : int {
    Open = 0,    ///< in place of the open family
    Add = 1,     ///< added to the open family
    OpenSet = 2, ///< in place of the open family, path set by the caller
};

#include <QString>

class TOpenFamily;

/// Loads the file into the family. silent suppresses every failure message (backup files,
/// which other readers try next). Opening reads into a family of its own that
/// takes the family's place only on success, so a file that cannot be read
/// (opened or added) leaves the family as it was. True on success.
bool LoadFamilyFromWzhFile(TOpenFamily &family, const QString &path, TWzhLoadMode mode, bool silent);
