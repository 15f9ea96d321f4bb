/*
 * Narrows a scan outcome to the large files shown, in three steps that each feed the next:
 * candidates() picks by kind, size and place, split() takes out the ignored paths, and
 * displaySelection() sorts and filters by type. Nothing is kept between calls, so a changed sort
 * or type needs only the last step again.
 */
#include "SpaceAnalysisLargeFiles.h"

#include "IgnoreRule.h"
#include "SaturatingSum.h"
#include "StandardizedPath.h"

namespace SpaceAnalysisLargeFiles {

QSet<QString> ignoredPathSet(const QList<IgnoreRule> &rules)
{
    QSet<QString> paths;
    for (const IgnoreRule &rule : rules) {
        const IgnoreRuleKind::KindTag tag = rule.kind.tag();
        // Only these two kinds of rule are asked for their path.
        if (tag == IgnoreRuleKind::KindTag::fixedPath || tag == IgnoreRuleKind::KindTag::applicationPath)
            paths.insert(StandardizedPath::of(rule.kind.path()));
    }
    return paths;
}

QList<SpaceAnalysisEntry> candidates(const SpaceAnalysisScanOutcome *outcome, const SpaceAnalysisLargeFileRule &rule)
{
    QList<SpaceAnalysisEntry> files;
    if (!outcome)
        return files;
    // Kind and size are read from the compact records; only the files kept are built as values.
    for (qsizetype i = 0; i < outcome->entryCount(); ++i) {
        // The threshold itself counts: under the default rule a file of 204,800 blocks, or
        // 104,857,600 bytes, is kept.
        if (outcome->entryKind(i) == SpaceAnalysisEntryKind::regularFile &&
            rule.includes(outcome->entryAllocatedBytes(i)) && !outcome->entryIsInsideTrash(i))
            files.append(outcome->entry(i));
    }
    return files;
}

Split split(const QList<SpaceAnalysisEntry> &candidates, const QSet<QString> &ignoredPaths)
{
    if (ignoredPaths.isEmpty())
        return {candidates, 0};
    Split result;
    for (const SpaceAnalysisEntry &file : candidates) {
        // Both sides are standardised the same way, so that different spellings of one path still
        // match.
        if (ignoredPaths.contains(StandardizedPath::of(file.path)))
            ++result.excludedByIgnoreCount;
        else
            result.largeFiles.append(file);
    }
    return result;
}

SpaceAnalysisDisplaySelection displaySelection(const QList<SpaceAnalysisEntry> &largeFiles,
                                               const SpaceAnalysisSortDescriptor &sort, SpaceAnalysisTypeGroup type)
{
    SpaceAnalysisDisplaySelection selection;
    // Says that a type was chosen, even if every file matches it.
    selection.isTypeFiltered = type != SpaceAnalysisTypeGroup::all;
    // The loop works on the sorted list, so moving entries out leaves largeFiles as it was.
    for (SpaceAnalysisEntry &file : sort.sorted(largeFiles)) {
        if (!SpaceAnalysisTypeGroups::matches(type, file))
            continue;
        selection.totalBytes = SaturatingSum::add(selection.totalBytes, file.allocatedBytes);
        selection.files.append(std::move(file));
    }
    selection.count = selection.files.size();
    return selection;
}

} // namespace SpaceAnalysisLargeFiles
