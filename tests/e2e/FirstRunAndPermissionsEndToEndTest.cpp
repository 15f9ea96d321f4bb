#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "FileKeyValueStore.h"
#include "InjectedApplicationActivation.h"
#include "InjectedSystemSettingsOpener.h"
#include "OnboardingViewModel.h"
#include "PermissionStatusViewModel.h"
#include "PrivateSessionBus.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

class FirstRunGuideEndToEndTest : public InjectedServicesWindowFixture
{
protected:
    FirstRunGuideEndToEndTest() : InjectedServicesWindowFixture(TemporaryHome::FirstRunGuide::neverFinished)
    {
    }
};

class SpacePermissionStripEndToEndTest : public InjectedServicesWindowFixture
{
protected:
    // Waits until every re-check started so far has published: the probe answers in the order it
    // was asked.
    void settleQueries()
    {
        QCoro::Task<> fence = m_app->permissionStatus()->refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fence.isReady(); }, 20000));
    }

    // Scrolls the left column of the space-analysis page down to the strip at its end.
    void revealStrip()
    {
        QQuickItem *scroll = item("spaceAnalysisScopeScroll");
        ASSERT_NE(scroll, nullptr);
        // Scrolled again on every look: a resize lays the column out anew after the first one.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
            scroll->setProperty("contentY", std::max<qreal>(0, end));
            QQuickItem *strip = item("permissionStatusStrip");
            const QPointF bottom = strip->mapToScene(QPointF(0, strip->height()));
            return bottom.y() <= window()->height();
        }));
    }
};

} // namespace

// At the first launch the guide stands over the main window, whose content takes no click, until it
// is finished once: "跳过" leads to its last screen, "开始使用" removes it and records it in the
// defaults file, and the next launch over the same home shows no guide.
TEST_F(FirstRunGuideEndToEndTest, StandsOverTheWindowUntilFinishedOnce)
{
    ASSERT_TRUE(m_bus.isRunning());
    ASSERT_TRUE(waitForItem("onboardingView"));
    EXPECT_EQ(text("onboardingPosition"), u"第 1 / 3 屏");
    savePicture(u"first-run-guide.png"_qs);

    // Tab and Shift+Tab walk the guide's own controls and never reach the content beneath it.
    QQuickItem *layer = item("onboardingLayer");
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier}}) {
        for (int press = 0; press < 12; ++press) {
            QTest::keyClick(window(), Qt::Key_Tab, modifiers);
            QQuickItem *focused = window()->activeFocusItem();
            ASSERT_NE(focused, nullptr);
            EXPECT_TRUE(focused == layer || layer->isAncestorOf(focused))
                << "focus left the guide for " << focused->objectName().toStdString();
        }
    }

    // A click on the page switch under the backdrop reaches nothing.
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("pageSwitch_spaceAnalysis"));
    QQuickItem *pageSwitch = item("pageSwitch_spaceAnalysis");
    const auto page = m_app->navigation()->spaceCleanupPage();
    const QPointF centre = pageSwitch->mapToScene(QPointF(pageSwitch->width() / 2, pageSwitch->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(m_app->navigation()->spaceCleanupPage(), page);

    click(item("onboardingSkip"));
    ASSERT_TRUE(waitForItem("onboardingFinish"));
    EXPECT_EQ(text("onboardingPosition"), u"第 3 / 3 屏");
    EXPECT_TRUE(m_app->onboarding()->isPresented());
    click(item("onboardingFinish"));
    ASSERT_TRUE(waitUntilHidden("onboardingLayer"));
    EXPECT_TRUE(m_app->onboarding()->hasCompleted());
    // The guide stood from the window's first frame: once it is gone, the keyboard starts on the
    // first sidebar entry.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *focused = window()->activeFocusItem();
        return focused && focused->objectName() == u"sectionRow-overview";
    })) << (window()->activeFocusItem() ? window()->activeFocusItem()->objectName().toStdString() : "nothing");

    QFile defaults(FileKeyValueStore::defaultFilePath());
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(defaults.readAll()).object();
    EXPECT_EQ(stored.value(u"onboarding.completed"_qs), QJsonValue(true));
    EXPECT_EQ(stored.value(u"onboarding.completionMarkerVersion"_qs), QJsonValue(1));

    m_app.reset();
    m_app = std::make_unique<MireluneApp>(platformServices());
    m_app->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    EXPECT_FALSE(m_app->onboarding()->isPresented());
    EXPECT_TRUE(!item("onboardingLayer") || !item("onboardingLayer")->isVisible());
}

// The strip on the space-analysis page: Full Disk Access cannot be determined on this system and
// offers nothing; a return to the application re-checks (the section and the strip each once); with a
// notification service on the bus but never asked, the notifications row's button hands the opener
// the notifications pane, and says under the strip that nothing opened it.
TEST_F(SpacePermissionStripEndToEndTest, ReadsUndeterminedRechecksOnReturnAndOpensTheNotificationsPane)
{
    ASSERT_TRUE(m_bus.isRunning());
    ASSERT_TRUE(m_bus.connect(u"strip-notification-service"_qs)
                    .registerService(u"org.freedesktop.Notifications"_qs));
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("pageSwitch_spaceAnalysis"));
    click(item("pageSwitch_spaceAnalysis"));
    ASSERT_TRUE(waitForItem("permissionStatusStrip"));
    PermissionStatusViewModel *permissions = m_app->permissionStatus();
    EXPECT_EQ(m_app->environment()->permissionStatus(), permissions);
    settleQueries();
    EXPECT_EQ(text("permissionStatus_fullDiskAccess"), u"无法确认");
    EXPECT_EQ(text("permissionStatus_notifications"), u"未授权");
    EXPECT_EQ(text("coverageSummary"), u"尚未进行扫描，无法给出覆盖情况。");
    EXPECT_FALSE(item("permissionRequest_fullDiskAccess")->isVisible());
    revealStrip();
    savePicture(u"space-analysis-permission-strip.png"_qs);

    QSignalSpy queries(permissions, &PermissionStatusViewModel::lastQueriedAtChanged);
    m_activation->setActive(false);
    m_activation->setActive(true);
    // The section's and the strip's re-checks run on by themselves; a busy machine may finish them
    // after a query started later. Once both are in, one more query adds one: nothing else re-checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queries.count() >= 2; }, 20000)) << queries.count();
    settleQueries();
    EXPECT_EQ(queries.count(), 3);

    ASSERT_TRUE(item("permissionRequest_notifications")->isVisible());
    click(item("permissionRequest_notifications"));
    EXPECT_EQ(m_opener->openedAddresses(),
              QStringList{u"x-apple.systempreferences:com.apple.preference.notifications"_qs});
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("permissionFailure_notifications")->isVisible(); }));
    EXPECT_EQ(text("permissionFailure_notificationsText"),
              u"这台电脑上没有可以打开的系统设置程序，未能打开通知设置。请在桌面自带的设置程序中打开“通知”一页；"
              "提醒仍会显示在本应用内。");
    revealStrip();
    savePicture(u"space-analysis-permission-strip-not-opened.png"_qs);
}

// In the space page's narrow left column the coverage sentence wraps under its title across the
// strip, at the window's default size and at its minimum, with the re-check button beside the title.
TEST_F(SpacePermissionStripEndToEndTest, TheCoverageSentenceWrapsUnderItsTitleInTheNarrowColumn)
{
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("pageSwitch_spaceAnalysis"));
    click(item("pageSwitch_spaceAnalysis"));
    ASSERT_TRUE(waitForItem("permissionStatusStrip"));
    settleQueries();
    const struct
    {
        QSize size;
        const char *picture;
    } sizes[] = {
        {QSize(1180, 760), "space-analysis-strip-default-size.png"},
        {QSize(window()->minimumWidth(), window()->minimumHeight()), "space-analysis-strip-minimum-size.png"},
    };
    for (const auto &row : sizes) {
        window()->resize(row.size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window()->size() == row.size; }));
        revealStrip();
        QQuickItem *strip = item("permissionStatusStrip");
        QQuickItem *title = item("coverageTitle");
        QQuickItem *sentence = item("coverageSummary");
        QQuickItem *recheck = item("recheckButton");
        for (QQuickItem *placed = sentence; placed; placed = placed->parentItem())
            placed->ensurePolished();
        const auto area = [strip](QQuickItem *inside) {
            return inside->mapRectToItem(strip, QRectF(0, 0, inside->width(), inside->height()));
        };
        const QRectF titleArea = area(title);
        const QRectF sentenceArea = area(sentence);
        const QRectF recheckArea = area(recheck);
        EXPECT_GE(sentenceArea.top(), titleArea.bottom()) << row.picture;
        EXPECT_EQ(sentenceArea.left(), titleArea.left()) << row.picture;
        EXPECT_GE(sentenceArea.width(), strip->width() - 32 - 1) << row.picture;
        EXPECT_GE(sentence->height(), sentence->property("contentHeight").toReal()) << row.picture;
        EXPECT_NEAR(titleArea.top() + title->baselineOffset(), recheckArea.top() + recheck->baselineOffset(),
                    0.5)
            << "the button's words stand on the title's baseline, " << row.picture;
        EXPECT_LE(recheckArea.right(), strip->width() - 16 + 0.5) << row.picture;
        savePicture(QString::fromLatin1(row.picture));
    }
}
