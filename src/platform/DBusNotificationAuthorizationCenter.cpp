/*
 * Decides whether desktop notifications may be sent, and sends them, by combining two sources:
 * whether a notification service can be reached on the session bus, and a record in the key-value
 * store. requestAuthorization() writes that record after a successful reply, and
 * authorizationStatus() consults it only once the service is found to be available. add() does not
 * look at the record, so checking the status first is up to the caller. The coroutines copy the
 * members they need after a suspension into locals.
 */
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

// The service name is passed twice because the interface has the same name.
QDBusMessage notificationCenterCall(const QString &method)
{
    return QDBusMessage::createMethodCall(notificationService, notificationPath, notificationService, method);
}

QDBusMessage busDaemonCall(const QString &method, const QString &argument = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), method);
    // An empty argument is left out entirely, since ListActivatableNames takes none and an extra
    // string would change the call's signature.
    if (!argument.isEmpty())
        call << argument;
    return call;
}

} // namespace

DBusNotificationAuthorizationCenter::DBusNotificationAuthorizationCenter(
    std::shared_ptr<KeyValueStore> defaults, QDBusConnection sessionBus)
    : m_defaults(std::move(defaults)), m_bus(std::move(sessionBus))
{
}

// A missing record and any text other than "authorized" both give notDetermined; a refusal is
// never reported from here.
NotificationAuthorizationStatus DBusNotificationAuthorizationCenter::recordedStatus(const KeyValueStore &defaults)
{
    return defaults.stringValue(QLatin1String(recordKey)) == authorizedRecord
               ? NotificationAuthorizationStatus::authorized
               : NotificationAuthorizationStatus::notDetermined;
}

// A service counts as answering when it is running or when the bus could start it on demand, so
// one that is merely idle is not taken for absent.
QCoro::Task<bool> DBusNotificationAuthorizationCenter::serviceAnswers()
{
    if (!m_bus.isConnected())
        co_return false;
    // The second call is made after a suspension, when this object may no longer exist, so it goes
    // through a local copy of the connection.
    QDBusConnection bus = m_bus;
    const QDBusPendingCall owned = bus.asyncCall(busDaemonCall(QStringLiteral("NameHasOwner"), notificationService),
                                                 callTimeoutMilliseconds);
    const QDBusMessage ownedReply = co_await owned;
    // An error or an empty reply reads as false, because value(0) then gives an invalid QVariant,
    // and the check moves on to the activatable names.
    if (ownedReply.type() == QDBusMessage::ReplyMessage && ownedReply.arguments().value(0).toBool())
        co_return true;
    const QDBusPendingCall activatable =
        bus.asyncCall(busDaemonCall(QStringLiteral("ListActivatableNames")), callTimeoutMilliseconds);
    const QDBusMessage activatableReply = co_await activatable;
    co_return activatableReply.type() == QDBusMessage::ReplyMessage &&
        activatableReply.arguments().value(0).toStringList().contains(notificationService);
}

QCoro::Task<NotificationAuthorizationStatus> DBusNotificationAuthorizationCenter::authorizationStatus()
{
    // Taken before the first suspension, so that reading the record afterwards does not need this
    // object.
    std::shared_ptr<KeyValueStore> defaults = m_defaults;
    const bool answers = co_await serviceAnswers();
    if (!answers) {
        qCInfo(lcPlatform, "No notification service answers on the session bus.");
        co_return NotificationAuthorizationStatus::other;
    }
    co_return recordedStatus(*defaults);
}

// Any reply to GetServerInformation counts as authorization; its contents are not examined.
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
    // A timeout arrives as an error message as well, so it ends here and leaves an earlier record
    // as it was.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCInfo(lcPlatform, "No notification service answers (%s); nothing is recorded.",
               qUtf8Printable(reply.errorMessage()));
        co_return NotificationAuthorizationStatus::other;
    }
    defaults->set(QLatin1String(recordKey), authorizedRecord);
    co_return NotificationAuthorizationStatus::authorized;
}

QCoro::Task<bool> DBusNotificationAuthorizationCenter::add(UserNotificationRequest request)
{
    if (!m_bus.isConnected())
        co_return false;
    QDBusMessage notify = notificationCenterCall(QStringLiteral("Notify"));
    // Order and integer types must match the Notify signature: 0u is the unsigned id of a
    // notification to replace (0 means a new one), and the signed -1 leaves the expiry time to the
    // service.
    notify << QStringLiteral("Mire Lune") << 0u << QString() << request.title << request.body << QStringList()
           << QVariantMap{{QStringLiteral("x-mirelune-request-id"), request.identifier},
                          {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}}
           << qint32(-1);
    const QDBusPendingCall call = m_bus.asyncCall(notify, callTimeoutMilliseconds);
    const QDBusMessage reply = co_await call;
    // Notify returns one unsigned id, so a reply of any other shape counts as not accepted even
    // though it is no error.
    const bool accepted = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
                          reply.arguments().constFirst().userType() == QMetaType::UInt;
    if (!accepted)
        qCInfo(lcPlatform, "The notification service did not accept a notification (%s).",
               qUtf8Printable(reply.errorMessage()));
    co_return accepted;
}
