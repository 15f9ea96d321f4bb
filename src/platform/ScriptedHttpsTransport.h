#pragma once

#include "HttpsTransporting.h"

#include <QByteArray>
#include <QList>
#include <QThreadPool>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>

// A transport that plays scripted responses, for tests: each request takes the next script, in
// order, and is played on a thread of the transport's own, as the live transport delivers on its
// network thread. Redirect responses go through the same RedirectRejectingDelegate as live ones.
// Records every request it was given.
class ScriptedHttpsTransport : public HttpsTransporting
{
public:
    // Holds a response until the test opens it, so that the request is known to be under way
    // meanwhile. Shared by the test and the script; any thread.
    class Gate
    {
    public:
        void open();
        // Waits until the gate is open (true) or `stop` is requested (false).
        bool waitOpen(const std::stop_token &stop);

    private:
        std::mutex m_mutex;
        std::condition_variable_any m_opened;
        bool m_open = false;
    };

    struct Script
    {
        // Before the head: wait until this gate opens (a cancellation ends the transfer as cancelled).
        std::shared_ptr<Gate> heldUntil;
        HttpsResponseHead head{200, std::nullopt};
        // The body, delivered chunk by chunk.
        QList<QByteArray> chunks;
        // After the chunks: wait for the caller's cancellation instead of ending.
        bool holdUntilCancelled = false;
        // How the transfer ends after the chunks (a failure before the head: leave `head` unset
        // with `failBeforeHead`).
        HttpsTransferEnd end;
        bool failBeforeHead = false;
    };

    ScriptedHttpsTransport();
    ~ScriptedHttpsTransport() override;

    // Queues the response of the next request.
    void add(Script script);
    // The requests made so far.
    QList<HttpsRequest> requests() const;

    QFuture<HttpsTransferEnd> get(HttpsRequest request, std::shared_ptr<HttpsBodyReceiving> receiver) override;

private:
    mutable std::mutex m_mutex;
    QList<Script> m_scripts;
    QList<HttpsRequest> m_requests;
    QThreadPool m_pool;
};
