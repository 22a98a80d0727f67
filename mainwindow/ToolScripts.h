// Running a plug-in's tool script: program lines start an executable with an argument list
// (never through a shell) or open a document, folder or web address on the desktop; "$" lines
// save the open family in a chosen format, show a message, or make, delete (to the trash), copy
// or move files. The run is a small state machine on the user-interface thread: it waits for a
// program by its end signal, not in a loop of its own, and holds no pointers into the data.
#pragma once

#include "mainwindow/PluginFiles.h"

#include <QObject>
#include <QPointer>

class QProcess;
class TMainForm;

class TToolScriptRun : public QObject
{
    Q_OBJECT
public:
    TToolScriptRun(TMainForm *form, const TPlugin &plugin, QObject *parent = nullptr);
    ~TToolScriptRun() override;

    /// Runs lines until one waits for a program or the script ends.
    void Start();
    /// Stops the script; a program it waits for goes on running on its own.
    void Cancel();
    bool Waiting() const { return m_waitingFor != nullptr; }

signals:
    void Ended();

private:
    void Step();
    /// Runs line i (0-based); false ends the script.
    bool RunLine(int i);
    bool RunProgram(const QString &line, const QString &parameters, bool wait);
    bool RunCommand(const QStringList &command, int lineNumber);
    bool SaveAs(const QStringList &arguments);
    void Finish();

    QPointer<TMainForm> m_form;
    TPlugin m_plugin;
    int m_next = 0;
    bool m_ended = false;
    bool m_finished = false;
    QProcess *m_waitingFor = nullptr;
};

/// Starts the plug-in's script unless one runs already ("ToolScriptStillRunning").
void RunToolScript(TMainForm *form, const TPlugin &plugin);
/// The script that runs now, or null.
TToolScriptRun *RunningToolScript();
/// Before the open family is replaced or closed: true when no script runs, or when the user
/// agreed to stop the running one (which is then stopped).
bool AskToStopToolScript();

/// The path names the open family's file (the script may not write over, move or delete it).
bool IsOpenFamilyFile(const QString &path);
/// "$del": the path's matches (wildcards only in its last part) go to the trash. Failures and
/// refusals are reported; the count of entries moved is returned.
int DeleteToTrash(const QString &path);
/// "$copy" and "$move" of a file or folder (wildcards only in the last part of the source);
/// the target may be a folder. Failures and refusals are reported.
int CopyOrMoveFiles(const QString &source, const QString &target, bool move);
