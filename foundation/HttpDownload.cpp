/*
 * Fetches web addresses while the caller waits, into memory or into a file. Both ways go through
 * one fetch, which starts a request, runs a local event loop and lets signals write the data,
 * check redirections and watch two timers. A broken limit sets a flag and aborts the reply, and
 * the end of the reply leaves the loop. The callers choose the limits and drop partial data when
 * the fetch reports failure.
 */
#include "foundation/HttpDownload.h"

#include "foundation/WaitCursor.h"
#include "platform/SaveFiles.h"

#include "foundation/AppFolders.h"
#include "foundation/CommonHelpers.h"
#include "foundation/FileHelpers.h"

#include <QBuffer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>

namespace
{

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool FetchHttp(const QUrl &url, QIODevice &sink, const TDownloadLimits &limits)
{
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty() || !sink.isWritable())
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // With this policy Qt holds each redirection until redirectAllowed is emitted, which gives the
    // handler below its chance to refuse.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(std::max(0, limits.maxRedirects));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Wurzelhain/") + kProgramVersionText);
    QNetworkReply *reply = manager.get(request);

    bool failed = false;
    qint64 received = 0;
    QUrl current = url;
    QEventLoop loop;
    QTimer total;
    total.setSingleShot(true);
    QTimer stall;
    stall.setSingleShot(true);
    // Aborting also makes the reply emit finished, and that ends the event loop.
    const auto abort = [&] {
        failed = true;
        reply->abort();
    };
    // The size is checked before writing, so the sink never receives more than maxBytes. A short
    // write, as on a full disk, counts as failure.
    const auto take = [&](const QByteArray &chunk) {
        received += chunk.size();
        if (received > limits.maxBytes || sink.write(chunk) != chunk.size())
            return false;
        return true;
    };
    QObject::connect(&total, &QTimer::timeout, &loop, abort);
    QObject::connect(&stall, &QTimer::timeout, &loop, abort);
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl &next) {
        if (!isWebScheme(next) || (limits.keepHttps && isHttps(current) && !isHttps(next))) {
            abort();
            return;
        }
        // Remembering each hop makes keepHttps work along a chain: http to https is followed, but
        // a later step back to http is refused.
        current = next;
        emit reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Each arrival of data starts the stall time anew; the total time is started once and runs
        // on.
        if (limits.stallMs > 0)
            stall.start(limits.stallMs);
        if (!take(reply->readAll()))
            abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (limits.timeoutMs > 0)
        total.start(limits.timeoutMs);
    if (limits.stallMs > 0)
        stall.start(limits.stallMs);
    // If the reply had already finished, its signal would be past and nothing would quit the loop.
    // User input is held back while waiting, so no other action can be started from the window.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = !failed && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    // Data that came with the end of the reply may still be unread; it goes through the same size
    // and write checks.
    if (ok)
        ok = take(reply->readAll());
    reply->deleteLater();
    return ok;
}

bool DownloadToBytes(const QUrl &url, QByteArray &bytes, int timeoutMs)
{
    bytes.clear();
    TDownloadLimits limits;
    limits.timeoutMs = 0;
    // The time-out limits silence, not the whole transfer: an answer that keeps arriving may take
    // longer than timeoutMs. Negative values count as 0, no limit.
    limits.stallMs = std::max(0, timeoutMs);
    limits.maxRedirects = 50;
    limits.keepHttps = true;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool ok = FetchHttp(url, buffer, limits);
    buffer.close();
    if (!ok)
        bytes.clear();
    return ok;
}

bool IsSecureOrLocalUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // Only a literal address can match; a host name gives a null address, as no name is looked up
    // here.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString DownloadFileToFolder(const QString &url, const QString &folder)
{
    TWaitCursor cursor;
    const QString name = ExtractNamePart(url);
    const qsizetype dot = url.lastIndexOf(u'.');
    // Everything after the last dot counts, so a query behind the file name is part of the
    // extension and has to pass the comparison too.
    const QString extension = dot < 0 ? QString() : url.mid(dot);
    if (extension.isEmpty() || SanitizeFileName(extension) != extension || name.isEmpty())
        return QString();
    const QString fileName = SanitizeFileName(name);
    // These two names would mean the folder itself or its parent instead of a file in it.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    const QString path = CombinePath(folder, fileName);

    // A temporary file beside the target that replaces it only when complete.
    TDownloadLimits limits;
    limits.timeoutMs = 0; // an installer may take long on a slow line
    limits.maxRedirects = 50;
    limits.keepHttps = true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The commit is reached only after a complete fetch; otherwise a file already at the target
    // stays untouched.
    if (!FetchHttp(QUrl(url), file, limits) || !CommitSaveFile(file)) {
        file.cancelWriting();
        return QString();
    }
    return path;
}
