// A small HTTP server on 127.0.0.1 for tests of downloads: answers GET requests from a table
// of paths, in the thread that runs the event loop (the client's blocking wait serves it).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace wzhtest
{

class TinyHttpServer : public QObject
{
public:
    /// One answer: status line code, extra header lines and body. `silent` answers never.
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray headers; ///< "Location: ...\r\n"
        bool silent = false;
    };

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
        if (!buffer.contains("\r\n\r\n"))
            return;
        ++m_requests;
        const QByteArray path = buffer.split(' ').value(1);
        buffer.clear();
        const auto it = m_answers.constFind(path);
        const Answer answer = it == m_answers.cend() ? Answer{404, "not here"} : *it;
        if (answer.silent)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                      " X\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                      "\r\nConnection: close\r\n" + answer.headers + "\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_requests = 0;
};

} // namespace wzhtest
