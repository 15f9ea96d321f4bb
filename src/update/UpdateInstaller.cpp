/*
 * Installs a downloaded update in two phases run by one transaction object. The first phase checks
 * and unpacks the package inside the attempt folder, and it hands the new bundle's path and the
 * volume identifiers to the second. In between, the run takes the bundle folder's lock and settles
 * earlier updates, so that the second phase can journal, move and exchange with no launch working
 * beside it. Errors thrown by the helpers of the second phase are caught and returned as values,
 * like every other refusal. Failures of trust, volumes, settling and replacement also leave a line
 * in the rollback log.
 */
#include "UpdateInstaller.h"

#include "StandardizedPath.h"
#include "UpdateBundleFolderLock.h"
#include "UpdateFailureMessages.h"
#include "UpdateJournalHold.h"
#include "UpdateLogging.h"
#include "UpdatePackageGuard.h"
#include "UuidText.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

using InstallError = UpdateInstallError;

// One install attempt: the request, the services and the rollback-log lines it writes.
class InstallTransaction
{
public:
    InstallTransaction(const UpdateInstaller::InstallRequest &request,
                       const UpdateInstaller::InstallServices &services)
        : m_request(request), m_services(services)
    {
    }

    UpdateInstaller::Result<QString> run();

private:
    // Both parameters are outputs: the path of the unpacked bundle, and a journal that receives
    // its two volume fields here and the rest in run.
    UpdateInstaller::Result<QString> refuseBeforeTouching(QString &newBundle,
                                                          UpdateBackupJournal &journal) const;
    UpdateInstaller::Result<void> checkTrust(const QString &newBundle) const;
    UpdateInstaller::Result<void> checkVolumes(UpdateBackupJournal &journal) const;
    UpdateInstaller::Result<QString> replace(const QString &newBundle,
                                             const UpdateBackupJournal &journal) const;
    std::optional<QString> volumeOf(const QString &path) const;
    void log(const QString &category, const QString &reason) const;
    // An empty std::function throws when called, so the hook is tested first.
    void step(UpdateInstaller::ReplaceStep next) const
    {
        if (m_services.beforeStep)
            m_services.beforeStep(next);
    }

    // Both are borrowed, not copied, so they must outlive the transaction. They do, because
    // install builds it and runs it within one expression.
    const UpdateInstaller::InstallRequest &m_request;
    const UpdateInstaller::InstallServices &m_services;
};

// The slash added to the folder keeps siblings out: for staging "/c/a1", the package "/c/a1/u.zip"
// passes, while "/c/a10/u.zip" and "/c/a1" itself do not.
bool installPackageInsideStaging(const QString &package, const QString &staging)
{
    if (!StandardizedPath::of(package).startsWith(StandardizedPath::of(staging) + u'/'))
        return false;
    struct stat status
    {
    };
    // lstat examines the link itself, so a symbolic link named as the package is refused even when
    // it points to a regular file.
    return ::lstat(QFile::encodeName(package).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// A dangling link counts as existing, since lstat does not follow it. Any lstat error, not only a
// missing item, gives false.
bool installItemExists(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

void InstallTransaction::log(const QString &category, const QString &reason) const
{
    m_request.rollbackLog.record(m_request.channel, m_request.targetVersion, m_request.targetBuild, category,
                                 reason, m_request.date);
}

std::optional<QString> InstallTransaction::volumeOf(const QString &path) const
{
    return m_services.volumeIdentifier ? m_services.volumeIdentifier(path)
                                       : UpdatePackageGuard::volumeIdentifier(path);
}

// The checker pointer is dereferenced only when one was given; otherwise the overload without a
// checker is used. A refusal is told twice: in technical form in the rollback log, and wrapped as
// a guard error to the caller.
UpdateInstaller::Result<void> InstallTransaction::checkTrust(const QString &newBundle) const
{
    const QString team = UpdateInstaller::expectedTeamIdentifier.toString();
    const UpdatePackageGuard::Result<void> trusted =
        m_services.trust
            ? UpdatePackageGuard::verifyCodeTrust(newBundle, team, m_request.expectedBundleIdentifier,
                                                  m_request.targetBuild, *m_services.trust)
            : UpdatePackageGuard::verifyCodeTrust(newBundle, team, m_request.expectedBundleIdentifier,
                                                  m_request.targetBuild);
    if (trusted)
        return {};
    log(QStringLiteral("trust-gate-rejected"), UpdateFailureMessages::technicalForm(trusted.error()));
    return std::unexpected(InstallError::guardFailed(trusted.error()));
}

// The later steps are renames, which work only within one mount, so different volumes must be
// refused while the old bundle is still in place.
UpdateInstaller::Result<void> InstallTransaction::checkVolumes(UpdateBackupJournal &journal) const
{
    const std::optional<QString> staging = volumeOf(m_request.staging);
    const std::optional<QString> target = volumeOf(m_request.currentBundle);
    if (!staging || !target) {
        // When neither identifier can be had, the side named is "staging", because only a known
        // staging volume makes it "target".
        const QString side = staging ? QStringLiteral("target") : QStringLiteral("staging");
        log(QStringLiteral("volume-unidentifiable"),
            QStringLiteral("side=%1（卷标识不可得，触碰旧 app 前拒绝）").arg(side));
        return std::unexpected(InstallError::volumeUnidentifiable(side));
    }
    if (*staging != *target) {
        log(QStringLiteral("cross-volume-refused"),
            QStringLiteral("staging=%1 target=%2（触碰旧 app 前拒绝）").arg(*staging, *target));
        return std::unexpected(InstallError::crossVolumeRefused(*staging, *target));
    }
    // The journal is filled only after the two identifiers compared equal, so a refused attempt
    // leaves both fields as they were.
    journal.stagingVolume = *staging;
    journal.targetVolume = *target;
    return {};
}

// Steps 1 to 10: nothing outside the attempt folder and the rollback log changes.
UpdateInstaller::Result<QString> InstallTransaction::refuseBeforeTouching(QString &newBundle,
                                                                          UpdateBackupJournal &journal) const
{
    if (!installPackageInsideStaging(m_request.zipFile, m_request.staging))
        return std::unexpected(InstallError::plain(UpdateInstallError::Kind::packageMissing));
    // The archive is inspected before extraction, so a refused package never has an entry written
    // to disk.
    if (const auto inspected = UpdatePackageGuard::inspectZIP(m_request.zipFile); !inspected)
        return std::unexpected(InstallError::guardFailed(inspected.error()));
    // Without missing parents, and failing when a folder from an earlier try is there.
    const QString extracted = m_request.staging + u"/extracted";
    if (::mkdir(QFile::encodeName(extracted).constData(), 0777) != 0)
        return std::unexpected(InstallError::withText(UpdateInstallError::Kind::stagingCreateFailed,
                                                      SystemError::fromErrno(errno).description));
    if (const auto unpacked = UpdateInstaller::extractZIP(m_request.zipFile, extracted, m_services.writeBlock);
        !unpacked)
        return std::unexpected(unpacked.error());
    const UpdatePackageGuard::Result<QString> layout = UpdatePackageGuard::verifyExtractedLayout(extracted);
    if (!layout)
        return std::unexpected(InstallError::guardFailed(layout.error()));
    newBundle = *layout;
    // Trust is checked on the unpacked bundle at its place in the attempt folder; the same path is
    // later moved beside the installed one.
    if (const auto trusted = checkTrust(newBundle); !trusted)
        return std::unexpected(trusted.error());

    const std::optional<qint64> newSize = UpdateInstaller::directorySize(newBundle);
    // directorySize also gives nothing when part of a tree cannot be read, so the missing-bundle
    // error below covers an absent installed bundle and an unreadable tree on either side.
    const std::optional<qint64> currentSize = installItemExists(m_request.currentBundle)
                                                  ? UpdateInstaller::directorySize(m_request.currentBundle)
                                                  : std::nullopt;
    if (!newSize || !currentSize)
        return std::unexpected(InstallError::plain(UpdateInstallError::Kind::currentBundleMissing));
    // For example, a new bundle of 200,000,000 bytes and an old one of 180,000,000 need
    // 447,108,864 with the reserve.
    const qint64 required = *newSize + *currentSize + UpdateInstaller::installReserveBytes;
    // Unknown free space becomes 0 and is refused, as is a full disk.
    const qint64 available = m_services.availableBytes(m_request.currentBundle).value_or(0);
    if (available == 0 || available < required)
        return std::unexpected(InstallError::peakSpaceInsufficient(required, available));

    if (const auto volumes = checkVolumes(journal); !volumes)
        return std::unexpected(volumes.error());
    return newBundle;
}

// The journal, the new bundle beside the installed one, the exchange. The installed path holds a
// whole bundle throughout; every failure leaves the old one there.
UpdateInstaller::Result<QString> InstallTransaction::replace(const QString &newBundle,
                                                             const UpdateBackupJournal &journal) const
{
    // The path stays the same throughout; only what lies there changes at the exchange.
    const QString &current = m_request.currentBundle;
    QString backup;
    try {
        backup = UpdateInstaller::backupPathFor(current, journal.transactionID);
    } catch (...) {
        const QString text = UpdateInstaller::thrownDescription(std::current_exception());
        log(QStringLiteral("backup-failed"), text);
        return std::unexpected(InstallError::withText(UpdateInstallError::Kind::backupFailed, text));
    }

    step(UpdateInstaller::ReplaceStep::journal);
    // The journal must be on disk before the bundle moves, since it is what lets a later launch
    // account for an item under the backup name.
    try {
        m_services.journalWriter(backup, journal);
    } catch (...) {
        const QString text = UpdateInstaller::journalFailureDescription(std::current_exception());
        // Nothing has moved yet: the installed bundle is as it was, and nothing was restored.
        UpdateInstaller::removeItem(backup + u".journal");
        log(QStringLiteral("journal-write-failed"), text);
        return std::unexpected(InstallError::withText(UpdateInstallError::Kind::journalWriteFailed, text));
    }
    // This copy holds the journal for as long as it runs: no start undoes the update meanwhile (a
    // start that raced the exchange runs the old build from the backup), its own page finishes it.
    if (!UpdateJournalHold::keep(backup))
        qCWarning(lcUpdate, "The journal of the update being installed could not be held.");

    step(UpdateInstaller::ReplaceStep::stageBeside);
    try {
        // The move never replaces an existing item. When it throws, the new bundle has not left
        // the attempt folder, so the journal describes nothing and is removed.
        UpdateInstaller::stageBeside(newBundle, backup, m_services.move);
    } catch (...) {
        const QString text = UpdateInstaller::thrownDescription(std::current_exception());
        UpdateInstaller::removeItem(backup + u".journal");
        log(QStringLiteral("backup-failed"), text);
        return std::unexpected(InstallError::withText(UpdateInstallError::Kind::backupFailed, text));
    }

    step(UpdateInstaller::ReplaceStep::exchange);
    // The exchange and the move return an error or nothing, so an empty result means success. In
    // the failure branch the journal is therefore removed only when the new bundle did go back.
    if (const std::optional<SystemError> failure = UpdateInstaller::stageExchange(backup, current, m_services.exchange)) {
        const QString text = failure->loggedTo(lcUpdate(), "Exchanging the bundles failed").description;
        // The installed bundle never moved. The new one goes back to the attempt folder; where it
        // cannot, the journal stays and the next launch removes it.
        if (!m_services.move(backup, newBundle))
            UpdateInstaller::removeItem(backup + u".journal");
        log(QStringLiteral("replace-failed-restored"), text);
        return std::unexpected(InstallError::withText(UpdateInstallError::Kind::replaceFailed, text));
    }
    // From here the backup name holds the old bundle and the installed path the new one. The
    // journal stays, because the update is not finished until the new build reaches ready.
    step(UpdateInstaller::ReplaceStep::done);
    return current;
}

UpdateInstaller::Result<QString> InstallTransaction::run()
{
    QString newBundle;
    UpdateBackupJournal journal;
    // The checks run before the lock is taken, so unpacking and the trust check do not hold up
    // launches. Their success value is not needed, as newBundle already carries the path.
    if (const auto refused = refuseBeforeTouching(newBundle, journal); !refused)
        return refused;
    // No launch resolution, from this home or another, works beside the bundle until the exchange
    // is done.
    const UpdateBundleFolderLock lock(m_request.currentBundle, UpdateBundleFolderLock::Wait::yes);
    // An update installed earlier and not yet relaunched is settled first: one backup at most.
    if (const std::optional<SystemError> unsettled =
            UpdateInstaller::settlePendingUpdates(m_request.currentBundle, m_services.exchange)) {
        // A failure to settle ends the attempt before a journal is written, and it shares its
        // category and error kind with a failed backup.
        const QString text =
            unsettled->loggedTo(lcUpdate(), "Settling the earlier update failed").description;
        log(QStringLiteral("backup-failed"), text);
        return std::unexpected(InstallError::withText(UpdateInstallError::Kind::backupFailed, text));
    }
    // A fresh identifier gives each attempt its own backup name: "abc" leads to
    // "Mirelune.app.backup-abc" and its ".journal".
    journal.transactionID = UuidText::create();
    journal.originalPath = m_request.currentBundle;
    journal.channel = storedForm(m_request.channel);
    journal.targetVersion = m_request.targetVersion;
    journal.targetBuild = m_request.targetBuild;
    // Stored in UTC to the second, so 10:00 at +08:00 is written as 02:00 with a trailing Z.
    journal.startedAt = m_request.date.toUTC().toString(Qt::ISODate);
    // The lock is a local of this method, so it is released only after replace has returned, on
    // success and on failure.
    return replace(newBundle, journal);
}

} // namespace

namespace UpdateInstaller {

Result<QString> install(const InstallRequest &request, const InstallServices &services)
{
    return InstallTransaction(request, services).run();
}

} // namespace UpdateInstaller
