// Blocking HTTP downloads: one GET waited for in a local event loop, bounded in size, total
// time and time without data, with every redirection checked; the update check's request,
// single files and media files all go through it. Every failure is reported as false or empty.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;

/// Time-out of the update check's requests: how long a silent server may block the window.
constexpr int kDownloadTimeoutMs = 4000;

/// The bounds of one download.
struct TDownloadLimits {
    qint64 maxBytes = 512LL * 1024 * 1024; ///< larger answers are broken off
    int timeoutMs = 120000;                ///< for the whole transfer; 0: no limit
    int stallMs = 30000;                   ///< without any data arriving; 0: no limit
    int maxRedirects = 5;                  ///< redirections followed, each only to http or https
    bool keepHttps = false;                ///< a redirection from https to http is refused
};

/// The one fetch all downloads share: GET of an http or https address (with a host) into the
/// open device, following redirections as the limits allow. True when an answer with an HTTP
/// status of 2xx arrived completely within the limits and all of it was written; on false the
/// device may hold part of the answer. Must run on a thread with an event dispatcher.
bool FetchHttp(const QUrl &url, QIODevice &sink, const TDownloadLimits &limits);

/// GET of the address into `bytes` (emptied first). False on any error: no connection, an
/// HTTP status outside 2xx, a redirect to a less safe scheme, or no data for timeoutMs
/// (0: no time-out). Must run on a thread with an event dispatcher.
bool DownloadToBytes(const QUrl &url, QByteArray &bytes, int timeoutMs = kDownloadTimeoutMs);

/// True for an https address, and for http to this computer (127.0.0.1, ::1, localhost).
bool IsSecureOrLocalUrl(const QUrl &url);

/// Downloads one file into a folder. The address's extension (from its last dot) must be
/// present and unchanged by SanitizeFileName, otherwise nothing is fetched. The file is saved
/// under the sanitised name part of the address, replacing an existing file, only when the
/// download succeeded. No limit on the total time; a server silent for the default stall time
/// ends it. Returns the local path, or an empty text on failure.
QString DownloadFileToFolder(const QString &url, const QString &folder);
