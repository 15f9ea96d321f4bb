#pragma once

#include "SpaceAnalysisScanOutcome.h"

#include <QStringList>

// Compares two space-analysis outcomes of the same tree, as the scans that made them saw it.
// Returns one line per difference; empty when none.
namespace SpaceAnalysisOutcomeComparison {

// Every entry and node field by field, in order, and the summaries (but their times) and the
// deduplication summaries.
QStringList differences(const SpaceAnalysisScanOutcome &actual, const SpaceAnalysisScanOutcome &expected);

// Whether the cancelled `partial` holds the first entries and nodes of `complete`, with the same
// paths, names, kinds and depths. Sizes are left out: a package measured when the cancellation came
// keeps its partial size, and the totals of folders left unfinished are partial.
QStringList prefixDifferences(const SpaceAnalysisScanOutcome &partial, const SpaceAnalysisScanOutcome &complete);

} // namespace SpaceAnalysisOutcomeComparison
