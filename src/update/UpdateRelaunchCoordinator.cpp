/*
 * Drives a relaunch from the parent's side by polling its host. One attempt runs at a time: run()
 * holds the running flag, prepares the request, awaits attempt() and then cancels the request
 * whatever the outcome. The attempt waits for the child's line under one deadline, commits, and
 * then waits under a second deadline for the application to terminate. Only failures are ever
 * returned, because a successful attempt ends with this process gone.
 */
#include "UpdateRelaunchCoordinator.h"

#include <QPointer>

#include <exception>

namespace {

// The failure of a host step, or evidenceIO for an error that is not a relaunch failure.
template <typename Step> auto guarded(Step step) -> decltype(step())
{
    try {
        return step();
    } catch (const std::exception &) {
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    }
}

// Compares the child's own claims with the ticket. A launch reply that has not arrived yet is no
// objection, but one that has must name the same process: a child claiming 501 passes with no
// reply or with 501, and fails with 502.
bool childMatchesTicket(const UpdateRelaunchChild &child, const UpdateRelaunchTicket &ticket,
                        const std::optional<UpdateRelaunchHost::LaunchResult> &reply)
{
    if (child.token != ticket.token || child.pid < 1 || child.pid == ticket.parentPID)
        return false;
    if (child.bundlePath != ticket.bundlePath || child.build != ticket.build)
        return false;
    return !reply || (reply->has_value() && **reply == child.pid);
}

} // namespace

UpdateRelaunchCoordinator::UpdateRelaunchCoordinator(std::unique_ptr<UpdateRelaunchHost> host,
                                                     double preparationTimeout, double terminationTimeout,
                                                     QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_preparationTimeout(preparationTimeout),
      m_terminationTimeout(terminationTimeout)
{
}

UpdateRelaunchCoordinator::~UpdateRelaunchCoordinator() = default;

QCoro::Task<UpdateRelaunchFailure> UpdateRelaunchCoordinator::run(qint64 build,
                                                                  CancellationToken cancellation)
{
    if (m_running)
        co_return UpdateRelaunchFailure::busy;
    // Set before prepare, and cleared on its failure, since no request then exists to cancel.
    m_running = true;
    const auto request = guarded([&] { return m_host->prepare(build); });
    if (!request) {
        m_running = false;
        co_return request.error();
    }
    const QPointer<UpdateRelaunchCoordinator> self(this);
    const UpdateRelaunchFailure failure = co_await attempt(*request, cancellation);
    // A coordinator destroyed mid-attempt took its host, and with it the attempt, along.
    if (self) {
        m_host->cancel(*request);
        m_running = false;
    }
    co_return failure;
}

QCoro::Task<UpdateRelaunchFailure> UpdateRelaunchCoordinator::attempt(UpdateRelaunchRequest request,
                                                                      CancellationToken cancellation)
{
    // Each suspension below may outlive the coordinator, so this pointer is tested before any
    // member is used again.
    const QPointer<UpdateRelaunchCoordinator> self(this);
    const UpdateRelaunchTicket &ticket = request.ticket;
    // The host may report the launch later than it returns; the reply outlives this frame if so.
    const auto reply = std::make_shared<std::optional<UpdateRelaunchHost::LaunchResult>>();
    try {
        m_host->launch(request, [reply](UpdateRelaunchHost::LaunchResult result) { *reply = result; });
    } catch (const std::exception &) {
        co_return UpdateRelaunchFailure::evidenceIO;
    }

    const double start = m_host->uptime();
    std::optional<UpdateRelaunchChild> child;
    std::optional<UpdateRelaunchHost::LaunchResult> seenReply;
    for (;;) {
        // The negated comparison also ends the wait if the clock yields NaN. Cancellation is
        // reported as the same timeout.
        if (!(m_host->uptime() < start + m_preparationTimeout) || cancellation.isCancelled())
            co_return UpdateRelaunchFailure::preparationTimedOut;
        // One snapshot serves the tests below and the final match, even if the reply changes
        // later.
        seenReply = *reply;
        if (seenReply && !seenReply->has_value())
            co_return seenReply->error();
        // A reply naming the parent itself means that no separate process was started.
        if (seenReply && **seenReply == ticket.parentPID)
            co_return UpdateRelaunchFailure::invalidChild;
        const auto line = guarded([&] { return m_host->ready(request); });
        if (!line)
            co_return line.error();
        if (*line) {
            child = **line;
            break;
        }
        co_await m_host->pause(cancellation);
        if (!self)
            co_return UpdateRelaunchFailure::preparationTimedOut;
    }

    if (!childMatchesTicket(*child, ticket, seenReply))
        co_return UpdateRelaunchFailure::invalidChild;
    // Checked on both sides of the commit, because the child may exit in between and the
    // application must not be asked to quit with no successor running.
    if (!m_host->isLive(*child))
        co_return UpdateRelaunchFailure::childExited;
    const auto committed = guarded([&] { return m_host->commit(request); });
    if (!committed)
        co_return committed.error();
    if (!m_host->isLive(*child))
        co_return UpdateRelaunchFailure::childExited;

    m_host->requestTermination();
    const double stop = m_host->uptime();
    // A child that dies during this wait ends the attempt early. Reaching the deadline, or being
    // cancelled, means the application is still running.
    while (m_host->uptime() < stop + m_terminationTimeout && !cancellation.isCancelled()) {
        if (!m_host->isLive(*child))
            co_return UpdateRelaunchFailure::childExited;
        co_await m_host->pause(cancellation);
        if (!self)
            co_return UpdateRelaunchFailure::terminationBlocked;
    }
    co_return UpdateRelaunchFailure::terminationBlocked;
}
