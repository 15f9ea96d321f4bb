#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "CleanupViewModel.h"
#include "FileIgnoreRuleRepository.h"
#include "IgnoreListStore.h"
#include "IgnoreRuleSamples.h"
#include "QmlTestHarness.h"
#include "UuidText.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class IgnoreListEndToEndTest : public ApplicationWindowFixture
{
};

// The application started over a home whose rule file already holds one rule of each kind.
class SeededIgnoreListEndToEndTest : public ApplicationWindowFixture
{
protected:
    void SetUp() override
    {
        IgnoreRuleDocument seeded;
        seeded.rules = IgnoreRuleSamples::allKindsNewestFirst();
        ASSERT_TRUE(ruleFile().save(seeded).result().has_value());
        ApplicationWindowFixture::SetUp();
    }

    FileIgnoreRuleRepository ruleFile() const
    {
        return FileIgnoreRuleRepository(FileIgnoreRuleRepository::defaultFilePath(m_home.locations()));
    }
    qsizetype storedRuleCount() const
    {
        const auto loaded = ruleFile().load().result();
        return loaded ? loaded->rules.size() : -1;
    }
    bool groupShown(const QString &group) const
    {
        QQuickItem *card = item(u"ignoreRuleGroup_"_qs + group);
        return card && card->isVisible();
    }
};

TEST_F(IgnoreListEndToEndTest, CleanupResultsBannerLeadsToTheSettingsSection)
{
    scanToResults();
    ASSERT_TRUE(waitForItem("ignoreListStatusBanner"));
    EXPECT_EQ(itemIn("ignoreListStatusBanner", "bannerTitle")->property("text").toString(),
              u"本次展示已精确忽略 0 项"_qs);
    QQuickItem *manage = itemIn("ignoreListStatusBanner", "manageIgnoreListButton");
    ASSERT_NE(manage, nullptr);
    reveal(manage);
    savePicture(u"e2e-ignore-banner-results.png"_qs);
    click(manage);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_app->navigation()->requestedSection() == AppSection::settings; }));
    EXPECT_TRUE(waitUntilHidden("ignoreListStatusBanner"));
    EXPECT_TRUE(waitForItem("ignoreListSettingsSection")) << "the settings page shows the list";

    // The list's card is brought into view with its title at the top of the view, and the keyboard is
    // on a control of the page (the empty list's card holds none), not on the card.
    QQuickItem *scroll = item("settingsScroll");
    QQuickItem *title = item("ignoreListTitle");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(title, nullptr);
    const auto titleInView = [&] {
        const QPointF top = title->mapToItem(scroll, QPointF(0, 0));
        return top.y() >= 0 && top.y() + title->height() <= scroll->height();
    };
    EXPECT_TRUE(QTest::qWaitFor(titleInView, 5000));
    EXPECT_GT(scroll->property("contentY").toReal(), 0) << "the page is scrolled down to the list";
    QQuickItem *focused = window()->activeFocusItem();
    EXPECT_TRUE(focused && focused->activeFocusOnTab() && item("settingsView")->isAncestorOf(focused))
        << (focused ? focused->metaObject()->className() : "nothing");
    savePicture(u"e2e-ignore-list-in-view.png"_qs);
    EXPECT_TRUE(titleInView()) << "the list stays in view once the page has settled";
}

TEST_F(SeededIgnoreListEndToEndTest, SettingsSectionGroupsTheSeededRulesAndAWithdrawalRewritesTheFile)
{
    m_app->navigation()->request(AppSection::settings);
    ASSERT_TRUE(waitForItem("ignoreListSettingsSection"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return groupShown(u"candidate"_qs) && groupShown(u"fixedPath"_qs) &&
                   groupShown(u"application"_qs);
        },
        10000));
    EXPECT_EQ(itemIn("ignoreRuleGroup_candidate", "groupCount")->property("text").toString(), u"2"_qs);
    EXPECT_EQ(itemIn("ignoreRuleGroup_application", "groupCount")->property("text").toString(), u"2"_qs);

    const QString fixedPathRow =
        u"ignoreRuleRow_"_qs + UuidText::of(IgnoreRuleSamples::allKindsNewestFirst().at(2).id);
    QQuickItem *withdraw = QmlTestHarness::findItem(item(fixedPathRow), u"withdrawRuleButton"_qs);
    ASSERT_NE(withdraw, nullptr);
    // The settings page's own scroller around the row.
    QQuickItem *scroll = withdraw;
    while (scroll && scroll->objectName() != u"settingsScroll")
        scroll = scroll->parentItem();
    ASSERT_TRUE(QmlTestHarness::scrollIntoView(scroll, withdraw));
    // The page keeps settling its scroll position while its cards load, so a pointer aimed at the row
    // can miss it; the button is pressed as assistive technology presses it. The pointer path of the
    // same button is covered by the card's screen test.
    ASSERT_TRUE(QMetaObject::invokeMethod(withdraw, "clicked"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedRuleCount() == 4; }, 10000)) << storedRuleCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !groupShown(u"fixedPath"_qs); }));
    EXPECT_TRUE(groupShown(u"candidate"_qs));
    EXPECT_TRUE(groupShown(u"application"_qs));
    // The withdrawn group leaves the page shorter: the scroll waits for its height.
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_TRUE(QmlTestHarness::scrollIntoView(scroll, item("ignoreListSettingsSection")));
    savePicture(u"e2e-ignore-settings-section.png"_qs);
    const auto stored = ruleFile().load().result();
    ASSERT_TRUE(stored.has_value());
    for (const IgnoreRule &rule : stored->rules)
        EXPECT_NE(rule.kind.tag(), IgnoreRuleKind::KindTag::fixedPath);
}

// A rule withdrawn from the keyboard takes its row and its button away: the keyboard goes on to a
// control of the same page that shows its ring, in the main window's settings section and in the
// settings window alike.
TEST_F(SeededIgnoreListEndToEndTest, WithdrawingARuleFromTheKeyboardLeavesTheFocusOnAControlOfThePage)
{
    struct Place
    {
        const char *where;
        int rule;
    };
    const Place places[] = {{"the settings section", 2}, {"the settings window", 0}};
    qsizetype rulesLeft = IgnoreRuleSamples::allKindsNewestFirst().size();
    for (const Place &place : places) {
        QQuickWindow *shown = window();
        if (qstrcmp(place.where, "the settings window") == 0) {
            m_app->openWindow(u"settings"_qs);
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() != nullptr; }));
            shown = m_app->settingsWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
        } else {
            m_app->navigation()->request(AppSection::settings);
        }
        const QString rowName = u"ignoreRuleRow_"_qs + UuidText::of(IgnoreRuleSamples::allKindsNewestFirst().at(place.rule).id);
        QQuickItem *withdraw = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem *row = QmlTestHarness::findItem(shown->contentItem(), rowName);
            withdraw = row ? QmlTestHarness::findItem(row, u"withdrawRuleButton"_qs) : nullptr;
            return withdraw && withdraw->isVisible();
        }, 10000)) << place.where;
        QQuickItem *page = QmlTestHarness::findItem(shown->contentItem(), u"settingsView"_qs);
        ASSERT_NE(page, nullptr) << place.where;
        withdraw->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(withdraw->hasActiveFocus()) << place.where;
        QTest::keyClick(shown, Qt::Key_Space);
        --rulesLeft;
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedRuleCount() == rulesLeft; }, 10000)) << place.where;
        QQuickItem *focused = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            focused = shown->activeFocusItem();
            return focused && focused->isVisible() && focused->activeFocusOnTab() && page->isAncestorOf(focused);
        })) << place.where << ": the focus is on "
            << (shown->activeFocusItem() ? shown->activeFocusItem()->metaObject()->className() : "nothing");
        QQuickItem *ring = focused ? QmlTestHarness::findItem(focused, u"focusRing"_qs) : nullptr;
        EXPECT_TRUE(ring && ring->isVisible()) << place.where << ": no ring around the focus";
    }
}

} // namespace
