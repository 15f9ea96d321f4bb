#pragma once

#include "SpaceAnalysisDeduplicationSummary.h"
#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisOutcomeStorage.h"
#include "SpaceAnalysisScanSummary.h"
#include "SpaceAnalysisTreeNode.h"

#include <memory>

// The result of one space-analysis scan: the measured entries, the directory nodes, the summary and
// the deduplication summary. It may hold millions of entries, so it stores them compactly and hands
// out SpaceAnalysisEntry and SpaceAnalysisTreeNode values on demand; the per-index accessors let a
// filter look at kind and size without building any text. Entries and nodes come scope by scope in
// the order of the scopes; a node's parent always has a smaller index. Made by
// SpaceAnalysisScanOutcomeWriter, immutable, shared as std::shared_ptr<const SpaceAnalysisScanOutcome>
// and read from any thread.
class SpaceAnalysisScanOutcome
{
public:
    SpaceAnalysisScanOutcome(SpaceAnalysisOutcomeStorage storage, SpaceAnalysisScanSummary summary,
                             SpaceAnalysisDeduplicationSummary deduplication);

    const SpaceAnalysisScanSummary &summary() const { return m_summary; }
    const SpaceAnalysisDeduplicationSummary &deduplication() const { return m_deduplication; }
    // The scanned scopes, in scan order; node records name them by index.
    const QList<SpaceAnalysisScope> &scopes() const { return m_storage.scopes; }

    qsizetype entryCount() const { return qsizetype(m_storage.entries.size()); }
    SpaceAnalysisEntry entry(qsizetype index) const;
    SpaceAnalysisEntryKind entryKind(qsizetype index) const { return m_storage.entries[index].kind; }
    qint64 entryAllocatedBytes(qsizetype index) const { return m_storage.entries[index].allocatedBytes; }
    // Whether the entry lies at or below a Trash folder: its space counts, but it is never offered
    // for removal.
    bool entryIsInsideTrash(qsizetype index) const
    {
        return m_storage.entries[index].flags & SpaceAnalysisEntryRecord::insideTrash;
    }
    // The node of the directory holding the entry.
    qsizetype entryParentNode(qsizetype index) const { return m_storage.entries[index].parentNode; }
    QString entryPath(qsizetype index) const;
    // The entry's name as the file system's bytes, and its hard-link key (null when not hard-linked):
    // enough to classify and count an entry without building its path.
    QByteArrayView entryNameBytes(qsizetype index) const { return entryName(m_storage.entries[index]); }
    const SpaceAnalysisHardLinkKey *entryHardLink(qsizetype index) const
    {
        const std::uint32_t link = m_storage.entries[index].hardLink;
        return link == spaceAnalysisNoIndex ? nullptr : &m_storage.hardLinks[link];
    }

    qsizetype nodeCount() const { return qsizetype(m_storage.nodes.size()); }
    SpaceAnalysisTreeNode node(qsizetype index) const;
    // The parent node's index, or -1 for a scope root.
    qsizetype nodeParent(qsizetype index) const;
    qint64 nodeTotalBytes(qsizetype index) const { return m_storage.nodes[index].totalBytes; }
    QString nodePath(qsizetype index) const;
    // The indexes of the scope roots (nodes without a parent), in node order.
    const QList<qsizetype> &rootNodes() const { return m_rootNodes; }
    QByteArrayView nodeNameBytes(qsizetype index) const { return nodeName(m_storage.nodes[index]); }
    // The path of the scope the node was found under.
    const QString &nodeScopePath(qsizetype index) const
    {
        return m_storage.scopes.at(m_storage.nodes[index].scope).path;
    }

private:
    QByteArrayView entryName(const SpaceAnalysisEntryRecord &record) const;
    QByteArrayView nodeName(const SpaceAnalysisNodeRecord &record) const;
    // The scope's path followed by the names from below the scope root down to the node, then `lastName`.
    QString pathBelowScope(qsizetype nodeIndex, QByteArrayView lastName) const;

    SpaceAnalysisOutcomeStorage m_storage;
    SpaceAnalysisScanSummary m_summary;
    SpaceAnalysisDeduplicationSummary m_deduplication;
    QList<qsizetype> m_rootNodes;
};

using SpaceAnalysisSharedOutcome = std::shared_ptr<const SpaceAnalysisScanOutcome>;
