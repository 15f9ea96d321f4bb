#pragma once

#include "SpaceAnalysisScanOutcome.h"

#include <QStringList>

// Checks what every space-analysis outcome must satisfy, cancelled ones included, from its entries
// alone (a hard-linked file counts at its first path in entry order):
// 1. every node's own bytes are the counted bytes directly inside it and its total is those plus its
//    children's totals, so each scope root holds what was counted under it; the roots add up to
//    the summary's scanned total;
// 2. the allocated bytes of all regular-file and package entries are the scanned total plus the
//    deduplicated bytes;
// 3. there are as many symbolic-link entries as skipped links;
// 4. every node but a scope root has a parent one level less deep, and nothing lies below a
//    directory that could not be listed.
// Also checks the file and child-directory counts. Returns one line per violation; empty when sound.
namespace SpaceAnalysisOutcomeInvariants {

QStringList violations(const SpaceAnalysisScanOutcome &outcome);

} // namespace SpaceAnalysisOutcomeInvariants
