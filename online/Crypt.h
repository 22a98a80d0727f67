// The client of the outside matching service: one JSON match request posted to the service
// with a signed bearer token, and the four values of its answer the program uses (result
// link, record and smart match counts, reasons). The endpoint, the token's credentials and
// its HMAC secret are settings of the installation (section "InternetSearch"), never built in.
// Requests go only to https, or to http on this computer; redirects are followed only within
// the same origin, since the token travels in the address.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

/// The service's configuration of this installation, keys of section "InternetSearch" of the
/// settings file, all empty when not set: the endpoint (MyHeritageEndpoint, scheme and host),
/// the web address of the result and privacy pages (MyHeritageWebAddress), the fields of the
/// bearer token (MyHeritageTokenVersion, MyHeritageCredential1, MyHeritageCredential2,
/// MyHeritageTokenField1, MyHeritageTokenField2) and its HMAC secret (MyHeritageSecret). The
/// program only reads them; the settings file is kept readable by its owner alone, and the
/// secret is never logged or shown.
struct TMatchServiceSettings {
    QString Endpoint;
    QString WebAddress;
    QString TokenVersion;
    QString Credential1;
    QString Credential2;
    QString TokenField1;
    QString TokenField2;
    QByteArray Secret;
};
/// The configuration, read from the settings file on first use (tests set it directly).
TMatchServiceSettings &MatchServiceSettings();
/// Reads the configuration from the settings file again.
void LoadMatchServiceSettings();

/// Everything one request needs besides its body.
struct TMatchServiceConfig {
    QString Endpoint;     ///< scheme and host (and an optional path prefix) of the service
    QString TokenVersion; ///< first field of the bearer token
    QString Credential1;  ///< the client's two credential fields
    QString Credential2;
    QString FixedField1; ///< the two fixed numeric fields that end the token's text
    QString FixedField2;
    QByteArray Secret;            ///< HMAC-MD5 key of the token
    int ConnectTimeoutMs = 10000; ///< until the service accepted the connection
    int ReadTimeoutMs = 5000;     ///< without any answer data after that
};

/// Time-outs used for requests built from the settings, and the background search's wait
/// after a busy answer (tests make them short).
struct TMatchServiceTimeouts {
    int ConnectMs = 10000;
    int ReadMs = 5000;
    int BusyWaitMs = 60000;
};
TMatchServiceTimeouts &MatchServiceTimeouts();

/// A configured address of the service as a URL: https with a host, or http on this computer;
/// empty for anything else.
QUrl MatchServiceUrl(const QString &address);
/// The configuration from MatchServiceSettings() with MatchServiceTimeouts().
TMatchServiceConfig MatchServiceConfigFromSettings();
/// The language keys of what is missing before a request can be sent: "MatchServiceNoEndpoint"
/// (no usable https or local http endpoint), "MatchServiceNoCredentials", "MatchServiceNoSecret".
/// Empty when the configuration is complete.
QStringList MissingMatchServiceSettings(const TMatchServiceConfig &config);
/// The language texts of MissingMatchServiceSettings after "MatchServiceNotConfigured", one a line.
QString MissingMatchServiceText(const TMatchServiceConfig &config);

/// The bearer token for the given time (seconds since 1970 on the local clock): the dot-joined
/// fields and, after a dot, their HMAC-MD5 keyed with the secret as 32 lowercase hex digits.
QByteArray MatchBearerToken(const TMatchServiceConfig &config, qint64 localSeconds);
/// Seconds since 1970 of the local wall clock, as the token carries them.
qint64 LocalClockSeconds();
/// The request address: endpoint, "matchingrequest-" and the MD5 of the body, "?bearer_token=".
QUrl MatchRequestUrl(const TMatchServiceConfig &config, const QByteArray &utf8Body, qint64 localSeconds);

/// The answer of one request. The counts are -1 when the answer does not carry them.
struct TMatchAnswer {
    /// 200 on success; -1: no connection, a refused redirect or a server error (500 and above);
    /// 429: busy, also for a time-out or a connection the service closed; other HTTP statuses as sent.
    int Status = -1;
    QByteArray Link;
    int RecordCount = -1;
    int SmartCount = -1;
    QByteArray Reasons; ///< "modifier name" items joined by commas
};

/// Reads "link", "record_matches.pending", "smart_matches.pending" and the factors of
/// "aggregate_value_add.all" from the answer text (UTF-8) into the answer; a fault ends the
/// reading silently with what was read before it.
void ReadMatchAnswer(const QByteArray &text, TMatchAnswer &answer);

/// One request in flight, answered asynchronously on the thread that made it: `finished` is
/// emitted once, also after Abort (with status -1). The object may be deleted in the slot.
class TMatchRequest : public QObject
{
    Q_OBJECT
public:
    TMatchRequest(const TMatchServiceConfig &config, const QString &body, QObject *parent = nullptr);
    ~TMatchRequest() override;
    /// Starts the post; an unusable endpoint answers -1 at once (from the event loop).
    void Start();
    /// Ends the request at once; `finished` follows with status -1.
    void Abort();
    const TMatchAnswer &Answer() const { return m_answer; }

signals:
    void finished();

private:
    void post(const QUrl &url);
    void onFinished();
    void onTimeout();
    void finish(int status);

    TMatchServiceConfig m_config;
    QByteArray m_body;
    QUrl m_origin;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer = nullptr;
    TMatchAnswer m_answer;
    int m_redirects = 0;
    bool m_timedOut = false;
    bool m_done = false;
};

/// Posts the body and waits for the answer in a local event loop: the synchronous form of the
/// request, for the single lookup. The outputs are cleared (-1 for the counts) first.
int GetMyHeritageJsonData(const TMatchServiceConfig &config, const QString &body, QByteArray &link,
                          int &recordCount, int &smartCount, QByteArray &reasons);
/// The same with the configuration from the settings.
int GetMyHeritageJsonData(const QString &body, QByteArray &link, int &recordCount, int &smartCount,
                          QByteArray &reasons);
