/*
 * Runs each HTTPS request as an object of its own on one network thread and turns the reply's
 * signals into calls on the receiver. get() queues the creation of that object and returns a
 * future at once. The head goes to the receiver before the body, and a normal end, a refusal, a
 * cancellation and a passed deadline all meet in finish(), which tells the receiver first and then
 * completes the future. The flags saying why a transfer ended are touched on that thread only, so
 * they need no lock.
 */
#include "SystemHttpsTransport.h"

#include "PlatformLogging.h"
#include "RedirectRejectingDelegate.h"
#include "SystemErrorText.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace {

// The largest piece of body handed to the receiver at once.
constexpr qint64 transportChunkBytes = 256 * 1024;

// The ephemeral client of one request: nothing cached, no cookie jar shared with anything, no
// redirect followed, and the idle limit on every transfer.
QNetworkAccessManager *makeSession(const SystemHttpsTransport::Options &options, QObject *parent)
{
    auto *session = new QNetworkAccessManager(parent);
    session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    session->setTransferTimeout(int(options.idleTimeout.count()));
    session->setStrictTransportSecurityEnabled(false);
    if (options.proxy)
        session->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, options.proxy->host, options.proxy->port));
    return session;
}

QNetworkRequest transportRequest(const SystemHttpsTransport::Options &options, const HttpsRequest &request)
{
    QNetworkRequest built(request.url);
    built.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    built.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    built.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    built.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    built.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    built.setTransferTimeout(int(options.idleTimeout.count()));
    if (options.trustedRootsPem) {
        QList<QSslCertificate> roots;
        for (const QByteArray &pem : *options.trustedRootsPem)
            roots.append(QSslCertificate::fromData(pem, QSsl::Pem));
        // setCaCertificates() replaces the default list, so with roots given the system's own no
        // longer count; the other TLS settings keep their defaults.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(roots);
        built.setSslConfiguration(tls);
    }
    return built;
}

// One request on the network thread, from the first byte sent to the receiver's last call.
class HttpsTransportTransfer : public QObject
{
public:
    // Must run on the network thread, since the manager, the reply and the timer belong to the
    // thread that creates them. The deadline counts from here, not from the call to get().
    HttpsTransportTransfer(const SystemHttpsTransport::Options &options, HttpsRequest request,
                           std::shared_ptr<HttpsBodyReceiving> receiver,
                           std::shared_ptr<QPromise<HttpsTransferEnd>> promise, QObject *parent)
        : QObject(parent),
          m_request(std::move(request)),
          m_receiver(std::move(receiver)),
          m_promise(std::move(promise)),
          m_session(makeSession(options, this))
    {
        // The reply's read buffer stays unlimited: the body is taken on every readyRead of this
        // thread, which writes it straight on, so little is ever held. Qt 6.4's limited buffer
        // can stop a TLS body for good (the HTTP thread waits for a read that never comes), which
        // a download then reports as timed out.
        m_reply = m_session->get(transportRequest(options, m_request));
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { deliverHead(); });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { deliverBody(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { finish(); });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { stop(m_deadlinePassed); });
        m_deadline.start(std::chrono::duration_cast<std::chrono::milliseconds>(m_request.resourceTimeout));
        const QPointer<HttpsTransportTransfer> self(this);
        // The stop request can come from another thread, or be there already, in which case the
        // callback runs inside this emplace. So it only posts to the context, and the transfer,
        // which may be gone by then, is looked up on the network thread.
        m_cancellation.emplace(m_request.cancellation, [self, context = parent] {
            QMetaObject::invokeMethod(context, [self] {
                if (self)
                    self->cancel();
            }, Qt::QueuedConnection);
        });
    }

    // Ends the transfer as cancelled.
    void cancel() { stop(m_cancelled); }

private:
    // Ends the transfer early, for the reason `flag` names. Aborting finishes the reply at once.
    void stop(bool &flag)
    {
        if (m_finished)
            return;
        // Set before abort(), which emits finished and so runs finish() within this call, where
        // outcome() reads the flags. While finish() is already running, the flag alone is enough.
        flag = true;
        if (!m_finishing)
            m_reply->abort();
    }

    // Passes the head on once and afterwards repeats the receiver's answer. False while no HTTP
    // status is known, as after a failed connection.
    bool deliverHead()
    {
        if (m_headDelivered)
            return m_headAccepted;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return false;
        m_headDelivered = true;
        HttpsResponseHead head;
        head.statusCode = status.toInt();
        if (m_reply->hasRawHeader("Location"))
            head.location = QString::fromUtf8(m_reply->rawHeader("Location"));
        if (*head.statusCode >= 300 && *head.statusCode <= 399)
            RedirectRejectingDelegate(m_request.onRedirect)
                .willPerformRedirection(m_reply->url(), m_request.url, head.location.value_or(QString()));
        m_headAccepted = m_receiver->acceptHead(head);
        if (!m_headAccepted)
            stop(m_stoppedByReceiver);
        return m_headAccepted;
    }

    void deliverBody()
    {
        if (m_stoppedByReceiver || !deliverHead())
            return;
        // With 600 KiB waiting, the receiver gets pieces of 256, 256 and 88 KiB.
        while (m_reply->bytesAvailable() > 0) {
            const QByteArray chunk = m_reply->read(transportChunkBytes);
            if (chunk.isEmpty())
                break;
            if (!m_receiver->acceptChunk(chunk)) {
                stop(m_stoppedByReceiver);
                return;
            }
        }
    }

    void finish()
    {
        if (m_finishing)
            return;
        m_finishing = true;
        // What arrived with the end may still be undelivered, so head and body are tried once
        // more; after an early stop the receiver gets nothing further but ended().
        if (!m_stoppedByReceiver && !m_cancelled && !m_deadlinePassed) {
            const bool noHeadYet = !m_headDelivered;
            const bool accepted = deliverHead();
            if (accepted)
                deliverBody();
            if (noHeadYet && !m_headDelivered && m_reply->error() == QNetworkReply::NoError) {
                // Finished without an HTTP status: not an HTTP response.
                m_headDelivered = true;
                if (!m_receiver->acceptHead({}))
                    m_stoppedByReceiver = true;
            }
        }
        m_finished = true;
        m_deadline.stop();
        // Destroying the callback waits for one that is running on another thread, so none can
        // post to the context after this.
        m_cancellation.reset();
        const HttpsTransferEnd end = outcome();
        // The receiver hears of the end before the future completes, so whoever waits on the
        // future finds the receiver finished.
        m_receiver->ended(end);
        m_promise->addResult(end);
        m_promise->finish();
        // This may run inside the reply's own abort() or finished signal, so the deletions wait
        // for the event loop.
        m_reply->deleteLater();
        m_session->deleteLater();
        deleteLater();
    }

    HttpsTransferEnd outcome() const
    {
        using Kind = HttpsTransferEnd::Kind;
        // The flags come before the reply's error, because abort() leaves OperationCanceledError
        // there: a chunk refused by the receiver would otherwise be reported as timed out.
        if (m_stoppedByReceiver)
            return {Kind::stoppedByReceiver, {}};
        if (m_cancelled)
            return {Kind::cancelled, {}};
        const QNetworkReply::NetworkError error = m_reply->error();
        // Qt reports its own idle limit as a cancellation.
        if (m_deadlinePassed || error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            return {Kind::timedOut, {}};
        // Qt also reports 4xx and 5xx statuses as errors, so a 404 ends as failed even though its
        // head and body were delivered.
        if (error != QNetworkReply::NoError) {
            qCInfo(lcPlatform, "HTTPS transfer failed: %s", qUtf8Printable(m_reply->errorString()));
            return {Kind::failed, SystemErrorText::forNetworkError(error)};
        }
        return {Kind::completed, {}};
    }

    HttpsRequest m_request;
    std::shared_ptr<HttpsBodyReceiving> m_receiver;
    std::shared_ptr<QPromise<HttpsTransferEnd>> m_promise;
    QNetworkAccessManager *m_session;
    QNetworkReply *m_reply = nullptr;
    QTimer m_deadline;
    std::optional<std::stop_callback<std::function<void()>>> m_cancellation;
    bool m_headDelivered = false;
    bool m_headAccepted = false;
    bool m_stoppedByReceiver = false;
    bool m_cancelled = false;
    bool m_deadlinePassed = false;
    // Set while finish() makes its last deliveries, when stop() must not abort; m_finished follows
    // once the flags are final.
    bool m_finishing = false;
    bool m_finished = false;
};

} // namespace

SystemHttpsTransport::SystemHttpsTransport() : SystemHttpsTransport(Options{}) {}

SystemHttpsTransport::SystemHttpsTransport(Options options)
    : m_options(std::move(options)), m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("Mirelune HTTPS"));
    // Has no parent, because an object with one cannot be moved to another thread.
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

// Must not run on the network thread, for instance from a receiver's call, as it would wait for
// itself. Requests queued earlier by get() have become transfers by the time the blocking call
// runs, so they are cancelled too.
SystemHttpsTransport::~SystemHttpsTransport()
{
    // Abort what is still running; each transfer then finishes its promise as cancelled.
    QMetaObject::invokeMethod(m_context, [context = m_context] {
        // Only transfers have the context as their parent.
        for (QObject *child : context->children())
            static_cast<HttpsTransportTransfer *>(child)->cancel();
    }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QFuture<HttpsTransferEnd> SystemHttpsTransport::get(HttpsRequest request, std::shared_ptr<HttpsBodyReceiving> receiver)
{
    auto promise = std::make_shared<QPromise<HttpsTransferEnd>>();
    QFuture<HttpsTransferEnd> future = promise->future();
    promise->start();
    // The options and the context pointer are captured by value, so the queued call does not touch
    // the transport object itself.
    QMetaObject::invokeMethod(m_context, [options = m_options, request = std::move(request), receiver = std::move(receiver),
                                          promise, context = m_context]() mutable {
        new HttpsTransportTransfer(options, std::move(request), std::move(receiver), std::move(promise), context);
    }, Qt::QueuedConnection);
    return future;
}
