#pragma once

#include "CoverageStatus.h"
#include "ImpactLevel.h"
#include "Recoverability.h"
#include "RestrictionReason.h"
#include "ScanIssue.h"
#include "ScanScope.h"

#include <QString>

// The uninstaller's own wording of the planning core's enumerations, as its evidence sheet shows
// them. The cleanup inspector words the same cases differently; the two sets stay apart. Pure; any
// thread; translated for the current locale.
namespace UninstallEvidenceTexts {

QString impactLevelTitle(ImpactLevel level);
QString recoverabilityText(Recoverability recoverability);
QString restrictionText(RestrictionReason reason);
QString scanIssueKindTitle(ScanIssueKind kind);
QString coverageStatusTitle(CoverageStatus status);
QString coverageStatusExplanation(CoverageStatus status);
QString scannerKindTitle(ScannerKind kind);
QString scanPhaseTitle(ScanPhase phase);

} // namespace UninstallEvidenceTexts
