/*
 * Runs the ignore-list card in a QML window and checks what it shows while rules load, fail to
 * load, are withdrawn or are cleared. Each test builds a SectionScreen, which seeds a repository,
 * puts a store over it and hands the store to the scene. A click travels from the card through the
 * store to the repository, whose hold and fail switches keep a load or save pending or break it.
 * Results come back through the event loop, so the tests poll with settles() before they compare
 * texts and counts.
 */
#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "GatedIgnoreRuleRepository.h"
#include "IgnoreListStore.h"
#include "IgnoreRuleSamples.h"
#include "SettingsScreenHarness.h"
#include "StandardLocations.h"
#include "UuidText.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The root's list property is filled from the harness's property map and bound to the card. With
// margins of 24 on both sides, 24 + 640 + 24 gives the 688 wide window that SectionScreen asks
// for.
const QByteArray ignoreSectionScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Settings
Item {
    id: screen
    property QtObject list
    AuroraBackground { anchors.fill: parent }
    IgnoreListSettingsSection {
        x: 24
        y: 24
        width: 640
        ignoreList: screen.list
    }
}
)";

const QString refusalWhileSaving = u"另一项忽略列表变更仍在保存，请稍后重试。"_qs;

// The ignore-list card over a store whose rule file the test slows down or breaks.
struct SectionScreen
{
    // The rules are saved, and the save waited for, before the load switches are set and the store
    // is created, because with autoload the store may read them at once. They are copied into the
    // document before being moved into the store, so stored and in-memory rules start out equal.
    explicit SectionScreen(QList<IgnoreRule> rules = IgnoreRuleSamples::allKindsNewestFirst(),
                           bool autoload = false, bool holdLoads = false, bool failLoads = false)
        : repository(std::make_shared<GatedIgnoreRuleRepository>())
    {
        IgnoreRuleDocument stored;
        stored.rules = rules;
        repository->save(stored).waitForFinished();
        repository->holdLoads = holdLoads;
        repository->failLoads = failLoads;
        store = std::make_unique<IgnoreListStore>(repository, std::move(rules), autoload);
        harness = std::make_unique<SettingsScreenHarness>(
            ignoreSectionScreen, QVariantMap{{u"list"_qs, QVariant::fromValue<QObject *>(store.get())}},
            QSize(688, 1000));
    }

    // sampleIndex counts in the full sample list, not in the rows on screen, because row names are
    // built from rule ids. Index 2 finds the fixed-path rule even where that rule is shown alone.
    QQuickItem *row(int sampleIndex) const
    {
        return harness->item(u"ignoreRuleRow_"_qs +
                             UuidText::of(IgnoreRuleSamples::allKindsNewestFirst().at(sampleIndex).id));
    }
    // The button is looked up below its row, since the rows use the same object name for it. Its
    // centre is mapped to scene coordinates, which a click on the window needs. A failed ASSERT_NE
    // leaves just this helper, and the calling test runs on.
    void withdraw(int sampleIndex)
    {
        QQuickItem *target = row(sampleIndex);
        ASSERT_NE(target, nullptr);
        QQuickItem *button = QmlTestHarness::findItem(target, u"withdrawRuleButton"_qs);
        ASSERT_NE(button, nullptr);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(button->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(harness->item(u"ignoreListSettingsSection"_qs)->window(), key);
    }
    // Keeps the event loop running until the condition holds and returns false after 5000 ms
    // without it. A plain check right after a click could run before the store's answer has
    // arrived.
    bool settles(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 5000); }
    bool dialogOpen(const QString &name) const
    {
        QQuickItem *item = harness->item(name);
        return item && item->isVisible();
    }
    // Open and done fading in, so that a picture shows it.
    bool dialogShown(const QString &name) const
    {
        // Opacity and scale are kept per item and do not include those of the parents, so the
        // whole chain up to the root is walked. A label at opacity 1 inside a popup at 0.4 does
        // not count as shown yet.
        for (QQuickItem *item = harness->item(name); item; item = item->parentItem()) {
            if (!item->isVisible() || item->opacity() < 1 || item->scale() < 1)
                return false;
        }
        return harness->item(name) != nullptr;
    }
    // The names come out in the order of the loop's list, not by position on screen, so the result
    // tells which cards are visible. The grouping test compares y() for their vertical order. With
    // no card visible the result is empty.
    QString groupOrder() const
    {
        QStringList shown;
        for (const QString &group : {u"candidate"_qs, u"fixedPath"_qs, u"application"_qs}) {
            if (QQuickItem *card = harness->item(u"ignoreRuleGroup_"_qs + group); card && card->isVisible())
                shown << group;
        }
        return shown.join(u',');
    }

    // Members are built from top to bottom and destroyed in reverse. The locale is in place before
    // the scene is created, and the scene is gone before the store it holds a bare pointer to.
    ChineseLocale chinese;
    std::shared_ptr<GatedIgnoreRuleRepository> repository;
    std::unique_ptr<IgnoreListStore> store;
    std::unique_ptr<SettingsScreenHarness> harness;
};

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

} // namespace

// The repository starts out holding and failing its loads, which keeps the first loading state on
// screen long enough to be checked.
TEST(IgnoreListSettingsSectionScreen, LoadsFailsAndReloadsIntoTheEmptyState)
{
    SectionScreen screen({}, true, true, true);
    auto &harness = *screen.harness;
    EXPECT_TRUE(harness.shows(u"ignoreListLoading"_qs));
    EXPECT_FALSE(harness.shows(u"ignoreListEmpty"_qs));
    EXPECT_FALSE(harness.shows(u"clearAllIgnoreRulesButton"_qs));
    // The line names the rules' folder as paths are shown, the home folder as "~".
    const StandardLocations locations = StandardLocations::live();
    EXPECT_EQ(textOf(harness.item(u"ignoreListLoadingText"_qs)),
              u"正在从数据目录（"_qs + locations.shownPath(locations.ignoreRulesDirectory()) +
                  u"）加载忽略规则…"_qs);
    EXPECT_TRUE(locations.shownPath(locations.ignoreRulesDirectory()).startsWith(u"~/"_qs));
    harness.savePicture(u"ignore-section-loading.png"_qs);

    screen.repository->releaseLoads();
    ASSERT_TRUE(screen.settles([&] { return harness.shows(u"ignoreListFailed"_qs); }));
    EXPECT_FALSE(harness.shows(u"ignoreListLoading"_qs));
    EXPECT_FALSE(harness.shows(u"clearAllIgnoreRulesButton"_qs)) << "nothing in memory to clear";
    EXPECT_EQ(textOf(harness.item(u"ignoreListFailureMessage"_qs)), screen.store->loadFailureMessage());
    EXPECT_FALSE(screen.store->loadFailureMessage().isEmpty());
    harness.savePicture(u"ignore-section-failed.png"_qs);

    // failLoads is cleared before the click so that the reload can succeed. The loading state is
    // awaited before releaseLoads(), since afterwards it may be gone too soon to be seen.
    screen.repository->failLoads = false;
    harness.click(u"reloadIgnoreListButton"_qs);
    ASSERT_TRUE(screen.settles([&] { return harness.shows(u"ignoreListLoading"_qs); }));
    EXPECT_FALSE(harness.shows(u"ignoreListFailed"_qs));
    screen.repository->releaseLoads();
    ASSERT_TRUE(screen.settles([&] { return harness.shows(u"ignoreListEmpty"_qs); }));
    EXPECT_EQ(textOf(harness.item(u"emptyStateTitle"_qs)), u"没有忽略规则"_qs);
    EXPECT_TRUE(screen.settles([&] { return harness.item(u"ignoreListEmpty"_qs)->height() >= 120; }));
    EXPECT_FALSE(harness.shows(u"clearAllIgnoreRulesButton"_qs));
    harness.savePicture(u"ignore-section-empty.png"_qs);
}

// Sample 2 is the sole fixed-path rule and sample 1 belongs to the application group, so the two
// withdrawals touch different cards and the outcome of each can be told apart.
TEST(IgnoreListSettingsSectionScreen, GroupsRulesAndRefusesASecondWithdrawalWhileTheFirstSaves)
{
    SectionScreen screen;
    auto &harness = *screen.harness;
    ASSERT_TRUE(screen.settles([&] { return screen.groupOrder() == u"candidate,fixedPath,application"_qs; }));
    const QQuickItem *candidates = harness.item(u"ignoreRuleGroup_candidate"_qs);
    const QQuickItem *paths = harness.item(u"ignoreRuleGroup_fixedPath"_qs);
    const QQuickItem *applications = harness.item(u"ignoreRuleGroup_application"_qs);
    EXPECT_LT(candidates->y(), paths->y());
    EXPECT_LT(paths->y(), applications->y());
    EXPECT_EQ(textOf(QmlTestHarness::findItem(const_cast<QQuickItem *>(candidates), u"groupCount"_qs)),
              u"2"_qs);
    // Newest first inside a group: the residue rule above the cleanup-candidate rule.
    EXPECT_LT(screen.row(0)->y(), screen.row(4)->y());
    EXPECT_TRUE(harness.shows(u"clearAllIgnoreRulesButton"_qs));
    harness.savePicture(u"ignore-section-grouped.png"_qs);

    screen.repository->holdSaves = true;
    screen.withdraw(2);
    // The second withdrawal is tried once the first save is known to be held; earlier it might not
    // meet a save in progress.
    ASSERT_TRUE(screen.settles([&] { return screen.repository->heldSaves() == 1; }));
    screen.withdraw(1);
    ASSERT_TRUE(screen.settles([&] { return screen.dialogOpen(u"alertMessage"_qs); }));
    EXPECT_EQ(textOf(harness.item(u"alertTitle"_qs)), u"忽略列表未能保存"_qs);
    EXPECT_EQ(textOf(harness.item(u"alertMessage"_qs)), refusalWhileSaving);
    ASSERT_TRUE(screen.settles([&] { return screen.dialogShown(u"alertMessage"_qs); }));
    harness.savePicture(u"ignore-section-refusal-alert.png"_qs);

    // Escape closes the alert and clears the store's error while the first save is still held.
    // Once released, that save must go through: 5 rules less 1 leaves 4, both in memory and in the
    // repository.
    screen.press(Qt::Key_Escape);
    ASSERT_TRUE(screen.settles([&] { return !screen.store->hasPersistenceError(); }));
    screen.repository->releaseSaves();
    ASSERT_TRUE(screen.settles([&] { return screen.groupOrder() == u"candidate,application"_qs; }))
        << "the first withdrawal takes its group card with it";
    EXPECT_EQ(screen.store->ruleCount(), 4);
    EXPECT_EQ(screen.repository->storedRules().size(), 4);
    EXPECT_NE(screen.row(1), nullptr) << "the refused withdrawal leaves its rule";
    EXPECT_FALSE(screen.dialogOpen(u"alertMessage"_qs));
}

// One screen goes through three rounds: a cancelled clear, a clear whose save fails and a clear
// that is saved. The 5 sample rules must survive the first two and be gone after the third.
TEST(IgnoreListSettingsSectionScreen, ClearAllAsksFirstAndReportsAFailedSave)
{
    SectionScreen screen;
    auto &harness = *screen.harness;

    // Escape cancels, and the destructive button never holds the focus.
    harness.click(u"clearAllIgnoreRulesButton"_qs);
    ASSERT_TRUE(screen.settles([&] { return screen.dialogOpen(u"confirmationMessage"_qs); }));
    EXPECT_EQ(textOf(harness.item(u"confirmationTitle"_qs)), u"确认清空全部忽略规则？"_qs);
    EXPECT_TRUE(textOf(harness.item(u"confirmationMessage"_qs)).startsWith(u"将撤销 5 条规则。"_qs));
    EXPECT_EQ(textOf(harness.item(u"confirmationMoveToTrash"_qs)), u"清空全部忽略规则"_qs);
    // Focus is awaited before the keys are sent, because Return acts on the focused item. With the
    // cancel button focused, Return must not confirm, and the 5 rules counted below show that it
    // did not.
    ASSERT_TRUE(screen.settles([&] { return harness.item(u"confirmationCancel"_qs)->hasActiveFocus(); }));
    ASSERT_TRUE(screen.settles([&] { return screen.dialogShown(u"confirmationMessage"_qs); }));
    harness.savePicture(u"ignore-section-clear-confirmation.png"_qs);
    screen.press(Qt::Key_Return);
    screen.press(Qt::Key_Escape);
    ASSERT_TRUE(screen.settles([&] { return !screen.dialogOpen(u"confirmationMessage"_qs); }));
    EXPECT_FALSE(harness.item(u"ignoreListSettingsSection"_qs)->property("showsClearConfirmation").toBool());
    EXPECT_EQ(screen.store->ruleCount(), 5);
    EXPECT_EQ(screen.repository->storedRules().size(), 5) << "nothing was saved";

    // A failed save keeps the rules and says so; "好" dismisses the alert and clears the error.
    screen.repository->failSaves = true;
    harness.click(u"clearAllIgnoreRulesButton"_qs);
    ASSERT_TRUE(screen.settles([&] { return screen.dialogOpen(u"confirmationMoveToTrash"_qs); }));
    harness.click(u"confirmationMoveToTrash"_qs);
    ASSERT_TRUE(screen.settles([&] { return screen.dialogOpen(u"alertMessage"_qs); }));
    EXPECT_EQ(textOf(harness.item(u"alertMessage"_qs)), screen.store->persistenceErrorText());
    EXPECT_TRUE(screen.store->persistenceErrorText().startsWith(u"忽略列表未能保存："_qs));
    EXPECT_EQ(screen.groupOrder(), u"candidate,fixedPath,application"_qs);
    EXPECT_EQ(screen.repository->storedRules().size(), 5);
    ASSERT_TRUE(screen.settles([&] { return screen.dialogShown(u"alertMessage"_qs); }));
    harness.savePicture(u"ignore-section-save-failed.png"_qs);
    harness.click(u"alertOkButton"_qs);
    ASSERT_TRUE(screen.settles([&] { return !screen.store->hasPersistenceError(); }));

    // A saved clear shows the empty state and hides the clear button.
    screen.repository->failSaves = false;
    // The error can be cleared before the alert has closed. Waiting here keeps the next click from
    // landing while the dialog is still in the way.
    ASSERT_TRUE(screen.settles([&] { return !screen.dialogOpen(u"alertMessage"_qs); }));
    harness.click(u"clearAllIgnoreRulesButton"_qs);
    ASSERT_TRUE(screen.settles([&] { return screen.dialogOpen(u"confirmationMoveToTrash"_qs); }));
    harness.click(u"confirmationMoveToTrash"_qs);
    ASSERT_TRUE(screen.settles([&] { return harness.shows(u"ignoreListEmpty"_qs); }));
    EXPECT_FALSE(harness.shows(u"clearAllIgnoreRulesButton"_qs));
    EXPECT_EQ(screen.groupOrder(), QString());
    EXPECT_TRUE(screen.repository->storedRules().isEmpty());
    EXPECT_FALSE(screen.store->hasPersistenceError());
}

TEST(IgnoreListSettingsSectionScreen, WithdrawingTheLastRuleShowsTheEmptyState)
{
    SectionScreen screen({IgnoreRuleSamples::allKindsNewestFirst().at(2)});
    auto &harness = *screen.harness;
    ASSERT_TRUE(screen.settles([&] { return screen.groupOrder() == u"fixedPath"_qs; }));
    screen.withdraw(2);
    ASSERT_TRUE(screen.settles([&] { return harness.shows(u"ignoreListEmpty"_qs); }));
    EXPECT_FALSE(harness.shows(u"clearAllIgnoreRulesButton"_qs));
    EXPECT_TRUE(screen.repository->storedRules().isEmpty());
}

TEST(IgnoreListSettingsSectionScreen, SpeaksEachWithdrawButtonWithItsRuleAndKeepsTheScreenRules)
{
    SectionScreen screen;
    auto &harness = *screen.harness;
    ASSERT_TRUE(screen.settles([&] { return screen.groupOrder() == u"candidate,fixedPath,application"_qs; }));
    AccessibleTree::activate();
    QQuickItem *section = harness.item(u"ignoreListSettingsSection"_qs);
    const QStringList problems = AccessibleTree::problems(section);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const QList<AccessibleNode> nodes = AccessibleTree::collect(section);
    // The spoken label carries the rule's name and kind, which tells apart withdraw buttons that
    // would otherwise sound alike.
    const AccessibleNode *withdraw =
        AccessibleTree::find(nodes, u"撤销忽略规则：Notes，精确应用标识符"_qs, QAccessible::Button);
    ASSERT_NE(withdraw, nullptr);
    EXPECT_TRUE(withdraw->description.contains(u"撤销后匹配项目重新显示，但不会自动勾选或执行"_qs));
    const AccessibleNode *clear = AccessibleTree::find(nodes, u"清空全部忽略规则"_qs, QAccessible::Button);
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->description.contains(u"需要再次确认；不会清理、卸载或移动任何文件"_qs));
}
