#pragma once

#include "ReleaseInfo.h"
#include "UpdateFlowServices.h"
#include "UpdatePhase.h"
#include "UpdateRelaunchFailure.h"
#include "UpdateRollbackLog.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class UpdateFlowSession;
class UpdateRelaunching;

// The state machine behind the About page's update area: checks for an update (a signed manifest),
// downloads and verifies the package, installs it on confirmation and relaunches into the new build;
// a relaunch that fails puts the old bundle back. An installed update stays ready for "重新打开"
// until this process ends, whatever the page shows, and a page made later finds it on disk.
// Publishes one UpdatePhase, whose values are the properties below, and the relaunch flags. Each
// failure becomes the failed phase with the user's sentence and, unless an earlier step's data was
// simply missing, one rollback-log line. An action that is running ignores further actions, keeps
// the flow alive if the page goes and applies nothing to a model that has gone. The hashing,
// installing and folder deletes run on the updater's worker. Owned by the About page; UI thread.
class UpdateFlowModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString phaseKind READ phaseKind NOTIFY phaseChanged)
    Q_PROPERTY(QString version READ version NOTIFY phaseChanged)
    Q_PROPERTY(qint64 build READ build NOTIFY phaseChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY phaseChanged)
    Q_PROPERTY(qint64 received READ received NOTIFY phaseChanged)
    Q_PROPERTY(qint64 expected READ expected NOTIFY phaseChanged)
    Q_PROPERTY(QString stage READ stage NOTIFY phaseChanged)
    Q_PROPERTY(QString message READ message NOTIFY phaseChanged)
    Q_PROPERTY(qint64 residueCount READ residueCount NOTIFY phaseChanged)
    Q_PROPERTY(QStringList backupNames READ backupNames NOTIFY phaseChanged)
    Q_PROPERTY(bool isRelaunching READ isRelaunching NOTIFY relaunchStateChanged)
    Q_PROPERTY(bool relaunchFailed READ relaunchFailed NOTIFY relaunchStateChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString pendingVersion READ pendingVersion NOTIFY relaunchStateChanged)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QString channelLine READ channelLine CONSTANT)

public:
    // `relauncher` runs relaunch attempts; `logPath` is the rollback log; with `inspectResidue` the
    // backups nobody accounts for beside the installed bundle are looked for (and logged by the
    // installer) on the updater's worker and reported once found, while the flow is still idle, and
    // an update installed there but not yet running is taken up, ready for "重新打开".
    UpdateFlowModel(std::unique_ptr<UpdateRelaunching> relauncher, QString logPath, bool inspectResidue,
                    UpdateFlowServices services = UpdateFlowServices::live(), QObject *parent = nullptr);
    ~UpdateFlowModel() override;

    // The application data folder's "update-rollback.log".
    static QString rollbackLogPath(const StandardLocations &locations = StandardLocations::live());
    // That log, for a writer outside the flow: its folder is made first.
    static UpdateRollbackLog rollbackLog(const StandardLocations &locations);
    // What a launch of the running copy does for the updater, once it has reached ready: finishes or
    // undoes an interrupted update beside `bundle` and removes stale attempt folders, logging to
    // the rollback log below `locations`. Nothing without a bundle. Blocks; any thread.
    static void finishAtLaunch(const ApplicationBundle &bundle, const StandardLocations &locations,
                               const QDateTime &now);
    // What a start of an update's backup does first (UpdateInstaller::returnToInstalledPath): the
    // installed path when this build has just been put back there, to start over from. Never while
    // another copy runs on the home (`homeIsFree` false).
    static std::optional<QString> returnToInstalledPath(const ApplicationBundle &bundle,
                                                        const StandardLocations &locations,
                                                        const QDateTime &now, bool homeIsFree);
    // The coordinator over the live host for `bundle`, with deadlines of 20 s and 5 s.
    static std::unique_ptr<UpdateRelaunching> defaultRelauncher(const ApplicationBundle &bundle);

    UpdatePhase phase() const;
    const ReleaseInfo &info() const;
    // The installed bundle the flow updates and reads its release information from.
    const ApplicationBundle &bundle() const;
    bool isRelaunching() const;
    bool relaunchFailed() const;
    bool isBusy() const;
    // The version installed at the installed path that takes effect after "重新打开"; empty when
    // this process runs the installed build.
    QString pendingVersion() const;

    QString phaseKind() const;
    QString version() const { return phase().version; }
    qint64 build() const { return phase().build; }
    QString notes() const { return phase().notes; }
    qint64 received() const { return phase().received; }
    qint64 expected() const { return phase().expected; }
    QString stage() const { return phase().stage; }
    QString message() const { return phase().message; }
    qint64 residueCount() const { return phase().count; }
    QStringList backupNames() const { return phase().backupNames; }
    QString versionLine() const;
    QString channelLine() const;

    Q_INVOKABLE void checkForUpdates();
    // Downloads and verifies the checked update; installing needs confirmInstall().
    Q_INVOKABLE void downloadAndInstall();
    Q_INVOKABLE void confirmInstall();
    // Starts a relaunch into the installed build and returns at once.
    Q_INVOKABLE void relaunch();
    Q_INVOKABLE void resetToIdle();

Q_SIGNALS:
    void phaseChanged();
    void relaunchStateChanged();
    void busyChanged();

private:
    // Screen tests show the page in any phase through it.
    friend class UpdateFlowModelProbe;

    static QCoro::Task<> runResidueInspection(std::shared_ptr<UpdateFlowSession> session);
    static QCoro::Task<> runCheck(std::shared_ptr<UpdateFlowSession> session);
    static QCoro::Task<> runDownload(std::shared_ptr<UpdateFlowSession> session);
    static QCoro::Task<> runInstall(std::shared_ptr<UpdateFlowSession> session);
    static QCoro::Task<> runRelaunch(std::shared_ptr<UpdateFlowSession> session, qint64 build,
                                     QString version);
    static QCoro::Task<> undoAfterFailedRelaunch(std::shared_ptr<UpdateFlowSession> session, qint64 build,
                                                 QString version, UpdateRelaunchFailure failure);

    std::shared_ptr<UpdateFlowSession> m_session;
};
