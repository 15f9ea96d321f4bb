#pragma once

#include "SpaceAnalysisLargeFileRule.h"
#include "SpaceAnalysisScanOutcome.h"

#include <QString>

#include <optional>

// The two explanatory sentences under the results: how the counted total is to be read, and what
// the results leave out or could not count. Pure functions; any thread.
namespace SpaceAnalysisResultNotes {

// The outcome's precision sentence, or that of an all-zero deduplication summary without one.
QString precisionNote(const SpaceAnalysisScanOutcome *outcome);

// The undownloaded cloud placeholders and their logical size in one sentence; nothing without one.
std::optional<QString> placeholderNote(const SpaceAnalysisDeduplicationSummary &deduplication);

// Joined with " · ": the threshold; the files hidden by the ignore list; unreadable directories,
// skipped links and a cancelled scan; the hard-link folding; undownloaded cloud placeholders;
// inodes shared across devices. Only the threshold sentence without an outcome.
QString exclusionNote(const SpaceAnalysisLargeFileRule &rule, qsizetype excludedByIgnoreCount,
                      const SpaceAnalysisScanOutcome *outcome);

} // namespace SpaceAnalysisResultNotes
