#pragma once

#include "AppResidueCandidate.h"
#include "CleanupFileCandidate.h"
#include "FrozenCleanupOperation.h"
#include "FrozenUninstallOperation.h"
#include "InstalledApplication.h"
#include "OperationPlanBuildError.h"
#include "ScanCoverage.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <expected>
#include <optional>

// The single gate between a scan's findings and any move to the Trash: freezes a reviewed selection
// into a validated plan plus the exact execution candidates of the executor. Every item is checked
// (identity, sizes, evidence, bundle identifiers, uniqueness of ids and paths, byte total); the
// first failed check is returned and nothing is frozen. The caller supplies the plan identifier and
// the freezing instant (a new random identifier and the current time for every freeze, including
// each text export), so the same input always gives the same plan. Pure: no state, no clock, no
// disk; any thread (the screen models call it on the UI thread).
struct OperationPlanBuilder
{
    // Orders the candidates by location identifier, path and identifier; the plan carries the
    // warnings trashOnly and executionIdentityRevalidationRequired.
    std::expected<FrozenCleanupOperation, OperationPlanBuildError>
    freezeCleanup(const QList<CleanupFileCandidate> &candidates, const QList<ScanCoverage> &coverageRecords,
                  const QUuid &planID, const QDateTime &frozenAt) const;

    // Puts the application bundle first (order 0), then its residues ordered by residue kind (in the
    // kind's declaration order), path and identifier; the plan carries all four warnings.
    std::expected<FrozenUninstallOperation, OperationPlanBuildError>
    freezeUninstall(const std::optional<InstalledApplication> &application,
                    const QList<AppResidueCandidate> &residues, const QList<ScanCoverage> &coverageRecords,
                    const QUuid &planID, const QDateTime &frozenAt) const;
};
