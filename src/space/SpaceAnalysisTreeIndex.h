#pragma once

#include "SpaceAnalysisScanOutcome.h"
#include "SpaceAnalysisTreeNode.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

// The directory tree of one outcome, ready to show: every node as a value, the scope roots in
// ascending path order and each node's child directories largest first (equal totals by path).
// Built once per outcome by the results model, so that expanding and collapsing only walks what is
// shown. Immutable; any thread.
class SpaceAnalysisTreeIndex
{
public:
    explicit SpaceAnalysisTreeIndex(const SpaceAnalysisScanOutcome &outcome);

    // Every node, in outcome order.
    const QList<SpaceAnalysisTreeNode> &nodes() const { return m_nodes; }

    // The rows of the tree view: each root, then, only when its path is expanded, its children the
    // same way, depth first. A node shows exactly when every ancestor up to its root is expanded.
    QList<SpaceAnalysisTreeNode> rows(const QSet<QString> &expandedPaths) const;
    // The paths of the nodes that have child directories, at every depth.
    QSet<QString> expandablePaths() const;
    // The paths of the scope roots (depth 0).
    QSet<QString> rootPaths() const;

private:
    QList<SpaceAnalysisTreeNode> m_nodes;
    std::vector<std::uint32_t> m_roots;
    // Child indices of node i are m_childIndices[m_childStart[i] .. m_childStart[i + 1]).
    std::vector<std::uint32_t> m_childStart;
    std::vector<std::uint32_t> m_childIndices;
};
