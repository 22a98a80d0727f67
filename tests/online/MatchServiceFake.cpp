#include "MatchServiceFake.h"

#include "localisation/Settings.h"
#include "online/Crypt.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QUrlQuery>

namespace wzhtest
{

MatchServiceFake::MatchServiceFake()
{
    m_default = Found(0, 0);
    m_server.setHandler([this](const TinyHttpServer::Request &request) { return serve(request); });
}

QString MatchServiceFake::Address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
}

TMatchServiceConfig MatchServiceFake::Config() const
{
    TMatchServiceConfig config;
    config.Endpoint = Address();
    config.TokenVersion = QStringLiteral("1");
    config.Credential1 = QStringLiteral("partner");
    config.Credential2 = QStringLiteral("4711");
    config.FixedField1 = QStringLiteral("0");
    config.FixedField2 = QStringLiteral("3600");
    config.Secret = Secret;
    config.ConnectTimeoutMs = 2000;
    config.ReadTimeoutMs = 300;
    return config;
}

void MatchServiceFake::Configure() const
{
    const TMatchServiceConfig config = Config();
    TMatchServiceSettings &s = MatchServiceSettings();
    s.Endpoint = config.Endpoint;
    s.WebAddress = config.Endpoint;
    s.TokenVersion = config.TokenVersion;
    s.Credential1 = config.Credential1;
    s.Credential2 = config.Credential2;
    s.TokenField1 = config.FixedField1;
    s.TokenField2 = config.FixedField2;
    s.Secret = config.Secret;
    MatchServiceTimeouts().ConnectMs = config.ConnectTimeoutMs;
    MatchServiceTimeouts().ReadMs = config.ReadTimeoutMs;
}

QByteArrayList MatchServiceFake::Bodies() const
{
    QByteArrayList bodies;
    for (const auto &request : m_server.received())
        bodies << request.body;
    return bodies;
}

QByteArray MatchServiceFake::LastTarget() const
{
    return m_server.received().isEmpty() ? QByteArray() : m_server.received().last().target;
}

MatchServiceFake::Answer MatchServiceFake::Found(int records, int smart, const QByteArray &factors) const
{
    QJsonObject root;
    root[QStringLiteral("link")] = Address() + QStringLiteral("/matches/result?id=1");
    if (records >= 0)
        root[QStringLiteral("record_matches")] = QJsonObject{{QStringLiteral("pending"), records}};
    if (smart >= 0)
        root[QStringLiteral("smart_matches")] = QJsonObject{{QStringLiteral("pending"), smart}};
    QByteArray body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    if (!factors.isEmpty()) {
        body.chop(1);
        body += ",\"aggregate_value_add\":{\"all\":{\"factors\":" + factors + "}}}";
    }
    Answer answer;
    answer.body = body;
    answer.headers = "Content-Type: application/json; charset=utf-8\r\n";
    return answer;
}

MatchServiceFake::Answer MatchServiceFake::serve(const TinyHttpServer::Request &request)
{
    const QUrl url(QString::fromLatin1(request.target));
    const QByteArray md5 = QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toHex();
    if (request.method != "POST" ||
        url.path() != QStringLiteral("/matchingrequest-") + QString::fromLatin1(md5))
        return Status(404);
    // The token: the fields, a dot and the HMAC-MD5 of the fields under the secret.
    const QByteArray token =
        QUrlQuery(url).queryItemValue(QStringLiteral("bearer_token"), QUrl::FullyDecoded).toUtf8();
    const qsizetype dot = token.lastIndexOf('.');
    const QByteArray fields = token.left(dot);
    const QByteArray expected =
        QMessageAuthenticationCode::hash(fields, Secret, QCryptographicHash::Md5).toHex();
    if (dot < 0 || token.mid(dot + 1) != expected || fields.split('.').size() != 6)
        return Status(401);

    const QString id =
        QJsonDocument::fromJson(request.body).object().value(QStringLiteral("individual_id")).toString();
    m_asked << id;
    if (m_hook)
        m_hook(id);
    if (auto it = m_sequences.find(id); it != m_sequences.end() && !it->isEmpty())
        return it->size() > 1 ? it->takeFirst() : it->first();
    return m_answers.value(id, m_default);
}

} // namespace wzhtest
