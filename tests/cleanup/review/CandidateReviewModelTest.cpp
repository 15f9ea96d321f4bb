/*
 * Exercises the candidate review model without any QML: search, highlight, ticks, the ignore flow,
 * and the reveal and preview actions. A test sets a state through the model and then reads the
 * outcome from the model and from the fixture's view model, ignore list, coordinator or revealer.
 * Ticks live in the view model, while search and highlight belong to the review model, so several
 * cases change one and check that the other stays. An ignore rule is saved asynchronously, so
 * those tests run the event loop before they read the list.
 */
#include "CandidateReviewModel.h"
#include "ReviewFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads the rows in display order, so a comparison checks order as well as content. Section -1
// counts from the end: "/a/b/one.cache" gives "one.cache".
QStringList shownNames(const CandidateReviewModel &review)
{
    QStringList names;
    for (const CleanupFileCandidate &candidate : review.candidates()->candidates())
        names << candidate.path().section(u'/', -1);
    return names;
}

class CandidateReviewModelTest : public ::testing::Test
{
protected:
    // Also used for a second model on the same fixture, whose properties can then be set before it
    // gets any data.
    void open(CandidateReviewModel &review, ReviewFixture &fixture, const QString &resultID)
    {
        review.setActionCoordinator(&fixture.coordinator());
        review.setViewModel(&fixture.viewModel());
        review.setResultID(resultID);
    }

    void SetUp() override
    {
        // The default locale is process-wide. It is set before the model is opened and put back to
        // C in TearDown, or later tests in the same binary would format with Chinese rules.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        open(m_review, m_fixture, m_fixture.caches().id);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Declared before the model, so it is destroyed after it: the model holds on to the fixture's
    // objects.
    ReviewFixture m_fixture;
    CandidateReviewModel m_review;
};

} // namespace

TEST_F(CandidateReviewModelTest, SearchNarrowsTheListAndAHiddenHighlightIsGoneForGood)
{
    // The row numbers below follow from this order: four.cache is row 1, Two Words.cache row 3 and
    // one.cache row 4.
    EXPECT_EQ(shownNames(m_review),
              QStringList({u"five.cache"_qs, u"four.cache"_qs, u"three.cache"_qs, u"Two Words.cache"_qs, u"one.cache"_qs}));
    EXPECT_EQ(m_review.locationName(), m_fixture.caches().name);
    EXPECT_FALSE(m_review.hasHighlightedCandidate());
    EXPECT_TRUE(m_review.inspector().isEmpty());

    const CleanupFileCandidate four = m_fixture.candidate(u"/four.cache"_qs);
    m_review.setHighlightedCandidateID(four.id());
    EXPECT_EQ(m_review.highlightedRow(), 1);
    EXPECT_EQ(m_review.inspector().value(u"sourcePath"_qs).toString(), four.path());
    EXPECT_EQ(m_review.inspector().value(u"selectionText"_qs).toString(), u"仅查看，未勾选");

    // The folder is "SampleTool": the search ignores case and keeps the highlight it still shows.
    m_review.setSearchText(u"sampletool"_qs);
    EXPECT_EQ(shownNames(m_review), QStringList({u"five.cache"_qs, u"four.cache"_qs}));
    EXPECT_EQ(m_review.highlightedCandidateID(), four.id());

    // A single space is a search of its own and is not trimmed to an empty one. The whole path is
    // searched, so the fixture's folders must not contain a space either.
    m_review.setSearchText(u" "_qs);
    EXPECT_EQ(shownNames(m_review), QStringList({u"Two Words.cache"_qs}));
    EXPECT_FALSE(m_review.hasHighlightedCandidate());
    EXPECT_TRUE(m_review.highlightedCandidateID().isEmpty());
    EXPECT_TRUE(m_review.inspector().isEmpty());

    // The highlight was dropped when its row was hidden, so bringing all five rows back does not
    // revive it.
    m_review.clearSearch();
    EXPECT_EQ(m_review.candidates()->rowCount(), 5);
    EXPECT_FALSE(m_review.hasHighlightedCandidate());

    // The arrow keys start at either end and stop at the edges.
    m_review.moveHighlight(-1);
    EXPECT_EQ(m_review.highlightedRow(), 4);
    // 4 + 3 would be row 7; with rows 0 to 4 the highlight is held at 4.
    m_review.moveHighlight(3);
    EXPECT_EQ(m_review.highlightedRow(), 4);
}

TEST_F(CandidateReviewModelTest, InitialHighlightOnlyWhenTheSearchShowsIt)
{
    const CleanupFileCandidate one = m_fixture.candidate(u"/one.cache"_qs);
    struct Case
    {
        const char *name;
        QString initial;
        QString expected;
    };
    // The second id belongs to a real candidate, but not to one among this location's rows, so it
    // must count as no highlight.
    const Case cases[]{
        {"a candidate of the location", one.id(), one.id()},
        {"an id of another location", m_fixture.candidate(u"/setup.dmg"_qs).id(), QString()},
        {"none", QString(), QString()},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CandidateReviewModel review;
        // Set before the model has candidates, so the id must be kept until the location is
        // loaded. A misspelled property name would only create a dynamic property, and the first
        // case would then fail with an empty highlight.
        review.setProperty("initialHighlightedCandidateID", testCase.initial);
        open(review, m_fixture, m_fixture.caches().id);
        EXPECT_EQ(review.highlightedCandidateID(), testCase.expected);
    }
}

TEST_F(CandidateReviewModelTest, TicksGoThroughTheViewModelAndSelectAllReachesCandidatesTheSearchHides)
{
    const CleanupFileCandidate words = m_fixture.candidate(u"/Two Words.cache"_qs);
    EXPECT_EQ(m_review.counterText(), u"已选 0 / 可见 5");
    EXPECT_FALSE(m_review.canClearSelection());
    EXPECT_TRUE(m_review.canSelectAll());

    m_review.setCandidateSelected(words.id(), true);
    EXPECT_TRUE(m_fixture.viewModel().selectedCandidateIDSet().contains(words.id()));
    EXPECT_EQ(m_review.counterText(), u"已选 1 / 可见 5");
    // Ticking never highlights.
    EXPECT_FALSE(m_review.hasHighlightedCandidate());
    // Row 3 is Two Words.cache; its role must follow a tick that is kept in the view model.
    const QModelIndex wordsRow = m_review.candidates()->index(3);
    EXPECT_TRUE(wordsRow.data(int(CandidateReviewListModel::Role::isSelected)).toBool());

    m_review.setSearchText(u"WORDS"_qs);
    ASSERT_EQ(m_review.candidates()->rowCount(), 1);
    // The only row shown is already ticked, but four others of the location are not, so there is
    // still something to select.
    EXPECT_TRUE(m_review.canSelectAll());
    m_review.selectAll();
    EXPECT_EQ(m_fixture.viewModel().selectedCount(m_fixture.caches()), 5);
    // The second number counts the location's candidates that are not ignored. It stays 5 although
    // the search shows one row.
    EXPECT_EQ(m_review.counterText(), u"已选 5 / 可见 5");
    EXPECT_FALSE(m_review.canSelectAll());

    m_review.setSearchText(u"no such file"_qs);
    m_review.setCandidateSelected(words.id(), false);
    EXPECT_EQ(m_fixture.viewModel().selectedCount(m_fixture.caches()), 5) << "a hidden row cannot be unticked";
    // Unlike a single tick, clearing works on the whole location: it goes from 5 to 0 with no row
    // shown.
    m_review.clearSelection();
    EXPECT_EQ(m_fixture.viewModel().selectedCount(m_fixture.caches()), 0);
    EXPECT_FALSE(m_review.canSelectAll()) << "nothing matches the search";
    EXPECT_EQ(m_review.emptyState().value(u"title"_qs).toString(), u"没有匹配项");
}

TEST_F(CandidateReviewModelTest, IgnoringTheHighlightedCandidateHidesItDropsItsTickAndClearsTheHighlight)
{
    struct Case
    {
        const char *scope;
        QString suffix;
        QString title;
    };
    const Case cases[]{
        {"candidate", u"/three.cache"_qs, u"仅忽略这个清理候选？"_qs},
        {"path", u"/one.cache"_qs, u"忽略这个精确路径？"_qs},
    };
    // The cases share one model and one ignore list, so the count goes on from case to case: 5,
    // then 4, then 3.
    int visible = 5;
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.scope);
        const CleanupFileCandidate candidate = m_fixture.candidate(testCase.suffix);
        // Ticked and highlighted first, so that the loss of both can be seen after the ignore.
        m_review.setCandidateSelected(candidate.id(), true);
        m_review.setHighlightedCandidateID(candidate.id());
        EXPECT_EQ(m_review.inspector().value(u"selectionText"_qs).toString(), u"已勾选清理");

        m_review.requestIgnore(QString::fromLatin1(testCase.scope));
        ASSERT_TRUE(m_review.hasPendingIgnore());
        EXPECT_EQ(m_review.pendingIgnoreTitle(), testCase.title);
        EXPECT_TRUE(m_review.pendingIgnoreMessage().contains(candidate.path()));

        m_review.confirmIgnore();
        EXPECT_FALSE(m_review.hasPendingIgnore()) << "the confirmation closes before the save";
        // With no request pending the title falls back to a general text.
        EXPECT_EQ(m_review.pendingIgnoreTitle(), u"确认忽略范围");
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_review.candidates()->rowCount() == visible - 1; }));
        visible -= 1;
        EXPECT_FALSE(m_fixture.viewModel().selectedCandidateIDSet().contains(candidate.id()));
        EXPECT_FALSE(m_review.hasHighlightedCandidate());
        EXPECT_EQ(m_review.counterText(), u"已选 0 / 可见 %1"_qs.arg(visible));
    }
    EXPECT_EQ(m_fixture.ignoreList().rules().size(), 2);

    // Without a highlight there is nothing to ask about; "取消" leaves everything as it was.
    m_review.requestIgnore(u"path"_qs);
    EXPECT_FALSE(m_review.hasPendingIgnore());
    m_review.setHighlightedCandidateID(m_fixture.candidate(u"/five.cache"_qs).id());
    m_review.requestIgnore(u"candidate"_qs);
    m_review.cancelIgnore();
    EXPECT_FALSE(m_review.hasPendingIgnore());
    EXPECT_EQ(m_fixture.ignoreList().rules().size(), 2);
}

TEST_F(CandidateReviewModelTest, WhenEveryCandidateIsIgnoredTheListSaysNoMatchAndBothButtonsRest)
{
    // Walks the fixture's scan result and not the model's list, which loses rows as the rules take
    // effect.
    for (const CleanupFileCandidate &candidate : m_fixture.caches().candidates) {
        m_review.setHighlightedCandidateID(candidate.id());
        m_review.requestIgnore(u"candidate"_qs);
        m_review.confirmIgnore();
        // One save must end before the next ignore is requested, so that two changes do not
        // overlap.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fixture.ignoreList().isMutating(); }));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_review.candidates()->rowCount() == 0; }));
    // The scan did find candidates here, so the text is the one for no match; a location without
    // any gets a different text below.
    EXPECT_EQ(m_review.emptyState().value(u"title"_qs).toString(), u"没有匹配项");
    EXPECT_EQ(m_review.emptyState().value(u"description"_qs).toString(), u"请调整搜索内容。");
    EXPECT_EQ(m_review.counterText(), u"已选 0 / 可见 0");
    EXPECT_FALSE(m_review.canClearSelection());
    EXPECT_FALSE(m_review.canSelectAll());

    // The same model, given another location, reviews that one.
    CandidateReviewModel &empty = m_review;
    // Points into the fixture's report, which must stay unchanged until the last use below. If
    // several results are empty, the last one is taken.
    const CleanupScanResult *withoutCandidates = nullptr;
    for (const CleanupScanResult &result : m_fixture.report().results) {
        if (result.candidates.isEmpty())
            withoutCandidates = &result;
    }
    ASSERT_TRUE(withoutCandidates);
    empty.setResultID(withoutCandidates->id);
    EXPECT_EQ(empty.locationName(), withoutCandidates->name);
    EXPECT_EQ(empty.emptyState().value(u"title"_qs).toString(), u"没有候选");
    EXPECT_EQ(empty.emptyState().value(u"symbol"_qs).toString(), u"doc.text.magnifyingglass");
    EXPECT_EQ(empty.emptyState().value(u"description"_qs).toString(), u"本类别没有可供逐项检查的候选。");
}

TEST(CandidateReviewModelFailingStore, ARefusedSaveLeavesRulesTicksAndListAndShowsTheStoreMessage)
{
    // The argument makes the store refuse to save.
    ReviewFixture fixture(true);
    CandidateReviewModel review;
    review.setViewModel(&fixture.viewModel());
    review.setResultID(fixture.caches().id);
    const CleanupFileCandidate four = fixture.candidate(u"/four.cache"_qs);
    review.setCandidateSelected(four.id(), true);
    review.setHighlightedCandidateID(four.id());
    // The model takes its ignore list from the view model. It is the same object, so an error read
    // from the fixture is the one the review sees.
    ASSERT_EQ(review.ignoreList(), &fixture.ignoreList());

    review.requestIgnore(u"path"_qs);
    review.confirmIgnore();
    // The checks below mean something only once the save has failed; before that, unchanged rows
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.ignoreList().hasPersistenceError(); }));
    EXPECT_EQ(fixture.ignoreList().persistenceErrorText(),
              u"忽略列表未能保存：%1 当前规则未改变。"_qs.arg(FailingIgnoreRuleRepository::failure().description()));
    EXPECT_TRUE(fixture.ignoreList().rules().isEmpty());
    EXPECT_EQ(review.candidates()->rowCount(), 5);
    EXPECT_TRUE(fixture.viewModel().selectedCandidateIDSet().contains(four.id()));
    EXPECT_EQ(review.highlightedCandidateID(), four.id());
}

TEST_F(CandidateReviewModelTest, RevealAndPreviewCheckTheFileFirstAndClosingEndsThePreviewAndAlert)
{
    const CleanupFileCandidate five = m_fixture.candidate(u"/five.cache"_qs);
    const CleanupFileCandidate one = m_fixture.candidate(u"/one.cache"_qs);
    m_review.revealHighlighted();
    EXPECT_TRUE(m_fixture.revealer().revealedPaths().isEmpty()) << "nothing highlighted";

    m_review.setHighlightedCandidateID(five.id());
    m_review.revealHighlighted();
    EXPECT_EQ(m_fixture.revealer().revealedPaths(), QStringList{five.path()});
    m_review.previewHighlighted();
    // The preview arrives through the event loop and is waited for, whereas endReview takes effect
    // at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_fixture.coordinator().hasPreview(); }));
    m_review.endReview();
    EXPECT_FALSE(m_fixture.coordinator().hasPreview());

    ASSERT_TRUE(QFile::remove(one.path()));
    m_review.setHighlightedCandidateID(one.id());
    m_review.revealHighlighted();
    // The one entry is still that of five.cache: the deleted file was turned down before the
    // revealer was asked.
    EXPECT_EQ(m_fixture.revealer().revealedPaths().size(), 1);
    EXPECT_EQ(m_fixture.coordinator().alertTitle(), u"无法打开此候选");
    // The coordinator outlives the review, so an alert left set would still be there for the next
    // one.
    m_review.endReview();
    EXPECT_FALSE(m_fixture.coordinator().hasAlert());
}
