// Texts the family-file formats keep for the program's run: where the data
// imported last came from, and what the next export writes into its header.
#pragma once

#include "model/OpenFileState.h"

#include <QByteArray>
#include <QString>

/// HEAD.SOUR of the GEDCOM file imported last; emptied when a file is opened
/// or the data is reset.
extern QByteArray ImportSourceId;
/// Source program name and version, joined by a blank.
extern QByteArray ImportSourceText;
/// HEAD.SOUR.NAME of the GEDCOM file imported last.
extern QByteArray ImportSourceName;
/// HEAD.CHAR of the GEDCOM file imported last, with " / " and its VERS.
extern QByteArray ImportCharacterSet;
/// Program name and version in the header of the own family file read last.
extern QByteArray OwnFileCreatorText;
/// Folder the media files of the export being written were copied to, empty
/// when none were copied.
extern QByteArray ExportMediaFolder;
/// The programs the data passed through, joined by " + ": ids, names and
/// versions.
extern QByteArray OrigSourceIds;
extern QByteArray OrigSourceNames;
extern QByteArray OrigSourceVersions;
// TinyTafelHeader, the researcher's name, address and telephone for the Tiny Tafel export, is
// the open family's state: model/OpenFileState.h.
