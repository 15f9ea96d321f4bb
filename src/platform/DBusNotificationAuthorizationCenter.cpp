#include "DBusNotificationAuthorizationCenter.h"

#include "KeyValueStore.h"
#include "PlatformLogging.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace {

const QString notificationService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationPath = QStringLiteral("/org/freedesktop/Notifications");
const QString authorizedRecord = QStringLiteral("authorized");

QDBusMessage notificationCenterCall(const QString &method)
{
    return QDBusMessage::createMethodCall(notificationService, notificationPath, notificationService, method);
}

} // namespace

DBusNotificationAuthorizationCenter::DBusNotificationAuthorizationCenter(
    std::shared_ptr<KeyValueStore> defaults, QDBusConnection sessionBus)
    : m_defaults(std::move(defaults)), m_bus(std::move(sessionBus))
{
}

NotificationAuthorizationStatus DBusNotificationAuthorizationCenter::recordedStatus() const
{
    if (!m_bus.isConnected())
        return NotificationAuthorizationStatus::other;
    return m_defaults->stringValue(QLatin1String(recordKey)) == authorizedRecord
               ? NotificationAuthorizationStatus::authorized
               : NotificationAuthorizationStatus::notDetermined;
}

QCoro::Task<NotificationAuthorizationStatus> DBusNotificationAuthorizationCenter::authorizationStatus()
{
    co_return recordedStatus();
}

QCoro::Task<NotificationAuthorizationStatus> DBusNotificationAuthorizationCenter::requestAuthorization()
{
    if (!m_bus.isConnected())
        co_return NotificationAuthorizationStatus::other;
    // Keep what the coroutine needs: the caller may let go of this object while the call is out.
    std::shared_ptr<KeyValueStore> defaults = m_defaults;
    // The call is made before its co_await, so no temporary of it spans the suspension (GCC 12
    // can destroy such a temporary twice).
    const QDBusPendingCall call = m_bus.asyncCall(
        notificationCenterCall(QStringLiteral("GetServerInformation")), callTimeoutMilliseconds);
    const QDBusMessage reply = co_await call;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCInfo(lcPlatform, "No notification service answers (%s); the permission stays undecided.",
               qUtf8Printable(reply.errorMessage()));
        co_return defaults->stringValue(QLatin1String(recordKey)) == authorizedRecord
            ? NotificationAuthorizationStatus::authorized
            : NotificationAuthorizationStatus::notDetermined;
    }
    defaults->set(QLatin1String(recordKey), authorizedRecord);
    co_return NotificationAuthorizationStatus::authorized;
}

QCoro::Task<bool> DBusNotificationAuthorizationCenter::add(UserNotificationRequest request)
{
    if (!m_bus.isConnected())
        co_return false;
    QDBusMessage notify = notificationCenterCall(QStringLiteral("Notify"));
    notify << QStringLiteral("Mire Lune") << 0u << QString() << request.title << request.body << QStringList()
           << QVariantMap{{QStringLiteral("x-mirelune-request-id"), request.identifier}} << qint32(-1);
    const QDBusPendingCall call = m_bus.asyncCall(notify, callTimeoutMilliseconds);
    const QDBusMessage reply = co_await call;
    const bool accepted = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
                          reply.arguments().constFirst().userType() == QMetaType::UInt;
    if (!accepted)
        qCInfo(lcPlatform, "The notification service did not accept a notification (%s).",
               qUtf8Printable(reply.errorMessage()));
    co_return accepted;
}
