#include "mainwindow/ToolScripts.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FileFormats.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureFiles.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFileState.h"
#include "platform/DesktopFileTypes.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace
{

QPointer<TToolScriptRun> &runningSlot()
{
    static QPointer<TToolScriptRun> run;
    return run;
}

struct TSaveWord {
    const char *word;
    TFamilyFileKind kind;
    TFileEncoding encoding;
    int csvVariant; ///< CSV column names: 0 "REFN", 1 "#REFN"; -1 for the other kinds
};

const TSaveWord kSaveWords[] = {
    {"wurzhain", FileKindOwn, TFileEncoding::Automatic, -1},
    {"wurzelhain", FileKindOwn, TFileEncoding::Automatic, -1},
    {"gedcom", FileKindGedcom, TFileEncoding::Automatic, -1},
    {"gedcom-ansi", FileKindGedcom, TFileEncoding::Ansi, -1},
    {"gedcom-unicode", FileKindGedcom, TFileEncoding::Unicode, -1},
    {"rtfhelp", FileKindWinHelpBook, TFileEncoding::Automatic, -1},
    {"html", FileKindHtmlPage, TFileEncoding::Automatic, -1},
    {"tinytafel", FileKindTinyTafel, TFileEncoding::Automatic, -1},
    {"website", FileKindHtmlSite, TFileEncoding::Automatic, -1},
    {"palmweb", FileKindHtmlSiteForTools, TFileEncoding::Automatic, -1},
    {"gedml", FileKindGedMl, TFileEncoding::Automatic, -1},
    {"gedcom60", FileKindGedcomXml, TFileEncoding::Automatic, -1},
    {"csvfile", FileKindCsv, TFileEncoding::Automatic, 0},
    {"csvfile-ansi", FileKindCsv, TFileEncoding::Ansi, 0},
    {"csvfile-unicode", FileKindCsv, TFileEncoding::Unicode, 0},
    {"csvfile3", FileKindCsv, TFileEncoding::Automatic, 1},
    {"csvfile3-ansi", FileKindCsv, TFileEncoding::Ansi, 1},
    {"csvfile3-unicode", FileKindCsv, TFileEncoding::Unicode, 1},
};

/// What a "$saveas" word asks for: the format (with the media copy of a "+pics" word) and,
/// for CSV, the column names.
struct TScriptSave {
    TFileFormat format;
    int csvVariant = -1;
};

/// The save of a "$saveas" word; any other word writes the program's own file.
TScriptSave saveFormatOf(QString word)
{
    bool copyMedia = false;
    for (const char *suffix : {"+pics", "+pictures", "+bilder"})
        if (word.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
            word.chop(int(qstrlen(suffix)));
            copyMedia = true;
            break;
        }
    TScriptSave save;
    for (const TSaveWord &w : kSaveWords)
        if (word.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0) {
            save.format = TFileFormat(w.kind, w.encoding);
            save.csvVariant = w.csvVariant;
            break;
        }
    save.format.CopyMedia = copyMedia;
    return save;
}

bool hasWildcard(const QString &text)
{
    return text.contains(u'*') || text.contains(u'?') || text.contains(u'[');
}

void refuse(const char *key, const QString &path)
{
    ShowAppMessageBox(FormatLangTextStr(key, QDir::toNativeSeparators(path)), MB_ICONEXCLAMATION);
}

/// The entries a path names: itself, or with wildcards in its last part the matches in its
/// folder. Wildcards further up are refused (empty list after the message).
QStringList matchesOf(const QString &path, bool &refused)
{
    refused = false;
    const QFileInfo info(path);
    if (hasWildcard(info.path())) {
        refuse("ToolWildcardOnlyInName", path);
        refused = true;
        return {};
    }
    if (!hasWildcard(info.fileName()))
        return info.exists() || info.isSymLink() ? QStringList{info.absoluteFilePath()} : QStringList{};
    QStringList matches;
    const QDir dir(info.path());
    for (const QString &name : dir.entryList({info.fileName()}, QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                    QDir::Hidden | QDir::System))
        matches.append(dir.absoluteFilePath(name));
    return matches;
}

/// The open family's file lies at the path or below it.
bool touchesOpenFamily(const QString &path)
{
    const QString family = OpenFamilyFileName();
    if (family.isEmpty())
        return false;
    if (IsOpenFamilyFile(path))
        return true;
    const QString folder = QFileInfo(path).canonicalFilePath();
    const QString familyPath = QFileInfo(family).canonicalFilePath();
    return QFileInfo(path).isDir() && !folder.isEmpty() && familyPath.startsWith(folder + u'/');
}

bool copyEntry(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (!info.isDir() || info.isSymLink()) {
        QFile::remove(target);
        return QFile::copy(source, target);
    }
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    const QDir dir(source);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        ok = copyEntry(dir.filePath(name), QDir(target).filePath(name)) && ok;
    return ok;
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

bool IsOpenFamilyFile(const QString &path)
{
    const QString family = OpenFamilyFileName();
    if (family.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo a(path);
    const QFileInfo b(family);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

int DeleteToTrash(const QString &path)
{
    bool refused = false;
    const QStringList matches = matchesOf(path, refused);
    int count = 0;
    for (const QString &entry : matches) {
        if (touchesOpenFamily(entry)) {
            refuse("ToolRefusesFamilyFile", entry);
            continue;
        }
        // Into the user's trash, never into a trash made in the current folder.
        if (DeleteFileWithUndo(entry))
            ++count;
        else
            refuse("ToolCouldNotDelete", entry);
    }
    return count;
}

int CopyOrMoveFiles(const QString &source, const QString &target, bool move)
{
    bool refused = false;
    const QStringList matches = matchesOf(source, refused);
    if (matches.isEmpty() && !refused)
        refuse("ToolCouldNotCopy", source);
    const bool intoFolder = QFileInfo(target).isDir() || matches.size() > 1;
    int count = 0;
    for (const QString &entry : matches) {
        const QString to = intoFolder ? QDir(target).filePath(QFileInfo(entry).fileName()) : target;
        if (IsOpenFamilyFile(to) || (move && touchesOpenFamily(entry))) {
            refuse("ToolRefusesFamilyFile", IsOpenFamilyFile(to) ? to : entry);
            continue;
        }
        bool ok = false;
        if (move) {
            QFile::remove(to);
            ok = QFileInfo(entry).isDir() ? QDir().rename(entry, to) : QFile::rename(entry, to);
            if (!ok)
                ok = copyEntry(entry, to) && removeEntry(entry);
        } else {
            ok = copyEntry(entry, to);
        }
        if (ok)
            ++count;
        else
            refuse(move ? "ToolCouldNotMove" : "ToolCouldNotCopy", entry);
    }
    return count;
}

// ---- the run -------------------------------------------------------------------------------

TToolScriptRun::TToolScriptRun(TMainForm *form, const TPlugin &plugin, QObject *parent)
    : QObject(parent), m_form(form), m_plugin(plugin)
{
}

TToolScriptRun::~TToolScriptRun() = default;

void TToolScriptRun::Start()
{
    ToolOutputFile().clear();
    Step();
}

void TToolScriptRun::Step()
{
    while (!m_ended && !m_waitingFor && m_next < m_plugin.Lines.size()) {
        const int i = m_next++;
        if (!RunLine(i))
            m_ended = true;
    }
    if (!m_waitingFor)
        Finish();
}

void TToolScriptRun::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_ended = true;
    if (runningSlot() == this)
        runningSlot() = nullptr;
    emit Ended();
    deleteLater();
}

void TToolScriptRun::Cancel()
{
    if (m_waitingFor) {
        // The program goes on by itself; its process object ends with it.
        QProcess *process = m_waitingFor;
        m_waitingFor = nullptr;
        process->disconnect(this);
        process->setParent(nullptr);
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
    m_ended = true;
    Finish();
}

bool TToolScriptRun::RunLine(int i)
{
    const QString raw = m_plugin.Lines.value(i).section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    if (raw.startsWith(u'$')) {
        QStringList command = ParseToolCommand(raw);
        // Arguments are expanded one by one after the split, so a value never adds arguments.
        for (int a = 1; a < command.size(); ++a)
            command[a] = ExpandPlaceholders(command[a], m_plugin.File);
        return RunCommand(command, i + 1);
    }
    return RunProgram(ExpandPlaceholders(raw, m_plugin.File), m_plugin.Parameters.value(i),
                      i + 1 < m_plugin.Lines.size());
}

bool TToolScriptRun::RunProgram(const QString &line, const QString &parameters, bool wait)
{
    QString program = line.trimmed();
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    QStringList arguments;
    for (const QString &argument : SplitParameterTemplate(parameters))
        arguments.append(ExpandPlaceholders(argument, m_plugin.File));

    const QUrl url(program);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return QDesktopServices::openUrl(url) || (refuse("ToolCannotStart", program), false);
    const QFileInfo info(program);
    QString executable;
    if (info.isFile() && info.isExecutable())
        executable = info.absoluteFilePath();
    else if (!program.contains(u'/') && !info.exists())
        executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty() && info.isFile() && !arguments.isEmpty()) {
        // A document with parameters: the desktop's program for its type gets both.
        const QString type = QMimeDatabase().mimeTypeForFile(info).name();
        const QStringList command =
            DesktopExecCommand(FindDesktopFile(DefaultDesktopIdForMimeType(type)), info.absoluteFilePath(), arguments);
        if (!command.isEmpty()) {
            executable = QFileInfo(command.first()).isAbsolute() ? command.first()
                                                                  : QStandardPaths::findExecutable(command.first());
            arguments = command.mid(1);
        }
    }
    if (executable.isEmpty()) {
        // A document or folder opens in the desktop's program for it; there is nothing to wait for.
        if (info.exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
            return true;
        refuse("ToolCannotStart", program);
        return false;
    }
    if (!wait) {
        if (QProcess::startDetached(executable, arguments))
            return true;
        refuse("ToolCannotStart", program);
        return false;
    }
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(executable, arguments);
    if (!process->waitForStarted(10000)) {
        ShowAppMessage(process->errorString());
        delete process;
        return false;
    }
    m_waitingFor = process;
    connect(process, &QProcess::finished, this, [this, process] {
        m_waitingFor = nullptr;
        process->deleteLater();
        Step();
    });
    return true;
}

bool TToolScriptRun::RunCommand(const QStringList &command, int lineNumber)
{
    const QString name = command.value(0);
    const QString arg1 = command.value(1);
    const QString arg2 = command.value(2);
    auto is = [&name](const char *word) {
        return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (is("saveas"))
        return SaveAs(command.mid(1));
    if (is("messagebox")) {
        QString text = arg1;
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        const QString buttons = arg2.toLower();
        const bool withCancel = buttons == QLatin1String("mb_okcancel") ||
                                buttons == QLatin1String("mbokcancel") ||
                                buttons == QLatin1String("okcancel");
        return ShowAppMessageBox(text, withCancel ? MB_OKCANCEL : MB_OK) == IDOK;
    }
    if (is("makedir")) {
        QDir().mkdir(arg1);
        return true;
    }
    if (is("del")) {
        DeleteToTrash(arg1);
        return true;
    }
    if (is("copy") || is("move")) {
        CopyOrMoveFiles(arg1, arg2, is("move"));
        return true;
    }
    ShowAppMessage(FormatLangTextStrInt("ToolUnknownCommand", name, lineNumber));
    return false;
}

bool TToolScriptRun::SaveAs(const QStringList &arguments)
{
    if (!FamilyHasPersons()) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    const TScriptSave save = saveFormatOf(arguments.value(0));
    TFileFormat format = save.format;
    if (save.csvVariant >= 0)
        CurrentFamily().CsvUsesHashRefn = save.csvVariant == 1;
    QString target = arguments.value(1);
    if (target.isEmpty() && format.Kind == FileKindOwn) {
        // The program's own format without a name is the File menu's Save As.
        if (!m_form || !m_form->SaveAs(FileKindOwn))
            return false;
        ToolOutputFile() = OpenFamilyFileName();
        return true;
    }
    // A file the script names is an export for its program, written without the questions of a
    // Save As; a file the user chooses is asked about as the menu's Save As asks.
    format.WarnOfLosses = target.isEmpty();
    if (target.isEmpty()) {
        FileDialogState().saveDialogFormat = FileFormatId(format);
        if (!ShowFileDialog(m_form, FileDialogSaveFamily, GetSaveFolder(), QString()))
            return false;
        target = FileDialogState().chosenFileName;
    }
    if (IsOpenFamilyFile(target)) {
        refuse("ToolRefusesFamilyFile", target);
        return false;
    }
    // An export: the open family keeps its file name and its changed state.
    const QString keptName = OpenFamilyFileName();
    const bool keptChanged = FamilyDataChanged();
    const bool written = SaveFamilyToFile(CurrentFamily(), target, format);
    SetOpenFamilyFileName(keptName);
    SetFamilyDataChanged(keptChanged);
    if (m_form)
        m_form->UpdateCaption();
    if (!written)
        return false;
    ToolOutputFile() = QFileInfo(target).absoluteFilePath();
    return true;
}

void RunToolScript(TMainForm *form, const TPlugin &plugin)
{
    if (runningSlot()) {
        ShowAppMessageBox(GetLangText("ToolScriptStillRunning"), MB_ICONEXCLAMATION);
        return;
    }
    auto *run = new TToolScriptRun(form, plugin, qApp);
    runningSlot() = run;
    run->Start();
}

TToolScriptRun *RunningToolScript()
{
    return runningSlot();
}

bool AskToStopToolScript()
{
    TToolScriptRun *run = runningSlot();
    if (!run)
        return true;
    if (ShowAppMessageBox(GetLangText("ToolScriptStopQuestion"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    run->Cancel();
    runningSlot() = nullptr;
    return true;
}
