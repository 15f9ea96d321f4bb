#pragma once

#include "NotificationAuthorizationCenter.h"

#include <QDBusConnection>

#include <memory>

class KeyValueStore;

// Notifications through the freedesktop notification service (org.freedesktop.Notifications) on the
// session bus. This desktop keeps no per-application permission, so the permission is a record of our
// own in the user defaults under "platform.notificationAuthorization": asking for it records
// "authorized" when the notification service answers (which also starts a service that is started on
// demand) and records nothing otherwise. When no notification service answers (none owns the name
// and none can be started on demand, or there is no session bus) the status is `other`, whatever
// was recorded; otherwise it is the record, `notDetermined` without one. Notifications carry the
// sound hint "message-new-instant". Bus calls are asynchronous and bounded; nothing blocks.
// Confined to the UI thread (the user defaults live there).
class DBusNotificationAuthorizationCenter final : public NotificationAuthorizationCenter
{
public:
    static constexpr auto recordKey = "platform.notificationAuthorization";
    static constexpr int callTimeoutMilliseconds = 3000;

    DBusNotificationAuthorizationCenter(std::shared_ptr<KeyValueStore> defaults,
                                        QDBusConnection sessionBus = QDBusConnection::sessionBus());

    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() override;
    QCoro::Task<NotificationAuthorizationStatus> requestAuthorization() override;
    QCoro::Task<bool> add(UserNotificationRequest request) override;

private:
    static NotificationAuthorizationStatus recordedStatus(const KeyValueStore &defaults);
    // Whether the bus has the notification service or can start it; asks nothing of the service.
    QCoro::Task<bool> serviceAnswers();

    std::shared_ptr<KeyValueStore> m_defaults;
    QDBusConnection m_bus;
};
