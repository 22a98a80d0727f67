// The term test that every search of the program calls, and the search-word
// lists (".sb" files) that hold the current search terms of the database.
//
// A text matches the terms under the search options of section "Search":
// case told apart or not, phonetic codes, whole words, the whole field, one
// term or all terms. In the all-terms mode the found flags of the terms gather
// over all texts of one person; callers reset them (TAllData::SetSearchTermMarks
// with false) before they test the first text of a person.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TAllData;
class TOpenFamily;
struct TSearchTerm;
struct TSearchSettings;

/// The term test on explicit terms and options: an empty text never matches;
/// text and each term are lower-cased unless UpperLowerCase is on and reduced
/// to phonetic codes when Phonetic is on; a term counts where it occurs, with
/// CompleteField only as the whole text, with CompleteWords only where its
/// first occurrence has no letter right before or after it (every letter of
/// every alphabet counts as a letter). With MinOneTerm the first counting term
/// matches; otherwise the term's found flag is set and the text matches once
/// every term has been found.
bool MatchSearchTerms(const QString &text, QList<TSearchTerm> &terms, const TSearchSettings &options);

/// MatchSearchTerms with the database's search terms and the search options in
/// force; false without database. The flag of the search areas is taken by the
/// callers' walks; the term test itself does not read it.
bool MatchSearchWords(TAllData *db, const QString &text, bool allFields = false);

/// Every current search term of the family carries its found flag (true for no terms).
bool AllSearchTermsFound(const TOpenFamily &family);

/// Empties the family's current search terms.
void ClearSearchTerms(TOpenFamily &family);

/// The lines of a search-word list: UTF-16 (either byte order) or UTF-8 by
/// the file's signature, else Windows-1252; lines end at CR, LF or CR LF;
/// empty lines dropped. False when the file cannot be read (terms untouched).
bool ReadSearchWordList(const QString &path, QStringList &terms);

/// Writes the terms as UTF-16 little-endian with its signature, each term
/// followed by CR LF. False when the file cannot be written.
bool WriteSearchWordList(const QString &path, const QStringList &terms);

/// Replaces the current search terms with those of the file. A missing file
/// shows "CouldNotFindFile" with its name and answers false (terms unchanged);
/// otherwise the number loaded is shown ("xSearchWordsLoaded") unless the
/// setting Dateien/Info is off.
bool LoadSearchWordListFile(TOpenFamily &family, const QString &path);

/// Writes the current search terms to the file. No terms: "NoMatchFound" and
/// false. A failed write is not reported (false); a successful one makes the
/// file the last word list saved.
bool SaveSearchWordListFile(const TOpenFamily &family, const QString &path);

/// The full name of the word list saved last since the program started;
/// chooses the start folder of the next save.
QString &LastSearchWordListFile();
