/*
 * Scans a temporary home once with the real scanner and lets tests replay the report, or a changed
 * copy of it, as often as they like. The constructor leaves the model idle; a test first drives a
 * scan to its end and may then start a cleanup and finish that too. Both helpers answer the latest
 * recorded call, so they work after earlier scans or runs in the same test.
 */
#include "CleanupPageFixture.h"

#include "DiskScanner.h"
#include "FileTreeBuilder.h"
#include "InMemoryIgnoreRuleRepository.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

CleanupPageFixture::CleanupPageFixture() : m_ignoreList(std::make_shared<InMemoryIgnoreRuleRepository>())
{
    const StandardLocations locations = m_home.locations();
    FileTreeBuilder(locations.userCachesDirectory())
        .fileOfSize(QStringLiteral("a/one.cache"), 4096)
        .fileOfSize(QStringLiteral("a/two.cache"), 8192)
        .fileOfSize(QStringLiteral("b/three.cache"), 16384)
        .fileOfSize(QStringLiteral("b/four.cache"), 32768)
        .fileOfSize(QStringLiteral("b/five.cache"), 65536);
    FileTreeBuilder(locations.userLogsDirectory()).fileOfSize(QStringLiteral("app.log"), 1500);
    // Every place exists, so that the scan covers all four completely.
    QDir().mkpath(locations.crashReportsDirectory());
    FileTreeBuilder(locations.downloadsDirectory())
        .fileOfSize(QStringLiteral("setup.dmg"), 4096)
        .fileOfSize(QStringLiteral("tool.pkg"), 8192);
    DiskScanner scanner(locations);
    QFuture<CleanupScanReport> future = scanner.scan({}, {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    m_report = future.result();
    // Five cache files, one log and two installers; the crash-report folder adds none. Tests rely
    // on this total.
    EXPECT_EQ(m_report.allCandidates().size(), 8);
    // The ignore list is passed by address; it is declared before the model and so outlives it.
    m_model = std::make_unique<CleanupViewModel>(m_scanner, m_history, m_executor, &m_ignoreList);
}

CleanupScanReport CleanupPageFixture::emptyReport() const
{
    CleanupScanReport empty = m_report;
    // The counts are cleared along with the candidates so that they agree. Coverage stays as
    // scanned, which keeps every place completely covered.
    for (CleanupScanResult &result : empty.results) {
        result.candidates.clear();
        result.fileCount = 0;
        result.totalBytes = 0;
    }
    return empty;
}

bool CleanupPageFixture::scanToCompletion(const std::optional<CleanupScanReport> &report)
{
    m_model->startScan();
    // The index is taken after startScan(), so it points at the call just made: 0 for the first
    // scan, 1 for the second.
    m_scanner->finish(m_scanner->calls().size() - 1, report.value_or(m_report));
    // Returns false if the phase is not reached before the wait runs out, so callers should assert
    // the result.
    return QTest::qWaitFor([&] { return m_model->phase() == CleanupViewModel::Phase::completed; });
}

bool CleanupPageFixture::finishRunMovingAll()
{
    // Needs a run that has started: with no recorded call the index would be -1.
    const qsizetype index = m_executor->calls().size() - 1;
    m_executor->finish(index, ScriptedCleanupExecutor::allMoved(m_executor->calls()[index].candidates,
                                                                 QDateTime::currentDateTimeUtc().addSecs(1)));
    return QTest::qWaitFor(
        [&] { return m_model->cleanupPhase() == CleanupViewModel::CleanupPhase::completed; });
}
