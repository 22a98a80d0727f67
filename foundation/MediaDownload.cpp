#include "foundation/MediaDownload.h"

#include "foundation/WaitCursor.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaPaths.h"
#include "foundation/TextUtils.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>

namespace
{

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Fetches into the open file; true when the request succeeded and everything was written.
bool fetchInto(const QUrl &url, QFile &file, const TDownloadLimits &limits)
{
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Wurzelhain"));
    QNetworkReply *reply = manager.get(request);

    bool failed = false;
    qint64 written = 0;
    QEventLoop loop;
    QTimer total;
    total.setSingleShot(true);
    QTimer stall;
    stall.setSingleShot(true);
    const auto abort = [&] {
        failed = true;
        reply->abort();
    };
    QObject::connect(&total, &QTimer::timeout, &loop, abort);
    QObject::connect(&stall, &QTimer::timeout, &loop, abort);
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl &next) {
        if (isWebScheme(next))
            emit reply->redirectAllowed();
        else
            abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        stall.start(limits.stallMs);
        const QByteArray chunk = reply->readAll();
        written += chunk.size();
        if (written > limits.maxBytes || file.write(chunk) != chunk.size())
            abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    total.start(limits.timeoutMs);
    stall.start(limits.stallMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const bool ok = !failed && reply->error() == QNetworkReply::NoError;
    if (ok) {
        const QByteArray rest = reply->readAll();
        written += rest.size();
        if (written > limits.maxBytes || file.write(rest) != rest.size())
            failed = true;
    }
    reply->deleteLater();
    return ok && !failed && file.flush();
}

} // namespace

bool DownloadHttpToFile(const QUrl &url, const QString &target, const TDownloadLimits &limits)
{
    if (target.isEmpty() || QFileInfo::exists(target))
        return false;
    QFile file(target);
    if (!file.open(QIODevice::NewOnly))
        return false;
    const bool ok = fetchInto(url, file, limits);
    file.close();
    if (!ok)
        file.remove();
    return ok;
}

QString DownloadMediaUrlToFolder(const QString &url, const QString &folder, const TDownloadLimits &limits)
{
    TWaitCursor wait;
    const QString ext = GetValidFileExt(url);
    if (ext.isEmpty() || SanitizeFileName(ext) != ext || folder.isEmpty())
        return QString();
    const QString name = SanitizeFileName(ExtractNamePart(url));
    if (name.isEmpty())
        return QString();
    const QString localFolder = LocalMediaPath(folder);

    // Into a temporary file beside the target first, so no existing file is touched.
    QTemporaryFile part(CombinePath(localFolder, QStringLiteral(".download-XXXXXX")));
    if (!part.open())
        return QString();
    bool ok = fetchInto(QUrl(url), part, limits);
    if (!ok && QUrl(url).scheme().isEmpty()) { // "www.example.org/a.jpg"
        part.resize(0);
        part.seek(0);
        ok = fetchInto(QUrl(QStringLiteral("http://") + url), part, limits);
    }
    part.close();
    if (!ok)
        return QString();

    QString target = CombinePath(localFolder, name);
    if (QFileInfo::exists(target)) {
        if (AreFilesIdentical(target, part.fileName()))
            return target;
        target = GetUniqueFileName(target);
    }
    if (!part.rename(target))
        return QString();
    part.setAutoRemove(false);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}
