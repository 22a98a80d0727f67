// The open family as GedML or GEDCOM XML 6.0: persons numbered in chain order, one family for
// each family record, and (GEDCOM XML) events, family events, sources, media and godparents in
// records of their own.
#pragma once

#include "fileformats/GedcomXmlWriter.h"

#include <QString>

class TOpenFamily;

/// Writes every person of the family into `path` (replaced only when the whole file was written)
/// in UTF-8 or the ANSI code page, and puts the format's document type file beside it unless a
/// file of that name is there already. The family stays as it is (also its changed state: the
/// program does not read these files back). False, after the saving-problem message, when the
/// file could not be written.
bool ExportGedcomXmlFile(const TOpenFamily &family, const QString &path, TGedcomOutputFormat format,
                         bool utf8);
