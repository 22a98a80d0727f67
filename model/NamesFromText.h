// Name parts from typed or imported name texts: the GEDCOM NAME value split at
// its slashes, a free-typed full name split into given names and surname, name
// prefix tests and word counts, and placeholder persons made from a name.
// (Word counts and parentheses of plain texts: CountWords, CopyNthWord and
// StripOuterParentheses in foundation/TextUtils.h.)
#pragma once

#include <QString>

class TAllData;
class TPerson;

/// "Johann /Müller/ jr." gives "Johann", "Müller" and "jr."; one slash splits
/// into given names and surname; without slash the whole value is the given
/// names. Parts are trimmed of blanks.
void SplitGedcomNameValue(const QString &value, QString &givenNames, QString &surname, QString &suffix);
/// "Anna Maria de la Cruz" gives "Anna Maria" and "de la Cruz": the surname
/// takes the last word and the lower-case words before it (unless the whole
/// text is lower case); a single word is a surname.
void SplitNameIntoGivenAndSurname(const QString &fullName, QString &givenNames, QString &surname);
/// The text equals its lower-case form.
bool IsLowerCaseText(const QString &text);
/// An empty filter matches every name; else the name begins with the filter,
/// case ignored.
bool MatchesNamePrefix(const QString &filter, const QString &name);
/// Number of parts separated by runs of blanks, tabs and hyphens.
int CountNameParts(const QString &text);
/// Removes leading and trailing blanks and tabs of a zero-terminated text in
/// place; null is ignored.
void TrimBlanksInPlace(char *text);
/// A new person registered in the database (not in the person chain; the caller owns it) with
/// the surname and given names of the name text (outer parentheses dropped).
TPerson *CreatePersonFromNameText(TAllData *db, const QString &fullName);
/// The same for a stored 8-bit text (UTF-8 or the ANSI code page).
TPerson *CreatePersonFromAnsiNameText(TAllData *db, const char *fullName);
