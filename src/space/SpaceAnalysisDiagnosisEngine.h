#pragma once

#include "SpaceAnalysisDiagnosisReport.h"
#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisScanOutcome.h"

#include <utility>

// Tells where the scanned space of one outcome goes: every entry falls into one of seven categories
// by eighteen fixed path and type rules, and the classified bytes must add up exactly to the scanned
// total. Never touches the disk and keeps no state. Folders are classified once each and entries by
// name and kind, so an outcome of millions of entries is diagnosed in one pass without building their
// paths. Pure; any thread.
namespace SpaceAnalysisDiagnosisEngine {

SpaceAnalysisDiagnosisReport diagnose(const SpaceAnalysisScanOutcome *outcome);

std::pair<SpaceAnalysisDiagnosisCategoryID, SpaceAnalysisDiagnosisRuleID>
classify(const SpaceAnalysisEntry &entry);

// The categories with every `otherScannedContent` one moved behind the others, both groups in order.
QList<SpaceAnalysisDiagnosisCategory> detailOrder(QList<SpaceAnalysisDiagnosisCategory> categories);

} // namespace SpaceAnalysisDiagnosisEngine
