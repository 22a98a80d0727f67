// Cyrillic letters in LaTeX lists: the letter commands of TeX's T2A font encoding, set in
// groups that switch to that encoding, and the preamble that provides it (or, where TeX lacks
// the Cyrillic fonts, the letters in Latin transliteration).
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

/// The T2A command of a Cyrillic letter ("\\CYRA", "\\'\\CYRG", ...); null for any other character.
const char *LatexCyrillicCommand(char16_t c);
/// The command that opens a run of Cyrillic letters inside a group ("{" + it + commands + "}").
inline constexpr const char *kLatexCyrillicSwitch = "\\wzhcyr";
/// The preamble lines defining the switch and the letter commands; CR LF after each line.
QByteArray LatexCyrillicPreamble();
/// Definitions of a preamble joined into lines of about 96 characters, CR LF after each.
QByteArray JoinLatexDefinitions(const QByteArrayList &definitions);
