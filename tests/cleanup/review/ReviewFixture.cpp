/*
 * Builds a ready-made review scene on disk and in memory. A real scan of a temporary home produces
 * the report, which a scripted scanner then replays to the view model, so candidates carry real
 * file data while the test decides when the scan ends. The ignore list sits between the repository
 * chosen by the constructor flag and the view model, and the coordinator is attached once results
 * are in. The lookup helpers read the stored report, not the view model.
 */
#include "ReviewFixture.h"

#include "DiskScanner.h"
#include "FileTreeBuilder.h"
#include "InMemoryIgnoreRuleRepository.h"

#include <QDateTime>
#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The future is already finished when the caller gets it, so a caller that checks it at once sees
// the result.
template <typename T> QFuture<T> finished(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

} // namespace

QFuture<IgnoreRuleRepository::LoadResult> FailingIgnoreRuleRepository::load()
{
    return finished(LoadResult(IgnoreRuleDocument{}));
}

QFuture<IgnoreRuleRepository::SaveResult> FailingIgnoreRuleRepository::save(const IgnoreRuleDocument &)
{
    // Wrapping the error in std::unexpected fills the error side of the result; the future itself
    // finishes normally and carries no exception.
    return finished(SaveResult(std::unexpected(failure())));
}

IgnoreRuleRepositoryError FailingIgnoreRuleRepository::failure()
{
    return IgnoreRuleRepositoryError::writeFailed(QStringLiteral("/nonexistent/ignore-rules.json"),
                                                  SystemError::fromErrno(EROFS));
}

ReviewFixture::ReviewFixture(bool failingIgnoreList)
{
    const StandardLocations locations = m_home.locations();
    FileTreeBuilder caches(locations.userCachesDirectory());
    // Each size is double the one before, so every subset has its own sum: the ExampleApp files
    // make 28672 bytes and the SampleTool files 98304.
    caches.fileOfSize(QStringLiteral("ExampleApp/one.cache"), 4096)
        .fileOfSize(QStringLiteral("ExampleApp/Two Words.cache"), 8192)
        .fileOfSize(QStringLiteral("ExampleApp/three.cache"), 16384)
        .fileOfSize(QStringLiteral("SampleTool/four.cache"), 32768)
        .fileOfSize(QStringLiteral("SampleTool/five.cache"), 65536);
    // One modification time for every run: the inspector shows it.
    const QDateTime modified(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);
    for (const QString &cache :
         {u"ExampleApp/one.cache"_qs, u"ExampleApp/Two Words.cache"_qs, u"ExampleApp/three.cache"_qs,
          u"SampleTool/four.cache"_qs, u"SampleTool/five.cache"_qs})
        caches.modified(cache, modified);
    FileTreeBuilder(locations.downloadsDirectory()).fileOfSize(QStringLiteral("setup.dmg"), 4096);
    DiskScanner scanner(locations);
    QFuture<CleanupScanReport> future = scanner.scan({}, {});
    // A timeout only records a failure here; result() below then blocks until the scan delivers.
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    m_report = future.result();

    std::shared_ptr<IgnoreRuleRepository> repository;
    if (failingIgnoreList)
        repository = std::make_shared<FailingIgnoreRuleRepository>();
    else
        repository = std::make_shared<InMemoryIgnoreRuleRepository>();
    m_ignoreList = std::make_unique<IgnoreListStore>(repository);
    // The view model gets a bare pointer to the ignore list, which therefore has to be created
    // first and outlive it; the member order in the class ensures the latter.
    m_viewModel = std::make_unique<CleanupViewModel>(m_scanner, m_history, nullptr, m_ignoreList.get());
    m_viewModel->startScan();
    // Index 0 is the call that startScan() just made, so the two lines can't be swapped.
    m_scanner->finish(0, m_report);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_viewModel->phase() == CleanupViewModel::Phase::completed; }));
    m_coordinator = std::make_unique<CandidateFileActionCoordinator>(m_revealer);
    m_coordinator->setViewModel(m_viewModel.get());
}

const CleanupScanResult &ReviewFixture::caches() const
{
    return m_report.results[0];
}

CleanupFileCandidate ReviewFixture::candidate(const QString &suffix) const
{
    // The first match in report order wins, so a suffix should fit one file only, such as
    // "one.cache".
    for (const CleanupFileCandidate &candidate : m_report.allCandidates()) {
        if (candidate.path().endsWith(suffix))
            return candidate;
    }
    // The failure is not fatal: the test is marked as failed but goes on with a
    // default-constructed candidate.
    ADD_FAILURE() << "no candidate ends with " << suffix.toStdString();
    return {};
}
