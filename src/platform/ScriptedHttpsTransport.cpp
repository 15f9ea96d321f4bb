/*
 * Plays queued scripts as if they were HTTP transfers. get() records the request and takes a
 * script under the mutex, then passes copies of both to the pool, where playScript() goes through
 * gate, head, chunks and end. The receiver hears of the end before the future finishes.
 */
#include "ScriptedHttpsTransport.h"

#include "RedirectRejectingDelegate.h"

#include <QPromise>

void ScriptedHttpsTransport::Gate::open()
{
    const std::lock_guard lock(m_mutex);
    m_open = true;
    m_opened.notify_all();
}

bool ScriptedHttpsTransport::Gate::waitOpen(const std::stop_token &stop)
{
    std::unique_lock lock(m_mutex);
    // An open gate gives true even after a stop request, so playScript() checks for cancellation
    // again afterwards.
    return m_opened.wait(lock, stop, [this] { return m_open; });
}

ScriptedHttpsTransport::ScriptedHttpsTransport()
{
    // A single thread plays transfers one after another, so a held script also delays those queued
    // behind it.
    m_pool.setMaxThreadCount(1);
}

ScriptedHttpsTransport::~ScriptedHttpsTransport()
{
    // Blocks until the last transfer has ended: a script still held needs its gate opened or its
    // request cancelled first.
    m_pool.waitForDone();
}

void ScriptedHttpsTransport::add(Script script)
{
    const std::lock_guard lock(m_mutex);
    m_scripts.append(std::move(script));
}

QList<HttpsRequest> ScriptedHttpsTransport::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

namespace {

HttpsTransferEnd playScript(const ScriptedHttpsTransport::Script &script, const HttpsRequest &request,
                            HttpsBodyReceiving &receiver)
{
    const auto stopped = [&] { return request.cancellation.stop_requested(); };
    if (script.heldUntil && !script.heldUntil->waitOpen(request.cancellation))
        return {HttpsTransferEnd::Kind::cancelled, {}};
    if (script.failBeforeHead)
        return script.end;
    if (stopped())
        return {HttpsTransferEnd::Kind::cancelled, {}};
    const HttpsResponseHead &head = script.head;
    // A 302 is reported here, and its head still goes to the receiver.
    if (head.statusCode && *head.statusCode >= 300 && *head.statusCode < 400)
        RedirectRejectingDelegate(request.onRedirect)
            .willPerformRedirection(request.url, request.url, head.location.value_or(QString()));
    if (!receiver.acceptHead(head))
        return {HttpsTransferEnd::Kind::stoppedByReceiver, {}};
    for (const QByteArray &chunk : script.chunks) {
        if (stopped())
            return {HttpsTransferEnd::Kind::cancelled, {}};
        if (!receiver.acceptChunk(chunk))
            return {HttpsTransferEnd::Kind::stoppedByReceiver, {}};
    }
    if (script.holdUntilCancelled) {
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock lock(mutex);
        // The predicate is never true, so only the cancellation ends this wait.
        woken.wait(lock, request.cancellation, [] { return false; });
        return {HttpsTransferEnd::Kind::cancelled, {}};
    }
    return script.end;
}

} // namespace

QFuture<HttpsTransferEnd> ScriptedHttpsTransport::get(HttpsRequest request,
                                                      std::shared_ptr<HttpsBodyReceiving> receiver)
{
    Script script;
    {
        const std::lock_guard lock(m_mutex);
        m_requests.append(request);
        if (!m_scripts.isEmpty())
            script = m_scripts.takeFirst();
        else {
            // With no script left the request fails before any head, and the receiver gets only
            // ended().
            script.failBeforeHead = true;
            script.end = {HttpsTransferEnd::Kind::failed, QStringLiteral("no scripted response")};
        }
    }
    auto promise = std::make_shared<QPromise<HttpsTransferEnd>>();
    QFuture<HttpsTransferEnd> future = promise->future();
    promise->start();
    m_pool.start([promise, script = std::move(script), request = std::move(request), receiver] {
        const HttpsTransferEnd end = playScript(script, request, *receiver);
        receiver->ended(end);
        promise->addResult(end);
        promise->finish();
    });
    return future;
}
