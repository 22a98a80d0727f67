#include "foundation/HttpDownload.h"

#include "foundation/WaitCursor.h"

#include "foundation/AppFolders.h"
#include "foundation/CommonHelpers.h"
#include "foundation/FileHelpers.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

bool DownloadToBytes(const QUrl &url, QByteArray &bytes, int timeoutMs)
{
    bytes.clear();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Wurzelhain/") + kProgramVersionText);
    if (timeoutMs > 0)
        request.setTransferTimeout(timeoutMs);

    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (ok)
        bytes = reply->readAll();
    delete reply;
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
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString DownloadFileToFolder(const QString &url, const QString &folder)
{
    TWaitCursor cursor;
    const QString name = ExtractNamePart(url);
    const qsizetype dot = url.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : url.mid(dot);
    if (extension.isEmpty() || SanitizeFileName(extension) != extension || name.isEmpty())
        return QString();
    const QString fileName = SanitizeFileName(name);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    const QString path = CombinePath(folder, fileName);

    QByteArray bytes;
    if (!DownloadToBytes(QUrl(url), bytes, 0))
        return QString();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return path;
}
