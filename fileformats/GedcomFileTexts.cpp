/*
 * Gives the header's extern byte strings their one definition; all start out empty and last until
 * the program ends.
 */
#include "fileformats/GedcomFileTexts.h"

QByteArray ImportSourceId;
QByteArray ImportSourceText;
QByteArray ImportSourceName;
QByteArray ImportCharacterSet;
QByteArray OwnFileCreatorText;
QByteArray ExportMediaFolder;
QByteArray OrigSourceIds;
QByteArray OrigSourceNames;
QByteArray OrigSourceVersions;
