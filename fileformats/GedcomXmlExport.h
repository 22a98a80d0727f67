// The open family as GedML or GEDCOM XML 6.0: persons numbered in chain order, their families,
// and (GEDCOM XML) events, marriages, sources, media and godparents in records of their own.
#pragma once

#include "fileformats/GedcomXmlWriter.h"

#include <QString>

class TOpenFamily;
class TPerson;

/// True when exactly one of the two is given, or both are given and are not partners.
bool ParentsWithoutFamily(const TPerson *father, const TPerson *mother);

/// Writes every person of the family into `path` (replaced only when the whole file was written)
/// in UTF-8 or the ANSI code page, and puts the format's document type file beside it unless a
/// file of that name is there already. The family stays as it is (also its changed state: the
/// program does not read these files back). False, after the saving-problem message, when the
/// file could not be written.
bool ExportGedcomXmlFile(const TOpenFamily &family, const QString &path, TGedcomOutputFormat format,
                         bool utf8);
