/*
 * Keeps the state that one update flow's actions share and passes changes on to the model. Setters
 * return early on an equal value; otherwise they store first and signal second, so a handler
 * reading the model back gets the new state. File work is handed to the worker with values copied
 * beforehand, so no job reads the session's fields from another thread.
 */
#include "UpdateFlowSession.h"

#include "OperatingSystemVersion.h"
#include "SystemHttpsTransport.h"
#include "UpdateFlowModel.h"
#include "UpdatePublicKey.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>

UpdateFlowServices UpdateFlowServices::live(const ApplicationBundle &bundle)
{
    // Fields not assigned here keep their member defaults; the transport stays null until
    // transport() makes one.
    UpdateFlowServices services;
    services.bundle = bundle;
    services.signerPublicKeyRaw = UpdatePublicKey::rawData();
    services.systemVersion = OperatingSystemVersion::systemVersionString();
    return services;
}

// The release information is read through this->services because the parameter of the same name
// has already been moved from.
UpdateFlowSession::UpdateFlowSession(UpdateFlowServices services,
                                     std::unique_ptr<UpdateRelaunching> relauncher, QString logPath)
    : services(std::move(services)), relauncher(std::move(relauncher)), rollbackLog(std::move(logPath)),
      info(ReleaseInfo::current(this->services.bundle))
{
}

void UpdateFlowSession::setPhase(UpdatePhase next)
{
    if (phase == next)
        return;
    phase = std::move(next);
    if (model)
        Q_EMIT model->phaseChanged();
}

void UpdateFlowSession::setRelaunchState(bool relaunching, bool failed)
{
    if (isRelaunching == relaunching && relaunchFailed == failed)
        return;
    isRelaunching = relaunching;
    relaunchFailed = failed;
    if (model)
        Q_EMIT model->relaunchStateChanged();
}

void UpdateFlowSession::setBusy(bool next)
{
    if (busy == next)
        return;
    busy = next;
    if (model)
        Q_EMIT model->busyChanged();
}

UpdateChannel UpdateFlowSession::channel() const
{
    return info.updateChannel.value_or(UpdateChannel::internal);
}

qint64 UpdateFlowSession::currentBuild() const
{
    return info.buildNumberInt().value_or(0);
}

qint64 UpdateFlowSession::newestInstalledBuild() const
{
    // With build 118 running, a pending 120 gives 120, while a pending 90 still gives 118.
    return pending ? std::max(pending->build, currentBuild()) : currentBuild();
}

void UpdateFlowSession::prepareLogFolder()
{
    const QString folder = QFileInfo(rollbackLog.filePath()).path();
    worker.run([folder] { QDir().mkpath(folder); });
}

QFuture<void> UpdateFlowSession::appendToLog(const QString &version, qint64 build, const QString &category,
                                             const QString &reason)
{
    const UpdateRollbackLog log = rollbackLog;
    const UpdateChannel logChannel = channel();
    const QDateTime now = services.clock();
    return worker.run([log, logChannel, version, build, category, reason, now] {
        log.record(logChannel, version, build, category, reason, now);
    });
}

QCoro::Task<> UpdateFlowSession::recordFailure(const QString &stage, const QString &message,
                                               const QString &category)
{
    // Before a manifest is verified there is no target version to name, so the line carries "-"
    // and the running build.
    const QString version = verifiedManifest ? verifiedManifest->version : QStringLiteral("-");
    const qint64 build = verifiedManifest ? verifiedManifest->build : currentBuild();
    // Both texts are references read again after this suspension, so the caller must keep them
    // alive until the task ends. The failed phase shows only once the log job has finished.
    co_await appendToLog(version, build, category, message);
    setPhase(UpdatePhase::failed(stage, message));
}

void UpdateFlowSession::clearStaging()
{
    if (stagingDirectory) {
        // The job may run after the reset below, so it needs its own copy of the path.
        const QString folder = *stagingDirectory;
        worker.run([folder] { UpdateInstaller::clearStaging(folder); });
    }
    stagingDirectory.reset();
    zipFile.reset();
}

HttpsTransporting &UpdateFlowSession::transport()
{
    if (!services.transport)
        services.transport = std::make_shared<SystemHttpsTransport>();
    return *services.transport;
}
