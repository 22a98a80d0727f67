// Text operations that make a person's name fit a width: initials of name
// parts, one given name abbreviated at a time, and a text cut with "...".
#pragma once

#include "model/NameFormat.h"

#include <QString>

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
/// The text when it is at most the width wide, else the text cut from its end
/// with "..." appended until it fits (only "..." when nothing fits).
QString ShortenTextToWidth(const TTextWidthFunction &textWidth, const QString &text, int width);
/// The text without any "+".
QString RemovePlusSigns(const QString &text);
