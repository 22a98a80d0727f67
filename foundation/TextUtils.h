// Free functions to cut, join, test and convert wide (QString) and 8-bit (QByteArray, Windows-1252)
// texts. They hold no state and never throw: bad input gives an empty text, false, 0 or the default.
// Positions are 1-based unless a function says 0-based; lengths count UTF-16 code units.
// "Blank" means the character 32 only; "full trimming" removes every character of code 32 or less.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// --- Joining -----------------------------------------------------------------------------------

/// Both parts blank-trimmed; first + separator + second when both are non-empty, else the one
/// non-empty part (or empty). The separator is not trimmed.
QString JoinNonEmpty(const QString &first, const QString &second, const QString &separator);
/// As JoinNonEmpty without any trimming.
QString JoinNonEmptyUntrimmed(const QString &first, const QString &second, const QString &separator);
/// Blank-trim(blank-trim(first) + " " + blank-trim(second)).
QString JoinWithBlank(const QString &first, const QString &second);
/// Both blank-trimmed; first + ", " + second when both are non-empty and the first does not end in
/// CR or LF; otherwise first + second.
QString JoinWithComma(const QString &first, const QString &second);
/// A multi-line text as one line: line breaks become the separator. A separator that begins with a
/// punctuation mark (", ") also trims every line and drops empty ones, and after a line that already
/// ends in a punctuation mark only the rest of the separator is put.
QString JoinLines(const QString &text, const QString &separator);
/// JoinLines(text, ", ").
QString JoinLinesWithComma(const QString &text);

// --- Parts of a text ---------------------------------------------------------------------------

/// Blank-trimmed part before the first separator (the whole text when absent). Unless the separator
/// is "=", a "key=" prefix (up to and including the first "=") is dropped first.
QString TextBefore(const QString &text, const QString &separator);
/// Blank-trimmed part after the first separator (the whole text blank-trimmed when absent).
QString TextAfter(const QString &text, QChar separator);
/// The part after the last occurrence of the character; the whole text when absent.
QString TextAfterLastChar(const QString &text, QChar ch);
/// The part before the first blank; the whole text when it has none.
QString GetFirstWord(const QString &text);
/// The part from the 1-based position to the end; empty beyond the end.
QString CopyToEnd(const QString &text, int position);
QByteArray AnsiCopyToEnd(const QByteArray &text, int position);
/// The UTF-16 code at the 0-based index; 0 outside the text.
int GetCharCodeAt(const QString &text, int index);
/// A zero-terminated text as QByteArray; empty for no pointer.
QByteArray PCharToAnsi(const char *text);
/// True for no pointer or an empty text.
bool IsNullOrEmpty(const char *text);
/// The text's characters, or no pointer when the text is empty or "0" (an optional string argument).
/// The pointer is valid only while the text passed in lives and is not changed.
const char *GetOptionalCStr(const QByteArray &text);

// --- Delimited fields --------------------------------------------------------------------------

/// The 0-based index-th field; empty when the text has fewer fields. No quoting, no trimming.
QString GetDelimitedField(const QString &text, int index, QChar delimiter);
/// Number of delimiters + 1 (1 for an empty text).
int CountFields(const QString &text, QChar delimiter);
/// 0 for an empty text, else number of delimiters + 1.
int CountDelimitedParts(const QByteArray &text, char delimiter);
/// The 0-based index-th part of the text split at every single blank; empty when there are fewer.
QString GetWordAt(const QString &text, int index);
/// Clears the list and fills it with the blank-trimmed comma-separated items of the text (a "key="
/// prefix dropped first). A trailing comma adds no empty item; a leading or doubled one does.
void SplitCommaList(const QString &text, QStringList &list);

// --- Lines -------------------------------------------------------------------------------------

/// The 1-based LF-separated line, cut at its first CR; empty below 1 or beyond the last line.
QString GetLine(const QString &text, int lineNumber);
/// The same over a zero-terminated stored 8-bit text (decoded with PCharToWide).
QString GetAnsiLine(const char *text, int lineNumber);
/// Number of LF characters + 1.
int CountLines(const QString &text);
/// 0 for no pointer or an empty text; else the number of lines, a final LF adding none.
int CountAnsiLines(const char *text);
/// Number of occurrences of the character.
int CountChar(const QString &text, QChar ch);
/// The text after its first LF; empty when it has none.
QString RemoveFirstLine(const QString &text);
/// Removes one trailing CR LF, else one trailing CR, else one trailing LF.
QString RemoveTrailingLineBreak(const QString &text);
/// Removes CR LF pairs at the end and the start, then LF characters at the end and the start.
QString TrimLineBreaks(const QString &text);

// --- Trimming, repeats and spaces --------------------------------------------------------------

QString WideTrimBlanks(const QString &text);
QString WideTrimLeftBlanks(const QString &text);
QString WideTrimRightBlanks(const QString &text);
/// Full trimming: every character of code 32 or less removed at both ends.
QString WideTrimFull(const QString &text);
QByteArray AnsiTrimFull(const QByteArray &text);
/// Removes the pattern from the start as often as the text begins with it; unchanged for an empty
/// pattern.
QString RemoveLeadingRepeats(const QString &text, const QString &pattern);
QString RemoveTrailingRepeats(const QString &text, const QString &pattern);
/// Every run of blanks collapsed to one.
QString CollapseSpaces(const QString &text);

/// The most characters of one line that a view lays out: no window shows more of a line, and
/// a line of megabytes (a name read from a damaged file) costs its view no more than this.
constexpr qsizetype ShownLineChars = 10000;
/// The text with each line longer than `maxChars` characters cut there and ended by "…"
/// (U+2026); the text itself, not copied, when no line is that long. A character is never cut
/// in two.
QString CutLongLines(QString text, qsizetype maxChars = ShownLineChars);
/// Every "\.\" replaced by "\".
QByteArray RemoveCurrentDirParts(const QByteArray &path);
QString RemoveCurrentDirParts(const QString &path);

// --- Case and characters -----------------------------------------------------------------------

/// Lower-cases the text, then upper-cases every character that starts the text or follows a
/// blank, ".", "-" or any other character below "A" except a digit ('o'neil-smith' gives 'O'Neil-Smith').
/// When the result differs from the text, the handler of SetTextDataChangedHandler is called.
QString CapitalizeWords(const QString &text);
/// The model installs here what marks the open data as changed (used by CapitalizeWords).
void SetTextDataChangedHandler(void (*handler)());
/// Lower-cased in Windows-1252; every character below 32 replaced by "_".
QByteArray LowerCaseNoControlChars(const QByteArray &text);
/// Case mapping of Windows-1252 text (letters that have a partner in the code page).
QByteArray AnsiUpperCase(const QByteArray &text);
QByteArray AnsiLowerCase(const QByteArray &text);
char AnsiUpperChar(char ch);
char AnsiLowerChar(char ch);
/// True for ! , . : ; ?
bool IsPunctuationMark(QChar ch);

// --- Searching and replacing -------------------------------------------------------------------

/// Pointer to the first occurrence of the pattern, compared upper-cased in Windows-1252; no pointer
/// when either is missing or empty, the text is shorter or the pattern is absent.
const char *FindTextNoCase(const char *text, const char *pattern);
/// Pointer to the first occurrence of word + " " (as FindTextNoCase); else, when the text ends with
/// the word compared exactly, pointer to that end part; else no pointer.
const char *FindWordNoCase(const char *text, const char *word);
/// True when the part occurs (case-sensitive); false for an empty part.
bool WideContains(const QString &text, const QString &part);
/// True when the lower-cased part occurs in the lower-cased text; false for an empty part.
bool WideContainsText(const QString &text, const QString &part);
/// True when the text begins with the prefix ignoring case.
bool WideStartsText(const QString &text, const QString &prefix);
/// 1-based position of the last (possibly overlapping) occurrence of the pattern; 0 when absent.
int AnsiLastPos(const QByteArray &pattern, const QByteArray &text);
/// Replaces every occurrence of oldText by newText; case-sensitive when the search option "upper
/// and lower case" is on (SetWideReplaceMatchCase), else ignoring case. An empty text or an empty
/// oldText gives the text unchanged.
QString WideReplaceAll(const QString &text, const QString &oldText, const QString &newText);
/// The same with the case rule given explicitly.
QString WideReplaceAll(const QString &text, const QString &oldText, const QString &newText, bool matchCase);
/// The process-wide search option Search/UpperLowerCase, off until the settings loader sets it.
void SetWideReplaceMatchCase(bool matchCase);
bool WideReplaceMatchCase();
/// Every occurrence removed ignoring case, then blank-trimmed.
QString RemoveTextAll(const QString &text, const QString &pattern);

// --- Numbers -----------------------------------------------------------------------------------

/// A floating-point number read tolerantly: as written, then with every "," and then every "." taken
/// as the decimal separator; the default when none of these reads. The decimal separator is that
/// of QLocale::system(); the second form takes it explicitly.
double StrToFloatTolerant(const QByteArray &text, int defaultValue);
double StrToFloatTolerant(const QByteArray &text, int defaultValue, char decimalSeparator);
/// The fully trimmed text as a 32-bit integer, raised to the minimum; the minimum when no integer.
int StrToIntAtLeast(const QByteArray &text, int minimum);
/// True when non-empty and every character is 0-9.
bool IsAllDigits(QStringView text);
/// Only the characters 0-9, in order.
QString ExtractDigits(const QString &text);
/// The integer of the leading digits; 0 when the text does not begin with a digit or the digits do
/// not fit into a 32-bit integer.
int LeadingInt(const QByteArray &text);
/// 2 to the power n; 1 for n of 0 or less; 0 for n of 64 or more (beyond 64 bits).
std::uint64_t PowerOfTwo(int n);
/// Roman numeral (M for 1000, (M) for 10000, [M] for 100000, {M} for 1000000); empty for 0 or less.
QString ToRomanNumeral(int value);

// --- Call-name marks ---------------------------------------------------------------------------

/// Marker characters of an emphasised call name in display texts.
constexpr QChar kCallNameStart = QChar(5);
constexpr QChar kCallNameEnd = QChar(6);

/// Edit form to display form: the first "_" becomes character 5, the last character 6 (appended
/// when there is a single "_"); unchanged without "_".
QString UnderscoresToMarks(const QString &text);
/// "_" put before and after the first occurrence of the part; unchanged when empty or absent.
QString MarkWithUnderscores(const QString &text, const QString &part);
/// Every "_" removed.
QString RemoveUnderscores(const QString &text);
/// The text strictly between the first and the last "_"; empty when there are fewer than two or
/// the span holds underscores only.
QString TextBetweenUnderscores(const QString &text);

// --- Tests and codes ---------------------------------------------------------------------------

/// Begins (case-sensitively) with "http://", "https://", "ftp://" or "www.".
bool IsUrl(const QString &text);
/// Begins with "mailto:".
bool IsMailtoLink(const QString &text);
/// A web address of a single file: IsUrl, and after "://" the last "/" stands before the last "."
/// and the text does not end in "/".
bool IsFileUrl(const QString &text);
/// A GEDCOM cross-reference: more than two characters, "@" first and last, and neither the second
/// nor the second-to-last character is "@".
bool IsXref(const QString &text);
bool IsXrefAnsi(const QByteArray &text);
/// For a text longer than two characters, a leading and a trailing "@" removed.
QString StripXrefAts(const QString &text);
/// The same for an 8-bit xref, as a view into it.
QByteArrayView StripXrefAts(QByteArrayView xref);
/// 1 "M", 2 "F", 3 "U", any other value empty.
QString SexCodeToGedcom(int sexCode);
/// M/m 1, F/f 2, any other first character 3, empty text 0.
int GedcomSexToCode(const QString &text);

// --- Small helpers -----------------------------------------------------------------------------

/// First and last character; QChar(0) for an empty text.
QChar FirstWideChar(const QString &text);
QChar LastWideChar(const QString &text);
/// Number of words, a word being a run of characters other than blank and TAB.
int CountWords(const QString &text);
/// Number of occurrences of the character.
int CountCharInText(const QString &text, QChar ch);
/// Without its first and last character when it begins with "(" and ends with ")".
QString StripOuterParentheses(const QString &text);
/// The n-th word (counted from 1; words separated by runs of blanks and tabs) of a zero-terminated
/// text; empty when the text has fewer words.
QByteArray CopyNthWord(const char *text, int n);
