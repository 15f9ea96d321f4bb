#pragma once

#include "UpdateRelaunchHost.h"
#include "UpdateRelaunchProtocol.h"
#include "UpdateRelaunching.h"

#include <QObject>

#include <memory>

// Runs one relaunch attempt as a sequence of steps and deadlines over its host: prepare, launch,
// wait for the child's ready line, check it against the ticket, commit, ask the application to
// terminate and wait for the end. Every failure abandons the attempt through the host and is
// returned; the coordinator logs nothing itself. Owned by the update flow; UI thread.
class UpdateRelaunchCoordinator : public QObject, public UpdateRelaunching
{
    Q_OBJECT

public:
    explicit UpdateRelaunchCoordinator(std::unique_ptr<UpdateRelaunchHost> host,
                                       double preparationTimeout = UpdateRelaunchProtocol::preparationTimeout,
                                       double terminationTimeout = UpdateRelaunchProtocol::terminationTimeout,
                                       QObject *parent = nullptr);
    ~UpdateRelaunchCoordinator() override;

    // True while an attempt is in progress.
    bool isRunning() const { return m_running; }

    // A second call while an attempt runs returns busy at once and leaves that attempt alone.
    QCoro::Task<UpdateRelaunchFailure> run(qint64 build, CancellationToken cancellation) override;

private:
    // The attempt after prepare; every failure it returns is abandoned by run().
    QCoro::Task<UpdateRelaunchFailure> attempt(UpdateRelaunchRequest request, CancellationToken cancellation);

    std::unique_ptr<UpdateRelaunchHost> m_host;
    double m_preparationTimeout;
    double m_terminationTimeout;
    bool m_running = false;
};
