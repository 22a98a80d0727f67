// Numbered backups of family files and the safe way every family file is written: into a
// temporary file beside the target that replaces it only when complete.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

/// The path of backup number n of a file: its extension replaced by ".nnn.bak"
/// (family.wzh, 1 gives family.001.bak).
QString BackupFileName(const QString &path, int number);

/// The path of a backup kept apart from the numbered ones that saves rotate, so that it keeps
/// its name: the extension replaced by "." + mark + ".nnn.bak" (family.wzh, "merge", 1 gives
/// family.merge.001.bak).
QString MarkedBackupFileName(const QString &path, const QString &mark, int number);

/// The own family file a backup was made of (family.001.bak gives family.wzh), in the backup's
/// folder; a path that is no numbered backup keeps its name with the extension ".wzh".
QString FamilyFileOfBackup(const QString &backup);

/// How many backups a save keeps: "BackupNum" of section "Dateien" when backups are on
/// ("Kopie" or a BackupNum above 0), else 0.
int ConfiguredBackupCount();

/// Keeps `count` numbered backups of the file: the oldest drops out, the others move up by
/// one, and a copy of the file becomes backup 1. The file itself stays where it is. Returns
/// false when a step failed (the backups that were there then stay as they were as far as
/// possible). Nothing happens for a count of 0 or a missing file.
bool RotateBackupFiles(const QString &path, int count);

/// Writes a file safely: `write` fills a temporary file beside the target; only when it
/// returns true and every byte reached the disk are the backups rotated (`backupCount`) and
/// the temporary file renamed over the target. On any failure the target and its backups
/// stay as they were. `error` (when given) receives a readable reason.
bool WriteFileSafely(const QString &path, const std::function<bool(QIODevice &)> &write, int backupCount,
                     QString *error = nullptr);
/// The same for bytes made beforehand.
bool WriteBytesSafely(const QString &path, const QByteArray &bytes, int backupCount,
                      QString *error = nullptr);
