// Note memos of the record managers: the memo keeps the text the program gave it, so that
// keys that leave nothing but blanks and line breaks where there was no note (a stray Enter)
// count as no change, and such a text is stored as no note.
#pragma once

#include <QString>

class QPlainTextEdit;

/// Gives the memo its text, not modified, and remembers it as the text shown.
void SetMemoShown(QPlainTextEdit *memo, const QString &text);
/// The text the memo stands for: empty when it holds nothing but blanks, tabs and line breaks.
QString MemoNoteText(const QPlainTextEdit *memo);
/// The user typed in the memo and it now stands for another text than the one shown (for a
/// memo filled otherwise: the user typed in it).
bool MemoChanged(const QPlainTextEdit *memo);
