/*
 * Rebuilds full paths and standalone entry and node values from compact records that refer to each
 * other by index. An entry record leads to its parent node, a node to its parent and its scope,
 * and both to their name by offset and length in a shared pool. Paths are not stored but assembled
 * on each call by climbing the parent links, so the accessors that build text cost more than those
 * that read a single field.
 */
#include "SpaceAnalysisScanOutcome.h"

#include <QVarLengthArray>

namespace {

QString spaceOutcomeLinkGroupID(const SpaceAnalysisHardLinkKey &key)
{
    // An inode number is unique only within its device, so both go into the ID: device 5, inode 12
    // gives "5:12". Paths of the same file thus get equal IDs even when their records use
    // different `hardLinks` slots.
    return QStringLiteral("%1:%2").arg(QString::number(key.device), QString::number(key.inode));
}

} // namespace

SpaceAnalysisScanOutcome::SpaceAnalysisScanOutcome(SpaceAnalysisOutcomeStorage storage,
                                                   SpaceAnalysisScanSummary summary,
                                                   SpaceAnalysisDeduplicationSummary deduplication)
    : m_storage(std::move(storage)), m_summary(std::move(summary)), m_deduplication(std::move(deduplication))
{
    for (qsizetype index = 0; index < nodeCount(); ++index) {
        if (m_storage.nodes[index].parentNode == spaceAnalysisNoIndex)
            m_rootNodes.append(index);
    }
}

QByteArrayView SpaceAnalysisScanOutcome::entryName(const SpaceAnalysisEntryRecord &record) const
{
    return m_storage.names.name(record.nameOffset, record.nameLength);
}

QByteArrayView SpaceAnalysisScanOutcome::nodeName(const SpaceAnalysisNodeRecord &record) const
{
    return m_storage.names.name(record.nameOffset, record.nameLength);
}

QString SpaceAnalysisScanOutcome::pathBelowScope(qsizetype nodeIndex, QByteArrayView lastName) const
{
    QVarLengthArray<QByteArrayView, 32> names;
    // Null means that no last name was given, as from nodePath(); an empty but non-null name is
    // kept and adds a bare separator.
    if (!lastName.isNull())
        names.append(lastName);
    std::uint32_t index = std::uint32_t(nodeIndex);
    // Collects names from the deepest up and stops at the root, whose place is taken by the
    // scope's path.
    while (m_storage.nodes[index].parentNode != spaceAnalysisNoIndex) {
        names.append(nodeName(m_storage.nodes[index]));
        index = m_storage.nodes[index].parentNode;
    }
    QString path = m_storage.scopes.at(m_storage.nodes[index].scope).path;
    if (names.isEmpty())
        return path;
    QByteArray below;
    // Reversed to run from the root down: names gathered as "c", "b" become "/b/c".
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        below.append('/');
        below.append(*name);
    }
    // `below` starts with a slash, so scope "/" and "/usr" join to "/usr" rather than "//usr". A
    // scope root has returned earlier and keeps its path unchanged.
    if (path.endsWith(u'/'))
        path.chop(1);
    return path + QString::fromUtf8(below);
}

QString SpaceAnalysisScanOutcome::entryPath(qsizetype index) const
{
    const SpaceAnalysisEntryRecord &record = m_storage.entries[index];
    const QByteArrayView name = entryName(record);
    // A name of no bytes still needs its separator.
    return pathBelowScope(record.parentNode, name.isNull() ? QByteArrayView("") : name);
}

QString SpaceAnalysisScanOutcome::nodePath(qsizetype index) const
{
    return pathBelowScope(index, QByteArrayView());
}

qsizetype SpaceAnalysisScanOutcome::nodeParent(qsizetype index) const
{
    const std::uint32_t parent = m_storage.nodes[index].parentNode;
    return parent == spaceAnalysisNoIndex ? -1 : qsizetype(parent);
}

SpaceAnalysisEntry SpaceAnalysisScanOutcome::entry(qsizetype index) const
{
    const SpaceAnalysisEntryRecord &record = m_storage.entries[index];
    const SpaceAnalysisNodeRecord &parent = m_storage.nodes[record.parentNode];
    SpaceAnalysisEntry entry;
    entry.path = entryPath(index);
    entry.displayName = QString::fromUtf8(entryName(record));
    entry.kind = record.kind;
    entry.allocatedBytes = record.allocatedBytes;
    entry.logicalBytes = record.logicalBytes;
    // The flag tells whether a time is known; 0 seconds could not, being a valid moment in 1970.
    if (record.flags & SpaceAnalysisEntryRecord::hasModifiedAt)
        entry.modifiedAt = QDateTime::fromSecsSinceEpoch(record.modifiedSeconds, Qt::UTC);
    // An entry record holds no scope of its own; it comes from the parent node.
    entry.rootPath = m_storage.scopes.at(parent.scope).path;
    if (record.hardLink != spaceAnalysisNoIndex)
        entry.linkGroupID = spaceOutcomeLinkGroupID(m_storage.hardLinks[record.hardLink]);
    entry.isDatalessPlaceholder = record.flags & SpaceAnalysisEntryRecord::datalessPlaceholder;
    entry.pathIsExact = !(record.flags & SpaceAnalysisEntryRecord::pathNotExact);
    return entry;
}

SpaceAnalysisTreeNode SpaceAnalysisScanOutcome::node(qsizetype index) const
{
    const SpaceAnalysisNodeRecord &record = m_storage.nodes[index];
    const SpaceAnalysisScope &scope = m_storage.scopes.at(record.scope);
    SpaceAnalysisTreeNode node;
    node.path = nodePath(index);
    // The writer stores no name for a scope root, so its label comes from the scope.
    node.displayName =
        record.parentNode == spaceAnalysisNoIndex ? scope.displayName : QString::fromUtf8(nodeName(record));
    node.depth = record.depth;
    node.totalBytes = record.totalBytes;
    node.ownFileBytes = record.ownFileBytes;
    node.childDirectoryCount = record.childDirectoryCount;
    node.fileCount = record.fileCount;
    node.isReadable = !(record.flags & SpaceAnalysisNodeRecord::unreadable);
    node.rootPath = scope.path;
    node.pathIsExact = !(record.flags & SpaceAnalysisNodeRecord::pathNotExact);
    return node;
}
