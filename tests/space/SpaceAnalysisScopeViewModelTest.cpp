/*
 * Drives the scope view model through its public calls and checks the selected scopes, the last
 * refusal, the feedback revision and the announced sentences. The validator is the real one,
 * working on a temporary tree, while the announcer records and the chooser usually follows a
 * script. A choice is finished through the event loop, so the tests wait until the model is no
 * longer choosing before they read its results. The last two tests use the live chooser without a
 * desktop bus and answer it, replace it or destroy it themselves.
 */
#include "NativeSpaceAnalysisDirectoryChooser.h"
#include "RecordingAccessibilityAnnouncer.h"
#include "SpaceAnalysisScopeValidator.h"
#include "SpaceAnalysisScopeViewModel.h"
#include "StandardLocations.h"

#include "FileTreeBuilder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers each request at once with the next scripted choice, and counts the requests.
class SpaceScopeScriptedChooser final : public SpaceAnalysisDirectoryChoosing
{
public:
    QFuture<SpaceAnalysisDirectoryChoice> chooseDirectories() override
    {
        ++requests;
        // The answer once the script has run out, so a request that no test prepared leaves the
        // selection alone.
        SpaceAnalysisDirectoryChoice choice = SpaceAnalysisDirectoryChoice::cancelled();
        if (!script.empty()) {
            choice = script.front();
            script.pop_front();
        }
        return QtFuture::makeReadyFuture(choice);
    }

    std::deque<SpaceAnalysisDirectoryChoice> script;
    int requests = 0;
};

// A home folder with Downloads present, a folder tree to choose from, and a model over them that
// validates for real (no folder counts as a volume root).
class SpaceScopeModelTest : public testing::Test
{
protected:
    // Documents and Desktop are left out on purpose, as is pick/missing: tests rely on being
    // refused for folders that do not exist.
    SpaceScopeModelTest()
    {
        files.directory(QStringLiteral("home/Downloads"))
            .directory(QStringLiteral("pick/a"))
            .directory(QStringLiteral("pick/b"))
            .directory(QStringLiteral("pick/parent/child"))
            .file(QStringLiteral("pick/plain.txt"), "text");
    }

    // Builds a new model on each call and destroys the one before it, so a reference from an
    // earlier call must not be used again. The announcer and the scripted chooser are shared by
    // all models of a test, and their records carry over.
    SpaceAnalysisScopeViewModel &model(std::shared_ptr<SpaceAnalysisDirectoryChoosing> chooser = nullptr)
    {
        if (!chooser)
            chooser = scripted;
        const StandardLocations locations(files.path(QStringLiteral("home")), temporary.path() + u"/data",
                                          temporary.path() + u"/cache", temporary.path() + u"/config");
        // The empty set is an override that names no volume root. Leaving it out would bring in
        // the machine's real mounts, and the results could then depend on where the temporary
        // folder lies.
        m_model = std::make_unique<SpaceAnalysisScopeViewModel>(
            locations, std::make_shared<SpaceAnalysisScopeValidator>(QSet<QString>{}), std::move(chooser), announcer);
        return *m_model;
    }

    QUrl url(const QString &relative) const { return QUrl::fromLocalFile(files.path(relative)); }

    // Reads the current model, so model() must have been called first.
    QStringList scopePaths() const
    {
        QStringList paths;
        for (const SpaceAnalysisScope &scope : m_model->selectedScopes())
            paths.append(scope.path);
        return paths;
    }

    QTemporaryDir temporary;
    // Has to follow temporary, whose path it is initialized from.
    FileTreeBuilder files{temporary.path()};
    std::shared_ptr<SpaceScopeScriptedChooser> scripted = std::make_shared<SpaceScopeScriptedChooser>();
    std::shared_ptr<RecordingAccessibilityAnnouncer> announcer = std::make_shared<RecordingAccessibilityAnnouncer>();

private:
    // Declared last and so destroyed first, while the chooser, the announcer and the tree still
    // exist.
    std::unique_ptr<SpaceAnalysisScopeViewModel> m_model;
};

} // namespace

TEST_F(SpaceScopeModelTest, OffersTheFourCommonFoldersInOrderWhetherOrNotTheyExist)
{
    SpaceAnalysisScopeViewModel &scopes = model();
    const QString home = files.path(QStringLiteral("home"));
    // The position in this list is the index that addCommonScope takes: 1 is Downloads, the only
    // subfolder of home that exists here, and 2 is Documents. The other tests count on 1 being
    // accepted the first time and refused as a duplicate the second.
    const QList<SpaceAnalysisScopeCandidate> expected{
        {QStringLiteral("个人文件夹"), home, SpaceAnalysisScopeSource::common},
        {QStringLiteral("下载"), home + u"/Downloads", SpaceAnalysisScopeSource::common},
        {QStringLiteral("文稿"), home + u"/Documents", SpaceAnalysisScopeSource::common},
        {QStringLiteral("桌面"), home + u"/Desktop", SpaceAnalysisScopeSource::common},
    };
    EXPECT_EQ(scopes.commonScopeCandidates(), expected);
    EXPECT_TRUE(scopes.selectedScopes().isEmpty());
    EXPECT_FALSE(scopes.lastRejection().has_value());
    EXPECT_EQ(scopes.feedbackRevision(), 0u);

    // Documents does not exist: refused like any other folder.
    scopes.addCommonScope(2);
    ASSERT_TRUE(scopes.lastRejection().has_value());
    EXPECT_EQ(scopes.lastRejection()->reason, SpaceAnalysisScopeRejection::Reason::doesNotExist);
    scopes.addCommonScope(1);
    EXPECT_EQ(scopePaths(), QStringList{home + u"/Downloads"});
    EXPECT_EQ(scopes.selectedScopes().first().source, SpaceAnalysisScopeSource::common);
    EXPECT_FALSE(scopes.lastRejection().has_value()) << "an accepted folder clears the refusal";
}

TEST_F(SpaceScopeModelTest, EveryRepeatedRefusalIsPublishedAndAnnouncedAfresh)
{
    SpaceAnalysisScopeViewModel &scopes = model();
    // Set up before the first add, so the final count of 2 also shows that an accepted folder
    // leaves the revision alone.
    QSignalSpy revisions(&scopes, &SpaceAnalysisScopeViewModel::feedbackRevisionChanged);
    scopes.addCommonScope(1);
    // The refusal is the same both times, so its value alone could not tell a view that something
    // happened again. The revision does: it goes to 1, then 2, with one more announced sentence
    // each time.
    for (quint64 attempt = 1; attempt <= 2; ++attempt) {
        scopes.addCommonScope(1);
        EXPECT_EQ(scopes.selectedScopes().size(), 1);
        ASSERT_TRUE(scopes.lastRejection().has_value());
        EXPECT_EQ(scopes.lastRejection()->reason, SpaceAnalysisScopeRejection::Reason::duplicate);
        EXPECT_EQ(scopes.feedbackRevision(), attempt);
        EXPECT_EQ(announcer->sentences().size(), qsizetype(attempt));
        EXPECT_EQ(announcer->sentences().last(), scopes.lastRejection()->message());
    }
    EXPECT_EQ(revisions.count(), 2);
    EXPECT_TRUE(scopes.hasRejection());
    EXPECT_EQ(scopes.rejectionMessage(), scopes.lastRejection()->message());
}

TEST_F(SpaceScopeModelTest, OneChoiceAddsWhatPassesAndPublishesOnlyTheLastRefusal)
{
    SpaceAnalysisScopeViewModel &scopes = model();
    // A is missing and C is a file; B passes between them.
    scripted->script.push_back(SpaceAnalysisDirectoryChoice::chosen(
        {url(QStringLiteral("pick/missing")), url(QStringLiteral("pick/b")), url(QStringLiteral("pick/plain.txt"))}));
    scopes.chooseOtherDirectories();
    // Even the scripted answer, which is ready at once, is picked up only when events are
    // processed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scopes.isChoosingDirectories(); }));

    EXPECT_EQ(scopePaths(), QStringList{files.path(QStringLiteral("pick/b"))});
    EXPECT_EQ(scopes.selectedScopes().first().displayName, u"b"_qs);
    EXPECT_EQ(scopes.selectedScopes().first().source, SpaceAnalysisScopeSource::chosenDirectory);
    ASSERT_TRUE(scopes.lastRejection().has_value());
    // Both the first and the third folder are refused, but the choice counts as one piece of
    // feedback: the file's refusal replaces the missing folder's, the revision rises by one and
    // one sentence is announced.
    EXPECT_EQ(scopes.lastRejection()->reason, SpaceAnalysisScopeRejection::Reason::notDirectory);
    EXPECT_EQ(scopes.feedbackRevision(), 1u);
    EXPECT_EQ(announcer->sentences(), QStringList{scopes.lastRejection()->message()});
}

TEST_F(SpaceScopeModelTest, FoldersAcceptedEarlierInAChoiceCountAsChosen)
{
    SpaceAnalysisScopeViewModel &scopes = model();
    // The parent comes first and is already selected when the child is judged, so the child is
    // refused as covered. In the opposite order the child would be accepted and the parent refused
    // as conflicting with it.
    scripted->script.push_back(SpaceAnalysisDirectoryChoice::chosen(
        {url(QStringLiteral("pick/parent")), url(QStringLiteral("pick/parent/child"))}));
    scopes.chooseOtherDirectories();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scopes.isChoosingDirectories(); }));

    EXPECT_EQ(scopePaths(), QStringList{files.path(QStringLiteral("pick/parent"))});
    ASSERT_TRUE(scopes.lastRejection().has_value());
    EXPECT_EQ(scopes.lastRejection()->reason, SpaceAnalysisScopeRejection::Reason::coveredBySelectedParent);
}

TEST_F(SpaceScopeModelTest, AnswersThatChangeOnlyTheRefusal)
{
    struct Case
    {
        const char *what;
        std::function<void(SpaceAnalysisScopeViewModel &, SpaceScopeScriptedChooser &)> act;
        // Whether the refusal from before the action is still there afterwards. Cancelling keeps
        // it; an empty choice that was confirmed clears it, as does a removal that finds nothing.
        bool refusalKept;
    };
    const Case cases[] = {
        {"a cancelled choice",
         [](SpaceAnalysisScopeViewModel &scopes, SpaceScopeScriptedChooser &chooser) {
             chooser.script.push_back(SpaceAnalysisDirectoryChoice::cancelled());
             scopes.chooseOtherDirectories();
         },
         true},
        {"an empty choice",
         [](SpaceAnalysisScopeViewModel &scopes, SpaceScopeScriptedChooser &chooser) {
             chooser.script.push_back(SpaceAnalysisDirectoryChoice::chosen({}));
             scopes.chooseOtherDirectories();
         },
         false},
        {"removing an unknown id",
         [](SpaceAnalysisScopeViewModel &scopes, SpaceScopeScriptedChooser &) { scopes.removeScope(u"/nowhere"_qs); },
         false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh model for each row, so the two adds below leave one Downloads scope, one
        // duplicate refusal and a revision of 1. The announcer is shared between the rows, which
        // is why its count is compared with an earlier one and not with 1.
        SpaceAnalysisScopeViewModel &scopes = model();
        scopes.addCommonScope(1);
        scopes.addCommonScope(1);
        const QList<SpaceAnalysisScope> before = scopes.selectedScopes();
        const std::optional<SpaceAnalysisScopeRejection> refusal = scopes.lastRejection();
        ASSERT_TRUE(refusal.has_value());
        const qsizetype announced = announcer->sentences().size();

        test.act(scopes, *scripted);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scopes.isChoosingDirectories(); }));

        EXPECT_EQ(scopes.selectedScopes(), before);
        EXPECT_EQ(scopes.lastRejection(), test.refusalKept ? refusal : std::nullopt);
        EXPECT_EQ(scopes.feedbackRevision(), 1u);
        EXPECT_EQ(announcer->sentences().size(), announced);
    }
}

TEST_F(SpaceScopeModelTest, AFolderWithoutALastComponentIsNamedByItsWholePath)
{
    SpaceAnalysisScopeViewModel &scopes = model();
    // With the trailing slash nothing follows the last separator, so there is no name to take. The
    // display name falls back to the whole path as chosen, slash included, while the stored path
    // is normalized without it.
    const QString slashed = files.path(QStringLiteral("pick/a")) + u'/';
    scripted->script.push_back(SpaceAnalysisDirectoryChoice::chosen({QUrl::fromLocalFile(slashed)}));
    scopes.chooseOtherDirectories();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scopes.isChoosingDirectories(); }));

    ASSERT_EQ(scopes.selectedScopes().size(), 1);
    EXPECT_EQ(scopes.selectedScopes().first().displayName, slashed);
    EXPECT_EQ(scopes.selectedScopes().first().path, files.path(QStringLiteral("pick/a")));
}

TEST_F(SpaceScopeModelTest, RemovingAndClearingTakeScopesOutAndClearTheRefusal)
{
    SpaceAnalysisScopeViewModel &scopes = model();
    scripted->script.push_back(
        SpaceAnalysisDirectoryChoice::chosen({url(QStringLiteral("pick/a")), url(QStringLiteral("pick/b"))}));
    scopes.chooseOtherDirectories();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scopes.isChoosingDirectories(); }));
    scopes.addCommonScope(1);
    // This duplicate raises the revision to 1 and leaves a refusal for removeScope to clear. The
    // one after the removal raises it to 2, which is the value that clearAllScopes has to leave in
    // place.
    scopes.addCommonScope(1);

    scopes.removeScope(files.path(QStringLiteral("pick/a")));
    // The scopes that remain keep the order in which they were added.
    EXPECT_EQ(scopePaths(), (QStringList{files.path(QStringLiteral("pick/b")), files.path(QStringLiteral("home/Downloads"))}));
    EXPECT_FALSE(scopes.lastRejection().has_value());

    scopes.addCommonScope(1);
    scopes.clearAllScopes();
    EXPECT_TRUE(scopes.selectedScopes().isEmpty());
    EXPECT_FALSE(scopes.lastRejection().has_value());
    EXPECT_EQ(scopes.feedbackRevision(), 2u) << "clearing never lowers the revision";
}

TEST_F(SpaceScopeModelTest, TheLiveChooserCarriesOnWhenThePageAnswers)
{
    // No desktop portal: the page's own chooser is asked at once.
    auto chooser = std::make_shared<NativeSpaceAnalysisDirectoryChooser>(QDBusConnection(u"no-desktop-bus"_qs));
    SpaceAnalysisScopeViewModel &scopes = model(chooser);
    QSignalSpy requests(chooser.get(), &NativeSpaceAnalysisDirectoryChooser::directoriesRequested);

    scopes.chooseOtherDirectories();
    // The model ignores this call while a choice is open. It has to, because a second request to
    // the chooser itself would cancel the first.
    scopes.chooseOtherDirectories();
    EXPECT_EQ(requests.count(), 1) << "one chooser at a time";
    EXPECT_TRUE(chooser->isChoosing());
    EXPECT_TRUE(scopes.isChoosingDirectories());
    EXPECT_TRUE(scopes.selectedScopes().isEmpty());

    // The chooser is done as soon as it is answered; the model follows only once events are
    // processed, hence the wait.
    chooser->answerChosen({url(QStringLiteral("pick/a"))});
    EXPECT_FALSE(chooser->isChoosing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scopes.isChoosingDirectories(); }));
    EXPECT_EQ(scopePaths(), QStringList{files.path(QStringLiteral("pick/a"))});

    scopes.chooseOtherDirectories();
    // Cancelling ends the choosing state as well, so the model is ready for another request, and
    // pick/a stays selected.
    chooser->answerCancelled();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scopes.isChoosingDirectories(); }));
    EXPECT_EQ(scopes.selectedScopes().size(), 1);
    EXPECT_EQ(NativeSpaceAnalysisDirectoryChooser::title(), u"选择空间分析范围"_qs);
    EXPECT_EQ(NativeSpaceAnalysisDirectoryChooser::acceptLabel(), u"加入范围"_qs);
    EXPECT_EQ(NativeSpaceAnalysisDirectoryChooser::message(), u"选择一个或多个目录；本轮只保存范围，不会开始扫描。"_qs);
}

TEST(SpaceScopeLiveChooser, AnOpenRequestIsAnsweredCancelledWhenReplacedOrDestroyed)
{
    auto chooser = std::make_unique<NativeSpaceAnalysisDirectoryChooser>(QDBusConnection(u"no-desktop-bus"_qs));
    QFuture<SpaceAnalysisDirectoryChoice> first = chooser->chooseDirectories();
    QFuture<SpaceAnalysisDirectoryChoice> second = chooser->chooseDirectories();
    // Checked before result() is called, which would block for good on a future that nobody
    // finishes.
    ASSERT_TRUE(first.isFinished());
    EXPECT_TRUE(first.result().isCancelled());
    EXPECT_FALSE(second.isFinished());
    // Destroying the chooser must finish the open request too; otherwise whoever waits for the
    // answer would stay in the choosing state.
    chooser.reset();
    ASSERT_TRUE(second.isFinished());
    EXPECT_TRUE(second.result().isCancelled());
}
