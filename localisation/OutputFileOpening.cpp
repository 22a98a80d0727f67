#include "localisation/OutputFileOpening.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace
{

QMutex &hooksMutex()
{
    static QMutex mutex;
    return mutex;
}

TOutputFileOpening &hooks()
{
    static TOutputFileOpening value;
    return value;
}

// Asks the desktop database which program opens the file's type or, failing that, a type
// it is a kind of (a CSV file is plain text too); when that cannot be asked, opening is
// simply tried.
bool desktopHasAssociatedProgram(const QString &path)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    const QStringList types = QStringList{mime.name()} + mime.allAncestors();
    for (const QString &type : types) {
        // Every file is a byte stream; a program for those says nothing about this file.
        if (type == QLatin1String("application/octet-stream"))
            continue;
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
        if (!query.waitForFinished(5000)) {
            query.kill();
            query.waitForFinished(1000);
            return true;
        }
        if (query.exitCode() != 0 || !query.readAllStandardOutput().trimmed().isEmpty())
            return true;
    }
    return false;
}

bool desktopOpen(const QString &path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    // Second way: the desktop's opener started directly.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !xdgOpen.isEmpty() && QProcess::startDetached(xdgOpen, {path});
}

// Keeps the hourglass up for the life of the scope, where a window system runs.
class BusyCursor
{
public:
    BusyCursor() : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_shown;
};

} // namespace

void SetOutputFileOpening(const TOutputFileOpening &newHooks)
{
    QMutexLocker locker(&hooksMutex());
    hooks() = newHooks;
}

void AskAndOpenOutputFile(const QString &path)
{
    if (path.isEmpty())
        return;
    TOutputFileOpening current;
    {
        QMutexLocker locker(&hooksMutex());
        current = hooks();
    }
    if (!current.hasAssociatedProgram)
        current.hasAssociatedProgram = desktopHasAssociatedProgram;
    if (!current.open)
        current.open = desktopOpen;

    if (!current.hasAssociatedProgram(path))
        return;
    if (ShowAppMessageBox(GetLangText("OpenOutputFileNow"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    bool opened;
    {
        BusyCursor busy;
        opened = current.open(path);
    }
    if (!opened)
        ShowAppMessageBox(GetLangText("ErrorWhileOpening"), MB_ICONERROR);
}
