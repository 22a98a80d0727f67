// Small text helpers of the common unit: replacing, letter tests, suffixes,
// the display name of a fact kind, the summary of a filter selection and the
// postal address block of a fact.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TMyData;

/// Every occurrence of search replaced, occurrences the replacement forms with
/// the text around it included. An empty search, or a replacement that contains
/// the search, replaces each original occurrence once.
QString ReplaceAllOccurrences(const QString &text, const QString &search, const QString &replacement);

/// The display name of a fact kind given as a tag path: "EVEN.Taufe" gives the
/// user type's name (else "Taufe"), "BIRT" the language text of the tag; the path
/// itself when nothing else is found.
QString GetFactTypeText(QByteArrayView path);

/// Every character is an ASCII letter (true for empty text).
bool IsAllLetters(QByteArrayView text);
/// Every character is an ASCII letter or a date digit character ("0"-"9", "?",
/// "x", "X", "_"); true for empty text.
bool IsAllLettersOrDateChars(QByteArrayView text);

/// The folder path with the folder separator ("/") appended when it is
/// non-empty and does not end with one.
QByteArray AddTrailingBackslash(const QByteArray &folder);
/// The text unchanged when it ends with the suffix (case included), else text + suffix.
QString AppendUnlessEndsWith(const QString &text, const QString &suffix);
/// The text ends with the suffix, case included (an empty suffix: true).
bool WideEndsWith(const QString &text, const QString &suffix);
/// The same without regard to case.
bool WideEndsWithText(const QString &text, const QString &suffix);
/// "(" + text + ")" for a non-empty text, else empty.
QString EncloseInParentheses(const QString &text);

/// Called by GetSelectionSummaryText before it summarises a non-empty filter: a
/// filter by items replaces a choice of single persons. The person-selection
/// dialog installs it; null (the default) does nothing.
using TPersonSelectionClearer = void (*)();
void SetPersonSelectionClearer(TPersonSelectionClearer clearer);

/// One line per tab-separated item (translated through the language texts when
/// asked), at most ten; beyond ten, nine lines and "+" with the number left out.
/// The language text of "all" for no items.
QString GetSelectionSummaryText(const QString &items, bool translate);
inline QString GetSelectionSummaryTextTranslated(const QString &items)
{
    return GetSelectionSummaryText(items, true);
}
inline QString GetSelectionSummaryTextPlain(const QString &items)
{
    return GetSelectionSummaryText(items, false);
}

/// The postal address of a fact, lines joined with CR LF: the address lines, then
/// postal code and city, state and country (of ADDR when it has sub-nodes, else of
/// the fact); empty when the fact has none.
QString GetPostalAddressText(const TMyData *fact);
/// GetPostalAddressText; else the place; else the fact's own value unless it is "Y".
QString GetAddressBlockText(const TMyData *fact);
