#pragma once

#include "SpaceAnalysisDiagnosisReport.h"
#include "SpaceAnalysisScanOutcome.h"
#include "SpaceChangeEvaluation.h"
#include "SpaceChangeSnapshot.h"
#include "SpaceChangeStoreCondition.h"

#include <optional>

// The pure logic of the space-change history: the snapshot recorded for a finished scan, the folders
// its fingerprint is made of, and what the change card shows for the current scan. A comparison is
// only made between two complete scans of the same folders under the same rules and capacity
// semantics; everything else is refused with a reason. Pure; any thread.
namespace SpaceChangeComparisonEngine {

// The lexically normalised paths of the scanned scope folders (nodes of depth 0), first-seen order,
// each once.
QStringList scopeRoots(const SpaceAnalysisScanOutcome &outcome);

std::optional<SpaceChangeSnapshot> buildSnapshot(const SpaceAnalysisScanOutcome &outcome,
                                                 const SpaceAnalysisDiagnosisReport &report,
                                                 const QString &scopeFingerprint);

struct EvaluationInput
{
    const SpaceAnalysisScanOutcome *outcome = nullptr;
    const SpaceAnalysisDiagnosisReport *report = nullptr;
    bool recordingEnabled = true;
    SpaceChangeStoreCondition storeCondition = SpaceChangeStoreCondition::ready;
    std::optional<QString> lastFailedStamp;
    QList<SpaceChangeSnapshot> snapshots;
    // The store's salt, or its pending salt when none is on disk yet.
    std::optional<QString> saltHex;
};

SpaceChangeEvaluation evaluate(const EvaluationInput &input);

} // namespace SpaceChangeComparisonEngine
