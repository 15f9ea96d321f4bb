/*
 * Turns a finished scan's flat node list into the slices of the capacity bar. build() collects the
 * depth 0 nodes as roots: several roots become one slice each, while a single root is split into
 * its children, its own files and a remainder. Each fraction is measured against the scanned
 * total, the same number that percentageText() puts into words.
 */
#include "SpaceAnalysisCapacityBar.h"

#include "CanonicalText.h"
#include "SaturatingSum.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisScanSummary.h"
#include "SpaceAnalysisTreeNode.h"

#include <QCoreApplication>

#include <algorithm>

QString SpaceAnalysisCapacityBar::percentageText() const
{
    if (denominatorKind == SpaceAnalysisDenominatorKind::empty)
        return QCoreApplication::translate("SpaceAnalysisCapacityBar", "尚未统计到容量");
    const QString bytes = SpaceAnalysisByteCount::text(denominatorBytes);
    if (isComplete)
        return QCoreApplication::translate("SpaceAnalysisCapacityBar", "已统计 %1").arg(bytes);
    return QCoreApplication::translate("SpaceAnalysisCapacityBar", "已统计 %1（不完整）").arg(bytes);
}

namespace {

constexpr qsizetype spaceCapacityMostRoots = 8;
constexpr qsizetype spaceCapacityMostChildren = 6;

// Largest first, equal totals by path.
void spaceCapacitySortBySize(QList<const SpaceAnalysisTreeNode *> &nodes)
{
    // std::sort is not stable, so without the path as tie-breaker equal totals could change places
    // between builds and a different one could be cut at the limit.
    std::sort(nodes.begin(), nodes.end(), [](const SpaceAnalysisTreeNode *a, const SpaceAnalysisTreeNode *b) {
        if (a->totalBytes != b->totalBytes)
            return a->totalBytes > b->totalBytes;
        return CanonicalText::compareScalars(a->path, b->path) < 0;
    });
}

} // namespace

SpaceAnalysisCapacityBar SpaceAnalysisCapacityBar::withoutOutcome()
{
    SpaceAnalysisCapacityBar bar;
    // A default bar counts as complete, so this has to be cleared by hand.
    bar.isComplete = false;
    return bar;
}

SpaceAnalysisCapacityBar SpaceAnalysisCapacityBar::build(const SpaceAnalysisScanSummary &summary,
                                                         const QList<SpaceAnalysisTreeNode> &nodes)
{
    if (nodes.isEmpty())
        return withoutOutcome();
    SpaceAnalysisCapacityBar bar;
    bar.isComplete = summary.unreadableDirectoryCount == 0 && !summary.cancelled;
    bar.unreadableDirectoryCount = summary.unreadableDirectoryCount;
    QList<const SpaceAnalysisTreeNode *> roots;
    for (const SpaceAnalysisTreeNode &node : nodes) {
        if (node.depth == 0)
            roots.append(&node);
    }
    const qint64 total = summary.scannedTotalBytes;
    // Keeps the completeness and unreadable count already set, with the denominator kind still
    // empty. It also guards the division in the slice lambda below against a zero total.
    if (total < 1 || roots.isEmpty())
        return bar;
    bar.denominatorBytes = total;
    bar.denominatorKind = SpaceAnalysisDenominatorKind::scannedTotal;
    const auto slice = [total](QString path, QString displayName, qint64 bytes, bool isAggregate) {
        return SpaceAnalysisCapacitySegment{std::move(path), std::move(displayName), bytes,
                                            double(bytes) / double(total), isAggregate};
    };

    if (roots.size() > 1) {
        spaceCapacitySortBySize(roots);
        // With nine or more roots the smaller ones get no slice, and no aggregate stands in for
        // them, so the fractions may add up to less than 1.
        for (const SpaceAnalysisTreeNode *root : roots.first(std::min(roots.size(), spaceCapacityMostRoots)))
            bar.segments.append(slice(root->path, root->displayName, root->totalBytes, false));
        return bar;
    }

    const SpaceAnalysisTreeNode &root = *roots.first();
    QList<const SpaceAnalysisTreeNode *> children;
    for (const SpaceAnalysisTreeNode &node : nodes) {
        if (node.depth == 1 && node.rootPath == root.rootPath)
            children.append(&node);
    }
    spaceCapacitySortBySize(children);
    // Seven or more leave room for the rest: only the first six are shown.
    if (children.size() > spaceCapacityMostChildren)
        children.resize(spaceCapacityMostChildren);
    // Running sum of what has its own slice; the remainder below is worked out from it.
    qint64 shown = 0;
    for (const SpaceAnalysisTreeNode *child : children) {
        bar.segments.append(slice(child->path, child->displayName, child->totalBytes, false));
        shown = SaturatingSum::add(shown, child->totalBytes);
    }
    // The suffix gives this slice an identity of its own, since slices are identified by path. A
    // root without direct files gets no such slice.
    if (root.ownFileBytes >= 1) {
        bar.segments.append(slice(root.path + u"#own",
                                  QCoreApplication::translate("SpaceAnalysisCapacityBar", "%1 直属文件").arg(root.displayName),
                                  root.ownFileBytes, false));
        shown = SaturatingSum::add(shown, root.ownFileBytes);
    }
    // Takes in the children cut off above and anything else not shown. With a total of 100,
    // children of 70 and own files of 10, shown is 80 and the rest is 20, a fraction of 0.2. If
    // the shown slices reach or exceed the total, there is no remainder slice.
    const qint64 rest = SaturatingSum::add(total, -shown);
    if (rest >= 1)
        bar.segments.append(slice(root.path + u"#other", QCoreApplication::translate("SpaceAnalysisCapacityBar", "其他"),
                                  rest, true));
    return bar;
}
