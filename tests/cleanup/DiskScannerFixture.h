#pragma once

#include "DiskScanner.h"
#include "FileTreeBuilder.h"
#include "FixedClock.h"
#include "TemporaryHome.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// A temporary home with a tree builder over it, a fixed wall clock, a monotonic clock that moves a
// set step on every reading, and a scan helper that waits on the event loop for the scanner's
// future and keeps the progress records.
class DiskScannerFixture : public ::testing::Test
{
protected:
    DiskScanner::Options options() const
    {
        DiskScanner::Options options;
        options.clock = m_clock.clock();
        options.monotonicClock = [state = m_monotonic] {
            return state->now += std::chrono::nanoseconds(state->step.load());
        };
        return options;
    }

    void setMonotonicStep(std::chrono::milliseconds step)
    {
        m_monotonic->step = std::chrono::duration_cast<std::chrono::nanoseconds>(step).count();
    }

    CleanupScanReport scan(DiskScanner &scanner, CancellationToken cancellation = {},
                           std::function<void(const CleanupScanProgress &)> alsoOnProgress = {})
    {
        m_progress.clear();
        QFuture<CleanupScanReport> future =
            scanner.scan(std::move(cancellation), [this, alsoOnProgress](const CleanupScanProgress &record) {
                m_progress.push_back(record);
                if (alsoOnProgress)
                    alsoOnProgress(record);
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
        return future.result();
    }

    QString home(const QString &relative) const { return m_tree.path(relative); }

    static struct stat statusOf(const QString &path)
    {
        struct stat status
        {
        };
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        return status;
    }

    static QString candidateID(const QString &locationID, const QString &path)
    {
        const struct stat status = statusOf(path);
        return locationID + u'|' + QString::number(quint64(status.st_dev)) + u'|' +
               QString::number(quint64(status.st_ino)) + u'|' + path;
    }

    // The candidates' paths, sorted.
    static QStringList sortedPathsOf(const QList<CleanupFileCandidate> &candidates)
    {
        QStringList paths;
        for (const CleanupFileCandidate &candidate : candidates)
            paths.append(candidate.path());
        paths.sort();
        return paths;
    }

    static ScanLocation location(const QString &id, const QString &root,
                                 ScanMatchRule rule = ScanMatchRule::allRegularFiles())
    {
        return {id, id + u" name", id + u" description", root, CleanupRisk::safe, std::move(rule)};
    }

    TemporaryHome m_temporaryHome;
    FileTreeBuilder m_tree{m_temporaryHome.path()};
    FixedClock m_clock;
    // Written only by the scanner's thread while a scan runs; read after it finished.
    std::vector<CleanupScanProgress> m_progress;

private:
    struct MonotonicState
    {
        std::chrono::nanoseconds now{0};
        std::atomic<qint64> step{0};
    };
    std::shared_ptr<MonotonicState> m_monotonic = std::make_shared<MonotonicState>();
};
