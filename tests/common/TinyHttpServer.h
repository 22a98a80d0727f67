// A small HTTP server on 127.0.0.1 for tests of downloads and posts: answers GET requests from a
// table of paths, or every request (GET or POST with its body) through a handler, in the thread
// that runs the event loop (the client's blocking wait serves it).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <utility>

namespace wzhtest
{

class TinyHttpServer : public QObject
{
public:
    /// One answer: status line code, extra header lines and body. `silent` answers never;
    /// `hangUp` closes the connection without an answer.
    struct Answer {
        Answer(int status = 200, QByteArray body = {}, QByteArray headers = {}, bool silent = false,
               bool hangUp = false)
            : status(status), body(std::move(body)), headers(std::move(headers)), silent(silent), hangUp(hangUp)
        {
        }
        int status;
        QByteArray body;
        QByteArray headers; ///< "Location: ...\r\n"
        bool silent;
        bool hangUp;
    };
    /// One request as received: method, target (path and query) and body.
    struct Request {
        QByteArray method;
        QByteArray target;
        QByteArray body;
    };
    using Handler = std::function<Answer(const Request &)>;

    TinyHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
    }

    void set(const QByteArray &path, const Answer &answer) { m_answers[path] = answer; }
    /// Answers every request through the handler instead of the table.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    /// Every request received so far, oldest first.
    const QList<Request> &received() const { return m_received; }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QString::fromLatin1(path));
    }
    int requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray &line : buffer.left(headerEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return; // the body is still coming
        ++m_requests;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const Request request{requestLine.value(0), requestLine.value(1), buffer.mid(headerEnd + 4, length)};
        m_received.append(request);
        const QByteArray path = request.target;
        buffer.clear();
        const auto it = m_answers.constFind(path);
        const Answer answer = m_handler                ? m_handler(request)
                              : it == m_answers.cend() ? Answer{404, "not here"}
                                                       : *it;
        if (answer.silent)
            return;
        if (answer.hangUp) {
            socket->abort();
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                      " X\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                      "\r\nConnection: close\r\n" + answer.headers + "\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_received;
    Handler m_handler;
    int m_requests = 0;
};

} // namespace wzhtest
