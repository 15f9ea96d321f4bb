#include "SpaceAnalysisScopeWalk.h"

#include "SpaceAnalysisPackageMeasure.h"
#include "UniqueFileDescriptor.h"

#include <QFile>

#include <fcntl.h>

#include <memory>
#include <vector>

namespace {

using SpaceListing = SpaceAnalysisDirectoryListing;
using SpaceListedKind = SpaceAnalysisDirectoryListing::Entry::Kind;

// One folder waiting on the walk's stack, and its node in the outcome.
struct SpaceWalkFrame
{
    std::unique_ptr<SpaceListing> listing;
    qsizetype node = 0;
    // The folder is a Trash folder or lies inside one.
    bool insideTrash = false;
};

// Whether the scope's folder is a Trash folder or lies inside one (it may have become one since it
// was chosen). A folder that cannot be opened is left to its listing, which finds it unreadable.
bool spaceScopeRootInsideTrash(const QString &path, const TrashFolderRule &trashFolders)
{
    const UniqueFileDescriptor folder(
        ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isValid())
        return false;
    const auto inside = trashFolders.isAtOrInsideTrashFolder(folder.get());
    return inside && *inside;
}

class SpaceScopeWalker
{
public:
    SpaceScopeWalker(const SpaceAnalysisScope &scope, qsizetype scopeIndex, const SpaceAnalysisScanTotals &before,
                     SpaceAnalysisScopeWalk::Context &context)
        : m_scope(scope), m_scopeIndex(scopeIndex), m_before(before), m_context(context)
    {
    }

    SpaceAnalysisScopeWalk::Result run()
    {
        report(m_scopeIndex);
        m_context.lastReportAt = m_context.clock();

        std::vector<SpaceWalkFrame> stack;
        SpaceWalkFrame current;
        // The pool is left without a listing that the walk is about to free.
        const SpaceAnalysisListingPool::DrainOnExit drain(m_context.pool);
        stack.push_back({std::make_unique<SpaceListing>(QFile::encodeName(m_scope.path)),
                         m_context.writer.addScopeRoot(m_scope),
                         spaceScopeRootInsideTrash(m_scope.path, m_context.trashFolders)});
        while (!stack.empty()) {
            current = std::move(stack.back());
            stack.pop_back();
            if (m_context.cancellation.isCancelled()) {
                m_result.cancelled = true;
                break;
            }
            if (!current.listing->isListable()) {
                markUnreadable(current.node);
                continue;
            }
            m_context.pool.await(*current.listing);
            if (!current.listing->isReadable()) {
                markUnreadable(current.node);
            } else if (!merge(current, stack)) {
                m_result.cancelled = true;
                break;
            }
            m_context.pool.release(*current.listing);
        }

        if (!m_result.cancelled) {
            const std::chrono::nanoseconds now = m_context.clock();
            if (now - *m_context.lastReportAt >= m_context.progressInterval) {
                m_context.lastReportAt = now;
                report(m_scopeIndex + 1);
            }
        }
        return m_result;
    }

private:
    void markUnreadable(qsizetype node)
    {
        m_context.writer.markUnreadable(node);
        ++m_result.totals.unreadable;
    }

    // Records the listed folder's entries in listing order and stacks its subfolders; false when the
    // walk stopped for a cancellation, or the listing did.
    bool merge(SpaceWalkFrame &frame, std::vector<SpaceWalkFrame> &stack)
    {
        SpaceListing &listing = *frame.listing;
        std::size_t nextSubfolder = 0;
        std::size_t nextPackage = 0;
        std::size_t nextHardLink = 0;
        SpaceAnalysisScanTotals &totals = m_result.totals;
        for (const SpaceListing::Entry &listed : listing.entries()) {
            if (totals.inspected % SpaceAnalysisScopeWalk::checkSpacing == 0 && m_context.cancellation.isCancelled())
                return false;
            if (listed.kind == SpaceListedKind::unknownStatus) {
                ++totals.unknownSize;
                continue;
            }
            ++totals.inspected;
            const QByteArrayView name = listing.name(listed);
            SpaceAnalysisScanOutcomeWriter::EntryFacts facts;
            facts.allocatedBytes = listed.allocatedBytes;
            facts.logicalBytes = listed.logicalBytes;
            facts.modifiedSecondsSinceEpoch = listed.modifiedSeconds;
            facts.insideTrash = frame.insideTrash;
            switch (listed.kind) {
            case SpaceListedKind::directory:
                stack.push_back({std::move(listing.subfolders()[nextSubfolder++]),
                                 m_context.writer.addDirectory(frame.node, name),
                                 frame.insideTrash || listed.isTrashFolder});
                break;
            case SpaceListedKind::regularFile:
                if (listed.isHardLinked) {
                    const SpaceAnalysisHardLinkKey &key = listing.hardLinks()[nextHardLink++];
                    facts.hardLink = key;
                    facts.counted = m_context.ledger.recordSighting(key, listed.allocatedBytes);
                }
                addMeasured(frame.node, name, facts);
                break;
            case SpaceListedKind::package: {
                const SpaceAnalysisPackageMeasure::Size size = SpaceAnalysisPackageMeasure::measure(
                    std::move(listing.packages()[nextPackage++]), m_context.pool, m_context.cancellation);
                facts.kind = SpaceAnalysisEntryKind::package;
                facts.allocatedBytes = size.allocatedBytes;
                facts.logicalBytes = size.allocatedBytes;
                addMeasured(frame.node, name, facts);
                // The folders it could not list count as unreadable: its size is short and says so.
                totals.unreadable += size.unlistedFolders;
                // Its partial size stands, and the walk stops here: nothing after it may pass for
                // complete, even when this was the last entry of the scan.
                if (size.cutShort)
                    return false;
                break;
            }
            case SpaceListedKind::symbolicLink:
                facts.kind = SpaceAnalysisEntryKind::symbolicLink;
                m_context.writer.addEntry(frame.node, name, facts);
                ++totals.skippedLinks;
                break;
            case SpaceListedKind::other:
            case SpaceListedKind::unknownStatus:
                facts.kind = SpaceAnalysisEntryKind::other;
                m_context.writer.addEntry(frame.node, name, facts);
                break;
            }
            if (totals.inspected % SpaceAnalysisScopeWalk::checkSpacing == 0)
                reportWhenDue();
        }
        // A listing cut short by the cancellation ends the walk: the folder's entries after it were
        // never read, so nothing may pass for complete.
        return !listing.isCutShort();
    }

    void addMeasured(qsizetype node, QByteArrayView name, const SpaceAnalysisScanOutcomeWriter::EntryFacts &facts)
    {
        m_context.writer.addEntry(node, name, facts);
        m_result.totals.hasMeasuredEntry = true;
        if (facts.counted)
            m_result.totals.bytes = SaturatingSum::add(m_result.totals.bytes, facts.allocatedBytes);
    }

    void reportWhenDue()
    {
        const std::chrono::nanoseconds now = m_context.clock();
        if (now - *m_context.lastReportAt < m_context.progressInterval)
            return;
        m_context.lastReportAt = now;
        report(m_scopeIndex);
    }

    void report(qsizetype finishedScopes) const
    {
        if (!m_context.progress)
            return;
        SpaceAnalysisScanTotals running = m_before;
        running += m_result.totals;
        m_context.progress({m_scope.displayName, finishedScopes, m_context.scopeCount, running.inspected,
                            running.bytes, running.unreadable});
    }

    const SpaceAnalysisScope &m_scope;
    const qsizetype m_scopeIndex;
    const SpaceAnalysisScanTotals m_before;
    SpaceAnalysisScopeWalk::Context &m_context;
    SpaceAnalysisScopeWalk::Result m_result;
};

} // namespace

SpaceAnalysisScopeWalk::Result SpaceAnalysisScopeWalk::walk(const SpaceAnalysisScope &scope, qsizetype scopeIndex,
                                                            const SpaceAnalysisScanTotals &before, Context &context)
{
    return SpaceScopeWalker(scope, scopeIndex, before, context).run();
}
