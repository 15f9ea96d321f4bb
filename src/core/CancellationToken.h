#pragma once

#include <stop_token>

// A request to stop one piece of work. Copies share the same state: the screen model keeps one
// copy and cancels it; the worker holds another and checks it where the work may stop.
// Thread-safe.
class CancellationToken
{
public:
    void cancel() { m_source.request_stop(); }
    bool isCancelled() const { return m_source.stop_requested(); }
    std::stop_token stopToken() const { return m_source.get_token(); }

private:
    std::stop_source m_source;
};
