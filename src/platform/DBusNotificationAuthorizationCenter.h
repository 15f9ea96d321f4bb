#pragma once

#include "NotificationAuthorizationCenter.h"

#include <QDBusConnection>

#include <memory>

class KeyValueStore;

// Notifications through the freedesktop notification service (org.freedesktop.Notifications) on the
// session bus. This desktop keeps no per-application permission, so the permission is a record of our
// own in the user defaults under "platform.notificationAuthorization": asking for it records
// "authorized" when the notification service answers (which also starts a service that is started on
// demand) and records nothing otherwise. Without a session bus the status is `other`; without a
// record it is `notDetermined`. Bus calls are asynchronous and bounded; nothing blocks.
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
    NotificationAuthorizationStatus recordedStatus() const;

    std::shared_ptr<KeyValueStore> m_defaults;
    QDBusConnection m_bus;
};
