// Downloading a web file into a folder: plain HTTP(S) only, with a size and a time limit, and
// without ever overwriting a file that is already there.
#pragma once

#include "foundation/HttpDownload.h" // TDownloadLimits

#include <QString>
#include <QUrl>

/// Fetches an http or https address into the file `target`, which must not exist yet; follows
/// at most five redirections and only to http or https. Waits in a local event loop. True when
/// the whole answer of a successful request was written; otherwise nothing is left at `target`.
bool DownloadHttpToFile(const QUrl &url, const QString &target, const TDownloadLimits &limits = {});

/// Downloads a web file into the folder and returns the local path; empty on failure. Only an
/// address whose name ends in an extension of ASCII letters, digits and "_" is fetched; a
/// "www." address without scheme is fetched as "http://". The file is named after the address's
/// name part made safe for file names; a file of that name with other bytes is kept and the
/// download gets a name with "(2)", "(3)" ...; one with the same bytes is used as it is.
/// Shows the wait cursor while it runs.
QString DownloadMediaUrlToFolder(const QString &url, const QString &folder,
                                 const TDownloadLimits &limits = {});
