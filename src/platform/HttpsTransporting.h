#pragma once

#include <QByteArrayView>
#include <QFuture>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// One HTTPS GET as the updater asks for it. The address has passed the updater's own address rule.
struct HttpsRequest
{
    QUrl url;
    // Whole transfer, from the request to the last byte.
    std::chrono::seconds resourceTimeout{30};
    // Told of every redirect the response asks for (original address, target address); the
    // redirect itself is never followed. Called on the transport's own thread.
    std::function<void(const QString &original, const QString &target)> onRedirect;
    // Stops the transfer when the caller asks; the transfer then ends as cancelled.
    std::stop_token cancellation;
};

// The status line and headers of a response.
struct HttpsResponseHead
{
    // Nothing when the response was not an HTTP response.
    std::optional<int> statusCode;
    // The "Location" header as sent, when there is one.
    std::optional<QString> location;
};

// How a transfer ended, as the transport saw it.
struct HttpsTransferEnd
{
    enum class Kind
    {
        // The whole body was delivered.
        completed,
        // The receiver declined the head or a chunk; the rest was not read.
        stoppedByReceiver,
        // The caller's cancellation stopped it.
        cancelled,
        // The idle limit or the whole-transfer limit passed.
        timedOut,
        // Any other failure (connection, TLS, a reset mid-body); `description` says which, in
        // SystemErrorText's words.
        failed,
    };
    Kind kind = Kind::completed;
    QString description;

    bool operator==(const HttpsTransferEnd &) const = default;
};

// Takes one response as it arrives, on the transport's thread, one call at a time.
class HttpsBodyReceiving
{
public:
    virtual ~HttpsBodyReceiving() = default;
    // The head, once, before any byte of the body. False: the body is not read.
    virtual bool acceptHead(const HttpsResponseHead &head) = 0;
    // The next bytes of the body, in order. False: stop; nothing more is read.
    virtual bool acceptChunk(QByteArrayView chunk) = 0;
    // How the transfer ended, once, as the last call (also after a failure before any head); the
    // transport's future finishes after it returns.
    virtual void ended(const HttpsTransferEnd &end) = 0;
};

// The updater's HTTPS client: every request gets a fresh, ephemeral client that keeps no cache and
// no cookies, follows no redirect and is shut down when the request ends. Any thread.
class HttpsTransporting
{
public:
    virtual ~HttpsTransporting() = default;
    // Starts the request; the future finishes once the receiver has had its last call.
    virtual QFuture<HttpsTransferEnd> get(HttpsRequest request, std::shared_ptr<HttpsBodyReceiving> receiver) = 0;
};
