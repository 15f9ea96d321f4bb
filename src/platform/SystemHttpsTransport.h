#pragma once

#include "HttpsTransporting.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QObject;
class QThread;

// The live HTTPS transport over Qt's network stack. Every request gets a network access manager of
// its own on the transport's network thread, where the body is read in bounded pieces and handed
// to the receiver: no cache of any kind, cookies neither sent nor stored, redirects reported and
// never followed, an idle limit and a whole-transfer deadline; the manager is deleted when the
// request ends. The destructor aborts what is still running and waits for the thread.
class SystemHttpsTransport : public HttpsTransporting
{
public:
    struct Proxy
    {
        QString host;
        quint16 port = 0;
    };
    struct Options
    {
        // No byte for this long ends the transfer as timed out.
        std::chrono::milliseconds idleTimeout{30'000};
        // The roots that server certificates must chain to, in PEM; the system's when unset.
        std::optional<QList<QByteArray>> trustedRootsPem;
        // An HTTP proxy that every request tunnels through; Qt's application proxy when unset.
        std::optional<Proxy> proxy;
    };

    SystemHttpsTransport();
    explicit SystemHttpsTransport(Options options);
    ~SystemHttpsTransport() override;
    SystemHttpsTransport(const SystemHttpsTransport &) = delete;
    SystemHttpsTransport &operator=(const SystemHttpsTransport &) = delete;

    QFuture<HttpsTransferEnd> get(HttpsRequest request, std::shared_ptr<HttpsBodyReceiving> receiver) override;

private:
    Options m_options;
    std::unique_ptr<QThread> m_thread;
    // Lives on the network thread; parent of the running transfers.
    QObject *m_context = nullptr;
};
