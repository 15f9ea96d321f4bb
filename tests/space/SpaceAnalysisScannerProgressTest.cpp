/*
 * Pins down which progress reports a scan sends, in which order and with which figures. Each test
 * replaces the scanner's monotonic clock, so that the reporting interval does not depend on the
 * machine's speed, runs a scan to its end and compares the whole list of logged reports with the
 * expected one. The log is read only once the future has given its result, since the handler fills
 * it from another thread.
 */
#include "SpaceAnalysisScanner.h"

#include "FixedClock.h"
#include "SpaceAnalysisScanTree.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>

namespace {

using SpaceProgressReports = QList<SpaceAnalysisScanProgress>;

// Keeps the reports a scan sends from the scanner's thread.
class SpaceProgressLog
{
public:
    SpaceAnalysisScanProgressHandler handler()
    {
        // The handler holds its own reference to the state, not to the log, so it stays valid even
        // when it is called after the log is gone.
        return [state = m_state](const SpaceAnalysisScanProgress &report) {
            const std::lock_guard lock(state->lock);
            state->reports.append(report);
        };
    }
    SpaceProgressReports reports() const
    {
        const std::lock_guard lock(m_state->lock);
        // Returns a copy made under the lock, so the caller compares a list that can no longer
        // change.
        return m_state->reports;
    }

private:
    struct State
    {
        mutable std::mutex lock;
        SpaceProgressReports reports;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// A monotonic clock that moves on by `step` each time it is read.
MonotonicClock spaceProgressSteppingClock(std::chrono::milliseconds step)
{
    auto ticks = std::make_shared<std::atomic<qint64>>(0);
    // `fetch_add` yields the old value, so the first reading is 0: a step of 60 ms gives 0, 60,
    // 120 ms and so on. Copies of the clock share one counter.
    return [ticks, step] { return std::chrono::nanoseconds(step) * ticks->fetch_add(1); };
}

SpaceAnalysisScanner::Options spaceProgressOptions(MonotonicClock clock)
{
    SpaceAnalysisScanner::Options options;
    options.clock = FixedClock().clock();
    options.monotonicClock = std::move(clock);
    return options;
}

SpaceAnalysisSharedOutcome spaceProgressScan(SpaceAnalysisScanner &scanner, const QList<SpaceAnalysisScope> &scopes,
                                             SpaceProgressLog &log, CancellationToken cancellation = {})
{
    QFuture<SpaceAnalysisSharedOutcome> future = scanner.scan(scopes, std::move(cancellation), log.handler());
    // A wait that times out is only recorded; `result()` below still blocks until the outcome is
    // there. `ASSERT_TRUE` cannot be used here, as it returns without a value.
    EXPECT_TRUE(QTest::qWaitFor([&future] { return future.isFinished(); }, 20000));
    return future.result();
}

SpaceAnalysisScanProgress spaceProgressReport(const QString &root, qsizetype finished, qsizetype total,
                                              qsizetype inspected = 0, qint64 bytes = 0, qsizetype unreadable = 0)
{
    // Filled by position: the order must follow the fields of the report type.
    return {root, finished, total, inspected, bytes, unreadable};
}

// The last report of a completed scan carries this text in place of a scope's name.
const QString spaceProgressDone = QStringLiteral("扫描完成");

} // namespace

TEST(SpaceAnalysisScannerProgress, NoScopeSendsOnlyTheFinalReport)
{
    // Each reading is a second later than the one before, so a missing report cannot be put down
    // to the interval.
    SpaceAnalysisScanner scanner(spaceProgressOptions(spaceProgressSteppingClock(std::chrono::seconds(1))));
    SpaceProgressLog log;
    const SpaceAnalysisSharedOutcome outcome = spaceProgressScan(scanner, {}, log);

    EXPECT_EQ(log.reports(), SpaceProgressReports{spaceProgressReport(spaceProgressDone, 0, 0)});
    EXPECT_EQ(outcome->entryCount(), 0);
    EXPECT_EQ(outcome->nodeCount(), 0);
    EXPECT_FALSE(outcome->summary().cancelled);
    EXPECT_EQ(outcome->summary().startedAt, FixedClock().now());
}

TEST(SpaceAnalysisScannerProgress, ACancelledScanSendsOnlyTheCancelledReport)
{
    SpaceAnalysisScanTree tree;
    tree.files().fileOfSize(QStringLiteral("A/a.bin"), 100).fileOfSize(QStringLiteral("B/b.bin"), 100);
    SpaceAnalysisScanner scanner(spaceProgressOptions(spaceProgressSteppingClock(std::chrono::seconds(1))));
    SpaceProgressLog log;
    CancellationToken cancellation;
    // Cancelled before the scan starts, so no scope is begun: the report shows 0 of 2 finished,
    // and not even the first scope's start report is sent.
    cancellation.cancel();
    const SpaceAnalysisSharedOutcome outcome = spaceProgressScan(
        scanner, {tree.scope(QStringLiteral("A")), tree.scope(QStringLiteral("B"))}, log, cancellation);

    EXPECT_EQ(log.reports(), SpaceProgressReports{spaceProgressReport(QStringLiteral("已取消"), 0, 2)});
    EXPECT_TRUE(outcome->summary().cancelled);
    EXPECT_EQ(outcome->nodeCount(), 0);
}

TEST(SpaceAnalysisScannerProgress, TwoScopesStartWithTheTotalsBeforeThemAndEndWithTheWholeScan)
{
    SpaceAnalysisScanTree tree;
    tree.files()
        .fileOfSize(QStringLiteral("A/a.bin"), 1000)
        .fileOfSize(QStringLiteral("A/sub/b.bin"), 3000)
        .fileOfSize(QStringLiteral("B/c.bin"), 9000)
        .directory(QStringLiteral("B/locked"));
    // Three entries are inspected in A (`a.bin`, `sub`, `sub/b.bin`) and two in B (`c.bin`,
    // `locked`): hence 3 when B starts and 5 at the end. Folders add no bytes.
    const qint64 first = tree.allocated(QStringLiteral("A/a.bin")) + tree.allocated(QStringLiteral("A/sub/b.bin"));
    const qint64 second = tree.allocated(QStringLiteral("B/c.bin"));
    // The clock stands still: no in-scope or end-of-scope report is ever due.
    SpaceAnalysisScanner::Options options = spaceProgressOptions([] { return std::chrono::nanoseconds(0); });
    // Refuses one folder whoever runs the test; permission bits would not stop root.
    options.directoryOpenCall = [](int parent, const char *name, int flags) {
        return std::strcmp(name, "locked") == 0 ? (errno = EACCES, -1) : ::openat(parent, name, flags);
    };
    SpaceAnalysisScanner scanner(options);
    SpaceProgressLog log;
    const SpaceAnalysisSharedOutcome outcome = spaceProgressScan(
        scanner, {tree.scope(QStringLiteral("A"), QStringLiteral("文稿")), tree.scope(QStringLiteral("B"), QStringLiteral("下载"))},
        log);

    // The outer parentheses keep the macro from splitting the list at the commas inside its
    // braces.
    EXPECT_EQ(log.reports(), (SpaceProgressReports{
                                 spaceProgressReport(QStringLiteral("文稿"), 0, 2),
                                 spaceProgressReport(QStringLiteral("下载"), 1, 2, 3, first),
                                 spaceProgressReport(spaceProgressDone, 2, 2, 5, first + second, 1),
                             }));
    EXPECT_FALSE(outcome->summary().cancelled);
}

TEST(SpaceAnalysisScannerProgress, ReportsInsideAScopeAtMostOncePerIntervalAndAtItsEndWhenDue)
{
    SpaceAnalysisScanTree tree;
    for (int i = 0; i < 1000; ++i)
        tree.files().file(QStringLiteral("s/f%1").arg(i));
    // Each reading of the clock is 60 ms after the one before: the start report reads it once,
    // then it is read at 256, 512 and 768 inspected entries and at the end of the scope.
    SpaceAnalysisScanner scanner(spaceProgressOptions(spaceProgressSteppingClock(std::chrono::milliseconds(60))));
    SpaceProgressLog log;
    spaceProgressScan(scanner, {tree.scope(QStringLiteral("s"))}, log);

    // After the report at 0 ms the reading of 60 ms sends nothing, the one of 120 ms reports 512
    // entries, the one of 180 ms is again only 60 ms later and sends nothing, and the one of 240
    // ms reports the end of the scope. The list holds only while the interval is longer than 60 ms
    // and at most 120 ms.
    EXPECT_EQ(log.reports(), (SpaceProgressReports{
                                 spaceProgressReport(QStringLiteral("s"), 0, 1),
                                 spaceProgressReport(QStringLiteral("s"), 0, 1, 512),
                                 spaceProgressReport(QStringLiteral("s"), 1, 1, 1000),
                                 spaceProgressReport(spaceProgressDone, 1, 1, 1000),
                             }));
}
