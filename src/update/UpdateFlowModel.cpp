/*
 * Runs the update page's steps: check, download, confirm, install and reopen. Each public action
 * tests whether it may start and then launches a static coroutine, which works on a shared
 * UpdateFlowSession instead of the model, so that a step can finish after the page has gone. The
 * session carries the results from step to step: the check leaves the manifest and its address,
 * the download leaves the staged package, the install leaves the pending update. File work goes to
 * the session's worker, and what the user sees changes through setPhase() and setRelaunchState().
 */
#include "UpdateFlowModel.h"

#include "SystemUpdateRelaunchHost.h"
#include "UpdateDownloader.h"
#include "UpdateFailureMessages.h"
#include "UpdateFlowSession.h"
#include "UpdateLogging.h"
#include "UpdateRelaunchCoordinator.h"
#include "UpdateRelaunchWatch.h"
#include "UpdateUndoNotice.h"
#include "UpdateVerifier.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

namespace {

// Stage labels handed to failed phases and to recordFailure(); they do not go through tr().
const QString flowCheckStage = QStringLiteral("检查");
const QString flowDownloadStage = QStringLiteral("下载");
const QString flowInstallStage = QStringLiteral("安装");

// Marks the session busy for the life of one asynchronous action.
class UpdateFlowBusyScope
{
public:
    // The scope holds the session itself, so the flag can still be cleared when the model is gone.
    // It sets plain true and false without counting, so two scopes must not overlap; the public
    // actions see to that by refusing to start while the session is busy.
    explicit UpdateFlowBusyScope(std::shared_ptr<UpdateFlowSession> session) : m_session(std::move(session))
    {
        m_session->setBusy(true);
    }
    ~UpdateFlowBusyScope() { m_session->setBusy(false); }
    // A copy would clear the flag when it is destroyed, while the action is still running.
    UpdateFlowBusyScope(const UpdateFlowBusyScope &) = delete;
    UpdateFlowBusyScope &operator=(const UpdateFlowBusyScope &) = delete;

private:
    std::shared_ptr<UpdateFlowSession> m_session;
};

// The manifest's package address, or one the downloader's own address checks refuse.
QString flowPackageAddress(const QString &text)
{
    const QUrl address(text, QUrl::StrictMode);
    return address.isValid() && !address.isEmpty() ? text : QStringLiteral("file:///dev/null");
}

} // namespace

UpdateFlowModel::UpdateFlowModel(std::unique_ptr<UpdateRelaunching> relauncher, QString logPath,
                                 bool inspectResidue, UpdateFlowServices services, QObject *parent)
    : QObject(parent), m_session(std::make_shared<UpdateFlowSession>(
                           std::move(services), std::move(relauncher), std::move(logPath)))
{
    m_session->model = this;
    // An update undone since a page last said so (the watch's start of the old build, an undo told
    // at a start of this home): the first page says so, once.
    const bool restoredStart = UpdateRelaunchWatch::takeRestoredNotice();
    // Both notices are taken on every construction: the first was read into a variable and the
    // second is the left operand, so neither can be skipped and turn up on a later page. The text
    // "relaunch-watch-restored" is not shown, because replaceFailed has a fixed sentence.
    if (UpdateUndoNotice::take(m_session->services.locations) || restoredStart)
        m_session->setPhase(UpdatePhase::failed(
            flowInstallStage,
            UpdateFailureMessages::describe(UpdateInstallError::withText(
                UpdateInstallError::Kind::replaceFailed, QStringLiteral("relaunch-watch-restored")))));
    // Without a bundle around the executable there is no folder to look in.
    if (inspectResidue && m_session->services.bundle.isValid())
        runResidueInspection(m_session);
}

// Running coroutines hold the session themselves and may outlive the page. Code that uses the page
// after an await has to test session->model first.
UpdateFlowModel::~UpdateFlowModel() = default;

QCoro::Task<> UpdateFlowModel::runResidueInspection(std::shared_ptr<UpdateFlowSession> session)
{
    session->prepareLogFolder();
    // The worker's job gets copies of all it needs, so it never reads the session from another
    // thread.
    const QString bundlePath = session->services.bundle.bundlePath();
    const UpdateRollbackLog log = session->rollbackLog;
    const std::optional<UpdateChannel> channel = session->info.updateChannel;
    const QDateTime now = session->services.clock();
    const std::optional<qint64> runningBuild = session->info.buildNumberInt();
    // The backups beside the bundle and an installed update waiting to run, in one job on the worker.
    using Found = std::pair<UpdateResidueOutcome, std::optional<UpdateInstaller::PendingUpdate>>;
    // The residue is handled first and the pending update looked up after it, one behind the other
    // on the same thread, so the lookup sees the folder as the first step left it.
    const QFuture<Found> inspected = session->worker.run([bundlePath, log, channel, now, runningBuild] {
        UpdateResidueOutcome residue = UpdateInstaller::handleResidueAtLaunch(bundlePath, log, channel, now);
        return Found(std::move(residue), UpdateInstaller::pendingRelaunch(bundlePath, runningBuild));
    });
    auto [residue, found] = co_await inspected;
    // An update installed by this page meanwhile is the one to reopen.
    if (found && !session->pending) {
        // From here on relaunch() is allowed and pendingVersion() is not empty, which the page
        // learns from the signal.
        session->pending = std::move(found);
        if (session->model)
            Q_EMIT session->model->relaunchStateChanged();
    }
    // A check started meanwhile has the page; the backups are reported again by the next one.
    if (residue.found() && session->phase.kind == UpdatePhase::Kind::idle)
        session->setPhase(UpdatePhase::residueNotice(residue.count(), residue.backupNames));
}

QString UpdateFlowModel::rollbackLogPath(const StandardLocations &locations)
{
    return locations.mireluneDataDirectory() + u"/update-rollback.log";
}

UpdateRollbackLog UpdateFlowModel::rollbackLog(const StandardLocations &locations)
{
    // The folder is made before the log is handed out, since on a first start it may not exist
    // yet.
    const QString logPath = rollbackLogPath(locations);
    QDir().mkpath(QFileInfo(logPath).path());
    return UpdateRollbackLog(logPath);
}

void UpdateFlowModel::finishAtLaunch(const ApplicationBundle &bundle, const StandardLocations &locations,
                                     const QDateTime &now)
{
    // Without a bundle there is no path to finish an update at, so the start goes on unchanged.
    if (!bundle.isValid())
        return;
    UpdateInstaller::finishAtLaunch(bundle.bundlePath(), ReleaseInfo::current(bundle).buildNumberInt(),
                                    rollbackLog(locations), now, locations);
}

std::optional<QString> UpdateFlowModel::returnToInstalledPath(const ApplicationBundle &bundle,
                                                              const StandardLocations &locations,
                                                              const QDateTime &now, bool homeIsFree)
{
    // Only a bundle whose folder name starts with the backup prefix has to go back to the
    // installed path. For every other start the answer is nullopt and the installer is not asked.
    if (!bundle.isValid() ||
        !QFileInfo(bundle.bundlePath()).fileName().startsWith(UpdateInstaller::backupPrefix))
        return std::nullopt;
    return UpdateInstaller::returnToInstalledPath(bundle.bundlePath(), ReleaseInfo::current(bundle).buildNumberInt(),
                                                  rollbackLog(locations), now, homeIsFree);
}

std::unique_ptr<UpdateRelaunching> UpdateFlowModel::defaultRelauncher(const ApplicationBundle &bundle)
{
    return std::make_unique<UpdateRelaunchCoordinator>(std::make_unique<SystemUpdateRelaunchHost>(bundle),
                                                       20.0, 5.0);
}

UpdatePhase UpdateFlowModel::phase() const
{
    return m_session->phase;
}

const ReleaseInfo &UpdateFlowModel::info() const
{
    return m_session->info;
}

const ApplicationBundle &UpdateFlowModel::bundle() const
{
    return m_session->services.bundle;
}

bool UpdateFlowModel::isRelaunching() const
{
    return m_session->isRelaunching;
}

bool UpdateFlowModel::relaunchFailed() const
{
    return m_session->relaunchFailed;
}

bool UpdateFlowModel::isBusy() const
{
    return m_session->busy;
}

QString UpdateFlowModel::pendingVersion() const
{
    // Empty when no installed update is waiting to be reopened.
    return m_session->pending ? m_session->pending->version : QString();
}

QString UpdateFlowModel::phaseKind() const
{
    return storedForm(m_session->phase.kind);
}

QString UpdateFlowModel::versionLine() const
{
    return m_session->info.versionLine();
}

QString UpdateFlowModel::channelLine() const
{
    return m_session->info.channelLine().value_or(QString());
}

void UpdateFlowModel::checkForUpdates()
{
    // Relaunching is tested apart from busy because runRelaunch() does not hold a busy scope.
    if (m_session->isRelaunching || m_session->busy)
        return;
    m_session->setPhase(UpdatePhase::checking());
    // The coroutine runs at once up to its first suspension, so the session is busy before this
    // call returns and a second click finds it so. The returned task is dropped; the coroutine
    // goes on without it and keeps the session alive through its own parameter.
    runCheck(m_session);
}

QCoro::Task<> UpdateFlowModel::runCheck(std::shared_ptr<UpdateFlowSession> session)
{
    // Lives until the coroutine ends, on each co_return too, so the page stays busy until the
    // failure has been recorded.
    const UpdateFlowBusyScope busy(session);
    session->prepareLogFolder();
    const UpdateDownloader::Result<QString> address = UpdateDownloader::manifestURL(session->services.bundle);
    if (!address) {
        co_await session->recordFailure(flowCheckStage, UpdateFailureMessages::describe(address.error()),
                                        QStringLiteral("manifest-url-invalid"));
        co_return;
    }
    // Kept for runDownload(), which passes it on as the origin the package address has to match.
    session->manifestRequestURL = *address;
    const QFuture<UpdateDownloader::Result<QByteArray>> fetch =
        UpdateDownloader::fetchManifest(session->transport(), *address);
    const UpdateDownloader::Result<QByteArray> fetched = co_await fetch;
    if (!fetched) {
        co_await session->recordFailure(flowCheckStage, UpdateFailureMessages::describe(fetched.error()),
                                        QStringLiteral("manifest-fetch-failed"));
        co_return;
    }
    // The raw bytes are kept besides the parsed manifest, because runDownload() has them verified
    // again together with the package.
    session->manifestData = *fetched;
    const std::expected<UpdateManifest, UpdateRejection> checked =
        UpdateVerifier::verifyManifest(*fetched, session->newestInstalledBuild(), session->channel(),
                                       session->services.signerPublicKeyRaw, session->services.systemVersion);
    // A manifest that is not newer is a normal answer and not a failure, so it must be sorted out
    // before the general branch, which would record it as one.
    if (!checked && std::holds_alternative<UpdateRejection::NotNewer>(checked.error().reason)) {
        session->setPhase(UpdatePhase::upToDate());
        co_return;
    }
    if (!checked) {
        co_await session->recordFailure(flowCheckStage, UpdateFailureMessages::describe(checked.error()),
                                        QStringLiteral("manifest-verify-failed"));
        co_return;
    }
    // Set only after the manifest has passed verification; downloadAndInstall() and
    // confirmInstall() refuse to start without it.
    session->verifiedManifest = *checked;
    session->setPhase(UpdatePhase::found(checked->version, checked->build, checked->notes));
}

void UpdateFlowModel::downloadAndInstall()
{
    if (m_session->busy)
        return;
    // Both are dereferenced without a test in runDownload(), so this check has to stay in front of
    // it.
    if (!m_session->verifiedManifest || !m_session->manifestRequestURL) {
        m_session->setPhase(UpdatePhase::failed(flowDownloadStage, tr("更新信息缺失，请重新检查更新。")));
        return;
    }
    runDownload(m_session);
}

QCoro::Task<> UpdateFlowModel::runDownload(std::shared_ptr<UpdateFlowSession> session)
{
    const UpdateFlowBusyScope busy(session);
    session->prepareLogFolder();
    // Copies, taken before the first suspension: the steps after each await then work from the
    // same manifest and address whatever happens to the session meanwhile.
    const UpdateManifest manifest = *session->verifiedManifest;
    const QByteArray manifestData = session->manifestData.value_or(QByteArray());
    const QString origin = *session->manifestRequestURL;
    const StandardLocations locations = session->services.locations;
    const QFuture<UpdateInstaller::Result<QString>> made =
        session->worker.run([locations] { return UpdateInstaller::makeStagingDirectory(locations); });
    const UpdateInstaller::Result<QString> staging = co_await made;
    if (!staging) {
        co_await session->recordFailure(flowDownloadStage, UpdateFailureMessages::describe(staging.error()),
                                        QStringLiteral("staging-create-failed"));
        co_return;
    }
    const QString folder = *staging;
    const QString zipFile = folder + u"/update-package.zip";
    // Kept in the session because this coroutine ends before the user confirms; confirmInstall()
    // needs both paths.
    session->stagingDirectory = folder;
    session->zipFile = zipFile;
    const qint64 expected = manifest.packageBytes;
    // Must come before the transfer starts, since a progress count is dropped unless the phase is
    // already downloading.
    session->setPhase(UpdatePhase::downloading(0, expected));

    // Called on the transport's thread; the count is applied on the UI thread while the phase is
    // still downloading.
    QObject *const context = &session->uiContext;
    // A weak pointer, so that a count still waiting in the event queue does not keep the session
    // alive. The bare `context` pointer stays valid during the transfer because this coroutine
    // holds the session while it waits.
    const std::weak_ptr<UpdateFlowSession> weakSession = session;
    const auto progress = [context, weakSession, expected](qint64 received) {
        QMetaObject::invokeMethod(
            context,
            [weakSession, received, expected] {
                const std::shared_ptr<UpdateFlowSession> current = weakSession.lock();
                // A count can arrive after the transfer has ended and the phase has moved on;
                // without this test it would bring the progress display back. Counts come after
                // full blocks of 65,536 bytes, so a package of 200,000 bytes reports 65,536,
                // 131,072 and 196,608 and never the total.
                if (current && current->phase.kind == UpdatePhase::Kind::downloading)
                    current->setPhase(UpdatePhase::downloading(received, expected));
            },
            Qt::QueuedConnection);
    };
    const QFuture<UpdateDownloader::Result<QString>> transfer = UpdateDownloader::downloadPackage(
        session->transport(), flowPackageAddress(manifest.packageURL), origin, expected, zipFile, progress);
    const UpdateDownloader::Result<QString> downloaded = co_await transfer;
    if (!downloaded) {
        // The attempt folder goes before the failure is recorded, so nothing of the broken attempt
        // is left for confirmInstall().
        session->clearStaging();
        co_await session->recordFailure(flowDownloadStage,
                                        UpdateFailureMessages::describe(downloaded.error()),
                                        QStringLiteral("package-download-failed"));
        co_return;
    }

    // Read on this thread and captured by value below, so the worker does not touch the session.
    const qint64 build = session->currentBuild();
    const UpdateChannel channel = session->channel();
    const QByteArray key = session->services.signerPublicKeyRaw;
    const QString systemVersion = session->services.systemVersion;
    const UpdateVerifier::AvailableBytesFunction availableBytes = session->services.install.availableBytes;
    // The manifest bytes are verified a second time, now with the package on disk, and only this
    // result opens the way to readyToInstall. It runs on the worker, as reading a whole package
    // would block the page.
    const QFuture<std::expected<UpdateManifest, UpdateRejection>> verification = session->worker.run(
        [manifestData, zipFile, build, channel, key, systemVersion, folder, availableBytes] {
            return UpdateVerifier::verify(manifestData, zipFile, build, channel, key, systemVersion, folder,
                                          availableBytes);
        });
    const std::expected<UpdateManifest, UpdateRejection> verified = co_await verification;
    if (!verified) {
        session->clearStaging();
        co_await session->recordFailure(flowDownloadStage, UpdateFailureMessages::describe(verified.error()),
                                        QStringLiteral("package-verify-failed"));
        co_return;
    }
    // Nobody can confirm an install once the page has gone.
    if (!session->model) {
        session->clearStaging();
        co_return;
    }
    // The flow stops here on purpose: nothing is installed until confirmInstall() is called.
    session->setPhase(UpdatePhase::readyToInstall(manifest.version, manifest.build));
}

void UpdateFlowModel::confirmInstall()
{
    if (m_session->busy)
        return;
    // The three values runInstall() dereferences. They can be gone when the page was reset after
    // the download.
    if (!m_session->verifiedManifest || !m_session->stagingDirectory || !m_session->zipFile) {
        m_session->setPhase(UpdatePhase::failed(flowInstallStage, tr("更新文件缺失，请重新检查更新。")));
        return;
    }
    m_session->setPhase(UpdatePhase::installing());
    runInstall(m_session);
}

QCoro::Task<> UpdateFlowModel::runInstall(std::shared_ptr<UpdateFlowSession> session)
{
    const UpdateFlowBusyScope busy(session);
    session->prepareLogFolder();
    const UpdateManifest manifest = *session->verifiedManifest;
    const ApplicationBundle &bundle = session->services.bundle;
    // The values are matched by position, and the first three are all strings: package, attempt
    // folder and installed bundle. Swapping two of them would still compile.
    UpdateInstaller::InstallRequest request{
        *session->zipFile,        *session->stagingDirectory,
        bundle.bundlePath(),      bundle.infoString(QStringLiteral("CFBundleIdentifier")),
        session->rollbackLog,     manifest.channel,
        manifest.version,         manifest.build,
        session->services.clock()};
    const UpdateInstaller::InstallServices services = session->services.install;
    const QFuture<UpdateInstaller::Result<QString>> installation =
        session->worker.run([request, services] { return UpdateInstaller::install(request, services); });
    const UpdateInstaller::Result<QString> installed = co_await installation;
    // Done before the result is looked at, so success and failure both give up the attempt folder
    // and the manifest bytes. Another attempt needs a new check to get its bytes.
    session->clearStaging();
    session->manifestData.reset();
    if (!installed) {
        co_await session->recordFailure(flowInstallStage, UpdateFailureMessages::describe(installed.error()),
                                        QStringLiteral("install-failed"));
        co_return;
    }
    // This is what relaunch() needs in order to start.
    session->pending = UpdateInstaller::PendingUpdate{manifest.version, manifest.build};
    // Leaves the first flag as it is and clears a failure reported by an earlier attempt to
    // reopen.
    session->setRelaunchState(session->isRelaunching, false);
    session->setPhase(UpdatePhase::installed(manifest.version));
}

void UpdateFlowModel::relaunch()
{
    if (m_session->isRelaunching || m_session->busy || !m_session->pending)
        return;
    // Set before the coroutine starts: this flag, and not the busy one, keeps the other calls out
    // while the new build is being started.
    m_session->setRelaunchState(true, false);
    // Build and version are passed by value, because the undo may reset `pending` while the
    // coroutine still needs them.
    runRelaunch(m_session, m_session->pending->build, m_session->pending->version);
}

QCoro::Task<> UpdateFlowModel::runRelaunch(std::shared_ptr<UpdateFlowSession> session, qint64 build,
                                           QString version)
{
    QCoro::Task<UpdateRelaunchFailure> attempt = session->relauncher->run(build, CancellationToken());
    // There is no success branch: whatever value comes back means that this process is still
    // running and the new build has not taken over.
    const UpdateRelaunchFailure failure = co_await std::move(attempt);
    session->prepareLogFolder();
    // Logged before the undo begins, so that the failed start is on record however the undo goes.
    co_await session->appendToLog(version, build, QStringLiteral("relaunch-failed"), storedForm(failure));
    co_await undoAfterFailedRelaunch(session, build, version, failure);
}

// A build that did not get through its relaunch is not left as the installed one: the old bundle
// is exchanged back and the page says so with the installer's restore sentences.
QCoro::Task<> UpdateFlowModel::undoAfterFailedRelaunch(std::shared_ptr<UpdateFlowSession> session, qint64 build,
                                                       QString version, UpdateRelaunchFailure failure)
{
    // Copies for the worker's job, which must not read the session.
    const QString bundlePath = session->services.bundle.bundlePath();
    const UpdateInstaller::ExchangeFunction exchange = session->services.install.exchange;
    const QString reason = storedForm(failure);
    // This page tells the user and logs it once the old bundle is back; a later start does if this
    // process ends first.
    const UpdateInstaller::UndoReport report{QStringLiteral("relaunch-failed-restored"), reason, session->rollbackLog,
                                             session->services.clock()};
    const QFuture<UpdateInstaller::UndoOutcome> undoing = session->worker.run(
        [bundlePath, build, report, exchange] { return UpdateInstaller::undoInstall(bundlePath, build, report, exchange); });
    const UpdateInstaller::UndoOutcome undone = co_await undoing;
    // Three outcomes follow: the old bundle is back, the undo failed with an error, or neither.
    // Only the first drops `pending`, since the new build is then no longer the installed one.
    if (undone.restored) {
        session->pending.reset();
        session->setRelaunchState(false, true);
        session->setPhase(UpdatePhase::failed(
            flowInstallStage, UpdateFailureMessages::describe(
                                  UpdateInstallError::withText(UpdateInstallError::Kind::replaceFailed, reason))));
    } else if (undone.error) {
        // One arg() call fills both places, so a "%2" inside the error description stays as it is.
        // The text names the backup folder and goes into both the log and the sentence shown,
        // because the user needs that name to restore by hand.
        const QString kept = QStringLiteral("%1；恢复失败：%2 保留待手动恢复")
                                 .arg(undone.error->loggedTo(lcUpdate(), "Restoring the old bundle failed").description, QFileInfo(undone.backupPath).fileName());
        co_await session->appendToLog(version, build, QStringLiteral("relaunch-failed-restore-failed"), kept);
        session->setRelaunchState(false, true);
        session->setPhase(UpdatePhase::failed(
            flowInstallStage, UpdateFailureMessages::describe(
                                  UpdateInstallError::withText(UpdateInstallError::Kind::restoreFailed, kept))));
    } else {
        // Neither restored nor failed: phase and `pending` stay as they were, and with the
        // relaunching flag cleared relaunch() can be tried again.
        session->setRelaunchState(false, true);
    }
}

void UpdateFlowModel::resetToIdle()
{
    // A running action still needs its attempt folder. An installed update stays ready for
    // "重新打开": it is on disk whatever the page shows.
    if (m_session->isRelaunching || m_session->busy)
        return;
    // Clears a reported relaunch failure too, so the page starts afresh.
    m_session->setRelaunchState(false, false);
    m_session->setPhase(UpdatePhase::idle());
    m_session->manifestData.reset();
    // With the manifest and its address gone, downloadAndInstall() ends in a failed phase that
    // asks for a new check, so an old manifest cannot be used after a reset.
    m_session->verifiedManifest.reset();
    m_session->clearStaging();
    m_session->manifestRequestURL.reset();
}
