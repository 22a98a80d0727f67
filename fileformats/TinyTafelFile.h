// The Tiny Tafel surname index: researcher lines, one line per surname with the earliest and
// latest birth year and place, and the date of the export, in the OEM code page.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <functional>

class TOpenFamily;

/// The researcher lines of an index: name, address (each line followed by CR LF), telephone.
using TTinyTafelResearcher = std::array<QString, 3>;

/// The American Soundex code of a surname: its first letter and three digits, padded with 0.
/// Letters with accents count as their base letter and "ß" as "ss"; other characters are
/// skipped. A name without any letter A-Z gives "Z000".
QByteArray TinyTafelSoundex(const QString &surname);

/// The year a date text ends with (its last four characters), -1 when that is no number above 900.
int TinyTafelDateYear(const QString &dateText);

/// Writes the index of the persons of the family's chain into `path` with its researcher texts
/// (TinyTafelResearcherName, -Address, -Phone), `today` for the date line and `langId` for the
/// maker's address. False, after the saving-problem message, when the file could not be
/// created or written.
bool WriteTinyTafelFile(const TOpenFamily &family, const QString &path, const QDate &today, int langId);
/// The same for the persons of the family with the researcher lines given; the family stays as it is.
bool WriteTinyTafelFile(const TOpenFamily &family, const TTinyTafelResearcher &researcher,
                        const QString &path, const QDate &today, int langId);
/// The family's researcher texts; when all of them are empty, the ones
/// FillTinyTafelResearcherFromSubmitter would make of the submitter.
TTinyTafelResearcher TinyTafelResearcherOf(const TOpenFamily &family);

/// When the three researcher texts are all empty: the name becomes the first line of the
/// submitter text, the address its other lines (separated by CR LF), the telephone becomes
/// empty. Otherwise nothing changes.
void FillTinyTafelResearcherFromSubmitter(TOpenFamily &family);

/// The export command: fills empty researcher texts from the submitter, lets the researcher
/// be confirmed (false from `confirmResearcher` cancels and writes nothing), then writes the
/// file for today in the current language.
bool ExportTinyTafelFile(TOpenFamily &family, const QString &path, const std::function<bool()> &confirmResearcher);

/// The researcher dialog of the export: shows the texts, stores them on OK and returns true;
/// returns false on Cancel and leaves them as they were.
using TTinyTafelResearcherDialog = std::function<bool()>;
/// Installs the dialog that ExportTinyTafelFile(path) shows; returns the one before.
TTinyTafelResearcherDialog SetTinyTafelResearcherDialog(TTinyTafelResearcherDialog dialog);
/// The export command with the installed dialog; without one nothing is written (false).
bool ExportTinyTafelFile(TOpenFamily &family, const QString &path);
