/*
 * Drives one cleanup through the real window by clicking, from starting the scan to the completion
 * page, and checks the result in the files on disk. The steps depend on each other: the scan
 * yields five candidates, ticking the rows selects them, the review drops one, and the
 * confirmation is first cancelled and then accepted. Between clicks the test waits on page keys,
 * visible items or view model counts, because the window changes asynchronously.
 */
#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "CleanupViewModel.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CleanupRoadEndToEndTest : public ApplicationWindowFixture
{
};

TEST_F(CleanupRoadEndToEndTest, ScanReviewExcludeConfirmAndCompleteMovesExactlyTheChosenFiles)
{
    const StandardLocations locations = m_home.locations();
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("startScanButton"));
    // viewModel() is tested before it is used, so the wait also covers the time in which the page
    // has no view model yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel() && viewModel()->ignoreList().isOperational(); }, 10000));
    savePicture(QStringLiteral("e2e-1-introduction.png"));

    click(item("startScanButton"));
    EXPECT_EQ(pageKey(), QStringLiteral("scanning"));
    // The scanning page gives way to the results by itself, so the window is grabbed at once.
    window()->grabWindow().save(testPicturePath(u"e2e-2-scanning.png"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageKey() == u"results"; }, 30000)) << pageKey().toStdString();
    ASSERT_EQ(viewModel()->report()->allCandidates().size(), 5);
    savePicture(QStringLiteral("e2e-3-results.png"));

    // Tick every location, then take one cache file out of the selection in its review.
    for (const char *row : {"resultRow0", "resultRow1", "resultRow2", "resultRow3"}) {
        QQuickItem *tick = QmlTestHarness::findItem(item(row), QStringLiteral("resultTickBox"));
        reveal(tick);
        click(tick);
    }
    // Four rows stand for five files, so the count is of files, not of ticked rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel()->selectedFileCount() == 5; }));
    const QString excluded = m_caches->path(QStringLiteral("com.example.viewer/index.cache"));
    QString excludedID;
    for (const CleanupFileCandidate &candidate : viewModel()->report()->allCandidates()) {
        if (candidate.path() == excluded)
            excludedID = candidate.id();
    }
    // With an empty ID, the later check that the selection lacks it would pass without proving
    // anything.
    ASSERT_FALSE(excludedID.isEmpty());
    QQuickItem *review = QmlTestHarness::findItem(item("resultRow0"), QStringLiteral("resultReview"));
    reveal(review);
    click(review);
    ASSERT_TRUE(waitForItem("candidateList"));
    QQuickItem *excludedBox = checkBoxOfCandidate(excluded);
    ASSERT_NE(excludedBox, nullptr);
    // The click needs the box at its final position, not where it stands while the popup is still
    // opening.
    ASSERT_TRUE(waitUntilPopupSettled(excludedBox));
    click(excludedBox);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel()->selectedFileCount() == 4; }));
    // The count of 4 shows only that some file left the selection; this shows it was the intended
    // one.
    EXPECT_FALSE(viewModel()->selectedCandidateIDSet().contains(excludedID));
    savePicture(QStringLiteral("e2e-4-review.png"));
    click(item("doneButton"));
    ASSERT_TRUE(waitUntilHidden("candidateList"));

    QQuickItem *move = item("moveToTrashButton");
    reveal(move);
    click(move);
    ASSERT_TRUE(waitForItem("confirmationMessage"));
    // Five selected files less the excluded one gives the 4 in the sentence.
    EXPECT_TRUE(item("confirmationMessage")->property("text").toString().startsWith(u"共 4 个文件"));
    savePicture(QStringLiteral("e2e-5-confirmation.png"));
    // Return presses the focused 取消: the confirmation closes and nothing moves.
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntilHidden("confirmationMessage"));
    EXPECT_EQ(pageKey(), QStringLiteral("results"));
    // isEmpty() is also true for a directory that does not exist, so this holds even if nothing
    // has created the Trash yet.
    EXPECT_TRUE(QDir(locations.trashDirectory() + u"/files").isEmpty());
    reveal(move);
    click(move);
    ASSERT_TRUE(waitForItem("confirmationMessage"));
    ASSERT_TRUE(waitUntilPopupSettled(item("confirmationMoveToTrash")));
    click(item("confirmationMoveToTrash"));
    window()->grabWindow().save(testPicturePath(u"e2e-6-cleaning.png"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageKey() == u"completion"; }, 30000)) << pageKey().toStdString();
    ASSERT_TRUE(waitForItem("cleanupCompletionCard"));
    EXPECT_EQ(item("completionTitle")->property("text").toString(), QStringLiteral("清理完成"));
    savePicture(QStringLiteral("e2e-7-completion.png"));

    // Exactly the four chosen files are in the home's Trash; the excluded one and the unmatched
    // download are where they were.
    QStringList trashed = QDir(locations.trashDirectory() + u"/files").entryList(QDir::Files);
    // QStringList sorts by case here, which puts "Installer.dmg" before the lowercase names, as in
    // the expected list.
    trashed.sort();
    EXPECT_EQ(trashed, QStringList({QStringLiteral("Installer.dmg"), QStringLiteral("thumbnails.db"),
                                    QStringLiteral("viewer.crash"), QStringLiteral("viewer.log")}));
    EXPECT_TRUE(QFileInfo::exists(excluded));
    EXPECT_TRUE(QFileInfo::exists(locations.downloadsDirectory() + u"/notes.txt"));
    // Absence at the source shows the files were moved and not just copied into the Trash.
    EXPECT_FALSE(QFileInfo::exists(m_caches->path(QStringLiteral("com.example.viewer/thumbnails.db"))));
    EXPECT_FALSE(QFileInfo::exists(locations.downloadsDirectory() + u"/Installer.dmg"));

    // Leaving the section discards the page together with its view model.
    const QPointer<CleanupViewModel> model = viewModel();
    m_app->navigation()->request(AppSection::overview);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isNull(); }));
}

} // namespace
