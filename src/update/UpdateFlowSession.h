#pragma once

#include "ReleaseInfo.h"
#include "SerialExecutor.h"
#include "UpdateFlowServices.h"
#include "UpdateManifest.h"
#include "UpdatePhase.h"
#include "UpdateRelaunching.h"
#include "UpdateRollbackLog.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class UpdateFlowModel;

// The state of one update flow, shared by its model and the actions it runs: an action keeps the
// session alive to its end, so a page closed mid-download or mid-install still lets the action
// finish and clear its attempt folder; what it publishes reaches the model only while the model
// exists. Owns the updater's worker, which does the hashing, installing and folder deletes. UI
// thread apart from the worker's jobs, which receive copies.
class UpdateFlowSession
{
public:
    UpdateFlowSession(UpdateFlowServices services, std::unique_ptr<UpdateRelaunching> relauncher,
                      QString logPath);

    // Sets the phase and tells the model.
    void setPhase(UpdatePhase phase);
    void setRelaunchState(bool relaunching, bool failed);
    void setBusy(bool busy);

    // The build's channel, "internal" when the bundle names none, and its number, 0 when absent.
    UpdateChannel channel() const;
    qint64 currentBuild() const;
    // The newest build on disk: the pending update's, else the running one's. A check compares a
    // manifest with it, so an update already installed is not offered again.
    qint64 newestInstalledBuild() const;
    // Makes the rollback log's folder (with its parents; an error is ignored) on the worker, before
    // any job queued after it, so that the lines of an action that may log, the installer's
    // included, have somewhere to go on a fresh account.
    void prepareLogFolder();
    // One rollback-log line in the build's channel, written on the worker; the future finishes once
    // it has been written or dropped.
    QFuture<void> appendToLog(const QString &version, qint64 build, const QString &category,
                              const QString &reason);
    // One rollback-log line whose reason is the sentence shown, then the failed phase.
    QCoro::Task<> recordFailure(const QString &stage, const QString &message, const QString &category);
    // Forgets the attempt folder and the package, deleting the folder on the worker.
    void clearStaging();
    // The transport, the live one made when none was given.
    HttpsTransporting &transport();

    UpdateFlowServices services;
    std::unique_ptr<UpdateRelaunching> relauncher;
    UpdateRollbackLog rollbackLog;
    ReleaseInfo info;
    QPointer<UpdateFlowModel> model;

    UpdatePhase phase;
    bool isRelaunching = false;
    bool relaunchFailed = false;
    // An asynchronous action (check, download, install) is running.
    bool busy = false;
    // The update installed at the installed path that this process does not run yet: set by an
    // install, or found beside the bundle when the model is made; "重新打开" starts it.
    std::optional<UpdateInstaller::PendingUpdate> pending;
    std::optional<QByteArray> manifestData;
    std::optional<UpdateManifest> verifiedManifest;
    std::optional<QString> stagingDirectory;
    std::optional<QString> zipFile;
    std::optional<QString> manifestRequestURL;

    // Receives download progress on the UI thread.
    QObject uiContext;
    SerialExecutor worker{QStringLiteral("updater")};
};
