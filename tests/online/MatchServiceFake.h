// A stand-in for the outside matching service on 127.0.0.1: it checks every request as the
// service does (the path carries the MD5 of the body, the bearer token the HMAC-MD5 of its
// fields under the test secret; 401 otherwise) and answers from a script keyed by the
// person's "individual_id", with a default answer for everybody else.
#pragma once

#include "common/TinyHttpServer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>

#include <functional>

struct TMatchServiceConfig;

namespace wzhtest
{

class MatchServiceFake
{
public:
    using Answer = TinyHttpServer::Answer;
    static constexpr const char *Secret = "test-secret";

    MatchServiceFake();

    /// The configuration that reaches this fake (short time-outs).
    TMatchServiceConfig Config() const;
    /// Puts the fake's endpoint, credentials and secret into the service's configuration.
    void Configure() const;
    /// "http://127.0.0.1:<port>"
    QString Address() const;

    /// The answer for one person (by "individual_id"); answered for every request of it.
    void Script(const QString &id, const Answer &answer)
    {
        m_sequences.remove(id);
        m_answers[id] = answer;
    }
    /// Answers in turn for one person; the last one stays.
    void ScriptSequence(const QString &id, const QList<Answer> &answers) { m_sequences[id] = answers; }
    /// The answer for persons without a script.
    void SetDefault(const Answer &answer) { m_default = answer; }
    /// Runs before a request of the person is answered.
    void OnRequest(std::function<void(const QString &id)> hook) { m_hook = std::move(hook); }

    /// The ids asked for, in order (requests that passed the checks).
    const QStringList &Asked() const { return m_asked; }
    /// Every request received, also refused ones.
    int Requests() const { return int(m_server.received().size()); }
    /// The bodies received, in order.
    QByteArrayList Bodies() const;
    QByteArray LastTarget() const;

    /// 200 with the counts (-1 leaves the member out), reasons and a link on the fake's host.
    Answer Found(int records, int smart, const QByteArray &factors = QByteArray()) const;

private:
    Answer serve(const TinyHttpServer::Request &request);

    TinyHttpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, QList<Answer>> m_sequences;
    Answer m_default;
    std::function<void(const QString &id)> m_hook;
    QStringList m_asked;
};

/// An answer of a status alone.
inline TinyHttpServer::Answer Status(int status)
{
    TinyHttpServer::Answer answer;
    answer.status = status;
    answer.body = "{}";
    return answer;
}

} // namespace wzhtest
