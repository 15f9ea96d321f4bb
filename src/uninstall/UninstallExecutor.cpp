/*
 * Carries out an uninstall plan on a worker: each item is validated, its size settled, and then
 * moved, and it leaves one result whatever happens. The bundle at index 0 is the gate for the rest
 * through report.applicationMoved. The mover gets the parent handle, name and identity from the
 * validation, not the plan's own path, so it can hold the entry against what was checked. The
 * report is the state the steps share, and its counters must be updated before progress is
 * published from them.
 */
#include "UninstallExecutor.h"

#include "ExecutionItemOutcome.h"
#include "ExecutionSafetyCore.h"
#include "ResidueSpecification.h"
#include "SaturatingSum.h"
#include "StandardizedPath.h"
#include "SystemTrashMover.h"
#include "UninstallFolderRecheck.h"

#include <QCoreApplication>

namespace {

// The callers wrap their literals in QT_TRANSLATE_NOOP because Qt's extraction tool cannot collect
// a text that arrives here as a variable.
QString translated(const char *text)
{
    return QCoreApplication::translate("UninstallExecutor", text);
}

QSet<QString> setOf(const QStringList &paths)
{
    return QSet<QString>(paths.cbegin(), paths.cend());
}

ExecutionItemOutcome applicationMissing()
{
    return {ExecutionReceiptItemStatus::notExecuted, ExecutionResultReasonCode::uninstallApplicationMissing,
            translated(QT_TRANSLATE_NOOP("UninstallExecutor",
                                         "执行候选缺少位于第一项的应用本体，本项目没有执行。"))};
}

ExecutionItemOutcome heldBackByApplication()
{
    return {ExecutionReceiptItemStatus::notExecuted,
            ExecutionResultReasonCode::notExecutedAfterApplicationFailure,
            translated(QT_TRANSLATE_NOOP(
                "UninstallExecutor", "应用本体未成功移入废纸篓，按照卸载边界，本残留保持不动且未执行。"))};
}

// What the last re-check let through: the bytes the receipt shows, those of the bundle or a leftover
// folder measured again inside it.
std::expected<qint64, ExecutionValidationFailure> recheckedBytes(const UninstallItemCandidate &candidate,
                                                                 const ExecutionSafetyCore::Validation &validated)
{
    if (!validated)
        return std::unexpected(validated.error());
    // A single file keeps the size from the plan. A folder's contents may have changed since then,
    // so it is measured again, and a failure there prevents the move just as a failed validation
    // does.
    if (candidate.kind == UninstallItemKind::residueFile)
        return candidate.allocatedBytes;
    return UninstallFolderRecheck::run(*validated, candidate);
}

} // namespace

// Without a mover the system Trash mover is used. The permitted root folders are worked out once
// here and apply to each run of this executor.
UninstallExecutor::UninstallExecutor(const StandardLocations &locations,
                                     std::shared_ptr<TrashMoving> trashMover, Clock clock)
    : m_applicationRootPaths(setOf(applicationRootPaths(locations))),
      m_residueRootPaths(setOf(residueRootPaths(locations))),
      m_trashMover(trashMover ? std::move(trashMover)
                              : std::make_shared<SystemTrashMover>(locations.trashDirectory())),
      m_homeTrashDirectory(locations.trashDirectory()), m_clock(std::move(clock))
{
}

QStringList UninstallExecutor::applicationRootPaths(const StandardLocations &locations)
{
    return {StandardizedPath::of(locations.systemApplicationsDirectory()),
            StandardizedPath::of(locations.userApplicationsDirectory())};
}

QStringList UninstallExecutor::residueRootPaths(const StandardLocations &locations)
{
    // Built from the table of kinds, so a kind added there brings its folder along. Kinds that
    // share a folder collapse into one entry once the list becomes a set.
    QStringList roots;
    for (const auto &word : StoredWords<AppResidueKind>::table)
        roots.append(StandardizedPath::of(ResidueSpecification::rootFolder(word.value, locations)));
    return roots;
}

QFuture<UninstallExecutionReport> UninstallExecutor::moveToTrash(QList<UninstallItemCandidate> candidates,
                                                                 CancellationToken cancellation,
                                                                 UninstallProgressHandler progress)
{
    // The job owns the plan, token and handler but holds `this` as a bare pointer, so the executor
    // must stay alive until the job has ended.
    return m_worker.run([this, candidates = std::move(candidates), cancellation = std::move(cancellation),
                         progress = std::move(progress)] { return run(candidates, cancellation, progress); });
}

UninstallExecutionReport UninstallExecutor::run(const QList<UninstallItemCandidate> &candidates,
                                                const CancellationToken &cancellation,
                                                const UninstallProgressHandler &progress) const
{
    UninstallExecutionReport report;
    report.startedAt = m_clock();
    report.requestedCount = int(candidates.size());
    report.applicationName = candidates.isEmpty()
                                 ? translated(QT_TRANSLATE_NOOP("UninstallExecutor", "未知应用"))
                                 : candidates.first().applicationName;
    report.bundleIdentifier = candidates.isEmpty() ? QString() : candidates.first().bundleIdentifier;
    const auto publish = [&](const QString &currentPath, int completed) {
        if (progress)
            progress({currentPath, completed, report.requestedCount, report.movedBytes,
                      int(report.failures.size())});
    };
    // Adds only the item's result. recordFailure also lists the item among the failures, which is
    // why cancelled items go through this one: they count as not executed, not as failed.
    const auto record = [&](qsizetype k, const ExecutionItemOutcome &outcome, qint64 bytes = 0) {
        const UninstallItemCandidate &candidate = candidates.at(k);
        report.itemResults.append(outcome.resultFor(candidate.id, k, candidate.path, bytes));
    };
    const auto recordFailure = [&](qsizetype k, const ExecutionItemOutcome &outcome) {
        report.failures.append({candidates.at(k).path, outcome.reasonText});
        record(k, outcome);
    };
    publish(translated(QT_TRANSLATE_NOOP("UninstallExecutor", "正在复核应用身份")), 0);

    // The whole plan is refused with a single failure that has no path, while each item still gets
    // its own result. An empty plan takes this way too and reports the failure with no results.
    if (candidates.isEmpty() || candidates.first().kind != UninstallItemKind::applicationBundle) {
        report.failures.append({QString(), translated(QT_TRANSLATE_NOOP(
                                               "UninstallExecutor", "卸载清单中缺少位于第一项的应用本体"))});
        for (qsizetype k = 0; k < candidates.size(); ++k)
            record(k, applicationMissing());
        report.finishedAt = m_clock();
        return report;
    }

    for (qsizetype k = 0; k < candidates.size(); ++k) {
        // With three items and a bundle that was not moved, index 0 has its failure already and
        // this step, at index 1, adds those of 1 and 2. It comes before the cancellation test, so
        // a stop requested by then does not mark the report as cancelled.
        if (k > 0 && !report.applicationMoved) {
            // Leftovers never go on their own: without the bundle in the Trash they stay untouched.
            for (qsizetype held = k; held < candidates.size(); ++held)
                recordFailure(held, heldBackByApplication());
            break;
        }
        // With four items and a stop seen at index 2, items 0 and 1 keep their results, item 2 is
        // marked as cancelled at the boundary and item 3 as not executed after it.
        if (cancellation.isCancelled()) {
            report.cancelled = true;
            record(k, ExecutionItemOutcome::cancelledAtBoundary());
            for (qsizetype later = k + 1; later < candidates.size(); ++later)
                record(later, ExecutionItemOutcome::notExecutedAfterCancellation());
            break;
        }

        const UninstallItemCandidate &candidate = candidates.at(k);
        // Made for each item: the first move may be the one that creates the home Trash.
        const TrashFolderRule trashFolders(m_homeTrashDirectory);
        // Must stay in scope until the move is over, because it owns the parent folder handle that
        // the mover is given.
        const auto validated =
            ExecutionSafetyCore::validateUninstall(candidate, m_applicationRootPaths, m_residueRootPaths,
                                                   m_bundleIdentifiers, m_runningApplications, trashFolders);
        const auto rechecked = recheckedBytes(candidate, validated);
        if (!rechecked) {
            // A size exists only when the validation succeeded, so past this branch `validated`
            // may be dereferenced.
            recordFailure(k, ExecutionItemOutcome::skipped(rechecked.error()));
        } else if (const auto moved =
                       m_trashMover->moveEntryToTrash(validated->parentDirectory.get(), validated->name,
                                                      validated->path, validated->identity)) {
            ++report.movedCount;
            report.movedBytes = SaturatingSum::add(report.movedBytes, *rechecked);
            // Only index 0 can set this; later moves merely keep it.
            report.applicationMoved = report.applicationMoved || k == 0;
            record(k, ExecutionItemOutcome::movedToTrash(), *rechecked);
        } else if (const auto changed = ExecutionSafetyCore::uninstallChangedAtMove(moved.error())) {
            recordFailure(k, ExecutionItemOutcome::skipped(*changed));
        } else {
            recordFailure(k, ExecutionItemOutcome::failed(ExecutionSafetyCore::moveFailure(moved.error())));
        }
        // Counts items dealt with, failed ones included. The breaks above bypass it, so after a
        // stop or a held-back plan the last published count stays below the requested one.
        publish(candidate.path, int(k + 1));
    }

    report.finishedAt = m_clock();
    return report;
}
