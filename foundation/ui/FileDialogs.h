// Open, save and folder dialogs go through one replaceable function, so tests
// choose a file (or cancel) without a dialog on screen.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QFileDialog;

/// Shows a prepared dialog and returns the chosen file or folder; empty when cancelled.
using TFileDialogHandler = std::function<QString(QFileDialog &dialog)>;

/// Installs the handler; returns the one before. An empty handler restores the
/// dialog on screen.
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler);

/// Shows the dialog modally through the handler; the first chosen path, empty
/// when the user cancelled.
QString ExecFileDialog(QFileDialog &dialog);
/// The same for a dialog that lets the user choose several files: every chosen path in the
/// dialog's order, none when cancelled. A handler answers several files joined by "\n".
QStringList ExecMultiFileDialog(QFileDialog &dialog);

/// The file the dialog proposes now (its folder joined with the name typed or
/// selected); empty when none.
QString ProposedFileOf(const QFileDialog &dialog);

/// For tests: answers dialogs from a script (an empty answer cancels) and keeps
/// the file each dialog proposed; restores the previous handler when destroyed.
class TScriptedFileDialogs
{
public:
    TScriptedFileDialogs(std::initializer_list<QString> answers = {});
    ~TScriptedFileDialogs();
    TScriptedFileDialogs(const TScriptedFileDialogs &) = delete;
    TScriptedFileDialogs &operator=(const TScriptedFileDialogs &) = delete;

    void Answer(const QString &path) { m_script.push_back(path); }
    /// What each dialog proposed, oldest first.
    const QStringList &Proposed() const { return m_proposed; }
    /// The name filters of the last dialog.
    const QStringList &LastFilters() const { return m_lastFilters; }
    int Count() const { return int(m_proposed.size()); }

private:
    std::deque<QString> m_script;
    QStringList m_proposed;
    QStringList m_lastFilters;
    TFileDialogHandler m_previous;
};
