/*
 * Compares two scan outcomes index by index and collects a line of text for each mismatch. The
 * strict comparison demands equal counts, records and summaries, while the prefix comparison lets
 * the first outcome be shorter and looks only at chosen fields. Both report the counts first and
 * then walk the common length, so a count mismatch cannot lead to an index past the end of the
 * shorter outcome. Neither stops at the first mismatch.
 */
#include "SpaceAnalysisOutcomeComparison.h"

namespace {

QString spaceComparedCount(const char *what, qsizetype actual, qsizetype expected)
{
    return QStringLiteral("%1: %2, expected %3")
        .arg(QString::fromLatin1(what), QString::number(actual), QString::number(expected));
}

} // namespace

namespace SpaceAnalysisOutcomeComparison {

QStringList differences(const SpaceAnalysisScanOutcome &actual, const SpaceAnalysisScanOutcome &expected)
{
    QStringList found;
    if (actual.entryCount() != expected.entryCount())
        found << spaceComparedCount("entries", actual.entryCount(), expected.entryCount());
    if (actual.nodeCount() != expected.nodeCount())
        found << spaceComparedCount("nodes", actual.nodeCount(), expected.nodeCount());
    // A record lost in the middle shifts those after it: if the second of five distinct entries is
    // missing, the counts line is followed by lines for indices 1, 2 and 3.
    for (qsizetype i = 0; i < std::min(actual.entryCount(), expected.entryCount()); ++i) {
        // The text shows only the paths, so both can read the same when the parent index or
        // another field is what differs.
        if (actual.entry(i) != expected.entry(i) || actual.entryParentNode(i) != expected.entryParentNode(i))
            found << QStringLiteral("entry %1 differs: %2, expected %3")
                         .arg(QString::number(i), actual.entry(i).path, expected.entry(i).path);
    }
    for (qsizetype i = 0; i < std::min(actual.nodeCount(), expected.nodeCount()); ++i) {
        if (actual.node(i) != expected.node(i) || actual.nodeParent(i) != expected.nodeParent(i))
            found << QStringLiteral("node %1 differs: %2, expected %3")
                         .arg(QString::number(i), actual.node(i).path, expected.node(i).path);
    }
    // Two scans run at different times, so this copy takes over the expected times and the
    // comparison is left with the other fields.
    SpaceAnalysisScanSummary actualSummary = actual.summary();
    actualSummary.startedAt = expected.summary().startedAt;
    actualSummary.finishedAt = expected.summary().finishedAt;
    if (actualSummary != expected.summary())
        found << QStringLiteral("the summaries differ");
    if (actual.deduplication() != expected.deduplication())
        found << QStringLiteral("the deduplication summaries differ");
    return found;
}

QStringList prefixDifferences(const SpaceAnalysisScanOutcome &partial, const SpaceAnalysisScanOutcome &complete)
{
    QStringList found;
    // Falling short is normal for a cancelled scan and only a surplus counts: 3 entries against 10
    // pass, 11 against 10 are reported.
    if (partial.entryCount() > complete.entryCount())
        found << spaceComparedCount("entries", partial.entryCount(), complete.entryCount());
    if (partial.nodeCount() > complete.nodeCount())
        found << spaceComparedCount("nodes", partial.nodeCount(), complete.nodeCount());
    for (qsizetype i = 0; i < std::min(partial.entryCount(), complete.entryCount()); ++i) {
        const SpaceAnalysisEntry made = partial.entry(i);
        const SpaceAnalysisEntry whole = complete.entry(i);
        // Parents are compared as node indices, so both scans must also have numbered their nodes
        // in the same order.
        if (made.path != whole.path || made.kind != whole.kind || made.linkGroupID != whole.linkGroupID ||
            partial.entryParentNode(i) != complete.entryParentNode(i))
            found << QStringLiteral("entry %1 is %2, the complete scan's %3").arg(QString::number(i), made.path, whole.path);
    }
    for (qsizetype i = 0; i < std::min(partial.nodeCount(), complete.nodeCount()); ++i) {
        const SpaceAnalysisTreeNode made = partial.node(i);
        const SpaceAnalysisTreeNode whole = complete.node(i);
        if (made.path != whole.path || made.depth != whole.depth || partial.nodeParent(i) != complete.nodeParent(i))
            found << QStringLiteral("node %1 is %2, the complete scan's %3").arg(QString::number(i), made.path, whole.path);
    }
    return found;
}

} // namespace SpaceAnalysisOutcomeComparison
