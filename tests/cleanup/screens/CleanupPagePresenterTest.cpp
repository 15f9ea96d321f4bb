/*
 * Tests the values the presenter derives from the view model for the page: its current state,
 * figures, rows, button hints, export feedback and confirmation texts. The page fixture supplies a
 * real view model whose scans and cleanups end on command, so each test moves the model to a state
 * and reads the presenter. Several tests edit a copy of the scanned report to reach states that
 * the files on disk would not give. Expected texts are compared literally, so a change of wording
 * in the presenter shows up here.
 */
#include "ByteCountFormatter.h"
#include "CleanupPageFixture.h"
#include "CleanupPagePresenter.h"
#include "IgnoreRule.h"
#include "OperationPlanSaveFailure.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The presenter is declared after the page and so destroyed first, while the model it points to
// still exists.
class CleanupPagePresenterTest : public ::testing::Test
{
protected:
    void SetUp() override { m_presenter.setViewModel(&m_page.model()); }

    CleanupPageFixture m_page;
    CleanupPagePresenter m_presenter;
};

// Walks one model through a cancelled scan, a good scan, a full cleanup and a failed scan,
// checking the key at each stop. The order matters, since later steps rely on the results and call
// numbers of the earlier ones.
TEST_F(CleanupPagePresenterTest, PresentationKeyFollowsTheRoadOfOneCleanup)
{
    EXPECT_EQ(m_presenter.presentationKey(), QStringLiteral("idle"));
    m_page.model().startScan();
    EXPECT_EQ(m_presenter.presentationKey(), QStringLiteral("scanning"));
    m_page.model().cancelScan();
    // The cancelled scan still answers with a full report, and the page has to show it as
    // cancelled rather than as results.
    m_page.scanner().finish(0, m_page.report());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_presenter.presentationKey() == u"cancelled"; }));

    ASSERT_TRUE(m_page.scanToCompletion());
    EXPECT_EQ(m_presenter.presentationKey(), QStringLiteral("results"));
    // One ticked place is enough to start; without a selection there would be nothing to clean.
    m_page.model().setSelected(true, m_page.logs());
    m_page.model().startCleanup();
    EXPECT_EQ(m_presenter.presentationKey(), QStringLiteral("cleaning"));
    ASSERT_TRUE(m_page.finishRunMovingAll());
    EXPECT_EQ(m_presenter.presentationKey(), QStringLiteral("completion"));
    EXPECT_EQ(m_presenter.completionContent(), QStringLiteral("receipt"));
    EXPECT_TRUE(m_presenter.receipt().isValid());
    // Receipt and build error exclude each other here: a run in which every file was moved yields
    // a valid receipt and no error.
    EXPECT_FALSE(m_presenter.receiptBuildError().isValid());

    // A scan that fails leads to the failed card.
    m_page.model().startScan();
    // Starting again from the completion page leaves the receipt at once, before the scanner has
    // answered.
    EXPECT_EQ(m_presenter.presentationKey(), QStringLiteral("scanning"));
    auto &call = m_page.scanner().calls().last();
    // The exception travels through the future to the model, and its what() text is shown
    // unchanged as the failure text. The promise still has to be finished afterwards.
    call.promise->setException(std::make_exception_ptr(std::runtime_error("磁盘不可读")));
    call.promise->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_presenter.presentationKey() == u"failed"; }));
    EXPECT_EQ(m_page.model().scanFailureText(), QStringLiteral("磁盘不可读"));
}

TEST_F(CleanupPagePresenterTest, ResultsFiguresRowsAndButtonsFollowSelectionAndIgnoreRules)
{
    ASSERT_TRUE(m_page.scanToCompletion());
    const ByteCountFormatter bytes = ByteCountFormatter::gigabytesAndTerabytes();
    qint64 total = 0;
    // The headline figure covers all places, whether ticked or not, so it is summed over the whole
    // report.
    for (const CleanupScanResult &result : m_page.report().results)
        total += result.totalBytes;
    EXPECT_EQ(m_presenter.foundBytesText(), bytes.string(total));
    EXPECT_EQ(m_presenter.candidateCountText(), QStringLiteral("8"));
    EXPECT_EQ(m_presenter.selectedCountText(), QStringLiteral("已选 0 个"));
    EXPECT_FALSE(m_presenter.showsEmptyResult());
    EXPECT_EQ(m_presenter.resultCount(), 4);
    // Nothing is ticked after a scan, so both buttons are off and each hint says what is missing.
    EXPECT_FALSE(m_presenter.canCleanup());
    EXPECT_EQ(m_presenter.cleanupHelp(), QStringLiteral("请先勾选要处理的文件"));
    EXPECT_FALSE(m_presenter.canExport());
    EXPECT_EQ(m_presenter.exportHelp(), QStringLiteral("请先完成扫描并勾选至少一个未忽略候选"));

    // The spies are attached after the scan so that they record only what the selection change
    // causes.
    QSignalSpy results(&m_presenter, &CleanupPagePresenter::resultsChanged);
    QSignalSpy count(&m_presenter, &CleanupPagePresenter::resultCountChanged);
    m_page.model().setSelected(true, m_page.caches());
    EXPECT_GE(results.size(), 1);
    // Ticking files changes what the four rows say but not how many there are, so the count signal
    // has to stay silent.
    EXPECT_EQ(count.size(), 0);
    EXPECT_EQ(m_presenter.selectedCountText(), QStringLiteral("已选 5 个"));
    EXPECT_EQ(m_presenter.selectedBytesText(), bytes.string(m_page.caches().totalBytes));
    EXPECT_TRUE(m_presenter.canCleanup());
    EXPECT_EQ(m_presenter.cleanupHelp(), QStringLiteral("清理前会显示二次确认"));
    EXPECT_TRUE(m_presenter.canExport());
    EXPECT_EQ(m_presenter.resultRows()[0].toMap()[QStringLiteral("tickState")].toString(), QStringLiteral("all"));

    // A new rule for a ticked file drops it from the selection at once; it still counts as found.
    const CleanupFileCandidate ignored = m_page.caches().candidates[0];
    // The rule is added asynchronously, so the figures are read only once the task is ready.
    auto added = m_page.ignoreList().add(IgnoreRule::cleanupCandidate(ignored));
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.isReady(); }));
    // Five files were ticked and one is now ignored, which leaves four.
    EXPECT_EQ(m_page.model().selectedFileCount(), 4);
    EXPECT_EQ(m_presenter.ignoredCountText(), QStringLiteral("1"));
    EXPECT_EQ(m_presenter.candidateCountText(), QStringLiteral("8"));
    const QVariantMap caches = m_presenter.resultRows()[0].toMap();
    // Selected and visible both drop from 5 to 4, while the ignored text keeps the 5 files
    // originally found.
    EXPECT_EQ(caches[QStringLiteral("counterText")].toString(), QStringLiteral("已选 4 / 可见 4"));
    EXPECT_EQ(caches[QStringLiteral("ignoredText")].toString(), QStringLiteral("精确忽略 1 项 · 原始候选 5"));
}

// Covers the two ends: a completely covered scan without files, and a scan with files in which
// some spots could not be read.
TEST_F(CleanupPagePresenterTest, EmptyScanAndAccessNotice)
{
    ASSERT_TRUE(m_page.scanToCompletion(m_page.emptyReport()));
    EXPECT_TRUE(m_presenter.showsEmptyResult());
    EXPECT_EQ(m_presenter.candidateCountText(), QStringLiteral("0"));
    EXPECT_TRUE(m_presenter.accessNoticeText().isEmpty());

    CleanupScanReport unreadable = m_page.report();
    // Only the log folder reports problems, so the 3 in the notice comes from this one entry.
    unreadable.results[1].coverage[0].accessIssueCount = 3;
    ASSERT_TRUE(m_page.scanToCompletion(unreadable));
    EXPECT_FALSE(m_presenter.showsEmptyResult());
    EXPECT_EQ(m_presenter.accessNoticeText(),
              QStringLiteral("有 3 个位置因权限或文件状态变化未能读取；这些位置不会进入清理清单。"));
}

// Runs the same report through each coverage status of the Downloads folder, once with no
// candidates at all and once with the cache files put back.
TEST_F(CleanupPagePresenterTest, AnEmptyScanIsCleanOnlyWhenEveryPlaceWasCoveredCompletely)
{
    struct Case
    {
        // Without a value the place has no coverage entry at all, which differs from an entry with
        // a poor status.
        std::optional<CoverageStatus> downloads;
        // An empty title stands for complete coverage and also decides which of the two empty
        // pages is expected.
        const char16_t *title;
    };
    const Case cases[] = {
        {CoverageStatus::completed, u""},          {CoverageStatus::notFound, u"未找到"},
        {CoverageStatus::partial, u"部分完成"},     {CoverageStatus::inaccessible, u"不可访问"},
        {CoverageStatus::cancelled, u"已取消"},     {std::nullopt, u"覆盖状态未知"},
    };
    // Each round runs two scans on the same model, so it also shows that the status of the round
    // before does not linger.
    for (const Case &c : cases) {
        const QString title = QString::fromUtf16(c.title);
        SCOPED_TRACE(title.toStdString());
        CleanupScanReport empty = m_page.emptyReport();
        CleanupScanResult &downloads = empty.results[3];
        if (c.downloads)
            downloads.coverage[0].status = *c.downloads;
        else
            downloads.coverage.clear();
        ASSERT_TRUE(m_page.scanToCompletion(empty));
        // The two empty pages exclude each other: one uncovered place is enough to replace the
        // clean page.
        EXPECT_EQ(m_presenter.showsEmptyResult(), title.isEmpty());
        EXPECT_EQ(m_presenter.showsUncoveredResult(), !title.isEmpty());
        const QVariantList uncovered = m_presenter.uncoveredLocations();
        // Only Downloads is altered, so at most one place may be listed.
        ASSERT_EQ(uncovered.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty()) {
            EXPECT_EQ(uncovered[0].toMap()[QStringLiteral("name")].toString(), downloads.name);
            const QVariantMap coverage = uncovered[0].toMap()[QStringLiteral("coverage")].toMap();
            EXPECT_EQ(coverage[QStringLiteral("title")].toString(), title);
            EXPECT_FALSE(coverage[QStringLiteral("explanation")].toString().isEmpty());
        }

        // With candidates elsewhere the rows show, and the place's own card names its status.
        CleanupScanReport found = empty;
        // Only the caches are restored; Downloads stays empty with the status under test.
        found.results[0] = m_page.caches();
        ASSERT_TRUE(m_page.scanToCompletion(found));
        EXPECT_FALSE(m_presenter.showsEmptyResult());
        // Once there are candidates the uncovered page gives way, even though Downloads is still
        // not fully covered.
        EXPECT_FALSE(m_presenter.showsUncoveredResult());
        EXPECT_EQ(m_presenter.resultRows()[3].toMap()[QStringLiteral("coverageTitle")].toString(), title);
        EXPECT_EQ(m_presenter.resultRows()[0].toMap()[QStringLiteral("coverageTitle")].toString(), QString());
    }
}

// Follows the feedback through a refused export, a prepared one, the three ways saving can end,
// and a new scan that wipes it.
TEST_F(CleanupPagePresenterTest, ExportFeedbackForEachOutcomeAndClearedByTheNextStart)
{
    ASSERT_TRUE(m_page.scanToCompletion());
    // Nothing ticked: the freeze is refused and no panel is asked for.
    const QVariantMap refused = m_presenter.preparePlanExport();
    EXPECT_FALSE(refused[QStringLiteral("ok")].toBool());
    EXPECT_EQ(m_presenter.exportFeedbackKind(), QStringLiteral("failure"));
    // Only the beginning is fixed here; the reason for the refusal follows the colon.
    EXPECT_TRUE(m_presenter.exportFeedbackMessage().startsWith(u"无法生成清理计划：")) << m_presenter.exportFeedbackMessage().toStdString();

    m_page.model().setSelected(true, m_page.downloads());
    // Kept to prove at the end that exporting leaves the selection alone.
    const QStringList selection = m_page.model().selectedCandidateIDList();
    const QVariantMap prepared = m_presenter.preparePlanExport();
    ASSERT_TRUE(prepared[QStringLiteral("ok")].toBool());
    // A successful preparation also removes the message of the refusal before it.
    EXPECT_FALSE(m_presenter.hasExportFeedback());
    EXPECT_FALSE(prepared[QStringLiteral("text")].toString().isEmpty());
    EXPECT_TRUE(prepared[QStringLiteral("suggestedFilename")].toString().endsWith(u".txt"));

    struct Case
    {
        OperationPlanSaveResult result;
        const char *kind;
        const char16_t *message;
    };
    // A result holding a file URL means saved, an empty one cancelled, and one holding an error
    // failed, with the error's text inserted in the message.
    const Case cases[]{
        {OperationPlanSaveResult(QUrl::fromLocalFile(QStringLiteral("/tmp/plan.txt"))), "success",
         u"清理计划已导出。选择、忽略规则和执行状态均未改变。"},
        {OperationPlanSaveResult(), "cancelled", u"已取消导出，没有创建计划文件或更改选择。"},
        {OperationPlanSaveResult(std::unexpected(OperationPlanSaveFailure::writeFailed(QStringLiteral("磁盘已满")))), "failure",
         u"清理计划未能导出：磁盘已满。"},
    };
    // No reset happens between outcomes, so each one has to replace the feedback of the one
    // before.
    for (const Case &c : cases) {
        m_presenter.handlePlanExport(c.result);
        EXPECT_EQ(m_presenter.exportFeedbackKind(), QLatin1String(c.kind));
        EXPECT_EQ(m_presenter.exportFeedbackMessage(), QString::fromUtf16(c.message));
    }
    EXPECT_EQ(m_page.model().selectedCandidateIDList(), selection);

    // Goes through the presenter's own start(), the step that has to clear the feedback.
    m_presenter.start();
    EXPECT_FALSE(m_presenter.hasExportFeedback());
    EXPECT_EQ(m_presenter.presentationKey(), QStringLiteral("scanning"));
    // Earlier scans have used up lower indexes, so the scan just started is the last call.
    m_page.scanner().finish(m_page.scanner().calls().size() - 1, m_page.report());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_presenter.presentationKey() == u"results"; }));
}

TEST_F(CleanupPagePresenterTest, ConfirmationMessageListsThreePathsThenTheRest)
{
    ASSERT_TRUE(m_page.scanToCompletion());
    m_page.model().setSelected(true, m_page.caches());
    const QString message = m_presenter.confirmationMessage();
    EXPECT_TRUE(message.startsWith(u"共 5 个文件，预计 ")) << message.toStdString();
    EXPECT_TRUE(message.contains(u"；另有 2 个文件。执行前会再次核对")) << message.toStdString();
    // Two separators stand between the three listed paths and a third comes before the remaining
    // two files: 5 = 3 + 2.
    EXPECT_EQ(message.count(u'；'), 3);
    EXPECT_FALSE(message.contains(u"建议确认项目"));

    // Adds one installer to the five cache files; the closing sentence counts just that one, since
    // cache files do not belong to the group it names.
    m_page.model().setSelected(true, m_page.downloads().candidates[0]);
    EXPECT_TRUE(m_presenter.confirmationMessage().endsWith(u" 其中 1 个属于建议确认项目。"));
}

// A plan that can't be made must leave the page on the results with an explanation, and the
// explanation must go once the selection it refers to is changed.
TEST_F(CleanupPagePresenterTest, RefusedPlanAnswersTheConfirmationUntilTheSelectionChanges)
{
    CleanupScanReport broken = m_page.report();
    // A file identity with inode 0 is what makes the plan for this log file fail.
    broken.results[1].candidates[0].setInode(0);
    ASSERT_TRUE(m_page.scanToCompletion(broken));
    // The selection uses the altered report, the one the model was given.
    m_page.model().setSelected(true, broken.results[1]);
    // Ticking the file is accepted without complaint; the refusal comes only when the cleanup is
    // started.
    EXPECT_TRUE(m_presenter.cleanupRefusalText().isEmpty());
    m_page.model().startCleanup();
    EXPECT_EQ(m_presenter.presentationKey(), QStringLiteral("results"));
    // The refusal happens before the executor is called, so no file is touched. No wait is needed,
    // as startCleanup() has decided by the time it returns.
    EXPECT_TRUE(m_page.executor().calls().isEmpty());
    EXPECT_TRUE(m_presenter.cleanupRefusalText().startsWith(u"未能开始清理："))
        << m_presenter.cleanupRefusalText().toStdString();
    m_page.model().setSelected(false, broken.results[1]);
    EXPECT_TRUE(m_presenter.cleanupRefusalText().isEmpty());
}

} // namespace
