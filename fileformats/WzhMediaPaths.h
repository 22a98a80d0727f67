// Where the media file of a link lies for a family file, and the joining of a
// stored folder with a file name that the own family file reads and writes.
#pragma once

#include "localisation/MediaFolders.h" // FindMediaFile

#include <QString>

class TMyData;

/// Folder and name joined as they were split (ExtractFolderPart, ExtractNamePart):
/// a folder ending in a separator is followed by the name directly, any other
/// one gets the separator it uses ("\" for Windows folders, else "/"); the
/// name alone for an empty folder.
QString JoinMediaFolderAndName(const QString &folder, const QString &name);

/// True for a web address of a file (nothing fetched) or an existing local file;
/// Windows separators are read as "/".
bool FileOrUrlExists(const QString &path);

// The media file of a link is found with FindMediaFile (localisation/MediaFolders.h).

/// Every FILE node of the subtree (not below HEAD) whose media file is found for
/// the family file gets the found path as value and loses its _ALTPATH.
void ResolveMediaPaths(TMyData *node, const QString &familyFile);
