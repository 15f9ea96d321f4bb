/*
 * Exchanges a folder of the scope with a symbolic link again and again while four workers scan it,
 * and checks that no path from the link's target turns up in an outcome. One thread swaps until
 * `running` is cleared; the test's own thread scans and checks each outcome, and the swap counter
 * they share tells it when enough swaps have been made.
 */
#include "SpaceAnalysisScanRun.h"

#include "SpaceAnalysisOutcomeInvariants.h"
#include "SpaceAnalysisScanTree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <thread>

TEST(SpaceAnalysisScannerRace, AFolderSwappedForALinkToOutsideNeverLetsTheScanOutOfItsScope)
{
    SpaceAnalysisScanTree tree;
    tree.files()
        .file(QStringLiteral("s/keep/kept"), "k")
        .file(QStringLiteral("s/swap/inside-1"), "i")
        .file(QStringLiteral("s/swap/deeper/inside-2"), "i")
        .file(QStringLiteral("outside/outside-1"), "o")
        .file(QStringLiteral("outside/deeper/outside-2"), "o")
        .symlink(QStringLiteral("stash/swap"), tree.path(QStringLiteral("outside")));
    // Each swap exchanges the folder inside the scope with the link parked outside it, atomically,
    // and back: the scope holds either the folder or the link.
    const QByteArray inScope = QFile::encodeName(tree.path(QStringLiteral("s/swap")));
    const QByteArray parked = QFile::encodeName(tree.path(QStringLiteral("stash/swap")));
    std::atomic<bool> running{true};
    std::atomic<int> swaps{0};
    std::jthread swapper([&] {
        while (running.load()) {
            if (::renameat2(AT_FDCWD, inScope.constData(), AT_FDCWD, parked.constData(), RENAME_EXCHANGE) != 0) {
                ADD_FAILURE() << std::strerror(errno);
                return;
            }
            swaps.fetch_add(1);
            std::this_thread::yield();
        }
    });

    const QList<SpaceAnalysisScope> scopes{tree.scope(QStringLiteral("s"))};
    SpaceAnalysisScannerOptions options;
    options.workerCount = 4;
    // Stops the swapper also when an assertion below ends the test early.
    const auto stopSwapping = qScopeGuard([&] {
        // Must come before the join: the swapper's loop looks at no other signal and would not
        // end.
        running = false;
        swapper.join();
    });
    int scans = 0;
    // Makes at least 100 scans and 1000 swaps, so 100 scans with only 400 swaps go on. The limit
    // of 5000 scans ends the loop even if the swapper gave up early.
    while ((scans < 100 || swaps.load() < 1000) && scans < 5000) {
        const SpaceAnalysisSharedOutcome outcome = SpaceAnalysisScanRun::run(scopes, options, {}, {});
        ++scans;
        for (qsizetype i = 0; i < outcome->entryCount(); ++i)
            ASSERT_FALSE(outcome->entryPath(i).contains(u"outside")) << outcome->entryPath(i).toStdString();
        for (qsizetype i = 0; i < outcome->nodeCount(); ++i)
            ASSERT_FALSE(outcome->nodePath(i).contains(u"outside")) << outcome->nodePath(i).toStdString();
        ASSERT_EQ(SpaceAnalysisOutcomeInvariants::violations(*outcome), QStringList());
    }
    EXPECT_GE(swaps.load(), 1000);
}
