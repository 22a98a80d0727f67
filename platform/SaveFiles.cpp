/*
 * Writes files so that the target is replaced only after the new bytes have been flushed and, on
 * Unix, synced. SaveWholeFile fills a QSaveFile; CommitSaveFile flushes it, syncs its handle
 * through SyncWrittenFile and only then commits. A failure before the commit cancels the writing
 * and leaves the target as it was.
 */
#include "platform/SaveFiles.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

bool SyncWrittenFile(int handle, QString *error)
{
#ifdef Q_OS_UNIX
    int result;
    do
        result = ::fdatasync(handle);
    while (result != 0 && errno == EINTR);
    if (result == 0 || errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP)
        return true;
    if (error)
        *error = qt_error_string(errno);
    return false;
#else
    Q_UNUSED(handle);
    Q_UNUSED(error);
    return true;
#endif
}

bool CommitSaveFile(QSaveFile &file, QString *error)
{
    QString reason;
    // The flush must come first: a sync covers only bytes the system already has, not those still
    // in the file object's buffer.
    if (!file.flush()) {
        reason = file.errorString();
    } else if (SyncWrittenFile(file.handle(), &reason)) {
        if (file.commit())
            return true;
        reason = file.errorString();
    }
    if (file.isOpen())
        file.cancelWriting();
    if (error)
        *error = reason;
    return false;
}

bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return CommitSaveFile(file, error);
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}
