#include "fileformats/FileBackups.h"

#include "localisation/Settings.h"
#include "platform/SaveFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

QString BackupFileName(const QString &path, int number)
{
    return MarkedBackupFileName(path, QString(), number);
}

QString MarkedBackupFileName(const QString &path, const QString &mark, int number)
{
    const QFileInfo info(path);
    QString base = path;
    const QString suffix = info.suffix();
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    if (!mark.isEmpty())
        base += u'.' + mark;
    return base + QStringLiteral(".%1.bak").arg(number, 3, 10, QLatin1Char('0'));
}

QString FamilyFileOfBackup(const QString &backup)
{
    static const QRegularExpression numbered(QStringLiteral("\\.\\d{3}\\.bak$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString base = backup;
    const QRegularExpressionMatch match = numbered.match(base);
    if (match.hasMatch())
        base.chop(match.capturedLength());
    else if (const QString suffix = QFileInfo(backup).suffix(); !suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return base + QStringLiteral(".wzh");
}

int ConfiguredBackupCount()
{
    const TFileSettings &files = Settings().Dateien;
    if (!files.Kopie && files.BackupNum <= 0)
        return 0;
    return qBound(0, files.BackupNum, 999);
}

bool RotateBackupFiles(const QString &path, int count)
{
    if (count <= 0 || !QFileInfo(path).isFile())
        return true;
    bool ok = true;
    // Older backups move up by renaming; the oldest drops out.
    for (int n = count; n >= 2; --n) {
        const QString older = BackupFileName(path, n - 1);
        if (!QFileInfo::exists(older))
            continue;
        const QString target = BackupFileName(path, n);
        if (QFileInfo::exists(target) && !QFile::remove(target)) {
            ok = false;
            continue;
        }
        ok = QFile::rename(older, target) && ok;
    }
    // The file itself is copied, so it stays in place whatever happens next.
    const QString first = BackupFileName(path, 1);
    const QString temp = first + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!QFile::copy(path, temp))
        return false;
    if (QFileInfo::exists(first) && !QFile::remove(first)) {
        QFile::remove(temp);
        return false;
    }
    if (!QFile::rename(temp, first)) {
        QFile::remove(temp);
        return false;
    }
    return ok;
}

bool WriteFileSafely(const QString &path, const std::function<bool(QIODevice &)> &write, int backupCount,
                     QString *error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!write(file))
        return fail(QStringLiteral("writing was broken off"));
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.flush())
        return fail(file.errorString());
    // The commit below syncs too, but does not say when the system could not write the bytes.
    if (QString reason; !SyncWrittenFile(file.handle(), &reason))
        return fail(reason);
    // Backups are only made once the new file is complete; a failed rotation keeps the save.
    RotateBackupFiles(path, backupCount);
    if (!file.commit()) { // synced above
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool WriteBytesSafely(const QString &path, const QByteArray &bytes, int backupCount, QString *error)
{
    return WriteFileSafely(
        path, [&](QIODevice &device) { return device.write(bytes) == bytes.size(); }, backupCount, error);
}
