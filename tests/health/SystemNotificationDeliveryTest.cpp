/*
 * Checks how raised health reminders become system notifications: which are posted, what a posted
 * one contains, and how the permission state decides about it. Some tests run a real D-Bus center
 * against a fake notification service on a private session bus, others put an injected center
 * behind the scheduler and count its questions and posts. The delivery is asynchronous, so the
 * tests pass its tasks through one helper that keeps the event loop turning. The fake service
 * exists only after a test has called serve(), and this is how a missing service is played.
 */
#include "SystemNotificationDelivery.h"
#include "DBusNotificationAuthorizationCenter.h"
#include "FileKeyValueStore.h"
#include "HealthModelDoubles.h"
#include "InMemorySystemHealthReminderPreferenceStore.h"
#include "InjectedApplicationActivation.h"
#include "InjectedNotificationAuthorizationCenter.h"
#include "PrivateSessionBus.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthReminderEngine.h"
#include "UserNotificationScheduler.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The 900 ms are there for the request ids: the expected ids use whole seconds from
// toSecsSinceEpoch, so a key that rounded 15.9 s up to 16 would not match.
const QDateTime deliveryMoment(QDate(2026, 12, 14), QTime(9, 30, 15, 900), Qt::UTC);

// Kind and raisedAt are what the tests vary, since the key is built from these two, as in
// "battery@-1". Title, message and target come from the production functions, so the texts checked
// later are the real ones.
SystemHealthReminder deliveryReminder(SystemHealthReminderKind kind,
                                      const QDateTime &raisedAt = deliveryMoment)
{
    return {kind, SystemHealthReminderKinds::title(kind), SystemHealthReminderEngine::message(kind),
            SystemHealthReminderEngine::target(kind), raisedAt};
}

// Runs a task to its end and returns its value. The task is owned by this call, and a timeout is
// only recorded as a failure: a task with a value is still waited for afterwards.
template <typename T> T deliveryResult(QCoro::Task<T> task)
{
    // Waiting this way processes events. The fake service lives in the same thread as the test, so
    // a blocking wait would keep it from ever answering the call the task depends on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }, 10000));
    if constexpr (!std::is_void_v<T>)
        return QCoro::waitFor(task);
}

// The freedesktop notification service as far as the application uses it: server information and
// Notify, which it records and answers with a fresh id.
class DeliveryNotificationServer : public QDBusVirtualObject
{
public:
    explicit DeliveryNotificationServer(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QString introspect(const QString &) const override { return {}; }

    // Returning true tells Qt D-Bus that the message was dealt with here, which obliges each such
    // branch to send its own reply. Any other member gets false and is left to Qt.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.member() == QLatin1String("GetServerInformation")) {
            ++informationAsked;
            m_bus.send(message.createReply(QVariantList{QStringLiteral("test-server"), QStringLiteral("test"),
                                                        QStringLiteral("1"), QStringLiteral("1.2")}));
            return true;
        }
        if (message.member() == QLatin1String("Notify")) {
            // Recorded before the reply goes out, so a test that has awaited the delivery finds
            // the call already in the list.
            notifications.append(message.arguments());
            // The id is the list size after the append, so the first notification gets 1 and no id
            // is 0. The cast to uint matters because Notify returns an unsigned 32-bit value, and
            // an int would go out with a different D-Bus signature.
            m_bus.send(message.createReply(QVariant::fromValue(uint(notifications.size()))));
            return true;
        }
        return false;
    }

    int informationAsked = 0;
    // One entry per Notify call, holding its arguments in the order they were sent.
    QList<QVariantList> notifications;

private:
    QDBusConnection m_bus;
};

// Gives each test its own session bus and its own defaults file in a temporary folder, so neither
// a desktop's real notification service nor an earlier test's permission record can influence the
// result.
class NotificationDeliveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bus.emplace();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its bus.
        ASSERT_TRUE(m_bus->isRunning());
        m_defaultsFile = m_folder.filePath(QStringLiteral("defaults.json"));
        m_defaults = std::make_shared<FileKeyValueStore>(m_defaultsFile);
    }

    void TearDown() override
    {
        // The server object goes first, while the connection it is registered on still has its
        // bus.
        m_server.reset();
        m_bus.reset();
    }

    // Puts the fake service on the bus. The returned pointer is borrowed from m_server and dangles
    // once that is reset.
    DeliveryNotificationServer *serve()
    {
        QDBusConnection bus = m_bus->connect(QStringLiteral("delivery-server"));
        m_server = std::make_unique<DeliveryNotificationServer>(bus);
        // The object is registered before the service name, so whoever sees the name appear can
        // already reach the path behind it.
        EXPECT_TRUE(
            bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), m_server.get()));
        EXPECT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        return m_server.get();
    }

    // Builds the real center over the private bus. It keeps its permission record in the given
    // store, or in m_defaults when none is given.
    std::shared_ptr<DBusNotificationAuthorizationCenter>
    liveCenter(std::shared_ptr<KeyValueStore> defaults = nullptr)
    {
        return std::make_shared<DBusNotificationAuthorizationCenter>(
            defaults ? defaults : m_defaults, m_bus->connect(QStringLiteral("delivery-app")));
    }

    std::optional<PrivateSessionBus> m_bus;
    std::unique_ptr<DeliveryNotificationServer> m_server;
    QTemporaryDir m_folder;
    QString m_defaultsFile;
    std::shared_ptr<FileKeyValueStore> m_defaults;
};

TEST_F(NotificationDeliveryTest, ANewReminderIsPostedOnceWithItsTitleBodyAndHints)
{
    DeliveryNotificationServer *server = serve();
    // Writing the record directly stands for a permission granted earlier, so the test needs no
    // request of its own.
    m_defaults->set(QLatin1String(DBusNotificationAuthorizationCenter::recordKey),
                    QStringLiteral("authorized"));
    auto delivery = std::make_unique<SystemNotificationDelivery>(
        std::make_shared<UserNotificationScheduler>(liveCenter()));
    const QList<SystemHealthReminder> reminders{deliveryReminder(SystemHealthReminderKind::diskPressure)};
    deliveryResult(delivery->deliverNewReminders(reminders));
    // The same kind and raisedAt give the same key, so this second call must add no Notify.
    deliveryResult(delivery->deliverNewReminders(reminders));
    EXPECT_EQ(delivery->lastDecision(), NotificationAuthorizationDecision::granted);
    ASSERT_EQ(server->notifications.size(), 1);
    const QVariantList notify = server->notifications.constFirst();
    // Notify takes eight arguments. Index 1 is the id of a notification to replace, where 0 means
    // a new one; 3 is the title, 4 the body, 5 the actions and 6 the hints.
    ASSERT_EQ(notify.size(), 8);
    EXPECT_EQ(notify[0].toString(), QStringLiteral("Mire Lune"));
    EXPECT_EQ(notify[1].toUInt(), 0u);
    EXPECT_EQ(notify[3].toString(), QStringLiteral("存储压力提醒"));
    EXPECT_EQ(
        notify[4].toString(),
        QStringLiteral(
            "可用容量低于 10% 已持续 10 分钟。可在「空间清理」中查看统计后再决定是否处理。\n落点：空间清理"));
    EXPECT_TRUE(notify[5].toStringList().isEmpty());
    // The nested map arrives as a QDBusArgument inside the variant, so it has to be unpacked with
    // qdbus_cast before its values can be read.
    const QVariantMap hints = qdbus_cast<QVariantMap>(notify[6]);
    EXPECT_EQ(hints.value(QStringLiteral("x-mirelune-request-id")).toString(),
              QStringLiteral("mirelune-reminder-diskPressure@%1").arg(deliveryMoment.toSecsSinceEpoch()));
    EXPECT_EQ(hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
}

TEST_F(NotificationDeliveryTest, OnlyNewKeysAskThePermissionOnceEach)
{
    auto center = std::make_shared<InjectedNotificationAuthorizationCenter>();
    SystemNotificationDelivery delivery(std::make_shared<UserNotificationScheduler>(center));
    const SystemHealthReminder memory = deliveryReminder(SystemHealthReminderKind::memoryPressure);
    const SystemHealthReminder battery =
        deliveryReminder(SystemHealthReminderKind::battery, deliveryMoment.addSecs(5));
    deliveryResult(delivery.deliverNewReminders({memory}));
    // The known memory reminder travels with the new battery one. Only battery is posted, and the
    // status is asked once for this call; the empty list after it asks nothing, which gives two
    // questions in total.
    deliveryResult(delivery.deliverNewReminders({battery, memory}));
    deliveryResult(delivery.deliverNewReminders({}));
    EXPECT_EQ(center->statusQuestions(), 2);
    ASSERT_EQ(center->posted().size(), 2);
    EXPECT_EQ(
        center->posted()[1].identifier,
        QStringLiteral("mirelune-reminder-battery@%1").arg(deliveryMoment.addSecs(5).toSecsSinceEpoch()));
    // A moment before 1970 keeps its sign and drops the fraction toward zero.
    EXPECT_EQ(SystemNotificationDelivery::key(deliveryReminder(
                  SystemHealthReminderKind::battery, QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC))),
              QStringLiteral("battery@-1"));
}

// The key counts as handled at the first attempt even though the permission was denied. After the
// switch to authorized the same list therefore neither posts nor asks the status again, and the
// question count stays at 1.
TEST_F(NotificationDeliveryTest, AReminderRaisedWithoutPermissionIsNeverPostedLater)
{
    auto center =
        std::make_shared<InjectedNotificationAuthorizationCenter>(NotificationAuthorizationStatus::denied);
    SystemNotificationDelivery delivery(std::make_shared<UserNotificationScheduler>(center));
    const QList<SystemHealthReminder> reminders{deliveryReminder(SystemHealthReminderKind::sustainedCPU)};
    deliveryResult(delivery.deliverNewReminders(reminders));
    EXPECT_EQ(delivery.lastDecision(), NotificationAuthorizationDecision::denied);
    center->setStatus(NotificationAuthorizationStatus::authorized);
    deliveryResult(delivery.deliverNewReminders(reminders));
    EXPECT_TRUE(center->posted().isEmpty());
    EXPECT_EQ(center->statusQuestions(), 1);
}

TEST_F(NotificationDeliveryTest, TheCentersStatusMapsToADecision)
{
    const struct
    {
        NotificationAuthorizationStatus status;
        NotificationAuthorizationDecision decision;
    } rows[]{
        {NotificationAuthorizationStatus::notDetermined, NotificationAuthorizationDecision::notDetermined},
        {NotificationAuthorizationStatus::denied, NotificationAuthorizationDecision::denied},
        {NotificationAuthorizationStatus::authorized, NotificationAuthorizationDecision::granted},
        {NotificationAuthorizationStatus::provisional, NotificationAuthorizationDecision::granted},
        {NotificationAuthorizationStatus::ephemeral, NotificationAuthorizationDecision::granted},
        {NotificationAuthorizationStatus::other, NotificationAuthorizationDecision::unknown},
    };
    // Each row gets a fresh center and delivery. With a shared delivery the battery key would be
    // known after the first row, and no later row could post.
    for (const auto &row : rows) {
        auto center = std::make_shared<InjectedNotificationAuthorizationCenter>(row.status);
        SystemNotificationDelivery delivery(std::make_shared<UserNotificationScheduler>(center));
        EXPECT_EQ(deliveryResult(delivery.refreshDecision()), row.decision);
        EXPECT_EQ(delivery.lastDecision(), row.decision);
        deliveryResult(delivery.deliverNewReminders({deliveryReminder(SystemHealthReminderKind::battery)}));
        EXPECT_EQ(center->posted().size(),
                  row.decision == NotificationAuthorizationDecision::granted ? 1 : 0);
    }
}

TEST_F(NotificationDeliveryTest, ARequestRecordsThePermissionOnlyWhenTheServiceAnswers)
{
    // With no notification service on the bus the permission is `other`, asked or not, and a
    // record left by an earlier run does not make it granted.
    auto center = liveCenter();
    EXPECT_EQ(deliveryResult(center->authorizationStatus()), NotificationAuthorizationStatus::other);
    EXPECT_EQ(deliveryResult(center->requestAuthorization()), NotificationAuthorizationStatus::other);
    EXPECT_FALSE(m_defaults->contains(QLatin1String(DBusNotificationAuthorizationCenter::recordKey)));
    SystemNotificationDelivery withoutService(std::make_shared<UserNotificationScheduler>(center));
    EXPECT_EQ(deliveryResult(withoutService.refreshDecision()), NotificationAuthorizationDecision::unknown);

    DeliveryNotificationServer *server = serve();
    // This center was made before the service appeared, yet its answer changes from other to
    // notDetermined, so the service's presence is looked up per question and not kept from
    // construction.
    EXPECT_EQ(deliveryResult(center->authorizationStatus()), NotificationAuthorizationStatus::notDetermined);
    SystemNotificationDelivery delivery(std::make_shared<UserNotificationScheduler>(center));
    EXPECT_EQ(deliveryResult(delivery.requestAuthorization()), NotificationAuthorizationDecision::granted);
    // One information call in total for the status read and the request, both made after the
    // service came up.
    EXPECT_EQ(server->informationAsked, 1);

    // A later run reads the record from the same defaults file.
    auto reread = std::make_shared<FileKeyValueStore>(m_defaultsFile);
    EXPECT_EQ(deliveryResult(liveCenter(reread)->authorizationStatus()),
              NotificationAuthorizationStatus::authorized);

    m_server.reset();
    // Closing the connection gives up the service name, while the authorized record stays in the
    // file. The expected answer is other, so a missing service outweighs the record.
    m_bus->disconnect(QStringLiteral("delivery-server"));
    // The bus daemon drops the name once it has seen the connection close.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return deliveryResult(liveCenter(reread)->authorizationStatus()) == NotificationAuthorizationStatus::other;
    }));
}

TEST_F(NotificationDeliveryTest, WithoutASessionBusThePermissionIsOtherAndNothingIsPosted)
{
    // Nothing listens at this path in the fresh temporary folder, so the connection object exists
    // but is not connected.
    QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=%1").arg(m_folder.filePath(QStringLiteral("no-bus"))),
        QStringLiteral("delivery-nowhere"));
    ASSERT_FALSE(nowhere.isConnected());
    auto center = std::make_shared<DBusNotificationAuthorizationCenter>(m_defaults, nowhere);
    EXPECT_EQ(deliveryResult(center->authorizationStatus()), NotificationAuthorizationStatus::other);
    EXPECT_EQ(deliveryResult(center->requestAuthorization()), NotificationAuthorizationStatus::other);
    EXPECT_FALSE(
        deliveryResult(center->add({QStringLiteral("id"), QStringLiteral("t"), QStringLiteral("b")})));
    SystemNotificationDelivery delivery(std::make_shared<UserNotificationScheduler>(center));
    deliveryResult(delivery.deliverNewReminders({deliveryReminder(SystemHealthReminderKind::battery)}));
    EXPECT_EQ(delivery.lastDecision(), NotificationAuthorizationDecision::unknown);
    // Qt keeps named connections in a process-wide registry; this frees the name for a later
    // connectToBus.
    QDBusConnection::disconnectFromBus(QStringLiteral("delivery-nowhere"));
}

// Both models raise a battery reminder, but only the first one attached may feed the delivery.
TEST_F(NotificationDeliveryTest, AttachingFollowsTheFirstModelOnly)
{
    // Builds a model with its own trend store and reminder engine, battery as the only enabled
    // kind and a sample at 10% charge, so one tick is enough to raise a reminder.
    const auto modelWithBatteryReminders = [](std::shared_ptr<ScriptedHealthSampler> sampler) {
        SystemHealthSample low;
        low.battery = BatterySnapshot{0.1, false, std::nullopt};
        sampler->setSample(low);
        return std::make_unique<SystemHealthDashboardViewModel>(
            sampler,
            std::make_shared<SystemHealthTrendStore>(std::make_shared<InMemorySystemHealthDocumentAccess>()),
            std::make_shared<SystemHealthReminderEngine>(
                std::make_shared<InMemorySystemHealthReminderPreferenceStore>(
                    SystemHealthReminderPreferences({SystemHealthReminderKind::battery}))),
            std::make_shared<InjectedApplicationActivation>(), [] { return false; });
    };
    auto firstSampler = std::make_shared<ScriptedHealthSampler>();
    auto secondSampler = std::make_shared<ScriptedHealthSampler>();
    // Sets the second model's clock apart from the first. With equal times both battery reminders
    // could share a key, and the duplicate check would hide a delivery that wrongly listened to
    // both.
    secondSampler->clock().advance(60'000);
    auto first = modelWithBatteryReminders(firstSampler);
    auto second = modelWithBatteryReminders(secondSampler);
    deliveryResult(first->tick());

    auto center = std::make_shared<InjectedNotificationAuthorizationCenter>();
    SystemNotificationDelivery delivery(std::make_shared<UserNotificationScheduler>(center));
    delivery.attach(first.get());
    // The list already raised is delivered at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return center->posted().size() == 1; }, 10000));
    delivery.attach(second.get());
    deliveryResult(second->tick());
    // Moves the first clock on so that the next tick raises battery again under a new time and
    // key, which becomes the second post.
    firstSampler->clock().advance(1800 * 1000);
    deliveryResult(first->tick());
    EXPECT_TRUE(QTest::qWaitFor([&] { return center->posted().size() == 2; }, 10000));
    // The second model did raise a reminder, so exactly two status questions show that it never
    // reached the delivery.
    EXPECT_EQ(second->reminders().size(), 1);
    EXPECT_EQ(center->statusQuestions(), 2);
}

} // namespace
