/*
 * Turns a chain of calls into writer nodes and running totals, which build() completes and hands
 * to the writer. Scopes seed a table from path to node; directories, entries and unreadable marks
 * all go through nodeFor(), which adds the missing folders to that table. Hard links are tracked
 * by device and inode as entries arrive, so the order of the calls decides which path counts.
 */
#include "SpaceAnalysisOutcomeBuilder.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

QByteArray spaceBuilderParent(const QByteArray &path)
{
    // The parent of "/a/b" is "/a" and that of "/a" is empty, which is where nodeFor() stops
    // climbing.
    return path.left(path.lastIndexOf('/'));
}

QByteArray spaceBuilderName(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

QDateTime SpaceAnalysisOutcomeBuilder::defaultModifiedAt()
{
    return QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
}

SpaceAnalysisOutcomeBuilder &SpaceAnalysisOutcomeBuilder::scope(const QString &path, const QString &displayName)
{
    const QString name = displayName.isEmpty() ? path.mid(path.lastIndexOf(u'/') + 1) : displayName;
    const QByteArray key = path.toUtf8();
    m_scopePaths.append(key);
    m_nodes.insert(key, m_writer.addScopeRoot({name, path, SpaceAnalysisScopeSource::chosenDirectory}));
    return *this;
}

// Climbs until it meets a known path, then adds the folders downwards, since the writer needs the
// parent's node first. With scope "/s", asking for "/s/a/b" adds "/s/a" and then "/s/a/b", two
// inspected entries; the scope itself is not counted.
qsizetype SpaceAnalysisOutcomeBuilder::nodeFor(const QByteArray &directoryPath)
{
    if (const auto found = m_nodes.constFind(directoryPath); found != m_nodes.cend())
        return *found;
    const QByteArray parent = spaceBuilderParent(directoryPath);
    if (parent.isEmpty()) {
        // The failure does not stop the test: 0 is passed back as the parent node, and the folders
        // below are still added.
        ADD_FAILURE() << "no scope holds " << directoryPath.constData();
        return 0;
    }
    const qsizetype parentNode = nodeFor(parent);
    const qsizetype node = m_writer.addDirectory(parentNode, spaceBuilderName(directoryPath));
    ++m_summary.inspectedEntryCount;
    m_nodes.insert(directoryPath, node);
    return node;
}

SpaceAnalysisOutcomeBuilder &SpaceAnalysisOutcomeBuilder::directory(const QByteArray &path)
{
    nodeFor(path);
    return *this;
}

SpaceAnalysisOutcomeBuilder &SpaceAnalysisOutcomeBuilder::entry(const QByteArray &path, qint64 allocatedBytes,
                                                                const EntryOptions &options)
{
    SpaceAnalysisScanOutcomeWriter::EntryFacts facts;
    facts.kind = options.kind;
    facts.allocatedBytes = allocatedBytes;
    facts.logicalBytes = options.logicalBytes.value_or(allocatedBytes);
    if (!options.undated)
        facts.modifiedSecondsSinceEpoch = options.modifiedAt.value_or(defaultModifiedAt()).toSecsSinceEpoch();
    facts.hardLink = options.hardLink;
    facts.isDatalessPlaceholder = options.isDatalessPlaceholder;

    bool firstSighting = true;
    if (options.hardLink) {
        // Device and inode together identify a file, as an inode number is unique only within its
        // device. Three paths to one file of 4096 bytes make one group, two further members and
        // 8192 deduplicated bytes, with 4096 counted.
        const QByteArray key = QByteArray::number(options.hardLink->device) + ':' + QByteArray::number(options.hardLink->inode);
        firstSighting = !m_linkFirstSighting.contains(key);
        m_linkDevicesByInode[options.hardLink->inode].insert(options.hardLink->device);
        if (firstSighting) {
            m_linkFirstSighting.insert(key, allocatedBytes);
            ++m_deduplication.hardLinkGroupCount;
        } else {
            ++m_deduplication.hardLinkMemberCount;
            m_deduplication.deduplicatedBytes += allocatedBytes;
        }
    }
    const bool measured = options.kind == SpaceAnalysisEntryKind::regularFile || options.kind == SpaceAnalysisEntryKind::package;
    // An explicit choice overrides the first-sighting rule for the scanned total only; the
    // hard-link totals above stay as they are.
    facts.counted = options.counted.value_or(firstSighting);
    if (measured && facts.counted)
        m_summary.scannedTotalBytes += allocatedBytes;
    if (measured)
        m_deduplication.capacityIsUpperBound = true;
    if (options.kind == SpaceAnalysisEntryKind::symbolicLink)
        ++m_summary.skippedSymbolicLinkCount;
    if (options.isDatalessPlaceholder) {
        ++m_deduplication.datalessPlaceholderCount;
        m_deduplication.datalessLogicalBytes += facts.logicalBytes;
    }
    ++m_summary.inspectedEntryCount;
    m_writer.addEntry(nodeFor(spaceBuilderParent(path)), spaceBuilderName(path), facts);
    return *this;
}

SpaceAnalysisOutcomeBuilder &SpaceAnalysisOutcomeBuilder::unreadable(const QString &directoryPath)
{
    // The folder is added if it is new. Marking the same one twice raises the count twice.
    m_writer.markUnreadable(nodeFor(directoryPath.toUtf8()));
    ++m_summary.unreadableDirectoryCount;
    return *this;
}

SpaceAnalysisOutcomeBuilder &SpaceAnalysisOutcomeBuilder::cancelled(bool cancelled)
{
    m_summary.cancelled = cancelled;
    return *this;
}

SpaceAnalysisOutcomeBuilder &SpaceAnalysisOutcomeBuilder::adjustSummary(std::function<void(SpaceAnalysisScanSummary &)> change)
{
    // A later call replaces the earlier change; the two are not chained.
    m_adjustSummary = std::move(change);
    return *this;
}

SpaceAnalysisOutcomeBuilder &
SpaceAnalysisOutcomeBuilder::adjustDeduplication(std::function<void(SpaceAnalysisDeduplicationSummary &)> change)
{
    m_adjustDeduplication = std::move(change);
    return *this;
}

SpaceAnalysisSharedOutcome SpaceAnalysisOutcomeBuilder::build()
{
    // Works on copies, so the fixed times, the cross-device count and the adjustments stay out of
    // the running totals.
    SpaceAnalysisScanSummary summary = m_summary;
    summary.startedAt = defaultModifiedAt().addDays(30);
    summary.finishedAt = summary.startedAt.addSecs(12);
    SpaceAnalysisDeduplicationSummary deduplication = m_deduplication;
    for (const QSet<quint64> &devices : std::as_const(m_linkDevicesByInode)) {
        // Inode 7 on devices 1 and 2 is two hard-link groups but adds one here.
        if (devices.size() > 1)
            ++deduplication.crossDeviceGroupCount;
    }
    // Adjustments run last, so they see the finished totals and nothing computed here overwrites
    // them.
    if (m_adjustSummary)
        m_adjustSummary(summary);
    if (m_adjustDeduplication)
        m_adjustDeduplication(deduplication);
    return m_writer.finish(summary, deduplication);
}
