/*
 * Appends scopes, directories and entries to index-linked storage and turns it into a shared
 * outcome. A scope root comes first; the node index it returns is the parent for what lies inside,
 * and each directory added serves the same way one level deeper. Adding something updates only its
 * direct parent's counters; the totals of the levels above are filled in by finish(), which also
 * empties the storage, so indexes handed out earlier no longer apply to this writer.
 */
#include "SpaceAnalysisScanOutcomeWriter.h"

#include "SaturatingSum.h"

#include <algorithm>

namespace {

// A name that is not valid UTF-8 cannot be written back from its decoded text, so the path of
// everything at and below it names no file.
bool spaceWriterPathStaysExact(bool parentExact, QByteArrayView name)
{
    return parentExact && name.isValidUtf8();
}

std::uint16_t spaceWriterNameLength(QByteArrayView name)
{
    // Clamped before the cast, because a plain narrowing to 16 bits would wrap: 65536 would become
    // 0.
    return std::uint16_t(std::min<std::size_t>(std::size_t(name.size()), SpaceAnalysisNamePool::maximumNameLength));
}

} // namespace

qsizetype SpaceAnalysisScanOutcomeWriter::addScopeRoot(const SpaceAnalysisScope &scope)
{
    m_storage.scopes.append(scope);
    SpaceAnalysisNodeRecord record{};
    // Has to be set explicitly: a zeroed field would name node 0, a real node, and the climb to
    // the root would not end there.
    record.parentNode = spaceAnalysisNoIndex;
    record.scope = std::uint32_t(m_storage.scopes.size() - 1);
    m_storage.nodes.append(record);
    return nodeCount() - 1;
}

qsizetype SpaceAnalysisScanOutcomeWriter::addDirectory(qsizetype parentNode, QByteArrayView name)
{
    // All use of `parent` ends before the new node is appended, so the reference need not survive
    // growth of the array it points into.
    SpaceAnalysisNodeRecord &parent = m_storage.nodes[std::size_t(parentNode)];
    ++parent.childDirectoryCount;
    SpaceAnalysisNodeRecord record{};
    record.nameOffset = m_storage.names.append(name);
    record.nameLength = spaceWriterNameLength(name);
    record.parentNode = std::uint32_t(parentNode);
    record.scope = parent.scope;
    // A root's zeroed depth is 0, so its direct children get 1.
    record.depth = std::uint16_t(parent.depth + 1);
    // Inexactness is inherited: one undecodable name marks each directory and entry added below
    // it.
    if (!spaceWriterPathStaysExact(!(parent.flags & SpaceAnalysisNodeRecord::pathNotExact), name))
        record.flags |= SpaceAnalysisNodeRecord::pathNotExact;
    m_storage.nodes.append(record);
    return nodeCount() - 1;
}

qsizetype SpaceAnalysisScanOutcomeWriter::addEntry(qsizetype parentNode, QByteArrayView name, const EntryFacts &facts)
{
    SpaceAnalysisNodeRecord &parent = m_storage.nodes[std::size_t(parentNode)];
    SpaceAnalysisEntryRecord record{};
    record.allocatedBytes = facts.allocatedBytes;
    record.logicalBytes = facts.logicalBytes;
    record.nameOffset = m_storage.names.append(name);
    record.nameLength = spaceWriterNameLength(name);
    record.parentNode = std::uint32_t(parentNode);
    // Slot 0 is a valid hard-link index, so "none" needs the sentinel.
    record.hardLink = spaceAnalysisNoIndex;
    record.kind = facts.kind;
    if (facts.modifiedSecondsSinceEpoch) {
        record.modifiedSeconds = *facts.modifiedSecondsSinceEpoch;
        record.flags |= SpaceAnalysisEntryRecord::hasModifiedAt;
    }
    if (facts.hardLink) {
        // The size before the push is the new key's index: with 4 keys stored, this one gets 4.
        record.hardLink = std::uint32_t(m_storage.hardLinks.size());
        m_storage.hardLinks.push_back(*facts.hardLink);
    }
    if (facts.isDatalessPlaceholder)
        record.flags |= SpaceAnalysisEntryRecord::datalessPlaceholder;
    if (facts.insideTrash)
        record.flags |= SpaceAnalysisEntryRecord::insideTrash;
    if (!spaceWriterPathStaysExact(!(parent.flags & SpaceAnalysisNodeRecord::pathNotExact), name))
        record.flags |= SpaceAnalysisEntryRecord::pathNotExact;

    if (facts.kind == SpaceAnalysisEntryKind::regularFile)
        ++parent.fileCount;
    // File count and bytes follow different rules: a package adds bytes but no file, while a
    // regular file with `counted` false adds to the file count but no bytes.
    const bool measured = facts.kind == SpaceAnalysisEntryKind::regularFile || facts.kind == SpaceAnalysisEntryKind::package;
    if (measured && facts.counted)
        parent.ownFileBytes = SaturatingSum::add(parent.ownFileBytes, facts.allocatedBytes);
    m_storage.entries.append(record);
    return entryCount() - 1;
}

void SpaceAnalysisScanOutcomeWriter::markUnreadable(qsizetype node)
{
    m_storage.nodes[std::size_t(node)].flags |= SpaceAnalysisNodeRecord::unreadable;
}

SpaceAnalysisSharedOutcome SpaceAnalysisScanOutcomeWriter::finish(const SpaceAnalysisScanSummary &summary,
                                                                  const SpaceAnalysisDeduplicationSummary &deduplication)
{
    // A parent is always added before its children, so walking the indices backwards finishes every
    // child's total before its parent's.
    for (std::size_t index = m_storage.nodes.size(); index-- > 0;) {
        SpaceAnalysisNodeRecord &node = m_storage.nodes[index];
        // By now `totalBytes` holds the sum of the children's totals. With children of 30 and 5
        // and 10 own bytes it becomes 45, which is then added to the parent.
        node.totalBytes = SaturatingSum::add(node.totalBytes, node.ownFileBytes);
        if (node.parentNode != spaceAnalysisNoIndex) {
            SpaceAnalysisNodeRecord &parent = m_storage.nodes[node.parentNode];
            parent.totalBytes = SaturatingSum::add(parent.totalBytes, node.totalBytes);
        }
    }
    auto outcome = std::make_shared<const SpaceAnalysisScanOutcome>(std::move(m_storage), summary, deduplication);
    // A moved-from object need not be empty, so a fresh storage is assigned to bring the counts
    // back to zero.
    m_storage = SpaceAnalysisOutcomeStorage{};
    return outcome;
}
