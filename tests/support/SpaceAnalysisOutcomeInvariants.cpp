/*
 * Recomputes the figures of the nodes from the entry list and reports where the outcome claims
 * something else. A forward pass over the nodes checks parents and depths and marks what lies
 * below an unreadable directory. The entry pass uses those marks and adds each entry's bytes to
 * its parent node. A backward pass then hands the sums up the tree, and the last checks hold them
 * against the summary and the deduplication figures.
 */
#include "SpaceAnalysisOutcomeInvariants.h"

#include <QSet>

#include <vector>

namespace SpaceAnalysisOutcomeInvariants {

QStringList violations(const SpaceAnalysisScanOutcome &outcome)
{
    QStringList found;
    const qsizetype nodeCount = outcome.nodeCount();
    std::vector<SpaceAnalysisTreeNode> nodes;
    nodes.reserve(std::size_t(nodeCount));
    for (qsizetype i = 0; i < nodeCount; ++i)
        nodes.push_back(outcome.node(i));

    // These arrays run parallel to the nodes and share their index. They hold only what is counted
    // here, never a figure the outcome claims.
    std::vector<qint64> ownBytes(std::size_t(nodeCount), 0);
    std::vector<qint64> childTotals(std::size_t(nodeCount), 0);
    std::vector<qsizetype> files(std::size_t(nodeCount), 0);
    std::vector<qsizetype> children(std::size_t(nodeCount), 0);
    // Whether the node or one of its ancestors could not be listed.
    std::vector<bool> belowUnreadable(std::size_t(nodeCount), false);

    for (qsizetype i = 0; i < nodeCount; ++i) {
        const qsizetype parent = outcome.nodeParent(i);
        const SpaceAnalysisTreeNode &node = nodes[std::size_t(i)];
        // A negative parent index marks a scope root, and an outcome may have several.
        if (parent < 0) {
            if (node.depth != 0)
                found << QStringLiteral("scope root %1 has depth %2").arg(node.path, QString::number(node.depth));
            continue;
        }
        // Parents must come before their children: the forward pass reads the parent's finished
        // mark, and the backward pass needs all children done before their parent. A node that
        // names itself as parent fails here too.
        if (parent >= i) {
            found << QStringLiteral("node %1 has no earlier parent").arg(node.path);
            continue;
        }
        if (node.depth != nodes[std::size_t(parent)].depth + 1)
            found << QStringLiteral("node %1 is not one level below its parent").arg(node.path);
        // One pass is enough to carry the mark down. If node 0 is unreadable, node 1 inside it is
        // marked because of node 0, and node 2 inside node 1 because of node 1's mark.
        if (!nodes[std::size_t(parent)].isReadable || belowUnreadable[std::size_t(parent)]) {
            belowUnreadable[std::size_t(i)] = true;
            found << QStringLiteral("node %1 lies below an unreadable directory").arg(node.path);
        }
        ++children[std::size_t(parent)];
    }

    QSet<QString> linksSeen;
    qint64 measuredBytes = 0;
    qsizetype linkEntries = 0;
    for (qsizetype i = 0; i < outcome.entryCount(); ++i) {
        const SpaceAnalysisEntry entry = outcome.entry(i);
        const qsizetype parent = outcome.entryParentNode(i);
        // This has to precede any use of the parent as an index. The entry is left out of all the
        // sums, so further lines about totals may follow from it.
        if (parent < 0 || parent >= nodeCount) {
            found << QStringLiteral("entry %1 has no parent node").arg(entry.path);
            continue;
        }
        if (!nodes[std::size_t(parent)].isReadable || belowUnreadable[std::size_t(parent)])
            found << QStringLiteral("entry %1 lies below an unreadable directory").arg(entry.path);
        if (entry.kind == SpaceAnalysisEntryKind::symbolicLink)
            ++linkEntries;
        // Files are counted by entry, so a second hard link raises the file count although it adds
        // no bytes to the node.
        if (entry.kind == SpaceAnalysisEntryKind::regularFile)
            ++files[std::size_t(parent)];
        if (entry.kind != SpaceAnalysisEntryKind::regularFile && entry.kind != SpaceAnalysisEntryKind::package)
            continue;
        // Every link of a hard-linked file is added here, but only the first one to the node's own
        // bytes. Two links to a file of 8192 bytes give 16384 measured and 8192 counted, so the
        // deduplicated bytes must be 8192.
        measuredBytes += entry.allocatedBytes;
        // An entry without a link group is counted each time. The set serves the whole outcome, so
        // a group first met under one scope root is not counted again under another.
        const bool counted = !entry.linkGroupID || !linksSeen.contains(*entry.linkGroupID);
        if (entry.linkGroupID)
            linksSeen.insert(*entry.linkGroupID);
        if (counted)
            ownBytes[std::size_t(parent)] += entry.allocatedBytes;
    }

    qint64 rootTotals = 0;
    // The test comes before the decrement, so the body sees the last index down to 0 and does not
    // run when there are no nodes.
    for (qsizetype i = nodeCount; i-- > 0;) {
        const SpaceAnalysisTreeNode &node = nodes[std::size_t(i)];
        const std::size_t at = std::size_t(i);
        if (node.ownFileBytes != ownBytes[at])
            found << QStringLiteral("node %1 owns %2 bytes, its entries count %3")
                         .arg(node.path, QString::number(node.ownFileBytes), QString::number(ownBytes[at]));
        // The children's part is the recomputed sum, not their claimed totals, so a wrong total in
        // a child does not by itself make its ancestors fail.
        if (node.totalBytes != ownBytes[at] + childTotals[at])
            found << QStringLiteral("node %1 totals %2 bytes, counted below it are %3")
                         .arg(node.path, QString::number(node.totalBytes), QString::number(ownBytes[at] + childTotals[at]));
        if (node.fileCount != files[at])
            found << QStringLiteral("node %1 counts %2 files, it holds %3")
                         .arg(node.path, QString::number(node.fileCount), QString::number(files[at]));
        if (node.childDirectoryCount != children[at])
            found << QStringLiteral("node %1 counts %2 child directories, it has %3")
                         .arg(node.path, QString::number(node.childDirectoryCount), QString::number(children[at]));
        const qsizetype parent = outcome.nodeParent(i);
        // Parents receive the recomputed sum, while the roots contribute their claimed totals,
        // which are what the summary is checked against. A node whose parent is not an earlier one
        // adds to neither.
        if (parent >= 0 && parent < i)
            childTotals[std::size_t(parent)] += ownBytes[at] + childTotals[at];
        else if (parent < 0)
            rootTotals += node.totalBytes;
    }

    const SpaceAnalysisScanSummary &summary = outcome.summary();
    if (rootTotals != summary.scannedTotalBytes)
        found << QStringLiteral("scope roots total %1 bytes, the summary %2")
                     .arg(QString::number(rootTotals), QString::number(summary.scannedTotalBytes));
    const qint64 deduplicated = outcome.deduplication().deduplicatedBytes;
    if (measuredBytes != summary.scannedTotalBytes + deduplicated)
        found << QStringLiteral("files and packages hold %1 bytes, scanned plus deduplicated are %2")
                     .arg(QString::number(measuredBytes), QString::number(summary.scannedTotalBytes + deduplicated));
    if (linkEntries != summary.skippedSymbolicLinkCount)
        found << QStringLiteral("%1 symbolic-link entries, %2 skipped links in the summary")
                     .arg(QString::number(linkEntries), QString::number(summary.skippedSymbolicLinkCount));
    return found;
}

} // namespace SpaceAnalysisOutcomeInvariants
