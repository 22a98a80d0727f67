// Text operations that make a person's name fit a width: initials of name
// parts, one given name abbreviated at a time, and a text cut with "...".
#pragma once

#include "model/NameFormat.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

/// "A." for a part of more than two characters that begins with a letter;
/// otherwise the part unchanged (so "Jo" stays whole).
QString MakeInitial(const QString &part);
/// Every blank-separated word made into its initial.
QString MakeInitialsOfAll(const QString &text);
/// The blanks, tabs and hyphens of the text, in their order.
QString ExtractNameSeparators(const QString &text);
/// The given names with the name at the 1-based position abbreviated, the call
/// name skipped; the position is lowered for the next call. Hyphens and tabs
/// stay where they were. Unchanged once the position reaches 0.
QString AbbreviateOneGivenName(const QString &givenNames, int &position, const QString &callName);
/// The given names after any number of the calls a caller of AbbreviateOneGivenName makes
/// from a start position until the position reaches 0, worked out in one pass: for a
/// name of thousands of given names each text costs its length, not all the calls before it.
class TGivenNameAbbreviations
{
public:
    TGivenNameAbbreviations(const QString &givenNames, int position, const QString &callName);
    /// How many calls there are until the position reaches 0.
    int Calls() const { return m_calls; }
    /// The given names after that many calls (0: as given).
    QString After(int calls) const;

private:
    QStringList m_words;
    QString m_separators;
    std::vector<int> m_callOfWord; // the call that abbreviates each word, 0 for none
    QStringList m_initials;
    int m_calls = 0;
};

/// The smallest step from 1 to count whose test holds, 0 when none does. Tests hold from
/// some step on: the first steps are tried one by one, then the step doubles until one holds
/// and the search halves back to the first one that does, so that steps in their thousands
/// cost a few dozen tests.
int FirstFittingStep(int count, const std::function<bool(int step)> &fits);

/// Whether the text is at most the width wide. A text of more than twice as many characters
/// as the width has pixels is first measured by its beginning: when that alone is too wide,
/// so is the whole, and a name of thousands of given names is not measured in full.
bool FitsWidth(const TTextWidthFunction &textWidth, const QString &text, int width);
/// The text when it is at most the width wide, else the text cut from its end
/// with "..." appended until it fits (only "..." when nothing fits).
QString ShortenTextToWidth(const TTextWidthFunction &textWidth, const QString &text, int width);
/// The text without any "+".
QString RemovePlusSigns(const QString &text);
