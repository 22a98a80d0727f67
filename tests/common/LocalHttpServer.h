// A tiny HTTP server on 127.0.0.1 for tests of the program's downloads: it answers GET
// requests from a table of paths and records every path asked for. It runs on the test's
// thread, so it answers while the code under test waits in its own event loop.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace wzhtest
{

class LocalHttpServer : public QObject
{
public:
    struct Response {
        int status = 200;
        QByteArray body;
    };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    /// "http://127.0.0.1:<port>" without a trailing slash.
    QByteArray baseUrl() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }

    void serve(const QByteArray &path, const QByteArray &body, int status = 200)
    {
        m_routes[path] = {status, body};
    }
    /// The paths requested so far, oldest first.
    const QList<QByteArray> &requests() const { return m_requests; }

private:
    void onData(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QByteArray path = requestLine.value(1);
        m_buffers.remove(socket);
        m_requests << path;
        const Response response = m_routes.value(path, Response{404, "not found"});
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) +
                           (response.status == 200 ? " OK" : " Error") + "\r\nContent-Type: text/plain\r\n" +
                           "Content-Length: " + QByteArray::number(response.body.size()) +
                           "\r\nConnection: close\r\n\r\n" + response.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Response> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_requests;
};

} // namespace wzhtest
