/*
 * Turns the flat node list of a scan outcome into a tree that can be listed without further
 * sorting. The constructor copies the nodes, files each one as a root or in its parent's slice of
 * one shared index array, then sorts the roots and every slice. The listing methods only read
 * these arrays, so expansion merely decides which slices rows() visits.
 */
#include "SpaceAnalysisTreeIndex.h"

#include "CanonicalText.h"

#include <algorithm>

SpaceAnalysisTreeIndex::SpaceAnalysisTreeIndex(const SpaceAnalysisScanOutcome &outcome)
{
    const qsizetype count = outcome.nodeCount();
    m_nodes.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        m_nodes.append(outcome.node(i));

    // Children are filed under the parent the outcome records: the directory whose path is the
    // child's path less its last component.
    std::vector<std::uint32_t> childCount(std::size_t(count) + 1, 0);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype parent = outcome.nodeParent(i);
        if (parent < 0)
            m_roots.push_back(std::uint32_t(i));
        else
            ++childCount[std::size_t(parent)];
    }
    // Running sums of the child counts give each node its slice: counts 2, 0, 1 make starts 0, 2,
    // 2, 3, so node 1 has an empty slice. The extra element closes the last slice and keeps back()
    // valid when there are no nodes.
    m_childStart.assign(std::size_t(count) + 1, 0);
    for (qsizetype i = 0; i < count; ++i)
        m_childStart[std::size_t(i) + 1] = m_childStart[std::size_t(i)] + childCount[std::size_t(i)];
    m_childIndices.resize(m_childStart.back());
    // One write cursor per node, in a copy because the sorts below and rows() still need the slice
    // starts unchanged.
    std::vector<std::uint32_t> next(m_childStart.begin(), m_childStart.end() - 1);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype parent = outcome.nodeParent(i);
        if (parent >= 0)
            m_childIndices[next[std::size_t(parent)]++] = std::uint32_t(i);
    }

    const auto byPath = [this](std::uint32_t a, std::uint32_t b) {
        return CanonicalText::compareScalars(m_nodes.at(a).path, m_nodes.at(b).path) < 0;
    };
    const auto bySizeThenPath = [this, &byPath](std::uint32_t a, std::uint32_t b) {
        const qint64 totalA = m_nodes.at(a).totalBytes;
        const qint64 totalB = m_nodes.at(b).totalBytes;
        return totalA != totalB ? totalA > totalB : byPath(a, b);
    };
    std::sort(m_roots.begin(), m_roots.end(), byPath);
    for (qsizetype i = 0; i < count; ++i) {
        std::sort(m_childIndices.begin() + m_childStart[std::size_t(i)],
                  m_childIndices.begin() + m_childStart[std::size_t(i) + 1], bySizeThenPath);
    }
}

QList<SpaceAnalysisTreeNode> SpaceAnalysisTreeIndex::rows(const QSet<QString> &expandedPaths) const
{
    QList<SpaceAnalysisTreeNode> rows;
    // Depth first with an explicit stack, children pushed in reverse so the largest comes out first.
    std::vector<std::uint32_t> stack(m_roots.rbegin(), m_roots.rend());
    while (!stack.empty()) {
        const std::uint32_t index = stack.back();
        stack.pop_back();
        const SpaceAnalysisTreeNode &node = m_nodes.at(index);
        rows.append(node);
        // An expanded path under a collapsed ancestor has no effect, since its node never reaches
        // the stack.
        if (!expandedPaths.contains(node.path))
            continue;
        // c stays one above the slot it reads, so the unsigned counter ends at the slice start and
        // never wraps below zero.
        for (std::uint32_t c = m_childStart[index + 1]; c > m_childStart[index]; --c)
            stack.push_back(m_childIndices[c - 1]);
    }
    return rows;
}

QSet<QString> SpaceAnalysisTreeIndex::expandablePaths() const
{
    QSet<QString> paths;
    for (const SpaceAnalysisTreeNode &node : m_nodes) {
        if (node.childDirectoryCount > 0)
            paths.insert(node.path);
    }
    return paths;
}

QSet<QString> SpaceAnalysisTreeIndex::rootPaths() const
{
    QSet<QString> paths;
    for (const std::uint32_t index : m_roots)
        paths.insert(m_nodes.at(index).path);
    return paths;
}
