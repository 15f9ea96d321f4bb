#pragma once

#include "SpaceAnalysisDisplaySelection.h"
#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisLargeFileRule.h"
#include "SpaceAnalysisScanOutcome.h"
#include "SpaceAnalysisSortDescriptor.h"
#include "SpaceAnalysisTypeGroup.h"

#include <QList>
#include <QSet>
#include <QString>

struct IgnoreRule;

// The three stages of the large-file list. Candidates are the regular files at or above the
// threshold that lie in no Trash folder, in outcome order; the large files are the candidates whose
// standardised path no fixed-path or application-path ignore rule names (no other kind of rule hides a large
// file, and a rule on a folder hides nothing inside it); the display selection sorts them and keeps the
// chosen type. Pure functions; any thread.
namespace SpaceAnalysisLargeFiles {

// The standardised paths of the fixed-path and application-path rules.
QSet<QString> ignoredPathSet(const QList<IgnoreRule> &rules);

// Empty without an outcome.
QList<SpaceAnalysisEntry> candidates(const SpaceAnalysisScanOutcome *outcome, const SpaceAnalysisLargeFileRule &rule);

struct Split
{
    QList<SpaceAnalysisEntry> largeFiles;
    qsizetype excludedByIgnoreCount = 0;
};
// Together the two always account for every candidate. No path is standardised when nothing is
// ignored.
Split split(const QList<SpaceAnalysisEntry> &candidates, const QSet<QString> &ignoredPaths);

SpaceAnalysisDisplaySelection displaySelection(const QList<SpaceAnalysisEntry> &largeFiles,
                                               const SpaceAnalysisSortDescriptor &sort, SpaceAnalysisTypeGroup type);

} // namespace SpaceAnalysisLargeFiles
