/*
 * Checks the text and grouping of the ignore-list card without a screen. The first tests feed
 * sample rules to IgnoreListSectionText and compare the groups, rows and messages it returns. The
 * last one joins a presenter to a store over a gated repository and follows what the presenter
 * reports as the store reloads, refuses a change and drops the error.
 */
#include "IgnoreListSectionText.h"
#include "ChineseLocale.h"
#include "DisplayDate.h"
#include "GatedIgnoreRuleRepository.h"
#include "IgnoreListSectionPresenter.h"
#include "IgnoreListStore.h"
#include "IgnoreRuleSamples.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using IgnoreListSectionText::Group;

QStringList namesOf(const Group &group)
{
    QStringList names;
    for (const auto &row : group.rows)
        names << row.displayName;
    return names;
}

// Copies one fixed-path sample count times. Each copy gets its own id and path, /home/u/p0 up to
// /home/u/p1233 for 1234, so that no two rules are the same; the other fields stay shared.
QList<IgnoreRule> fixedPathRules(int count)
{
    QList<IgnoreRule> rules;
    const IgnoreRule sample = IgnoreRuleSamples::allKindsNewestFirst().at(2);
    for (int index = 0; index < count; ++index) {
        IgnoreRule rule = sample;
        rule.id = QUuid::createUuid();
        rule.kind = IgnoreRuleKind::fixedPath(u"/home/u/p"_qs + QString::number(index));
        rules << rule;
    }
    return rules;
}

} // namespace

// Of the five samples, indexes 0 and 4 make up the candidate card, 2 the fixed path, 1 and 3 the
// applications. Inside a card the sample order, newest first, is kept.
TEST(IgnoreListSectionText, GroupsAllFiveKindsIntoThreeCardsInFixedOrderNewestFirst)
{
    ChineseLocale chinese;
    const QList<Group> groups = IgnoreListSectionText::groups(IgnoreRuleSamples::allKindsNewestFirst());
    // The fixed indexes below need three groups, so a wrong number has to end the test here.
    ASSERT_EQ(groups.size(), 3);

    struct Expected
    {
        QString group, title, countText, symbol;
        QStringList names;
    };
    const Expected expected[] = {
        {u"candidate"_qs,
         u"候选"_qs,
         u"2"_qs,
         u"doc.badge.ellipsis"_qs,
         {u"缓存 · com.example.notes"_qs, u"report.log"_qs}},
        {u"fixedPath"_qs, u"固定路径"_qs, u"1"_qs, u"folder.badge.minus"_qs, {u"Projects"_qs}},
        {u"application"_qs, u"应用"_qs, u"2"_qs, u"app.badge"_qs, {u"Tool"_qs, u"Notes"_qs}},
    };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(expected[index].group.toStdString());
        EXPECT_EQ(groups[index].group, expected[index].group);
        EXPECT_EQ(groups[index].title, expected[index].title);
        EXPECT_EQ(groups[index].countText, expected[index].countText);
        EXPECT_EQ(namesOf(groups[index]), expected[index].names);
        for (const auto &row : groups[index].rows)
            EXPECT_EQ(row.symbol, expected[index].symbol) << row.displayName.toStdString();
    }

    const IgnoreListSectionText::Row notes = groups[2].rows[1];
    EXPECT_EQ(notes.withdrawLabel, u"撤销忽略规则：Notes，精确应用标识符"_qs);
    EXPECT_EQ(notes.exactMatchDescription, u"com.example.notes"_qs);
    const IgnoreRule notesRule = IgnoreRuleSamples::allKindsNewestFirst().at(3);
    // The expected date is built with the same formatter, so this line checks how the parts are
    // joined; the search for 2026 below checks separately that the year is shown.
    EXPECT_EQ(notes.createdLine,
              u"创建于 "_qs +
                  DisplayDate::abbreviated(notesRule.createdAt, DisplayDate::TimeStyle::shortened) +
                  u" · schema 1"_qs);
    EXPECT_TRUE(notes.createdLine.contains(u"2026"_qs)) << notes.createdLine.toStdString();
    // The residue rule's match spans three lines: identifier, residue category, path.
    EXPECT_EQ(groups[0].rows[0].exactMatchDescription.count(u'\n'), 2);
}

TEST(IgnoreListSectionText, LeavesOutEmptyGroups)
{
    const QList<IgnoreRule> all = IgnoreRuleSamples::allKindsNewestFirst();
    EXPECT_TRUE(IgnoreListSectionText::groups({}).isEmpty());
    const QList<Group> onlyPaths = IgnoreListSectionText::groups({all.at(2)});
    ASSERT_EQ(onlyPaths.size(), 1);
    EXPECT_EQ(onlyPaths[0].group, u"fixedPath"_qs);
    // Two rules of different kinds share one card, so the result has size 1 and not 2.
    const QList<Group> onlyApplications = IgnoreListSectionText::groups({all.at(1), all.at(3)});
    ASSERT_EQ(onlyApplications.size(), 1);
    EXPECT_EQ(onlyApplications[0].group, u"application"_qs);
}

// Counts are grouped, 1234 to "1,234" and 12345 to "12,345", while schema version 12345 stays
// without a separator. A count of 1 keeps the same tail sentence.
TEST(IgnoreListSectionText, GroupsCountsByLocaleButNeverTheSchemaVersion)
{
    ChineseLocale chinese;
    const QList<Group> groups = IgnoreListSectionText::groups(fixedPathRules(1234));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].countText, u"1,234"_qs);

    IgnoreRule future = IgnoreRuleSamples::allKindsNewestFirst().at(2);
    future.schemaVersion = 12345;
    EXPECT_TRUE(IgnoreListSectionText::row(future).createdLine.endsWith(u" · schema 12345"_qs));

    const QString tail =
        u" 条规则。项目可在当前或下次扫描结果中重新显示，但保持默认未勾选。此操作不会触发扫描、清理、卸载或废纸篓移动。"_qs;
    EXPECT_EQ(IgnoreListSectionText::clearConfirmationMessage(12345), u"将撤销 12,345"_qs + tail);
    EXPECT_EQ(IgnoreListSectionText::clearConfirmationMessage(1), u"将撤销 1"_qs + tail);
}

// A missing text and an empty one both lead to the fallback; a real text passes through unchanged.
TEST(IgnoreListSectionText, SaveAlertFallsBackWhenTheListHasNoText)
{
    const QString fallback = u"当前规则未改变，请稍后重试。"_qs;
    const struct
    {
        std::optional<QString> error;
        QString message;
    } cases[] = {
        {std::nullopt, fallback},
        {QString(), fallback},
        {u"另一项忽略列表变更仍在保存，请稍后重试。"_qs, u"另一项忽略列表变更仍在保存，请稍后重试。"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IgnoreListSectionText::saveAlertMessage(c.error), c.message);
}

TEST(IgnoreListSectionPresenter, FollowsTheListsLoadStateRulesAndRefusals)
{
    auto repository = std::make_shared<GatedIgnoreRuleRepository>();
    // The store is made without autoload, so the failing loads do not matter until startReload()
    // is called.
    repository->failLoads = true;
    IgnoreListStore store(repository, IgnoreRuleSamples::allKindsNewestFirst(), false);
    IgnoreListSectionPresenter presenter;
    EXPECT_EQ(presenter.loadState(), u"loading"_qs) << "without a list nothing is offered";
    EXPECT_FALSE(presenter.hasRules());
    EXPECT_FALSE(presenter.showsSaveAlert());
    EXPECT_EQ(presenter.saveAlertMessage(), u"当前规则未改变，请稍后重试。"_qs);

    // The spy starts before the list is set so that this change is counted too. At least four
    // signals are expected at the end, for the list set, the failed reload, the refusal and its
    // clearing; the bound is a minimum because one step may signal more than once.
    QSignalSpy changed(&presenter, &IgnoreListSectionPresenter::changed);
    presenter.setIgnoreList(&store);
    EXPECT_EQ(presenter.loadState(), u"ready"_qs);
    EXPECT_TRUE(presenter.hasRules());
    EXPECT_EQ(presenter.groups().size(), 3);

    // A failed reload keeps the rules in memory; the card still offers to clear them.
    store.startReload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.loadState() == u"failed"_qs; }));
    EXPECT_FALSE(presenter.failureMessage().isEmpty());
    EXPECT_TRUE(presenter.hasRules());

    // A change while the list is not loaded is refused, and the refusal becomes the alert.
    store.startClearAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.showsSaveAlert(); }));
    EXPECT_EQ(presenter.saveAlertMessage(), store.persistenceErrorText());
    EXPECT_EQ(store.ruleCount(), 5);
    store.clearPersistenceError();
    // Checked without a wait: the presenter must have followed by the time clearPersistenceError()
    // returns.
    EXPECT_FALSE(presenter.showsSaveAlert());
    EXPECT_GE(changed.count(), 4);

    // An object that is not an ignore list reads as no list.
    QObject stranger;
    presenter.setIgnoreList(&stranger);
    EXPECT_EQ(presenter.ignoreListObject(), nullptr);
    EXPECT_FALSE(presenter.hasRules());
}
