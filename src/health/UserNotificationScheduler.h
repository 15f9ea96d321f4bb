#pragma once

#include "NotificationAuthorizationCenter.h"
#include "SystemNotificationScheduling.h"

#include <memory>

// The reminder delivery's view of the notification centre: the centre's permission mapped to a
// decision (provisional and ephemeral permission count as granted), and reminders posted as plain
// notifications. Holds no state of its own; confined to the UI thread.
class UserNotificationScheduler final : public SystemNotificationScheduling
{
public:
    explicit UserNotificationScheduler(std::shared_ptr<NotificationAuthorizationCenter> center);

    QCoro::Task<NotificationAuthorizationDecision> authorizationDecision() override;
    QCoro::Task<NotificationAuthorizationDecision> requestAuthorization() override;
    QCoro::Task<bool> deliverReminderNotification(QString id, QString title, QString body) override;

    static NotificationAuthorizationDecision decision(NotificationAuthorizationStatus status);

private:
    std::shared_ptr<NotificationAuthorizationCenter> m_center;
};
