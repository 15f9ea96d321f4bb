#pragma once

#include "ApplicationBundle.h"
#include "UpdateRelaunchHost.h"
#include "UpdateRelaunchWatch.h"

#include <QObject>

#include <map>
#include <memory>
#include <sys/types.h>
#include <vector>

// The operating system's side of a relaunch: reads the replaced bundle's Info.plist, starts the new
// copy with the relaunch arguments and two pipes, reads its ready line, probes that it still runs
// and, when the application quits, writes the grant to every committed attempt whose child still
// runs, then starts the old build's watch over that child (UpdateRelaunchWatch), which outlives this
// process. One record per attempt, found by the ticket's token. The parent never signals or kills a
// child: abandoning an attempt closes its pipes, and the waiting child then ends by itself. Owned by
// the relaunch coordinator; UI thread (the grant is written from QCoreApplication::aboutToQuit).
class SystemUpdateRelaunchHost : public QObject, public UpdateRelaunchHost
{
    Q_OBJECT

public:
    // `bundle` is the bundle to relaunch, replaced in place by the installer; its identifier as read
    // here is the running application's.
    // `watchDeadline` is how long the watch gives the new copy to reach ready.
    explicit SystemUpdateRelaunchHost(ApplicationBundle bundle = ApplicationBundle::main(),
                                      double watchDeadline = UpdateRelaunchWatch::readyDeadline,
                                      QObject *parent = nullptr);
    ~SystemUpdateRelaunchHost() override;

    double uptime() const override;
    std::expected<UpdateRelaunchRequest, UpdateRelaunchFailure> prepare(qint64 build) override;
    void launch(const UpdateRelaunchRequest &request, LaunchCompletion completion) override;
    std::expected<std::optional<UpdateRelaunchChild>, UpdateRelaunchFailure>
    ready(const UpdateRelaunchRequest &request) override;
    std::expected<void, UpdateRelaunchFailure> commit(const UpdateRelaunchRequest &request) override;
    void cancel(const UpdateRelaunchRequest &request) override;
    bool isLive(const UpdateRelaunchChild &child) override;
    // Posts QCoreApplication::quit(), so the will-terminate handler runs once the event loop ends.
    void requestTermination() override;
    QCoro::Task<> pause(CancellationToken cancellation) override;

private:
    struct Session;

    void willTerminate();
    // Starts the old build's watch over the new copy `child` of the update to `build`.
    void startWatch(qint64 build, pid_t child);
    // Reaps children of abandoned attempts that have ended since.
    void reapAbandoned();
    void abandon(std::unique_ptr<Session> session);

    ApplicationBundle m_bundle;
    double m_watchDeadline;
    std::map<QString, std::unique_ptr<Session>> m_sessions;
    std::vector<pid_t> m_abandoned;
};
