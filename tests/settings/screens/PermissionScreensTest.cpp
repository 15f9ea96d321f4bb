/*
 * Tests the two places where permission states are shown: a narrow status strip and a wider
 * settings section. Both run in a QML window over a model whose probe the test sets, so a new
 * state goes from the probe through startRefresh() into the model and on to the screen. Requests
 * go the other way: the QML root collects the signals meant for a host, and the tests read them
 * back as properties. A signal spy counts the queries, which separates actions that query again
 * from those that must not.
 */
#include "AccessibilityPreferences.h"
#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "InjectedApplicationActivation.h"
#include "InjectedPermissionProbe.h"
#include "PermissionStatusViewModel.h"
#include "SettingsScreenHarness.h"

#include <QColor>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The root plays the host. opened is replaced with a longer list on each request, which keeps the
// order of the presses and notifies of the change. pageShown hides the Loader without destroying
// the strip, so showing it again exercises the strip that already exists. The widths 16 + 308 + 16
// give the window's 340.
const QByteArray stripScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Settings
Item {
    id: screen
    property PermissionStatusViewModel model
    property QtObject activation
    property var opened: []
    property bool pageShown: true
    AuroraBackground { anchors.fill: parent }
    Loader {
        x: 16
        y: 16
        width: 308
        visible: screen.pageShown
        active: screen.model !== null
        sourceComponent: PermissionStatusStrip {
            viewModel: screen.model
            activation: screen.activation
            onOpenSettings: kind => screen.opened = screen.opened.concat([kind])
        }
    }
}
)";

// Has counters for two further signals and no activation object, as the section does not query by
// itself. Its width of 560 and two margins of 24 give the window's 608.
const QByteArray sectionScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Settings
Item {
    id: screen
    property PermissionStatusViewModel model
    property var opened: []
    property int reopened: 0
    property int privacyShown: 0
    AuroraBackground { anchors.fill: parent }
    Loader {
        x: 24
        y: 24
        width: 560
        active: screen.model !== null
        sourceComponent: PermissionSettingsSection {
            viewModel: screen.model
            onOpenSettings: kind => screen.opened = screen.opened.concat([kind])
            onReopenOnboarding: screen.reopened += 1
            onShowPrivacy: screen.privacyShown += 1
        }
    }
}
)";

// Both arrays share one index, so their entries must stay in step: 0 granted, 1 denied, 2 unknown.
// The tests loop over the index and also use statusTitles[2] directly.
const QString statusTitles[] = {u"已授权"_qs, u"未授权"_qs, u"无法确认"_qs};
constexpr PermissionStatus statuses[] = {PermissionStatus::granted, PermissionStatus::denied,
                                         PermissionStatus::unknown};

struct ReduceTransparencyReset
{
    ~ReduceTransparencyReset() { AccessibilityPreferences::instance()->setReduceTransparency(false); }
};

// A permission model over a probe the test sets, with every query it publishes counted.
struct PermissionScreenModel
{
    // The members build on each other in this order: the model needs the probe and the spy needs
    // the model. The spy exists before a screen is made, so queries started by showing it are
    // counted too.
    std::shared_ptr<InjectedPermissionProbe> probe = std::make_shared<InjectedPermissionProbe>();
    PermissionStatusViewModel model{probe};
    QSignalSpy queries{&model, &PermissionStatusViewModel::lastQueriedAtChanged};

    // Sets the probe, asks for a refresh and waits until the model reports the same snapshot. If
    // the model already holds that snapshot, the wait ends at once. A timeout is recorded as a
    // failure, but the calling test goes on.
    void answer(PermissionStatus fullDiskAccess, PermissionStatus notifications)
    {
        probe->setSnapshot({fullDiskAccess, notifications});
        model.startRefresh();
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.snapshot() == probe->currentSnapshot(); }));
    }
};

QStringList openedKinds(const SettingsScreenHarness &screen)
{
    return screen.screen()->property("opened").toStringList();
}

} // namespace

// Every pair of statuses: the rows read their statuses, only a denied one offers its request, and
// the re-check button speaks both.
TEST(PermissionStatusStripScreen, ShowsEachPairOfStatusesWithRequestsOnlyWhenDenied)
{
    PermissionScreenModel permissions;
    SettingsScreenHarness screen(stripScreen, {{u"model"_qs, QVariant::fromValue(&permissions.model)}},
                                 QSize(340, 220));
    ASSERT_TRUE(screen.shows(u"permissionStatusStrip"_qs));
    // The test has set nothing on the probe yet, so both states read as unknown, and unknown
    // offers no request button.
    EXPECT_EQ(screen.item(u"recheckButton"_qs)->property("accessibleValue").toString(),
              u"读取受保护目录：无法确认；发送提醒：无法确认");
    EXPECT_FALSE(screen.shows(u"permissionRequest_fullDiskAccess"_qs));
    EXPECT_FALSE(screen.shows(u"permissionRequest_notifications"_qs));

    // Three states for each of two permissions give nine pairs. Each request button must depend on
    // its own permission: with granted and denied, the notifications request is shown and the
    // other is not.
    for (int f = 0; f < 3; ++f) {
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(QString(statusTitles[f] + u'/' + statusTitles[n]).toStdString());
            permissions.answer(statuses[f], statuses[n]);
            EXPECT_EQ(screen.item(u"permissionStatus_fullDiskAccess"_qs)->property("text").toString(),
                      statusTitles[f]);
            EXPECT_EQ(screen.item(u"permissionStatus_notifications"_qs)->property("text").toString(),
                      statusTitles[n]);
            EXPECT_EQ(screen.shows(u"permissionRequest_fullDiskAccess"_qs),
                      statuses[f] == PermissionStatus::denied);
            EXPECT_EQ(screen.shows(u"permissionRequest_notifications"_qs),
                      statuses[n] == PermissionStatus::denied);
            EXPECT_EQ(screen.item(u"recheckButton"_qs)->property("accessibleValue").toString(),
                      u"读取受保护目录：" + statusTitles[f] + u"；发送提醒：" + statusTitles[n]);
            if (f == n)
                screen.savePicture(u"permission-strip-" + storedForm(statuses[f]) + u".png");
        }
    }
}

// The strip re-checks each time it is shown (also when its page is shown again), on every return to
// the application and on its button; a row's request button only hands its kind to the host, once
// per press, and re-checks nothing.
TEST(PermissionStatusStripScreen, RechecksOnShowReturnAndButtonButNeverOnARequest)
{
    PermissionScreenModel permissions;
    // Both permissions are denied before the screen is made, because the strip offers its request
    // buttons in that state and the test presses both.
    permissions.probe->setSnapshot({PermissionStatus::denied, PermissionStatus::denied});
    InjectedApplicationActivation activation;
    SettingsScreenHarness screen(stripScreen,
                                 {{u"model"_qs, QVariant::fromValue(&permissions.model)},
                                  {u"activation"_qs, QVariant::fromValue(&activation)}},
                                 QSize(340, 220));
    // Showing the strip starts the first query, which is awaited so that the counts below rise
    // from a known 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return permissions.queries.count() == 1; }));
    ASSERT_TRUE(screen.shows(u"permissionRequest_notifications"_qs));

    // Leaving and coming back add one query together, from 1 to 2, so the pair must not query
    // twice.
    activation.setActive(false);
    activation.setActive(true);
    EXPECT_EQ(permissions.queries.count(), 2);
    screen.click(u"recheckButton"_qs);
    EXPECT_EQ(permissions.queries.count(), 3);

    // Its page hidden re-checks nothing; shown again, once.
    screen.screen()->setProperty("pageShown", false);
    EXPECT_EQ(permissions.queries.count(), 3);
    screen.screen()->setProperty("pageShown", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return permissions.queries.count() == 4; }));
    ASSERT_TRUE(screen.shows(u"permissionRequest_notifications"_qs));

    screen.click(u"permissionRequest_fullDiskAccess"_qs);
    EXPECT_EQ(openedKinds(screen), QStringList{u"fullDiskAccess"_qs});
    screen.click(u"permissionRequest_notifications"_qs);
    EXPECT_EQ(openedKinds(screen), (QStringList{u"fullDiskAccess"_qs, u"notifications"_qs}));
    // The count is still 4 from the second showing, so neither press has queried.
    EXPECT_EQ(permissions.queries.count(), 4);

    AccessibleTree::activate();
    const QStringList problems = AccessibleTree::problems(screen.item(u"permissionStatusStrip"_qs));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The host's coverage sentence, grouped in the locale's way, wraps over as many lines as it needs
// (under its title in a strip this narrow) with a re-check button of full size; refreshing leaves it
// as written; Reduce Transparency makes the card solid.
TEST(PermissionStatusStripScreen, WrapsTheCoverageSentenceAndTurnsSolidUnderReduceTransparency)
{
    ChineseLocale chinese;
    ReduceTransparencyReset reset;
    PermissionScreenModel permissions;
    // The count 1234 must appear as "1,234", so the locale is set before the coverage.
    permissions.model.setCoverage({1234, true, false});
    SettingsScreenHarness screen(stripScreen, {{u"model"_qs, QVariant::fromValue(&permissions.model)}},
                                 QSize(340, 260));
    QQuickItem *sentence = screen.item(u"coverageSummary"_qs);
    ASSERT_NE(sentence, nullptr);
    // The refresh comes after the coverage has been set, and the sentence read through the same
    // item shows that a new permission state does not rewrite it.
    permissions.answer(PermissionStatus::granted, PermissionStatus::granted);
    EXPECT_EQ(sentence->property("text").toString(),
              u"本次扫描未完成，1,234 个目录未能完成统计；重新扫描可获得完整覆盖情况。"
              u"回到本应用时会自动重新检测权限状态（也可点「重新检测」）。");
    EXPECT_GT(sentence->property("lineCount").toInt(), 1);
    QQuickItem *recheck = screen.item(u"recheckButton"_qs);
    // The long sentence must not squeeze the button below the size its own content asks for.
    EXPECT_GE(recheck->width(), recheck->implicitWidth());
    EXPECT_GE(recheck->height(), recheck->implicitHeight());
    screen.savePicture(u"permission-strip-long-coverage.png"_qs);

    AccessibilityPreferences::instance()->setReduceTransparency(true);
    EXPECT_EQ(screen.item(u"permissionStatusStrip"_qs)->property("color").value<QColor>(),
              QColor::fromRgbF(0.025f, 0.035f, 0.09f));
    screen.savePicture(u"permission-strip-reduce-transparency.png"_qs);
}

// The section offers both requests in every status and starts no query of its own; each press goes
// to the host once; each explanation opens on its own.
TEST(PermissionSettingsSectionScreen, OffersBothRequestsInEveryStatusAndOpensEachExplanationAlone)
{
    PermissionScreenModel permissions;
    SettingsScreenHarness screen(sectionScreen, {{u"model"_qs, QVariant::fromValue(&permissions.model)}},
                                 QSize(608, 560));
    ASSERT_TRUE(screen.shows(u"permissionSettingsSection"_qs));
    // Before its host's first query the section shows both permissions undetermined, with their
    // requests all the same.
    EXPECT_EQ(permissions.queries.count(), 0);
    for (const QString &kind : {u"fullDiskAccess"_qs, u"notifications"_qs}) {
        EXPECT_TRUE(screen.shows(u"permissionRequest_" + kind));
        EXPECT_EQ(screen.item(u"permissionStatus_" + kind)->property("text").toString(), statusTitles[2]);
    }
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(statusTitles[s].toStdString());
        permissions.answer(statuses[s], statuses[s]);
        for (const QString &kind : {u"fullDiskAccess"_qs, u"notifications"_qs}) {
            EXPECT_TRUE(screen.shows(u"permissionRequest_" + kind));
            EXPECT_EQ(screen.item(u"permissionStatus_" + kind)->property("text").toString(), statusTitles[s]);
        }
    }
    // The three answer() calls have already raised the count, so it is kept here as a baseline and
    // compared after the presses.
    const qsizetype queriesBefore = permissions.queries.count();

    screen.click(u"permissionRequest_notifications"_qs);
    EXPECT_EQ(openedKinds(screen), QStringList{u"notifications"_qs});
    screen.click(u"reopenOnboardingButton"_qs);
    screen.click(u"showPrivacyButton"_qs);
    EXPECT_EQ(screen.screen()->property("reopened").toInt(), 1);
    EXPECT_EQ(screen.screen()->property("privacyShown").toInt(), 1);
    // The onboarding and privacy buttons have counters of their own and must add nothing to the
    // list of requests.
    EXPECT_EQ(openedKinds(screen), QStringList{u"notifications"_qs});
    EXPECT_EQ(permissions.queries.count(), queriesBefore);

    EXPECT_FALSE(screen.shows(u"explanation_fullDiskAccess"_qs));
    screen.click(u"explanationToggle_fullDiskAccess"_qs);
    EXPECT_TRUE(screen.shows(u"explanation_fullDiskAccess"_qs));
    EXPECT_FALSE(screen.shows(u"explanation_notifications"_qs));
    screen.savePicture(u"permission-section-explanation-open.png"_qs);

    AccessibleTree::activate();
    const QStringList problems = AccessibleTree::problems(screen.item(u"permissionSettingsSection"_qs));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The two permissions get different states, so a row that read the other permission's state would
// speak granted and fail. The spoken value starts with the state and goes on with the reason, the
// use and the result of refusing, as one text.
TEST(PermissionSettingsSectionScreen, SpeaksTheDeniedFullDiskAccessRowAsWritten)
{
    PermissionScreenModel permissions;
    SettingsScreenHarness screen(sectionScreen, {{u"model"_qs, QVariant::fromValue(&permissions.model)}},
                                 QSize(608, 560));
    permissions.answer(PermissionStatus::denied, PermissionStatus::granted);
    QQuickItem *row = screen.item(u"permissionExplanation_fullDiskAccess"_qs);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->property("accessibleValue").toString(),
              u"未授权。为什么需要：某些目录（如邮件、信息等受保护位置）默认不允许任何应用读取。 "
              u"用来做什么：只用于把这些目录的容量统计进空间分析，让统计更接近真实占用。 "
              u"不做会怎样：不授权也能正常使用：受保护目录不计入统计，界面会明确标注有几个目录未统计。");
    EXPECT_EQ(row->property("accessibleLabel").toString(), u"权限说明 读取受保护目录");
    screen.savePicture(u"permission-section-denied.png"_qs);
}
