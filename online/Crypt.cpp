#include "online/Crypt.h"

#include "foundation/HttpDownload.h"
#include "foundation/IniValues.h"
#include "localisation/LangTexts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace
{

constexpr int kMaxRedirects = 5;

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

/// A member read as an integer the way the answer carries counts: a number, or a text of digits.
int integerMember(const QJsonObject &object, const char *name, int missing)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isDouble())
        return value.toInt(missing);
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    return ok ? number : missing;
}

} // namespace

QUrl MatchServiceUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && IsSecureOrLocalUrl(url) ? url : QUrl();
}

TMatchServiceTimeouts &MatchServiceTimeouts()
{
    static TMatchServiceTimeouts timeouts;
    return timeouts;
}

namespace
{

TMatchServiceSettings readMatchServiceSettings()
{
    const auto text = [](const char *key) {
        return QString::fromUtf8(ReadIniString("InternetSearch", key, QByteArray())).trimmed();
    };
    TMatchServiceSettings s;
    s.Endpoint = text("MyHeritageEndpoint");
    s.WebAddress = text("MyHeritageWebAddress");
    s.TokenVersion = text("MyHeritageTokenVersion");
    s.Credential1 = text("MyHeritageCredential1");
    s.Credential2 = text("MyHeritageCredential2");
    s.TokenField1 = text("MyHeritageTokenField1");
    s.TokenField2 = text("MyHeritageTokenField2");
    s.Secret = ReadIniString("InternetSearch", "MyHeritageSecret", QByteArray());
    return s;
}

} // namespace

TMatchServiceSettings &MatchServiceSettings()
{
    static TMatchServiceSettings settings = readMatchServiceSettings();
    return settings;
}

void LoadMatchServiceSettings()
{
    MatchServiceSettings() = readMatchServiceSettings();
}

TMatchServiceConfig MatchServiceConfigFromSettings()
{
    const TMatchServiceSettings &s = MatchServiceSettings();
    TMatchServiceConfig config;
    config.Endpoint = s.Endpoint;
    config.TokenVersion = s.TokenVersion;
    config.Credential1 = s.Credential1;
    config.Credential2 = s.Credential2;
    config.FixedField1 = s.TokenField1;
    config.FixedField2 = s.TokenField2;
    config.Secret = s.Secret;
    config.ConnectTimeoutMs = MatchServiceTimeouts().ConnectMs;
    config.ReadTimeoutMs = MatchServiceTimeouts().ReadMs;
    return config;
}

QStringList MissingMatchServiceSettings(const TMatchServiceConfig &config)
{
    QStringList missing;
    if (MatchServiceUrl(config.Endpoint).isEmpty())
        missing << QStringLiteral("MatchServiceNoEndpoint");
    if (config.Credential1.trimmed().isEmpty() || config.Credential2.trimmed().isEmpty())
        missing << QStringLiteral("MatchServiceNoCredentials");
    if (config.Secret.isEmpty())
        missing << QStringLiteral("MatchServiceNoSecret");
    return missing;
}

QString MissingMatchServiceText(const TMatchServiceConfig &config)
{
    const QStringList missing = MissingMatchServiceSettings(config);
    if (missing.isEmpty())
        return QString();
    QString text = GetLangText("MatchServiceNotConfigured");
    for (const QString &key : missing)
        text += u'\n' + GetLangText(key.toLatin1().constData());
    return text;
}

qint64 LocalClockSeconds()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

QByteArray MatchBearerToken(const TMatchServiceConfig &config, qint64 localSeconds)
{
    const QByteArray text = QStringList{config.TokenVersion,           config.Credential1, config.Credential2,
                                        QString::number(localSeconds), config.FixedField1, config.FixedField2}
                                .join(u'.')
                                .toUtf8();
    const QByteArray signature =
        QMessageAuthenticationCode::hash(text, config.Secret, QCryptographicHash::Md5).toHex();
    return text + '.' + signature;
}

QUrl MatchRequestUrl(const TMatchServiceConfig &config, const QByteArray &utf8Body, qint64 localSeconds)
{
    QUrl url = MatchServiceUrl(config.Endpoint);
    if (url.isEmpty())
        return url;
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    path += QStringLiteral("matchingrequest-") +
            QString::fromLatin1(QCryptographicHash::hash(utf8Body, QCryptographicHash::Md5).toHex());
    url.setPath(path);
    url.setQuery(QStringLiteral("bearer_token=") +
                 QString::fromLatin1(QUrl::toPercentEncoding(MatchBearerToken(config, localSeconds))));
    return url;
}

namespace
{
// The end of the JSON string that opens at `at` (just behind its closing quote); -1 when cut off.
qsizetype cryptStringEnd(const QByteArray &text, qsizetype at)
{
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return -1;
}

// The end of the JSON value that starts at `at`: the comma or closing brace behind it at the
// outer level; -1 when the text ends first.
qsizetype cryptValueEnd(const QByteArray &text, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = cryptStringEnd(text, i);
            if (i < 0)
                return -1;
            --i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        } else if ((c == ',' || c == '}') && depth == 0) {
            return i;
        }
    }
    return -1;
}

qsizetype cryptSkipBlanks(const QByteArray &text, qsizetype at)
{
    while (at < text.size() && QChar::isSpace(uchar(text[at])))
        ++at;
    return at;
}

// The members of the answer's outer object in the order sent, up to the first fault: a cut-off
// or malformed answer still gives what stood before the fault.
QJsonObject cryptLeadingMembers(const QByteArray &text)
{
    QJsonObject members;
    qsizetype at = cryptSkipBlanks(text, 0);
    if (at >= text.size() || text[at] != '{')
        return members;
    for (at = cryptSkipBlanks(text, at + 1); at < text.size() && text[at] == '"';) {
        const qsizetype keyEnd = cryptStringEnd(text, at);
        const qsizetype colon = keyEnd < 0 ? -1 : cryptSkipBlanks(text, keyEnd);
        if (colon < 0 || colon >= text.size() || text[colon] != ':')
            break;
        const qsizetype valueEnd = cryptValueEnd(text, colon + 1);
        if (valueEnd < 0)
            break;
        QJsonParseError error;
        const QJsonDocument pair = QJsonDocument::fromJson(
            '{' + text.mid(at, colon - at) + ':' + text.mid(colon + 1, valueEnd - colon - 1) + '}', &error);
        if (error.error != QJsonParseError::NoError)
            break;
        const QJsonObject one = pair.object();
        for (auto it = one.begin(); it != one.end(); ++it)
            members.insert(it.key(), it.value());
        if (text[valueEnd] == '}')
            break;
        at = cryptSkipBlanks(text, valueEnd + 1);
    }
    return members;
}
} // namespace

void ReadMatchAnswer(const QByteArray &text, TMatchAnswer &answer)
{
    const QJsonObject root = cryptLeadingMembers(text);
    answer.Link = root.value(QLatin1String("link")).toString().toUtf8();
    if (root.contains(QLatin1String("record_matches")))
        answer.RecordCount =
            integerMember(root.value(QLatin1String("record_matches")).toObject(), "pending", 0);
    if (root.contains(QLatin1String("smart_matches")))
        answer.SmartCount =
            integerMember(root.value(QLatin1String("smart_matches")).toObject(), "pending", 0);
    const QJsonArray factors = root.value(QLatin1String("aggregate_value_add"))
                                   .toObject()
                                   .value(QLatin1String("all"))
                                   .toObject()
                                   .value(QLatin1String("factors"))
                                   .toArray();
    QString reasons;
    for (const QJsonValue &factor : factors) {
        const QJsonObject item = factor.toObject();
        if (!reasons.isEmpty())
            reasons += u',';
        reasons += item.value(QLatin1String("modifier")).toString() + u' ' +
                   item.value(QLatin1String("name")).toString();
    }
    answer.Reasons = reasons.toUtf8();
}

// ---- one request

TMatchRequest::TMatchRequest(const TMatchServiceConfig &config, const QString &body, QObject *parent)
    : QObject(parent), m_config(config), m_body(body.toUtf8()), m_manager(new QNetworkAccessManager(this)),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TMatchRequest::onTimeout);
}

TMatchRequest::~TMatchRequest()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void TMatchRequest::Start()
{
    const QUrl url = MatchRequestUrl(m_config, m_body, LocalClockSeconds());
    if (url.isEmpty() || !MissingMatchServiceSettings(m_config).isEmpty()) {
        QTimer::singleShot(0, this, [this] { finish(-1); });
        return;
    }
    m_origin = url;
    post(url);
}

void TMatchRequest::post(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    m_reply = m_manager->post(request, m_body);
    // The connection time-out runs until the body went out; then the read time-out runs
    // again whenever answer data arrives.
    m_timer->start(std::max(1, m_config.ConnectTimeoutMs));
    const auto dataArrived = [this] { m_timer->start(std::max(1, m_config.ReadTimeoutMs)); };
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this, dataArrived](qint64 sent, qint64 total) {
        if (sent > 0 && sent == total)
            dataArrived();
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, dataArrived);
    connect(m_reply, &QNetworkReply::downloadProgress, this, dataArrived);
    connect(m_reply, &QNetworkReply::finished, this, &TMatchRequest::onFinished);
}

void TMatchRequest::onTimeout()
{
    m_timedOut = true;
    if (m_reply)
        m_reply->abort();
}

void TMatchRequest::Abort()
{
    if (m_done)
        return;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    finish(-1);
}

void TMatchRequest::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply || m_done)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    m_timer->stop();
    if (m_timedOut) {
        finish(429);
        return;
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int http = statusAttribute.isValid() ? statusAttribute.toInt() : -1;
    if (http >= 300 && http < 400) {
        const QUrl next = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location").trimmed()));
        // The bearer token travels in the address: it goes nowhere but to the service itself.
        if (++m_redirects > kMaxRedirects || !next.isValid() || !sameOrigin(next, m_origin)) {
            finish(-1);
            return;
        }
        post(next);
        return;
    }
    if (http >= 500) {
        finish(-1);
        return;
    }
    if (http < 0) {
        // No answer at all: a closed connection reads like a busy service, anything else
        // (refused, unknown host, TLS failure) as no connection.
        finish(reply->error() == QNetworkReply::RemoteHostClosedError ? 429 : -1);
        return;
    }
    if (http >= 200 && http < 300)
        ReadMatchAnswer(reply->readAll(), m_answer);
    finish(http);
}

void TMatchRequest::finish(int status)
{
    if (m_done)
        return;
    m_done = true;
    m_timer->stop();
    m_answer.Status = status;
    emit finished();
}

// ---- the synchronous form

int GetMyHeritageJsonData(const TMatchServiceConfig &config, const QString &body, QByteArray &link,
                          int &recordCount, int &smartCount, QByteArray &reasons)
{
    link.clear();
    reasons.clear();
    recordCount = -1;
    smartCount = -1;
    TMatchRequest request(config, body);
    QEventLoop loop;
    QObject::connect(&request, &TMatchRequest::finished, &loop, &QEventLoop::quit);
    request.Start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const TMatchAnswer &answer = request.Answer();
    link = answer.Link;
    recordCount = answer.RecordCount;
    smartCount = answer.SmartCount;
    reasons = answer.Reasons;
    return answer.Status;
}

int GetMyHeritageJsonData(const QString &body, QByteArray &link, int &recordCount, int &smartCount,
                          QByteArray &reasons)
{
    return GetMyHeritageJsonData(MatchServiceConfigFromSettings(), body, link, recordCount, smartCount,
                                 reasons);
}
