#pragma once

#include "AppAssociationScanning.h"
#include "AppResidueScanning.h"
#include "CancellationToken.h"
#include "Clock.h"
#include "UninstallRecheckReport.h"

#include <QCoroTask>

#include <memory>

// Looks again, after an uninstall, for what is left of the application identity its plan froze:
// the residue scan and then the background-item scan (always with analysis on, whatever the
// settings) of a synthetic record for that identity, reported by category with the coverage gaps
// that make the answer incomplete. Only reads, never moves anything, keeps no state and reads only
// the clock it is given. A copyable value; a run keeps its own copy of the scanners, so it may
// outlive the engine it was started from. Runs on the thread that awaits it; the scans run on the
// scanners' own workers.
class UninstallRecheckEngine
{
public:
    UninstallRecheckEngine(std::shared_ptr<AppResidueScanning> residueScanner,
                           std::shared_ptr<AppAssociationScanning> associationScanner,
                           Clock clock = systemClock());

    // The recheck of `anchor`. Never fails. An identifier the scanners may not look for is answered
    // at once, without a scan. Cancelling the token reaches the scanners, whose cancelled scopes
    // become gaps.
    QCoro::Task<UninstallRecheckReport> run(UninstallRecheckAnchor anchor,
                                            CancellationToken cancellation = {}) const;

private:
    static QCoro::Task<UninstallRecheckReport>
    recheck(UninstallRecheckEngine engine, UninstallRecheckAnchor anchor, CancellationToken cancellation);
    UninstallRecheckReport findings(UninstallRecheckAnchor anchor, const ResidueScanReport &residues,
                                    const AppAssociationReport &associations) const;

    std::shared_ptr<AppResidueScanning> m_residueScanner;
    std::shared_ptr<AppAssociationScanning> m_associationScanner;
    Clock m_clock;
};
