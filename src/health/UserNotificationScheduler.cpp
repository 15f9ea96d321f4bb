#include "UserNotificationScheduler.h"

UserNotificationScheduler::UserNotificationScheduler(std::shared_ptr<NotificationAuthorizationCenter> center)
    : m_center(std::move(center))
{
}

NotificationAuthorizationDecision UserNotificationScheduler::decision(NotificationAuthorizationStatus status)
{
    switch (status) {
    case NotificationAuthorizationStatus::notDetermined:
        return NotificationAuthorizationDecision::notDetermined;
    case NotificationAuthorizationStatus::denied:
        return NotificationAuthorizationDecision::denied;
    case NotificationAuthorizationStatus::authorized:
    case NotificationAuthorizationStatus::provisional:
    case NotificationAuthorizationStatus::ephemeral:
        return NotificationAuthorizationDecision::granted;
    case NotificationAuthorizationStatus::other:
        return NotificationAuthorizationDecision::unknown;
    }
    return NotificationAuthorizationDecision::unknown;
}

QCoro::Task<NotificationAuthorizationDecision> UserNotificationScheduler::authorizationDecision()
{
    std::shared_ptr<NotificationAuthorizationCenter> center = m_center;
    co_return decision(co_await center->authorizationStatus());
}

QCoro::Task<NotificationAuthorizationDecision> UserNotificationScheduler::requestAuthorization()
{
    std::shared_ptr<NotificationAuthorizationCenter> center = m_center;
    // The answer to the request itself is not used: the permission is read again afterwards.
    co_await center->requestAuthorization();
    co_return decision(co_await center->authorizationStatus());
}

QCoro::Task<bool> UserNotificationScheduler::deliverReminderNotification(QString id, QString title,
                                                                         QString body)
{
    std::shared_ptr<NotificationAuthorizationCenter> center = m_center;
    // Calls are made before their co_await, so no temporary of the call spans the suspension (GCC 12
    // can destroy such a temporary twice).
    QCoro::Task<bool> posting = center->add({std::move(id), std::move(title), std::move(body)});
    co_return co_await posting;
}
