// The hypertext book: every person of the open family as a topic or page with its names,
// life data, families, sources, pictures and links to its relatives, after a title part and
// (for HTML) an A-Z index. Kinds: 3 a WinHelp project with its RTF topics, 4 one HTML page,
// 6 a start page with a folder of person pages, 7 the same with plainer pages.
#pragma once

#include <QString>

inline constexpr int BookKindWinHelp = 3;
inline constexpr int BookKindPage = 4;
inline constexpr int BookKindSite = 6;
inline constexpr int BookKindPlainSite = 7;

/// True for the four kinds above.
bool IsHypertextBookKind(int kind);

/// Writes the book of the kind to `path` (the start file; the project file for kind 3) with
/// the start page's title and the style-sheet file name (kinds 4 and 6; empty for the inline
/// style). Returns 1 when written, 0 when a file could not be written (reported with its
/// path). Leaves the family's data, file name and changed state alone.
int WriteHypertextBook(int kind, const QString &path, const QString &title, const QString &styleSheet);
/// The WinHelp project and its topics (kind 3).
int WriteWinHelpBook(const QString &projectPath);

/// The save path of the book: the HTML options with the book's options, the style-sheet
/// choice (kinds 4 and 6), then the book. False when cancelled or not written.
bool SaveHypertextBook(const QString &path, int kind);
/// Makes the save dispatcher write the book kinds through SaveHypertextBook.
void InstallHypertextBook();
