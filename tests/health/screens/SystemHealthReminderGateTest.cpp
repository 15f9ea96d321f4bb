/*
 * Drives the gate that stands between a reminder switch and the stored preference, with injected
 * objects for the notification centre, the application's activation and the settings opener. A
 * toggle to on asks the centre for its status: an authorized answer writes the preference, while
 * the others open an alert and keep the kind pending. A permission request made from that alert
 * passes through the host's permission refresh and then a settle wait before its outcome is
 * applied, and the tests hold these steps open to check their order. The work runs on the Qt event
 * loop, so results are polled for, and a claim that nothing more happens is checked after draining
 * the loop.
 */
#include "SystemHealthReminderGate.h"
#include "ChineseLocale.h"
#include "InjectedApplicationActivation.h"
#include "InjectedNotificationAuthorizationCenter.h"
#include "InjectedSystemSettingsOpener.h"
#include "MenuPanelHealthHarness.h"
#include "SystemHealthReminderSettingsPresenter.h"
#include "SystemNotificationDelivery.h"
#include "UserNotificationScheduler.h"

#include <QCoroFuture>
#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Decision = NotificationAuthorizationDecision;
using Dialog = SystemHealthReminderGateDialog;
using Status = NotificationAuthorizationStatus;

const QString gateExplanation =
    QStringLiteral("为什么需要：系统健康提醒需要在合适的时候通知您。\n"
                   "用来做什么：只用于在磁盘紧张、持续高负载、内存压力或电量偏低时提醒您。\n"
                   "不做会怎样：不授权也能正常使用：提醒不会弹出，但证据卡与趋势仍然照常更新。");

// The host page's permission refresh: each call is recorded and stays open until the test lets it
// finish, so a test can see what waits for it. UI thread only.
class HeldPermissionRefresh
{
public:
    // The returned function holds the shared state, not this object, so its copies all count into
    // the same State and it may outlive the object that made it.
    SystemHealthReminderSettingsServices::PermissionRefresh function()
    {
        return [state = m_state] { return heldPermissionWait(state); };
    }

    int calls() const { return m_state->calls; }
    // Finishes every refresh begun so far.
    void finishAll()
    {
        // The constant view lets the loop read the list without making Qt detach it. A finished
        // promise lets its waiting coroutine go on; that happens through the event loop, so
        // callers still have to wait for the effects.
        for (const auto &promise : std::as_const(m_state->pending))
            promise->finish();
        // Dropping the list's references does not destroy a promise still in use, because each
        // suspended coroutine keeps its own shared pointer in its frame.
        m_state->pending.clear();
    }
    // Applies to refreshes begun after the call. One that is already pending stays open until
    // finishAll(), even if holding is switched off meanwhile.
    void setHolding(bool holding) { m_state->holding = holding; }

private:
    struct State
    {
        int calls = 0;
        bool holding = false;
        QList<std::shared_ptr<QPromise<void>>> pending;
    };

    // Static, with the state taken by value: a coroutine copies its parameters into its frame, so
    // the state lives as long as the wait does. Using this object's members instead would tie a
    // suspended wait to the object's lifetime.
    static QCoro::Task<> heldPermissionWait(std::shared_ptr<State> state)
    {
        // Counted before the check for holding, so calls() tells that a refresh has begun, not
        // that it has ended. The tests use this to catch a flow while it is held here.
        ++state->calls;
        if (!state->holding)
            co_return;
        // QPromise can be moved but not copied, so it is shared between the pending list, which
        // finishes it, and this frame, which waits on its future.
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        state->pending.append(promise);
        co_await promise->future();
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class SystemHealthReminderGateTest : public ::testing::Test
{
protected:
    // The default status is the undecided one, so a toggle leads to the alert before the request
    // unless the test sets another status first. The services take functions from m_refresh and
    // m_settle, which therefore have to be constructed before them.
    explicit SystemHealthReminderGateTest(Status status = Status::notDetermined)
        : m_center(std::make_shared<InjectedNotificationAuthorizationCenter>(status)),
          m_delivery(std::make_shared<UserNotificationScheduler>(m_center)),
          m_opener(std::make_shared<InjectedSystemSettingsOpener>()),
          m_services(m_opener, &m_activation, m_refresh.function(), m_settle.function())
    {
        // The gate is given plain addresses of other members. It is declared last and so destroyed
        // first, while those members still exist.
        m_gate.setViewModel(m_health.model());
        m_gate.setDelivery(&m_delivery);
        m_gate.setServices(&m_services);
    }

    bool isEnabled(SystemHealthReminderKind kind) { return m_health.model()->preferences().isEnabled(kind); }
    // Passing std::nullopt waits for no alert at all, which is true at once when none has opened
    // yet. It therefore cannot show that an alert will stay away; settleEvents() serves for that.
    bool waitForDialog(std::optional<Dialog> dialog)
    {
        return QTest::qWaitFor([&] { return m_gate.gateDialog() == dialog; }, 5000);
    }
    bool waitForEnabled(SystemHealthReminderKind kind)
    {
        return QTest::qWaitFor([&] { return isEnabled(kind); }, 5000);
    }
    // Lets every queued answer arrive, so that a test can see that nothing more happens.
    void settleEvents()
    {
        // Handling one event can resume a coroutine that queues its next step, hence the repeated
        // passes. No time is waited for here, so a timer that is due later would go unnoticed.
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
    }

    // The order of these members matters: they are constructed from top to bottom and the services
    // and the delivery are built from members above them. Moving m_services above m_refresh or
    // m_settle would call function() on an object not yet constructed.
    MenuPanelHealthHarness m_health;
    std::shared_ptr<InjectedNotificationAuthorizationCenter> m_center;
    SystemNotificationDelivery m_delivery;
    std::shared_ptr<InjectedSystemSettingsOpener> m_opener;
    InjectedApplicationActivation m_activation;
    HeldPermissionRefresh m_refresh;
    // The settle wait ends only when a test calls wake(), so no test depends on real time. wake()
    // returns false while nothing is asleep, which lets it be polled as a condition.
    ManualHealthLoopSleep m_settle;
    SystemHealthReminderSettingsServices m_services;
    SystemHealthReminderGate m_gate;
};

} // namespace

TEST(SystemHealthReminderGateTexts, EachAlertHasItsTitleMessageAndButtonsWithCancelLast)
{
    using Action = SystemHealthReminderGateAction;
    const struct
    {
        std::optional<Dialog> dialog;
        QString title;
        QString stateSentence;
        QList<SystemHealthReminderGateButton> buttons;
    } rows[]{
        {Dialog::beforeRequest,
         QStringLiteral("开启提醒并申请通知权限"),
         QString(),
         {{QStringLiteral("申请通知权限并开启"), Action::requestPermission},
          {QStringLiteral("暂不开启"), Action::cancel}}},
        {Dialog::deniedRestriction,
         QStringLiteral("通知权限已被拒绝"),
         QStringLiteral("您此前在系统层面选择了拒绝，本应用不能再次弹出系统申请窗口。可以打开系统设置开启通知"
                        "；在那之前，提醒只会显示在本应用内。"),
         {{QStringLiteral("打开系统设置"), Action::openNotificationSettings},
          {QStringLiteral("仍要开启（只在本应用内提醒）"), Action::commitPendingReminder},
          {QStringLiteral("暂不开启"), Action::cancel}}},
        {Dialog::unconfirmed,
         QStringLiteral("无法确认通知授权状态"),
         QStringLiteral("这台电脑上没有应答的通知服务，无法弹出系统通知；开启的提醒仍会显示在本应用内，其余功能不受影响。"
                        "本次不申请、不跳转系统设置。"),
         {{QStringLiteral("仍要开启"), Action::commitPendingReminder},
          {QStringLiteral("暂不开启"), Action::cancel}}},
        {Dialog::undecidedAfterRequest,
         QStringLiteral("尚未完成通知授权"),
         QStringLiteral("系统没有记录到您的选择（尚未决定）。本次不会自动再次申请，也不会打开系统设置；可稍后"
                        "再次开启提醒重新申请。"),
         {{QStringLiteral("仍要开启（只在本应用内提醒）"), Action::commitPendingReminder},
          {QStringLiteral("暂不开启"), Action::cancel}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        EXPECT_EQ(SystemHealthReminderGateTexts::title(row.dialog), row.title);
        // The state sentence, an empty line, then the three lines; the first alert has the lines alone.
        EXPECT_EQ(SystemHealthReminderGateTexts::message(row.dialog),
                  row.stateSentence.isEmpty() ? gateExplanation
                                              : row.stateSentence + u"\n\n" + gateExplanation);
        // The whole list is compared, so the wording, the action and the position of each button
        // all count. The position matters to the screen tests too, which find the buttons by
        // index.
        EXPECT_EQ(SystemHealthReminderGateTexts::buttons(row.dialog), row.buttons);
    }
    // Without an alert the three texts are empty, so a caller can read them in that state as well.
    EXPECT_TRUE(SystemHealthReminderGateTexts::title(std::nullopt).isEmpty());
    EXPECT_TRUE(SystemHealthReminderGateTexts::message(std::nullopt).isEmpty());
    EXPECT_TRUE(SystemHealthReminderGateTexts::buttons(std::nullopt).isEmpty());
}

TEST_F(SystemHealthReminderGateTest, TurningOnFollowsTheRefreshedDecision)
{
    const struct
    {
        Status status;
        std::optional<Dialog> dialog;
        bool enabledAtOnce;
    } rows[]{
        {Status::authorized, std::nullopt, true},
        {Status::notDetermined, Dialog::beforeRequest, false},
        {Status::denied, Dialog::deniedRestriction, false},
        {Status::other, Dialog::unconfirmed, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.status));
        // Each row has its own model, centre and gate. The authorized row turns the battery
        // reminder on, and with a shared model the later rows would find it already on. Only the
        // services come from the fixture.
        MenuPanelHealthHarness health;
        auto center = std::make_shared<InjectedNotificationAuthorizationCenter>(row.status);
        SystemNotificationDelivery delivery(std::make_shared<UserNotificationScheduler>(center));
        SystemHealthReminderGate gate;
        gate.setViewModel(health.model());
        gate.setDelivery(&delivery);
        gate.setServices(&m_services);

        gate.handleReminderToggle(true, SystemHealthReminderKind::battery);
        // One question shows that the toggle asked the centre itself instead of relying on a
        // decision the delivery already held.
        ASSERT_TRUE(QTest::qWaitFor([&] { return center->statusQuestions() == 1; }, 5000));
        if (row.enabledAtOnce) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return health.model()->preferences().isEnabled(SystemHealthReminderKind::battery); },
                5000));
            // Once the preference is written the kind is no longer pending; in the other rows it
            // stays pending, because the alert's buttons still need to know which reminder to
            // enable.
            EXPECT_EQ(gate.pendingKind(), std::nullopt);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return gate.gateDialog() == row.dialog; }, 5000));
            EXPECT_EQ(gate.pendingKind(), SystemHealthReminderKind::battery);
        }
        // The checks after the drain catch a late change, such as an alert opening behind a
        // reminder already enabled, or a preference written although the alert is still
        // unanswered.
        settleEvents();
        EXPECT_EQ(gate.gateDialog(), row.dialog);
        EXPECT_EQ(health.model()->preferences().isEnabled(SystemHealthReminderKind::battery),
                  row.enabledAtOnce);
        // Turning a reminder on never asks the system for permission by itself.
        EXPECT_EQ(center->requests(), 0);
    }
    // The opener belongs to the fixture and is shared by the four rows, so one check at the end
    // covers them all.
    EXPECT_TRUE(m_opener->openedAddresses().isEmpty());
}

TEST_F(SystemHealthReminderGateTest, NotNowClosesTheAlertAndLeavesTheReminderOff)
{
    m_gate.handleReminderToggle(true, SystemHealthReminderKind::sustainedCPU);
    ASSERT_TRUE(waitForDialog(Dialog::beforeRequest));
    EXPECT_EQ(m_gate.gateTitle(), u"开启提醒并申请通知权限");
    EXPECT_EQ(m_gate.gateMessage(), gateExplanation);

    // The action is given here as the word that names it; this form and the enum form used
    // elsewhere end in the same actions. The alert is gone when the call returns, so the next line
    // does not wait.
    m_gate.perform(QStringLiteral("cancel"));
    EXPECT_EQ(m_gate.gateDialog(), std::nullopt);
    settleEvents();
    EXPECT_FALSE(isEnabled(SystemHealthReminderKind::sustainedCPU));
    EXPECT_EQ(m_center->requests(), 0);
    // The kind still waits; the next switch turned on replaces it.
    EXPECT_EQ(m_gate.pendingKind(), SystemHealthReminderKind::sustainedCPU);
}

TEST_F(SystemHealthReminderGateTest, AnAllowedRequestEnablesOnlyAfterThePermissionRefreshAndTheWait)
{
    // The centre goes on answering that nothing is decided until the request is made, so the
    // toggle still meets the first alert; only the request brings the authorized status.
    m_center->setStatusAfterRequest(Status::authorized);
    m_gate.handleReminderToggle(true, SystemHealthReminderKind::memoryPressure);
    ASSERT_TRUE(waitForDialog(Dialog::beforeRequest));

    // Holding starts after the alert is open, so only the refresh that follows the request is
    // held. The count is taken just before the action and compared as a difference, whatever ran
    // earlier.
    m_refresh.setHolding(true);
    const int refreshesBefore = m_refresh.calls();
    m_gate.perform(SystemHealthReminderGateAction::requestPermission);
    // The alert closes at once; the request is asked once.
    EXPECT_EQ(m_gate.gateDialog(), std::nullopt);
    // At this point the flow is stopped inside the held refresh. The request has been made and the
    // delivery already knows the granted decision, so both come before the host's refresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_refresh.calls() == refreshesBefore + 1; }, 5000));
    EXPECT_EQ(m_center->requests(), 1);
    EXPECT_EQ(m_delivery.lastDecision(), Decision::granted);
    settleEvents();
    EXPECT_TRUE(m_settle.requested().isEmpty())
        << "the wait began before the permission status was refreshed";

    m_refresh.finishAll();
    // Finishing the refresh lets the flow reach the settle wait. The list holds the single value
    // 0.35, so the wait was asked for once, and the preference stays off for as long as it lasts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_settle.active() == 1; }, 5000));
    EXPECT_EQ(m_settle.requested(), QList<double>{0.35});
    settleEvents();
    EXPECT_FALSE(isEnabled(SystemHealthReminderKind::memoryPressure)) << "enabled before the wait was over";

    // A false result would mean that no flow was waiting, and the check for the enabled reminder
    // would then only run into its timeout.
    ASSERT_TRUE(m_settle.wake());
    EXPECT_TRUE(waitForEnabled(SystemHealthReminderKind::memoryPressure));
    EXPECT_EQ(m_gate.pendingKind(), std::nullopt);
    EXPECT_EQ(m_gate.gateDialog(), std::nullopt);
    EXPECT_TRUE(m_opener->openedAddresses().isEmpty());
}

TEST_F(SystemHealthReminderGateTest, ARequestNotAllowedReopensTheMatchingAlert)
{
    const struct
    {
        Status afterRequest;
        Dialog dialog;
        const char16_t *title;
    } rows[]{
        {Status::denied, Dialog::deniedRestriction, u"通知权限已被拒绝"},
        {Status::notDetermined, Dialog::undecidedAfterRequest, u"尚未完成通知授权"},
        {Status::other, Dialog::unconfirmed, u"无法确认通知授权状态"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.afterRequest));
        // The rows share one centre, and the request of the row before has left its own result
        // there. Without this reset the second row would start as denied and never show the alert
        // before the request.
        m_center->setStatus(Status::notDetermined);
        m_center->setStatusAfterRequest(row.afterRequest);
        m_gate.handleReminderToggle(true, SystemHealthReminderKind::diskPressure);
        ASSERT_TRUE(waitForDialog(Dialog::beforeRequest));
        m_gate.perform(SystemHealthReminderGateAction::requestPermission);
        // The condition has an effect: it is false until the flow reaches the settle wait, and the
        // first call that finds it asleep also ends the wait. Nothing else has to wake it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_settle.wake(); }, 5000));
        ASSERT_TRUE(waitForDialog(row.dialog));
        EXPECT_EQ(m_gate.gateTitle(), QString::fromUtf16(row.title));
        // The blank line before the explanation is there only when a state sentence precedes it,
        // so this also tells these alerts from the first one, whose message is the explanation
        // alone.
        EXPECT_TRUE(m_gate.gateMessage().endsWith(u"\n\n" + gateExplanation));
        EXPECT_FALSE(isEnabled(SystemHealthReminderKind::diskPressure));
        // Puts the alert away without choosing an action, so the next row starts with none open.
        m_gate.closeGate();
    }
    // Three rows with one request each make three; more would mean that a request not allowed was
    // repeated by itself.
    EXPECT_EQ(m_center->requests(), 3);
}

TEST_F(SystemHealthReminderGateTest, TheInAppOnlyChoicesEnableThePendingKindAndOnlyTheButtonOpensSettings)
{
    m_center->setStatus(Status::denied);
    m_gate.handleReminderToggle(true, SystemHealthReminderKind::battery);
    ASSERT_TRUE(waitForDialog(Dialog::deniedRestriction));

    // Opening the settings answers the alert and closes it but enables nothing, so the reminder
    // has to be turned on again below to reach the in-app choice.
    m_gate.perform(QStringLiteral("openNotificationSettings"));
    EXPECT_EQ(m_opener->openedAddresses(),
              QStringList{QStringLiteral("x-apple.systempreferences:com.apple.preference.notifications")});
    EXPECT_EQ(m_gate.gateDialog(), std::nullopt);
    EXPECT_FALSE(isEnabled(SystemHealthReminderKind::battery));

    m_gate.handleReminderToggle(true, SystemHealthReminderKind::battery);
    ASSERT_TRUE(waitForDialog(Dialog::deniedRestriction));
    m_gate.perform(QStringLiteral("commitPendingReminder"));
    EXPECT_TRUE(waitForEnabled(SystemHealthReminderKind::battery));
    EXPECT_EQ(m_gate.pendingKind(), std::nullopt);
    // Still the one address from the button pressed earlier: keeping the reminder in the
    // application opens no settings, and a denied status never led to a request.
    EXPECT_EQ(m_opener->openedAddresses().size(), 1);
    EXPECT_EQ(m_center->requests(), 0);

    // An unknown word from the screen does nothing.
    m_gate.perform(QStringLiteral("deleteEverything"));
    m_gate.handleReminderToggle(true, QStringLiteral("coffee"));
    EXPECT_EQ(m_gate.pendingKind(), std::nullopt);
}

TEST_F(SystemHealthReminderGateTest, TurningOffAsksNothingAndLeavesTheGateAsItWas)
{
    m_center->setStatus(Status::authorized);
    m_gate.handleReminderToggle(true, SystemHealthReminderKind::sustainedCPU);
    ASSERT_TRUE(waitForEnabled(SystemHealthReminderKind::sustainedCPU));
    // Both counts are taken after turning on has finished, so any difference below comes from
    // turning off.
    const int questions = m_center->statusQuestions();
    const int refreshes = m_refresh.calls();

    // Turning off goes to the preference without a permission check, so it cannot be held up by an
    // alert or by a centre that does not answer.
    m_gate.handleReminderToggle(false, SystemHealthReminderKind::sustainedCPU);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isEnabled(SystemHealthReminderKind::sustainedCPU); }, 5000));
    settleEvents();
    EXPECT_EQ(m_center->statusQuestions(), questions);
    EXPECT_EQ(m_refresh.calls(), refreshes);
    EXPECT_EQ(m_gate.gateDialog(), std::nullopt);
}

TEST_F(SystemHealthReminderGateTest, ShownItRechecksOnceAndAgainAtEveryReturnToTheApplication)
{
    m_center->setStatus(Status::denied);
    m_gate.setShown(true);
    // The refresh comes after the delivery has its new decision, so once the count has risen the
    // decision can be checked without another wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_refresh.calls() == 1; }, 5000));
    EXPECT_EQ(m_delivery.lastDecision(), Decision::denied);

    // The permission was granted in the system settings meanwhile.
    m_center->setStatus(Status::authorized);
    // A return is a change from inactive to active, so the application has to be made inactive
    // first. Leaving asks nothing: one question on showing and one on the return make the two
    // counted below.
    m_activation.setActive(false);
    m_activation.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_refresh.calls() == 2; }, 5000));
    EXPECT_EQ(m_delivery.lastDecision(), Decision::granted);
    EXPECT_EQ(m_center->statusQuestions(), 2);

    // Hidden, it no longer follows the application.
    m_gate.setShown(false);
    m_activation.setActive(false);
    m_activation.setActive(true);
    settleEvents();
    EXPECT_EQ(m_center->statusQuestions(), 2);
    EXPECT_TRUE(m_opener->openedAddresses().isEmpty());
}

TEST_F(SystemHealthReminderGateTest, AFlowWhoseGateWentAwayAppliesNothing)
{
    m_center->setStatusAfterRequest(Status::authorized);
    // Held by pointer, unlike the fixture's gate, so that it can be destroyed in the middle of a
    // flow.
    auto gate = std::make_unique<SystemHealthReminderGate>();
    gate->setViewModel(m_health.model());
    gate->setDelivery(&m_delivery);
    gate->setServices(&m_services);
    gate->handleReminderToggle(true, SystemHealthReminderKind::battery);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->gateDialog() == Dialog::beforeRequest; }, 5000));
    gate->perform(SystemHealthReminderGateAction::requestPermission);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_settle.active() == 1; }, 5000));

    // The flow is suspended in the settle wait and outlives the gate, as the successful wake()
    // below shows. When it resumes it must notice that the gate is gone before using it.
    gate.reset();
    ASSERT_TRUE(m_settle.wake());
    settleEvents();
    // The model, the delivery and the services are still alive, so the preference could have been
    // written; that it was not shows that the flow stopped on its own.
    EXPECT_FALSE(isEnabled(SystemHealthReminderKind::battery));
}

TEST_F(SystemHealthReminderGateTest, TheNoticeStandsOnlyWhileNotificationsAreRefusedAndAKindIsOn)
{
    const SystemHealthReminderPreferences none;
    const SystemHealthReminderPreferences one({SystemHealthReminderKind::battery});
    // The notice needs both halves: a denied decision and at least one kind turned on. An unknown
    // or undecided answer does not count as a refusal.
    const struct
    {
        Decision decision;
        SystemHealthReminderPreferences preferences;
        bool shows;
    } rows[]{
        {Decision::denied, one, true},   {Decision::denied, none, false},
        {Decision::granted, one, false}, {Decision::notDetermined, one, false},
        {Decision::unknown, one, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SystemHealthReminderSettingsPresenter::showsDeniedRestrictionNotice(row.decision,
                                                                                      row.preferences),
                  row.shows)
            << int(row.decision);

    // Over the live objects: the notice follows both the decision and the preferences.
    SystemHealthReminderSettingsPresenter presenter;
    presenter.setViewModel(m_health.model());
    presenter.setDelivery(&m_delivery);
    m_center->setStatus(Status::denied);
    m_gate.handleReminderToggle(true, SystemHealthReminderKind::battery);
    ASSERT_TRUE(waitForDialog(Dialog::deniedRestriction));
    // The decision is already denied here, but the battery reminder is only pending and not yet in
    // the preferences, so the second half is missing.
    EXPECT_FALSE(presenter.showsDeniedRestrictionNotice());
    m_gate.perform(SystemHealthReminderGateAction::commitPendingReminder);
    ASSERT_TRUE(waitForEnabled(SystemHealthReminderKind::battery));
    EXPECT_TRUE(presenter.showsDeniedRestrictionNotice());
    EXPECT_EQ(presenter.enabledKinds(), QStringList{QStringLiteral("battery")});
}

TEST(SystemHealthReminderSettingsPresenter, TrendCountsAreGroupedAndAnEmptyStoreSaysSo)
{
    // Kept alive for the whole test, because the expected sentences depend on its language and
    // number grouping: 1234 is shown as 1,234.
    const ChineseLocale chinese;
    EXPECT_EQ(SystemHealthReminderSettingsPresenter::trendSummary(1234),
              u"1,234 个采样点，不写入任何网络端点");
    EXPECT_EQ(SystemHealthReminderSettingsPresenter::storageSentence(
                  QStringLiteral("/home/u/.local/share/Mirelune/system-health/trends.json"), 1234),
              u"趋势数据只保存在本机，不写入任何网络端点。当前存储位置：/home/u/.local/share/Mirelune/"
              u"system-health/trends.json。当前采样点合计 1,234 个。");
    EXPECT_EQ(SystemHealthReminderSettingsPresenter::storageAccessibleValue(1234),
              u"只保存在本机，不写入任何网络端点；当前 1,234 个采样点");
    // Zero has a sentence of its own instead of a count of 0.
    EXPECT_EQ(SystemHealthReminderSettingsPresenter::clearAccessibleValue(0), u"当前没有采样点");
    EXPECT_EQ(SystemHealthReminderSettingsPresenter::clearAccessibleValue(1234), u"将清空 1,234 个采样点");

    const QVariantList rows = SystemHealthReminderSettingsPresenter::kindRows();
    // Stops the test on a wrong size, since front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(rows.size(), 4);
    QStringList kinds;
    for (const QVariant &row : rows)
        kinds.append(row.toMap().value(QStringLiteral("kind")).toString());
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("diskPressure"), QStringLiteral("sustainedCPU"),
                                  QStringLiteral("memoryPressure"), QStringLiteral("battery")}));
    // The order was checked just above, so the first row is the disk reminder and the last one the
    // battery reminder.
    const QVariantMap disk = rows.front().toMap();
    EXPECT_EQ(disk.value(QStringLiteral("accessibleName")).toString(), u"开启存储压力提醒");
    EXPECT_EQ(disk.value(QStringLiteral("accessibleHint")).toString(), u"落点为空间清理；不会指向清缓存");
    EXPECT_EQ(rows.back().toMap().value(QStringLiteral("accessibleHint")).toString(),
              u"落点为电源状态说明；不会指向清缓存");
}
