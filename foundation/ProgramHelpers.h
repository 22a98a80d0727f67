// Small helpers that many windows share but that need no window: the program's
// title, language ids, file masks, a probe for appending to a file, and the
// developer trace that the release program drops.
#pragma once

#include <QString>
#include <QStringList>

/// The program version as compiled in ("3.60").
QString ProgramVersion();
/// "Wurzelhain " + the version, followed by " Portable" in the portable layout:
/// the main window's caption and the imprint line of charts.
QString GetProgramTitle();
/// The same for a given version and layout.
QString MakeProgramTitle(const QString &version, bool portable);

/// The primary language of a Windows language id with its default sub-language
/// ((id & 0x3FF) | 0x400): 2055 (German, Switzerland) gives 1031.
constexpr int MakeDefaultLangId(int langId)
{
    return (langId & 0x3FF) | 0x400;
}

/// True when the text matches one of the file masks: "*" any run, "?" one
/// character, "[set]" one of a set; case ignored. Empty masks match nothing.
bool MatchesAnyMask(const QStringList &masks, const QString &text);

/// True when the file can be opened for appending (it is created when missing)
/// and closed again.
bool CanOpenForAppend(const QString &path);

/// The developer trace of merging, link repair and ancestor pages: dropped.
inline void EmptyDebugHook() {}
inline void WriteDebugTrace(const QString &) {}
inline void WriteDebugTraceLine(const QString &) {}

/// A file-dialog filter in the "description|patterns|description|patterns" form
/// of the language files as the name filters of a Qt file dialog: each pair
/// becomes "description (patterns)", the patterns separated by blanks (a
/// parenthesised list at the end of the description is replaced). A text
/// without "|" is taken as one name filter as it stands.
QStringList VclFilterToNameFilters(const QString &filter);
