/*
 * Stands in for an HTTPS proxy and the site behind it: it accepts a CONNECT line in clear, then
 * plays the TLS server itself on the same socket and answers from scripted routes. The listener,
 * its sockets and their connections live on one worker thread, while the test calls in from its
 * own, so the routes and recorded lines they share are guarded by `m_mutex`. Construction returns
 * only after the attempt to listen, when the port is known. Destruction aborts the sockets on
 * their thread before stopping it.
 */
#include "HttpsTunnelServer.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

// Accepts connections on the server's thread and hands each to a tunnel connection.
class HttpsTunnelListener : public QTcpServer
{
public:
    // The key must be an elliptic-curve key in PEM form, because the algorithm is named here and
    // not detected.
    HttpsTunnelListener(HttpsTunnelServer &server, QByteArray certificatePem, QByteArray keyPem)
        : m_server(server), m_certificate(certificatePem, QSsl::Pem), m_key(keyPem, QSsl::Ec, QSsl::Pem)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    HttpsTunnelServer &m_server;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

namespace {

// Largest single write of a body; twice this much queued data makes `sendMore` pause.
constexpr qint64 tunnelWriteBytes = 256 * 1024;

// One client: the CONNECT line in clear, then one request over TLS and its response.
class HttpsTunnelConnection : public QObject
{
public:
    // The socket is the parent, so its deletion after disconnecting also deletes this object;
    // nothing else owns it.
    HttpsTunnelConnection(HttpsTunnelServer &server, QSslSocket *socket) : QObject(socket), m_server(server), m_socket(socket)
    {
        connect(socket, &QSslSocket::readyRead, this, [this] { read(); });
        // Resumes a response that paused on a full queue, or a reset that waits for the queue to
        // drain.
        connect(socket, &QSslSocket::encryptedBytesWritten, this, [this] { sendMore(); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QSslSocket::sslErrors, this, [] {});
    }

private:
    // Data may arrive in fragments, so input gathers until a blank line ends a head. The first
    // head is taken as the CONNECT, a later one as a request; a request body is not interpreted.
    void read()
    {
        m_input.append(m_socket->readAll());
        const qsizetype end = m_input.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = m_input.left(end);
        m_input.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        if (!m_tunnelled) {
            m_tunnelled = true;
            m_server.recordConnect(lines.first().trimmed());
            // This answer has to be written before encryption starts, since the client expects it
            // in clear and begins its handshake only afterwards.
            m_socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
            m_socket->startServerEncryption();
            return;
        }
        HttpsTunnelServer::Request request;
        request.line = lines.first().trimmed();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            // Splits at the first colon only, so "Host: a:80" gives "Host" and "a:80"; a line
            // without a name before the colon is dropped.
            if (colon > 0)
                request.headers.append({lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
        }
        const QList<QByteArray> words = request.line.split(' ');
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1": the query stays in the path, so a route must
        // include it.
        const QByteArray path = words.size() > 1 ? words.at(1) : QByteArray();
        // Recorded before answering, so a test that has seen the response also finds the request.
        m_server.recordRequest(request);
        respond(m_server.responseFor(path).value_or(HttpsTunnelServer::Response{404, {}, "not found", {}, {}, {}}));
    }

    void respond(HttpsTunnelServer::Response response)
    {
        m_response = std::move(response);
        m_bodyBytes = m_response.generatedBytes.value_or(m_response.body.size());
        // The head still announces the full length. With a body of 1000 bytes and `resetAfter`
        // 100, the client is promised 1000 and gets 100. If both are set, `stallAfter` decides the
        // amount.
        m_limit = m_response.stallAfter.value_or(m_response.resetAfter.value_or(m_bodyBytes));
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_response.status) + " Scripted\r\nContent-Length: "
                          + QByteArray::number(m_bodyBytes) + "\r\nConnection: close\r\n";
        for (const auto &[name, value] : std::as_const(m_response.headers))
            head += name + ": " + value + "\r\n";
        m_socket->write(head + "\r\n");
        m_responding = true;
        sendMore();
    }

    void sendMore()
    {
        // Bytes-written signals can come before there is a response to send.
        if (!m_responding)
            return;
        // Keeps a large generated body from piling up in memory: new pieces are added only while
        // less than 512 KiB is queued, counting plain and encrypted bytes.
        while (m_sent < m_limit && m_socket->encryptedBytesToWrite() + m_socket->bytesToWrite() < 2 * tunnelWriteBytes) {
            const qint64 take = std::min(tunnelWriteBytes, m_limit - m_sent);
            if (m_response.generatedBytes) {
                QByteArray piece(take, Qt::Uninitialized);
                // Each byte depends on its offset in the whole body, so the content is the same
                // however it is cut into pieces.
                for (qint64 i = 0; i < take; ++i)
                    piece[i] = HttpsTunnelServer::generatedByte(m_sent + i);
                m_socket->write(piece);
            } else {
                m_socket->write(m_response.body.mid(m_sent, take));
            }
            m_sent += take;
        }
        if (m_sent < m_limit || m_finished)
            return;
        if (m_response.resetAfter) {
            // `abort` discards queued data, so the reset waits until the head and the allowed
            // bytes have left; the next bytes-written signal comes back here.
            if (m_socket->encryptedBytesToWrite() + m_socket->bytesToWrite() > 0)
                return;
            m_finished = true;
            m_socket->abort();
        } else if (!m_response.stallAfter) {
            // Unlike `abort`, this lets queued data go out first. A stalled response takes neither
            // branch and leaves the connection open.
            m_finished = true;
            m_socket->disconnectFromHost();
        }
    }

    HttpsTunnelServer &m_server;
    QSslSocket *m_socket;
    QByteArray m_input;
    bool m_tunnelled = false;
    bool m_responding = false;
    bool m_finished = false;
    HttpsTunnelServer::Response m_response;
    qint64 m_bodyBytes = 0;
    qint64 m_limit = 0;
    qint64 m_sent = 0;
};

} // namespace

void HttpsTunnelListener::incomingConnection(qintptr descriptor)
{
    // Being a child of the listener puts the socket on its thread and lets the server's destructor
    // find it.
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    new HttpsTunnelConnection(m_server, socket);
}

bool HttpsTunnelServer::Request::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

HttpsTunnelServer::HttpsTunnelServer(QByteArray certificatePem, QByteArray keyPem) : m_thread(std::make_unique<QThread>())
{
    // Created without a parent, because Qt does not move an object with a parent to another
    // thread.
    m_listener = new HttpsTunnelListener(*this, std::move(certificatePem), std::move(keyPem));
    m_listener->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_listener, &QObject::deleteLater);
    m_thread->start();
    // Listening must happen on the listener's thread. The blocking call ensures `m_port` is set
    // before the constructor returns; port 0 lets the system pick a free one.
    QMetaObject::invokeMethod(m_listener, [this] {
        EXPECT_TRUE(m_listener->listen(QHostAddress::LocalHost, 0));
        m_port = m_listener->serverPort();
    }, Qt::BlockingQueuedConnection);
}

HttpsTunnelServer::~HttpsTunnelServer()
{
    QMetaObject::invokeMethod(m_listener, [this] {
        m_listener->close();
        for (auto *socket : m_listener->findChildren<QSslSocket *>())
            socket->abort();
    }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    // The listener and connections hold references to this server, so the thread must have ended
    // before the members go.
    m_thread->wait();
}

void HttpsTunnelServer::route(const QByteArray &path, Response response)
{
    const std::lock_guard lock(m_mutex);
    m_routes.insert(path, std::move(response));
}

QList<QByteArray> HttpsTunnelServer::connectLines() const
{
    const std::lock_guard lock(m_mutex);
    return m_connectLines;
}

QList<HttpsTunnelServer::Request> HttpsTunnelServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::optional<HttpsTunnelServer::Response> HttpsTunnelServer::responseFor(const QByteArray &path) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_routes.constFind(path);
    // Copies the response while the lock is held, so a later `route` call cannot change it during
    // sending.
    return found == m_routes.cend() ? std::nullopt : std::optional<Response>(*found);
}

void HttpsTunnelServer::recordConnect(const QByteArray &line)
{
    const std::lock_guard lock(m_mutex);
    m_connectLines.append(line);
}

void HttpsTunnelServer::recordRequest(Request request)
{
    const std::lock_guard lock(m_mutex);
    m_requests.append(std::move(request));
}
