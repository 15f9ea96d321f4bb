#pragma once

#include "Clock.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"
#include "SystemBundleIdentifierReader.h"
#include "SystemRunningApplicationChecker.h"
#include "TrashMoving.h"
#include "UninstallExecuting.h"

#include <QSet>
#include <QStringList>

#include <memory>

// The one component of the uninstaller that changes the disk. Carries out one frozen uninstall
// list: the application bundle first, then the chosen leftovers. Each item is re-checked on the live file
// system (ExecutionSafetyCore::validateUninstall: allowed roots, the recorded identity, for the
// bundle its identifier and that no process runs from it; for a leftover folder its tree measured
// again, UninstallFolderRecheck) immediately before its move, and moved to
// the Trash through the folder handle the re-check returned. A list that does not start with the
// bundle is refused whole; a leftover is moved only once the bundle reached the Trash in the same
// run; the user's stop is looked at only when an item starts. Exactly one result per item, progress
// once at the start and after each item processed. Never deletes, never retries.
// Serialised object: one run at a time on its own worker; its fields never change after
// construction. Owned by the uninstaller's model.
class UninstallExecutor final : public UninstallExecuting
{
public:
    // Both application folders of `locations` (the system one and the home folder's
    // "Applications"), whatever the scan configuration, the nine leftover folders below the home
    // folder's "Library", and the user's Trash of `locations` unless a mover is given.
    explicit UninstallExecutor(const StandardLocations &locations = StandardLocations::live(),
                               std::shared_ptr<TrashMoving> trashMover = nullptr,
                               Clock clock = systemClock());

    // The two application folders, standardised: the system one, then the home folder's.
    static QStringList applicationRootPaths(const StandardLocations &locations);
    // The nine leftover folders, standardised, in this order: "Caches", "Logs", "Preferences",
    // "Saved Application State", "Application Support", "Containers", "HTTPStorages", "WebKit",
    // "Application Scripts", each below the home folder's "Library".
    static QStringList residueRootPaths(const StandardLocations &locations);

    QFuture<UninstallExecutionReport> moveToTrash(QList<UninstallItemCandidate> candidates,
                                                  CancellationToken cancellation,
                                                  UninstallProgressHandler progress) override;

    const QSet<QString> &allowedApplicationRoots() const { return m_applicationRootPaths; }
    const QSet<QString> &allowedResidueRoots() const { return m_residueRootPaths; }

private:
    UninstallExecutionReport run(const QList<UninstallItemCandidate> &candidates,
                                 const CancellationToken &cancellation,
                                 const UninstallProgressHandler &progress) const;

    const QSet<QString> m_applicationRootPaths;
    const QSet<QString> m_residueRootPaths;
    const std::shared_ptr<TrashMoving> m_trashMover;
    const QString m_homeTrashDirectory;
    const Clock m_clock;
    const SystemBundleIdentifierReader m_bundleIdentifiers;
    const SystemRunningApplicationChecker m_runningApplications;
    SerialExecutor m_worker{QStringLiteral("UninstallExecutor")};
};
