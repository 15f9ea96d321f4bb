#pragma once

#include "CancellationToken.h"
#include "UpdateRelaunchChild.h"
#include "UpdateRelaunchFailure.h"
#include "UpdateRelaunchRequest.h"

#include <QCoroTask>
#include <QtGlobal>

#include <expected>
#include <functional>
#include <optional>

// Everything a relaunch attempt needs of the operating system: the replaced bundle, the pipes, the
// child process, liveness, the grant at termination, the clock, the terminate request and the
// pause between polls. The coordinator drives one attempt through it. Owned by the coordinator;
// every member is called on the UI thread. A member may also throw an exception for an error that
// is not a relaunch failure; the coordinator treats it as evidenceIO.
class UpdateRelaunchHost
{
public:
    using LaunchResult = std::expected<qint32, UpdateRelaunchFailure>;
    using LaunchCompletion = std::function<void(LaunchResult)>;

    virtual ~UpdateRelaunchHost() = default;

    // Seconds of monotonic time since boot.
    virtual double uptime() const = 0;
    // Checks the replaced bundle and sets up one attempt.
    virtual std::expected<UpdateRelaunchRequest, UpdateRelaunchFailure> prepare(qint64 build) = 0;
    // Starts the child once; the completion runs exactly once, on the UI thread, with the child's
    // process id or the failure.
    virtual void launch(const UpdateRelaunchRequest &request, LaunchCompletion completion) = 0;
    // Nothing yet, the accepted child (from then on always the same value), or the failure.
    virtual std::expected<std::optional<UpdateRelaunchChild>, UpdateRelaunchFailure>
    ready(const UpdateRelaunchRequest &request) = 0;
    // Arms the attempt so that the grant is sent at termination.
    virtual std::expected<void, UpdateRelaunchFailure> commit(const UpdateRelaunchRequest &request) = 0;
    // Forgets the attempt, disarms it and closes its pipes; harmless for an unknown request.
    virtual void cancel(const UpdateRelaunchRequest &request) = 0;
    // The child still runs, as that process, from the executable it was started with.
    virtual bool isLive(const UpdateRelaunchChild &child) = 0;
    // Asks the application to terminate.
    virtual void requestTermination() = 0;
    // Suspends the caller for one poll interval; a cancelled wait ends early without an error.
    virtual QCoro::Task<> pause(CancellationToken cancellation) = 0;
};
