// Blocking HTTP downloads for the update check and single files: a GET request waited for
// in a local event loop, bounded by a time-out; every failure is reported as false or empty.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

/// Time-out of the update check's requests: how long a silent server may block the window.
constexpr int kDownloadTimeoutMs = 4000;

/// GET of the address into `bytes` (emptied first). False on any error: no connection, an
/// HTTP status outside 2xx, a redirect to a less safe scheme, or no data for timeoutMs
/// (0: no time-out). Must run on a thread with an event dispatcher.
bool DownloadToBytes(const QUrl &url, QByteArray &bytes, int timeoutMs = kDownloadTimeoutMs);

/// True for an https address, and for http to this computer (127.0.0.1, ::1, localhost).
bool IsSecureOrLocalUrl(const QUrl &url);

/// Downloads one file into a folder. The address's extension (from its last dot) must be
/// present and unchanged by SanitizeFileName, otherwise nothing is fetched. The file is saved
/// under the sanitised name part of the address, replacing an existing file, only when the
/// download succeeded. Returns the local path, or an empty text on failure.
QString DownloadFileToFolder(const QString &url, const QString &folder);
