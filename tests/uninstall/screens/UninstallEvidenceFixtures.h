#pragma once

#include "AppAssociatedItem.h"
#include "AppResidueCandidate.h"
#include "InstalledApplication.h"
#include "ScanCoverage.h"

#include <QList>
#include <QString>

// Small uninstaller items and coverage records for the screen tests. Every item is found in the
// scope "scope-<name>" of the one fixed scan context.
namespace UninstallEvidenceFixtures {

ScanContext scanContext();
ScanContext otherScanContext();
InstalledApplication
application(std::optional<QString> bundleIdentifier = QStringLiteral("com.example.notes"));
AppResidueCandidate residue(AppResidueKind kind = AppResidueKind::cache);
AppAssociatedItem association(bool insideBundle,
                              AppAssociationKind kind = AppAssociationKind::userLaunchAgent);
// A record of `scopeID` in `context` with the given status.
ScanCoverage record(const QString &scopeID, CoverageStatus status,
                    const ScanContext &context = scanContext());
// A retained issue sample.
ScanIssue issue(const QString &message, bool projectsToAccessIssues = false);

} // namespace UninstallEvidenceFixtures
