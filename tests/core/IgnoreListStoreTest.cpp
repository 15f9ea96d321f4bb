/*
 * Exercises the store that keeps ignore rules in memory, saves changes through a repository and
 * decides whether a finding is ignored. The timing tests drive it with ControlledRepository:
 * started() launches a change, the test inspects the store while the save is pending, finishSave()
 * or finishLoad() releases it, and finished() runs the event loop until the result arrives. Other
 * tests use the real file repository in a temporary home, or an in-memory one where storage plays
 * no part. Loads and saves are addressed by the order in which the store asked for them, so an
 * extra call to the repository shifts the indexes in a test.
 */
#include "IgnoreListStore.h"
#include "FileIgnoreRuleRepository.h"
#include "IgnoreRuleFixtures.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "StoredFileHazards.h"
#include "TemporaryHome.h"
#include "UuidText.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace IgnoreRuleFixtures;
using Kind = IgnoreRuleRepositoryError::Kind;

namespace {

// Both texts are compared whole with what the store publishes, so a change of wording there has to
// be made here as well.
const QString unavailableText = u"忽略列表尚未成功加载；为避免遗漏规则，当前不能修改列表或执行清理。"_qs;
const QString mutationInProgressText = u"另一项忽略列表变更仍在保存，请稍后重试。"_qs;

// A repository whose loads and saves finish only when the test says so. Anything still pending at
// the end fails, so that no coroutine is left waiting on an abandoned future.
class ControlledRepository final : public IgnoreRuleRepository
{
public:
    // Runs over promises a test has already finished too; finish() skips those, so their first
    // result stands.
    ~ControlledRepository() override
    {
        for (auto &load : m_loads)
            finish(*load, LoadResult(std::unexpected(IgnoreRuleRepositoryError::unavailable())));
        for (auto &save : m_saves)
            finish(*save, SaveResult(std::unexpected(IgnoreRuleRepositoryError::unavailable())));
    }

    // Calls are numbered from zero in the order they arrive, and that number is the index
    // finishLoad() takes. An autoloading store makes call 0 in its constructor, so the first
    // reload after it is call 1.
    QFuture<LoadResult> load() override { return start(m_loads); }
    QFuture<SaveResult> save(const IgnoreRuleDocument &document) override
    {
        // Recorded before the future is handed back, so a test can look at the document while its
        // save is still pending.
        savedDocuments.append(document);
        return start(m_saves);
    }

    // Counts unfinished loads only, so it is not the index of the next one: after load 0 finishes
    // and load 1 starts, this gives 1.
    qsizetype pendingLoads() const { return pending(m_loads); }
    qsizetype pendingSaves() const { return pending(m_saves); }
    // An index that was never started makes at() throw, which ends the test instead of leaving a
    // wait that cannot succeed.
    void finishLoad(qsizetype index, const LoadResult &result) { finish(*m_loads.at(index), result); }
    void finishSave(qsizetype index, const SaveResult &result) { finish(*m_saves.at(index), result); }

    QList<IgnoreRuleDocument> savedDocuments;

private:
    // Promises are held by pointer so that growing the vector does not move the one finish() is
    // working on, should the woken coroutine start another load or save.
    template <typename T> static QFuture<T> start(std::vector<std::unique_ptr<QPromise<T>>> &promises)
    {
        promises.push_back(std::make_unique<QPromise<T>>());
        // The future leaves here started but without a result, so a coroutine that awaits it stays
        // suspended until finish().
        promises.back()->start();
        return promises.back()->future();
    }
    template <typename T> static void finish(QPromise<T> &promise, const T &result)
    {
        // Only the first result counts. This is what lets the destructor go through all promises
        // without knowing which ones the test has dealt with.
        if (promise.future().isFinished())
            return;
        // The result has to be in place before finish(), because finishing wakes the waiting
        // coroutine and results added afterwards are dropped.
        promise.addResult(result);
        promise.finish();
    }
    template <typename T> static qsizetype pending(const std::vector<std::unique_ptr<QPromise<T>>> &promises)
    {
        // Asks the futures themselves rather than keeping a counter that could drift from them.
        return std::count_if(promises.begin(), promises.end(),
                             [](const auto &promise) { return !promise->future().isFinished(); });
    }

    // Finished promises stay in these vectors; removing one would shift the indexes of those that
    // follow.
    std::vector<std::unique_ptr<QPromise<LoadResult>>> m_loads;
    std::vector<std::unique_ptr<QPromise<SaveResult>>> m_saves;
};

// Starts a change without waiting; the slot fills when it ends.
template <typename T> std::shared_ptr<std::optional<T>> started(QCoro::Task<T> &&task)
{
    // Owned jointly by the caller and the coroutine below, so either may go first without leaving
    // the other with a dangling slot.
    auto slot = std::make_shared<std::optional<T>>();
    // The task and the slot are passed as parameters because a coroutine keeps those in its own
    // frame. Captures would belong to the lambda object, which is gone at the end of this
    // statement while the coroutine may still be suspended.
    [](QCoro::Task<T> running, std::shared_ptr<std::optional<T>> into) -> QCoro::Task<> {
        *into = co_await running;
    }(std::move(task), slot);
    return slot;
}

// Runs the event loop for up to five seconds until the slot fills. On a timeout the expectation
// fails and an unavailable error is returned, so the caller gets a value to examine rather than an
// empty optional. The slot keeps its value and can be read again.
template <typename T> T finished(const std::shared_ptr<std::optional<T>> &slot)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return slot->has_value(); }, 5000));
    return slot->value_or(T(std::unexpected(IgnoreRuleRepositoryError::unavailable())));
}

// Sets nothing but the rules, so comparing a saved document with this one also checks that the
// store left the other fields at their defaults.
IgnoreRuleDocument documentOf(const QList<IgnoreRule> &rules)
{
    IgnoreRuleDocument document;
    document.rules = rules;
    return document;
}

// Keeps the list order, so one comparison checks both which rules are present and how they are
// sorted.
QStringList namesOf(const QList<IgnoreRule> &rules)
{
    QStringList names;
    for (const IgnoreRule &rule : rules)
        names.append(rule.displayName);
    return names;
}

// Works on its own copy and leaves the id and the creation time as they were, so the new name has
// no effect on sorting.
IgnoreRule named(IgnoreRule rule, const QString &name)
{
    rule.displayName = name;
    return rule;
}

} // namespace

TEST(IgnoreListStore, WithoutAutoloadItIsReadyAtOnceWithTheInitialRulesNewestFirst)
{
    auto repository = std::make_shared<ControlledRepository>();
    // Created at seconds 1, 3 and 1 and given as A, C, B: C moves to the front while A stays ahead
    // of B, which takes a stable sort.
    IgnoreListStore store(repository, {named(fixedPathRule(u"/a"_qs, 1), u"A"_qs),
                                       named(fixedPathRule(u"/c"_qs, 3), u"C"_qs),
                                       named(fixedPathRule(u"/b"_qs, 1), u"B"_qs)});
    EXPECT_EQ(store.loadState(), IgnoreListLoadState::ready());
    EXPECT_TRUE(store.isOperational());
    EXPECT_EQ(namesOf(store.rules()), QStringList({u"C"_qs, u"A"_qs, u"B"_qs}))
        << "equal times keep their order";
    // Without the third constructor argument the repository is not asked for anything.
    EXPECT_EQ(repository->pendingLoads(), 0);
}

TEST(IgnoreListStore, AutoloadRefusesChangesUntilTheRulesAreLoaded)
{
    auto repository = std::make_shared<ControlledRepository>();
    // The third argument makes the constructor itself start the load, so the loading state and the
    // pending call are visible before any event is processed.
    IgnoreListStore store(repository, {}, true);
    // Attached after construction, so it sees just what follows. The single signal expected at the
    // end belongs to the finished load; the refused add must not cause another.
    QSignalSpy operational(&store, &IgnoreListStore::isOperationalChanged);
    EXPECT_EQ(store.loadState(), IgnoreListLoadState::loading());
    EXPECT_EQ(store.loadStateId(), u"loading"_qs);
    EXPECT_FALSE(store.isOperational());
    ASSERT_EQ(repository->pendingLoads(), 1);

    // Completes although the load is still pending, because the refusal neither waits for the load
    // nor reaches the repository.
    const IgnoreListStore::AddResult refused = finished(started(store.add(fixedPathRule(u"/x"_qs))));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), IgnoreRuleRepositoryError::unavailable());
    EXPECT_EQ(store.persistenceError(), unavailableText);
    EXPECT_TRUE(repository->savedDocuments.isEmpty());

    // Handed over oldest first, so the newest-first order seen below must come from the store and
    // not from the document.
    repository->finishLoad(0, documentOf({named(fixedPathRule(u"/old"_qs, 1), u"old"_qs),
                                          named(fixedPathRule(u"/new"_qs, 2), u"new"_qs)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.loadState() == IgnoreListLoadState::ready(); }, 5000));
    EXPECT_EQ(namesOf(store.rules()), QStringList({u"new"_qs, u"old"_qs}));
    EXPECT_TRUE(store.isOperational());
    EXPECT_EQ(operational.count(), 1);
}

TEST(IgnoreListStore, AFailedLoadKeepsTheRulesShowsWhyAndRefusesEveryChange)
{
    auto repository = std::make_shared<ControlledRepository>();
    const IgnoreRule kept = fixedPathRule(u"/kept"_qs);
    IgnoreListStore store(repository, {kept}, true);
    // Any load error would do; this one carries a number in its description, which has to reach
    // the screen unchanged.
    const IgnoreRuleRepositoryError failure = IgnoreRuleRepositoryError::unknownSchema(2);
    repository->finishLoad(0, std::unexpected(failure));
    // Waits for the end of loading rather than for the failed state, so a wrong outcome shows up
    // as a value in the checks below instead of a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.loadState() != IgnoreListLoadState::loading(); }, 5000));

    EXPECT_EQ(store.loadState(), IgnoreListLoadState::failed(failure.description()));
    EXPECT_EQ(store.loadStateId(), u"failed"_qs);
    EXPECT_EQ(store.loadFailureMessage(), failure.description());
    EXPECT_EQ(store.rules(), QList<IgnoreRule>({kept}));
    EXPECT_FALSE(store.isOperational());
    // The removal names a rule that is in the list and the clear has something to clear. Neither
    // can therefore succeed as a change that changes nothing, and the refusal is really put to the
    // test.
    for (auto result : {finished(started(store.remove(kept.id))), finished(started(store.clearAll()))}) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), Kind::unavailable);
    }
    EXPECT_EQ(store.persistenceErrorText(), unavailableText);
    EXPECT_TRUE(repository->savedDocuments.isEmpty());

    // Only a later successful reload lifts it.
    auto reload = store.reload();
    // The constructor made load 0, so the reload is load 1. It must be finished before waitFor(),
    // which would otherwise wait on a result that nobody is left to deliver.
    repository->finishLoad(1, documentOf({}));
    QCoro::waitFor(reload);
    EXPECT_EQ(store.loadState(), IgnoreListLoadState::ready());
    // The loaded document replaces the rules outright: the kept rule is gone, not merged with the
    // empty list.
    EXPECT_TRUE(store.rules().isEmpty());
}

TEST(IgnoreListStore, OneChangeAtATimeAndOnlyAfterItsSave)
{
    auto repository = std::make_shared<ControlledRepository>();
    IgnoreListStore store(repository);
    // Gives the store a failure text from before, so that its absence at the end shows a
    // successful save removes it.
    store.setPersistenceError(u"an earlier failure"_qs);
    const IgnoreRule first = fixedPathRule(u"/first"_qs, 1);

    // QCoro tasks run at once up to their first real suspension, so add() is already waiting on
    // its save when started() returns and the checks below need no event loop.
    auto adding = started(store.add(first));
    EXPECT_TRUE(store.isMutating()) << "the gate and the start of the save happen without a pause";
    EXPECT_FALSE(store.isOperational());
    EXPECT_TRUE(store.rules().isEmpty()) << "not in effect before the file holds it";
    ASSERT_EQ(repository->savedDocuments.size(), 1);
    EXPECT_EQ(repository->savedDocuments[0], documentOf({first}));

    // Ends while the first save is still open: a second change is turned away, not queued behind
    // the first.
    const IgnoreListStore::AddResult second = finished(started(store.add(fixedPathRule(u"/second"_qs, 2))));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), IgnoreRuleRepositoryError::mutationInProgress());
    EXPECT_EQ(store.persistenceError(), mutationInProgressText);
    const IgnoreListStore::ChangeResult clearing = finished(started(store.clearAll()));
    EXPECT_EQ(clearing.error().kind(), Kind::mutationInProgress);
    EXPECT_EQ(repository->savedDocuments.size(), 1) << "the refused changes saved nothing";

    // An empty braced result is a success. Only now may the rule appear in the list.
    repository->finishSave(0, {});
    const IgnoreListStore::AddResult added = finished(adding);
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, first);
    EXPECT_EQ(store.rules(), QList<IgnoreRule>({first}));
    // The refusals had put their own text here in the meantime; the success of the first change
    // clears that too.
    EXPECT_FALSE(store.persistenceError());
    EXPECT_FALSE(store.isMutating());
    EXPECT_TRUE(store.isOperational());
}

TEST(IgnoreListStore, AFailedSaveLeavesTheRulesAndSaysSo)
{
    auto repository = std::make_shared<ControlledRepository>();
    const IgnoreRule kept = fixedPathRule(u"/kept"_qs);
    IgnoreListStore store(repository, {kept});
    const IgnoreRuleRepositoryError failure =
        IgnoreRuleRepositoryError::writeFailed(u"/h/ignore-rules.json"_qs, SystemError::fromErrno(ENOSPC));
    // The store wraps the repository's description in a sentence before and one after. The
    // wrapping is the same for adding, removing and clearing, which is why one expected text
    // serves all three.
    const QString expected = u"忽略列表未能保存："_qs + failure.description() + u" 当前规则未改变。"_qs;

    auto adding = started(store.add(fixedPathRule(u"/new"_qs, 5)));
    repository->finishSave(0, std::unexpected(failure));
    const IgnoreListStore::AddResult added = finished(adding);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error(), failure);
    EXPECT_EQ(store.persistenceError(), expected);

    // Also shows that the failed add has released the gate. If it had not, this removal would be
    // refused, no second save would start, and index 1 would not exist.
    auto removing = started(store.remove(kept.id));
    repository->finishSave(1, std::unexpected(failure));
    EXPECT_EQ(finished(removing).error(), failure);
    auto clearing = started(store.clearAll());
    repository->finishSave(2, std::unexpected(failure));
    EXPECT_EQ(finished(clearing).error(), failure);

    // After three failed changes the list still holds exactly the rule it began with, neither
    // extended, emptied nor reordered.
    EXPECT_EQ(store.rules(), QList<IgnoreRule>({kept}));
    EXPECT_EQ(store.persistenceError(), expected);
    EXPECT_FALSE(store.isMutating());
    EXPECT_TRUE(store.isOperational());
}

TEST(IgnoreListStore, ChangesThatChangeNothingSaveNothing)
{
    auto repository = std::make_shared<ControlledRepository>();
    const IgnoreRule existing = IgnoreRule::cleanupCandidate(
        cleanupCandidate(u"userCaches"_qs, u"/h/Library/Caches/a.db"_qs), clockAt(1));
    IgnoreListStore store(repository, {existing});
    // Serves as a marker: a save that succeeds clears it, so as long as it is still there no
    // change has gone through to the repository.
    store.setPersistenceError(u"still shown"_qs);

    // The same location and path, written differently: the rule already in effect comes back.
    const IgnoreListStore::AddResult again = finished(started(store.add(IgnoreRule::cleanupCandidate(
        cleanupCandidate(u"userCaches"_qs, u"/h/Library/Caches/./b/../a.db/"_qs)))));
    ASSERT_TRUE(again);
    // The dot segment goes, b/.. cancels out and the trailing slash is dropped, which leaves
    // /h/Library/Caches/a.db. The result is the stored rule with its own id and creation time, not
    // the fresh one passed in.
    EXPECT_EQ(*again, existing);
    // A new random id belongs to no rule. Removing it counts as success, since the rule is absent
    // either way.
    EXPECT_TRUE(finished(started(store.remove(QUuid::createUuid()))));
    EXPECT_TRUE(repository->savedDocuments.isEmpty());
    EXPECT_EQ(store.persistenceError(), u"still shown"_qs);

    // Letter case makes another path, so another rule.
    auto otherCase = started(store.add(IgnoreRule::cleanupCandidate(
        cleanupCandidate(u"userCaches"_qs, u"/h/Library/Caches/A.db"_qs), clockAt(2))));
    ASSERT_EQ(repository->savedDocuments.size(), 1);
    repository->finishSave(0, {});
    ASSERT_TRUE(finished(otherCase));
    EXPECT_EQ(store.rules().size(), 2);

    // This removal is save 1 and the clear after it save 2; each is finished before the next
    // change starts, or that one would be refused.
    auto removing = started(store.remove(existing.id));
    repository->finishSave(1, {});
    ASSERT_TRUE(finished(removing));
    auto clearing = started(store.clearAll());
    repository->finishSave(2, {});
    ASSERT_TRUE(finished(clearing));
    EXPECT_TRUE(store.rules().isEmpty());
    EXPECT_TRUE(finished(started(store.clearAll())));
    // The add, the removal and the first clear make three. Clearing a list that is already empty
    // succeeds without a fourth.
    EXPECT_EQ(repository->savedDocuments.size(), 3);
    // Clearing writes a document without rules, so the file is brought to the empty state like any
    // other change.
    EXPECT_EQ(repository->savedDocuments[2], IgnoreRuleDocument{});
    EXPECT_FALSE(store.persistenceError()) << "a successful save clears the last failure";
}

TEST(IgnoreListStore, NewestFirstSurvivesAReloadFromTheFile)
{
    TemporaryHome home;
    const QString filePath = FileIgnoreRuleRepository::defaultFilePath(home.locations());
    {
        // The inner block ends this store's life before the second one opens the same file, so the
        // second can know only what was written there.
        IgnoreListStore store(std::make_shared<FileIgnoreRuleRepository>(filePath), {}, true);
        // A change made before the load has finished would be refused, so the adds have to wait
        // for this.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.isOperational(); }, 5000));
        ASSERT_TRUE(finished(started(store.add(named(fixedPathRule(u"/a"_qs, 10), u"A"_qs)))));
        ASSERT_TRUE(finished(started(store.add(named(fixedPathRule(u"/b"_qs, 20), u"B"_qs)))));
        // Times are 10, 20 and 20: B goes ahead of A, and C, as new as B, goes behind B but ahead
        // of A.
        ASSERT_TRUE(finished(started(store.add(named(fixedPathRule(u"/c"_qs, 20), u"C"_qs)))));
        EXPECT_EQ(namesOf(store.rules()), QStringList({u"B"_qs, u"C"_qs, u"A"_qs}))
            << "an equal time goes after";
    }
    IgnoreListStore reloaded(std::make_shared<FileIgnoreRuleRepository>(filePath), {}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloaded.isOperational(); }, 5000));
    // B and C tie on time, so their order can only come back if the file keeps the list order and
    // sorting after the load does not disturb it.
    EXPECT_EQ(namesOf(reloaded.rules()), QStringList({u"B"_qs, u"C"_qs, u"A"_qs}));
}

TEST(IgnoreListStore, AnUnreadableRuleFileBlocksTheListAndIsNeverOverwritten)
{
    TemporaryHome home;
    const QString filePath = FileIgnoreRuleRepository::defaultFilePath(home.locations());
    struct Case
    {
        const char *name;
        // Where the bytes are put: at the rule file's own path, or at the path of the folder that
        // should contain it.
        QString occupied;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"document of another version", filePath, "{\"schemaVersion\": 2, \"rules\": null}"},
        // The file cannot be examined (ENOTDIR); a folder without search permission, which root does
        // not feel, is covered with an unprivileged reader in the repository's tests.
        {"file where the folder should be", QFileInfo(filePath).path(), "{}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Creates only the parent of the occupied path. In the second case this leaves the rule
        // folder itself missing, so that an ordinary file can take its name.
        QDir().mkpath(QFileInfo(c.occupied).path());
        QFile file(c.occupied);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        IgnoreListStore store(std::make_shared<FileIgnoreRuleRepository>(filePath), {}, true);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return store.loadState() != IgnoreListLoadState::loading(); }, 5000));
        EXPECT_EQ(store.loadStateId(), u"failed"_qs);
        EXPECT_FALSE(store.loadFailureMessage().isEmpty());
        EXPECT_FALSE(store.isOperational());
        // An add that was let through would save, and so replace what is on disk; the bytes are
        // compared after it for that reason.
        const IgnoreListStore::AddResult added = finished(started(store.add(fixedPathRule(u"/x"_qs))));
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().kind(), Kind::unavailable);

        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        file.close();
        QFile::remove(c.occupied);
        // Both the file and the folder have to go before the next case. A folder left over from
        // the first case would keep the second from creating a file under the same name.
        QDir(QFileInfo(filePath).path()).removeRecursively();
    }
}

TEST(IgnoreListStore, AHostileRuleFileFailsTheLoadWithItsTextAtOnceAndStaysAsItIs)
{
    TemporaryHome home;
    const QString filePath = FileIgnoreRuleRepository::defaultFilePath(home.locations());
    // Builds a document with one rule and splices extra text into one of its three objects. The
    // text goes in as it is and must bring its own comma: a leading one for the rule, whose text
    // follows createdAt, and a trailing one for the kind and the document, whose text comes first
    // in the object.
    const auto document = [](const char *createdAt, const char *extraRuleKeys = "",
                             const char *extraKindKeys = "",
                             const char *extraDocumentKeys = "") -> QByteArray {
        // Beginning with a QByteArray makes the additions append bytes; two plain character
        // pointers cannot be added.
        return QByteArray("{") + extraDocumentKeys + R"("rules": [{"createdAt": )" + createdAt +
               extraRuleKeys +
               R"(, "displayName": "x.log", "id": "0F8E2C1A-1111-4222-8333-944455556666", "kind": {)" +
               extraKindKeys + R"("path": "/h/x.log", "type": "fixedPath"}, "originalPath": "/h/x.log", )" +
               R"("schemaVersion": 1}], "schemaVersion": 1})";
    };
    // The placeholder takes the detail, which names the offending key by its place in the
    // document, such as rules[0].kind.path.
    const QString malformed = u"忽略列表文件的内容无法识别：%1。原文件已保留。"_qs;
    const QString unreadable =
        u"无法读取忽略列表文件“%1”：该位置不是普通文件，未读取。原文件已保留。"_qs.arg(filePath);
    using Hazard = StoredFileHazards::Kind;
    // The two dates leave the expected text empty, and the loop then looks only for the
    // out-of-range phrase. A double ends near 1.8e308, so 1e400 cannot be held, and
    // 18446744073709551616 is one more than the largest unsigned 64-bit integer.
    const StoredFileHazards::Row rows[] = {
        {"a date beyond every number", document("1e400"), {}, {}},
        {"a negative one", document("-1e400"), {}, {}},
        {"a version no integer holds",
         R"({"rules": [], "schemaVersion": 18446744073709551616})",
         {},
         malformed.arg(u"“schemaVersion”应为整数"_qs)},
        // The next save would have dropped the rule a last-wins reader never saw.
        {"the rules twice",
         document("86401.5", "", "", R"("rules": [], )"),
         {},
         malformed.arg(u"“rules”在同一对象中出现了两次"_qs)},
        {"a rule's key twice",
         document("86401.5", R"(, "createdAt": 1)"),
         {},
         malformed.arg(u"“rules[0].createdAt”在同一对象中出现了两次"_qs)},
        {"a kind's key twice",
         document("86401.5", "", R"("path": "/h/other.log", )"),
         {},
         malformed.arg(u"“rules[0].kind.path”在同一对象中出现了两次"_qs)},
        {"a named pipe", {}, Hazard::namedPipe, unreadable},
        {"a link to /dev/zero", {}, Hazard::endlessDevice, unreadable},
    };
    for (const StoredFileHazards::Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the store, so the store is destroyed first in each round.
        const StoredFileHazards::Placed placed(row, filePath);

        IgnoreListStore store(std::make_shared<FileIgnoreRuleRepository>(filePath), {}, true);
        // A plain wait would not do here: opening a pipe for reading can block until a writer
        // comes, and reading /dev/zero never reaches an end.
        ASSERT_TRUE(StoredFileHazards::finishesWithoutHanging(
            [&] { return store.loadState() != IgnoreListLoadState::loading(); }, filePath));
        EXPECT_EQ(store.loadStateId(), u"failed"_qs);
        if (row.expected.isEmpty())
            EXPECT_TRUE(store.loadFailureMessage().contains(u"数字超出可表示的范围"_qs))
                << store.loadFailureMessage().toStdString();
        else
            EXPECT_EQ(store.loadFailureMessage(), row.expected);
        const IgnoreListStore::AddResult added = finished(started(store.add(fixedPathRule(u"/x"_qs))));
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().kind(), Kind::unavailable);
        // Checked after the refused add, so it covers both the failed load and the attempted
        // change.
        placed.expectUntouched();
    }
}

TEST(IgnoreListStore, OnlyTheLatestReloadTakesEffect)
{
    auto repository = std::make_shared<ControlledRepository>();
    IgnoreListStore store(repository, {}, true);
    // Load 0 from the constructor is still open, and the reload starts load 1 beside it rather
    // than waiting its turn.
    store.startReload();
    ASSERT_EQ(repository->pendingLoads(), 2);

    // The results arrive in reverse order: the newer request is answered first and the older one
    // afterwards.
    repository->finishLoad(1, documentOf({named(fixedPathRule(u"/latest"_qs), u"latest"_qs)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.isOperational(); }, 5000));
    repository->finishLoad(0, documentOf({named(fixedPathRule(u"/stale"_qs), u"stale"_qs)}));
    // A discarded result leaves no state to wait for, so the event loop gets a few turns. Without
    // them the last check could pass merely because the stale rules had not been delivered yet.
    QCoreApplication::processEvents();
    QTest::qWait(0);
    EXPECT_EQ(namesOf(store.rules()), QStringList({u"latest"_qs}));
}

TEST(IgnoreListStore, AStoreDestroyedDuringALoadOrSaveIsNotTouchedAfterwards)
{
    auto repository = std::make_shared<ControlledRepository>();
    // Held by pointer so that the test can destroy it in the middle of its work.
    auto store = std::make_unique<IgnoreListStore>(repository, QList<IgnoreRule>{}, true);
    repository->finishLoad(0, documentOf({}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isOperational(); }, 5000));
    auto adding = started(store->add(fixedPathRule(u"/x"_qs)));
    // Load 0 is done, so the add was accepted and waits on save 0, while this opens load 1. Both
    // are outstanding when the store goes.
    store->startReload();
    store.reset();
    // The test still owns the repository, so these results wake coroutines whose store no longer
    // exists. They have to notice that before using any member of it.
    repository->finishLoad(1, documentOf({}));
    repository->finishSave(0, {});
    EXPECT_TRUE(finished(adding)) << "the caller still learns that the save succeeded";
}

TEST(IgnoreListStore, MatchesFindingsExactlyAfterStandardisingTheirPaths)
{
    // The accented letter is a single code point here and a plain e followed by a combining accent
    // in the next string. The two look alike and are canonically equivalent, but their stored
    // characters differ.
    const QString cafe = u"/h/Library/Caches/Caf\u00e9.db"_qs;
    const QString cafeDecomposed = u"/h/Library/Caches/Cafe\u0301.db"_qs;
    IgnoreListStore store(
        std::make_shared<InMemoryIgnoreRuleRepository>(),
        {
            IgnoreRule::cleanupCandidate(cleanupCandidate(u"userCaches"_qs, cafe)),
            IgnoreRule::residueCandidate(residue(u"com.example.notes"_qs, AppResidueKind::logs,
                                                 u"/h/Library/Logs/com.example.notes"_qs)),
            IgnoreRule::application(
                application(u"Notes"_qs, u"/Applications/Notes.app"_qs, u"com.example.notes"_qs)),
            IgnoreRule::application(application(u"Tool"_qs, u"/Applications/Tool.app"_qs, std::nullopt)),
            fixedPathRule(u"/h/shared"_qs),
            [] {
                IgnoreRule rule = fixedPathRule(u"/h/unused"_qs);
                // The kind is set by hand, so the malformed identifier is in the list for certain.
                // A finding with the very same text must still not match it.
                rule.kind = IgnoreRuleKind::applicationBundleIdentifier(u"com..bad"_qs);
                return rule;
            }(),
        });

    struct Case
    {
        const char *name;
        bool ignored;
        // Filled in while the table is built, so the store has answered all the questions before
        // the loop compares anything.
        bool actual;
    };
    const auto cleanup = [&](const QString &location, const QString &path) {
        return store.isIgnored(cleanupCandidate(location, path));
    };
    const auto leftover = [&](const QString &identifier, AppResidueKind kind, const QString &path) {
        return store.isIgnored(residue(identifier, kind, path));
    };
    // The name given here differs from those in the rules, yet matches are expected: applications
    // are recognised by identifier or path, not by name.
    const auto app = [&](const QString &path, const std::optional<QString> &identifier) {
        return store.isIgnored(application(u"App"_qs, path, identifier));
    };
    // A fixed path covers all three sorts of finding but only that exact path: /h/./shared and
    // /h/x/../shared both come down to /h/shared and match, while /h/shared/y does not. The other
    // rules stay with their own sort, so a leftover rule's path does not cover a cleanup finding
    // or an application.
    const Case cases[] = {
        {"cleanup: same location and path", true, cleanup(u"userCaches"_qs, cafe)},
        {"cleanup: decomposed accent", true, cleanup(u"userCaches"_qs, cafeDecomposed)},
        {"cleanup: .. and trailing slash", true,
         cleanup(u"userCaches"_qs, u"/h/Library/Logs/../Caches/Caf\u00e9.db/"_qs)},
        {"cleanup: other location", false, cleanup(u"userLogs"_qs, cafe)},
        {"cleanup: other letter case", false,
         cleanup(u"userCaches"_qs, u"/h/Library/Caches/CAF\u00c9.db"_qs)},
        {"cleanup: fixed path", true, cleanup(u"downloads"_qs, u"/h/./shared"_qs)},
        {"cleanup: below a fixed path", false, cleanup(u"downloads"_qs, u"/h/shared/y"_qs)},
        {"cleanup: a leftover rule's path", false,
         cleanup(u"userLogs"_qs, u"/h/Library/Logs/com.example.notes"_qs)},
        {"leftover: same identifier, kind and path", true,
         leftover(u"com.example.notes"_qs, AppResidueKind::logs, u"/h/Library/Logs//com.example.notes/"_qs)},
        {"leftover: other kind", false,
         leftover(u"com.example.notes"_qs, AppResidueKind::cache, u"/h/Library/Logs/com.example.notes"_qs)},
        {"leftover: other identifier", false,
         leftover(u"com.example.other"_qs, AppResidueKind::logs, u"/h/Library/Logs/com.example.notes"_qs)},
        {"leftover: fixed path", true,
         leftover(u"com.example.a"_qs, AppResidueKind::cache, u"/h/x/../shared"_qs)},
        {"leftover: a cleanup rule's path", false,
         leftover(u"com.example.a"_qs, AppResidueKind::cache, cafe)},
        {"application: identifier anywhere", true, app(u"/Volumes/X/Notes.app"_qs, u"com.example.notes"_qs)},
        {"application: path rule", true, app(u"/Applications/./Tool.app/"_qs, u"com.example.tool"_qs)},
        {"application: fixed path", true, app(u"/h/shared"_qs, std::nullopt)},
        {"application: malformed identifier equal to a rule's", false,
         app(u"/Applications/B.app"_qs, u"com..bad"_qs)},
        {"application: no identifier", false, app(u"/Applications/Notes2.app"_qs, std::nullopt)},
        {"application: a leftover rule's path", false,
         app(u"/h/Library/Logs/com.example.notes"_qs, std::nullopt)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.ignored) << c.name;
}

TEST(IgnoreListStore, ScreensSeeTheRulesByGroupNewestFirst)
{
    IgnoreListStore store(
        std::make_shared<InMemoryIgnoreRuleRepository>(),
        {named(fixedPathRule(u"/h/a"_qs, 1), u"a"_qs),
         IgnoreRule::application(
             application(u"Notes"_qs, u"/Applications/Notes.app"_qs, u"com.example.notes"_qs), clockAt(2)),
         named(fixedPathRule(u"/h/b"_qs, 3), u"b"_qs)});
    // The times 1, 2 and 3 alternate between the groups, so b and a end up together although the
    // application rule lies between them in age.
    const QVariantList groups = store.ruleGroups();
    ASSERT_EQ(groups.size(), 2) << "a group without rules is left out";
    const QVariantMap paths = groups[0].toMap();
    EXPECT_EQ(paths[u"group"_qs], u"fixedPath"_qs);
    EXPECT_EQ(paths[u"title"_qs], u"固定路径"_qs);
    EXPECT_EQ(paths[u"count"_qs], 2);
    const QVariantList rows = paths[u"rules"_qs].toList();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap()[u"displayName"_qs], u"b"_qs);
    EXPECT_EQ(rows[0].toMap()[u"exactMatchDescription"_qs], u"/h/b"_qs);
    const QVariantMap apps = groups[1].toMap();
    EXPECT_EQ(apps[u"group"_qs], u"application"_qs);
    // value(0) gives an empty variant for an empty list, so a missing row fails the checks below
    // instead of reading out of range.
    const QVariantMap notes = apps[u"rules"_qs].toList().value(0).toMap();
    EXPECT_EQ(notes[u"typeTitle"_qs], u"精确应用标识符"_qs);
    EXPECT_EQ(notes[u"type"_qs], u"applicationBundleIdentifier"_qs);
    EXPECT_EQ(store.ruleCount(), 3);

    // Removal by the row's id text, as the screen does it.
    QSignalSpy rulesChanged(&store, &IgnoreListStore::rulesChanged);
    // Returns nothing to wait on, so the test watches the rule count to learn that the removal has
    // been saved and applied.
    store.startRemoval(notes[u"id"_qs].toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.ruleCount() == 2; }, 5000));
    EXPECT_EQ(rulesChanged.count(), 1);
    // Text that is not an id starts no change, so the store is not busy right after the call.
    store.startRemoval(u"not an id"_qs);
    EXPECT_FALSE(store.isMutating());
}
