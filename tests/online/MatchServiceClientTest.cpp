// The match service client against a stand-in service on 127.0.0.1: the signed request, the
// answer members, and every failure reported as the status the callers act on.
#include "online/Crypt.h"

#include "MatchServiceFake.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTcpServer>
#include <QUrlQuery>

namespace
{

using wzhtest::MatchServiceFake;
using wzhtest::Status;

const QString Body =
    QStringLiteral("{\r\n  \"individual_id\" : \"P1\",\r\n  \"last_name\" : \"Łukasz\"\r\n}");

struct TReply {
    int status = 0;
    QByteArray link;
    int records = 0;
    int smart = 0;
    QByteArray reasons;
};

TReply ask(const TMatchServiceConfig &config, const QString &body = Body)
{
    TReply r;
    r.status = GetMyHeritageJsonData(config, body, r.link, r.records, r.smart, r.reasons);
    return r;
}

TEST(MatchServiceClient, AnswersAndFailuresAsTheCallersSeeThem)
{
    MatchServiceFake service;
    MatchServiceFake::Answer silent;
    silent.silent = true;
    MatchServiceFake::Answer hangUp;
    hangUp.hangUp = true;
    MatchServiceFake::Answer empty;
    empty.body.clear();
    MatchServiceFake::Answer partial;
    partial.body = "{\"link\":\"x\",\"record_matches\":{\"pending\":4}, \"smart_m";
    MatchServiceFake::Answer broken;
    broken.body = "{\"link\":\"x,y\", \"record_matches\":{\"pending\":4,,}, \"smart_matches\":{\"pending\":1}}";

    struct Case {
        const char *what;
        MatchServiceFake::Answer answer;
        int status, records, smart;
        QByteArray reasons;
        bool hasLink;
    };
    const QByteArray factors = R"([{"modifier":"A","name":"B"},{"modifier":"Ł","name":"łódź"}])";
    const Case cases[] = {
        {"counts and reasons", service.Found(3, 2, factors), 200, 3, 2, "A B,Ł łódź", true},
        {"smart matches missing", service.Found(3, -1), 200, 3, -1, {}, true},
        {"an empty object", Status(200), 200, -1, -1, {}, false},
        {"an empty body", empty, 200, -1, -1, {}, false},
        {"a cut-off answer gives what came before the cut", partial, 200, 4, -1, {}, true},
        {"a fault inside a member ends the reading there", broken, 200, -1, -1, {}, true},
        {"busy", Status(429), 429, -1, -1, {}, false},
        {"not found", Status(404), 404, -1, -1, {}, false},
        {"server error", Status(500), -1, -1, -1, {}, false},
        {"silence past the read time-out", silent, 429, -1, -1, {}, false},
        {"connection closed without answer", hangUp, 429, -1, -1, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        service.Script(QStringLiteral("P1"), c.answer);
        const TReply r = ask(service.Config());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.records, c.records);
        EXPECT_EQ(r.smart, c.smart);
        EXPECT_EQ(r.reasons, c.reasons);
        EXPECT_EQ(!r.link.isEmpty(), c.hasLink);
    }
    // Every case reached the service (a connection closed without answer is tried once more).
    EXPECT_GE(service.Asked().size(), std::size(cases));
}

TEST(MatchServiceClient, SignsEveryRequestAndRefusesWhatWouldLeakTheToken)
{
    MatchServiceFake service;
    // A wrong secret is refused by the service.
    TMatchServiceConfig wrong = service.Config();
    wrong.Secret = "guessed";
    EXPECT_EQ(ask(wrong).status, 401);

    // A redirect within the service is followed with the same body; one to another host is not.
    MatchServiceFake::Answer moved = Status(307);
    moved.headers = "Location: /matchingrequest-moved\r\n";
    service.ScriptSequence(QStringLiteral("P1"), {moved, service.Found(1, 0)});
    EXPECT_EQ(ask(service.Config()).status, 404); // the moved path carries no digest: refused there
    EXPECT_TRUE(service.LastTarget().startsWith("/matchingrequest-moved"));
    const int before = service.Requests();
    MatchServiceFake::Answer away = Status(302);
    away.headers = "Location: http://localhost:1/matchingrequest-x\r\n";
    service.Script(QStringLiteral("P1"), away);
    EXPECT_EQ(ask(service.Config()).status, -1);
    EXPECT_EQ(service.Requests(), before + 1);

    // Nothing is sent to a plain http address of another computer, nor without credentials.
    TMatchServiceConfig remote = service.Config();
    remote.Endpoint = QStringLiteral("http://192.0.2.1");
    EXPECT_EQ(MissingMatchServiceSettings(remote), QStringList{QStringLiteral("MatchServiceNoEndpoint")});
    EXPECT_EQ(ask(remote).status, -1);
    TMatchServiceConfig bare;
    EXPECT_EQ(MissingMatchServiceSettings(bare).size(), 3);
    EXPECT_EQ(service.Requests(), before + 1);

    // A refused connection is no connection.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    TMatchServiceConfig gone = service.Config();
    gone.Endpoint = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(ask(gone).status, -1);
}

TEST(MatchServiceClient, SameBodySamePathTokenDiffersOnlyInTimeAndSignature)
{
    const TMatchServiceConfig config = MatchServiceFake().Config();
    const QByteArray body = Body.toUtf8();
    const QUrl first = MatchRequestUrl(config, body, 1700000000);
    const QUrl second = MatchRequestUrl(config, body, 1700000042);
    EXPECT_EQ(first.path(), second.path());
    EXPECT_EQ(first.path(),
              QStringLiteral("/matchingrequest-") +
                  QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex()));
    const QByteArrayList a = MatchBearerToken(config, 1700000000).split('.');
    const QByteArrayList b = MatchBearerToken(config, 1700000042).split('.');
    ASSERT_EQ(a.size(), 7);
    EXPECT_EQ(a.mid(0, 3), (QByteArrayList{"1", "partner", "4711"}));
    EXPECT_EQ(a[3], "1700000000");
    EXPECT_EQ(a.mid(4, 2), (QByteArrayList{"0", "3600"}));
    EXPECT_EQ(a[6].size(), 32);
    EXPECT_EQ(b[3], "1700000042");
    EXPECT_NE(a[6], b[6]);
    EXPECT_EQ(QUrlQuery(first).queryItemValue(QStringLiteral("bearer_token")).toUtf8(),
              MatchBearerToken(config, 1700000000));
}

} // namespace
