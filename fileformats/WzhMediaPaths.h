// Joining a stored media folder with a file name as the own family file reads
// and writes them (the existence test of a media link is FileOrUrlExists).
#pragma once

#include "model/ProgramFiles.h" // FileOrUrlExists

#include <QString>

/// Folder and name joined as they were split (ExtractFolderPart, ExtractNamePart):
/// a folder ending in a separator (or a drive colon) is followed by the name
/// directly, any other one gets the separator it uses ("\" for Windows folders,
/// else "/"); the name alone for an empty folder.
QString JoinMediaFolderAndName(const QString &folder, const QString &name);

