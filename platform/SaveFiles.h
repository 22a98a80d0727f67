// Committing a save file only once the system says its bytes are on the disk: a save file's
// own commit syncs, but ignores what the sync reports.
#pragma once

#include <QString>

class QSaveFile;

/// Makes the bytes written to the file with that handle durable; false (with the system's
/// reason in `error`) when the system reports that they could not be written. A file that
/// cannot be synced at all (a pipe, say) counts as synced.
bool SyncWrittenFile(int handle, QString *error = nullptr);
/// Commits a save file once its bytes are durable. A save file's own commit ignores what its
/// sync reports; here an error there cancels the file, so the target stays as it was. `error`
/// (when given) receives the reason of a failure.
bool CommitSaveFile(QSaveFile &file, QString *error = nullptr);
/// Writes the bytes through a save file that replaces the file only once they are all durable;
/// `error` (when given) receives the reason of a failure.
bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
