#pragma once

#include <QCoroTask>
#include <QString>

// The desktop's notification centre as the application sees it: the user's permission for its
// notifications, asking for that permission, and posting one notification at once.
// Called on the UI thread; every operation resumes there.
// Implementations: DBusNotificationAuthorizationCenter (live), InjectedNotificationAuthorizationCenter.

// The permission in the notification system's own words; callers map it to theirs.
enum class NotificationAuthorizationStatus
{
    notDetermined,
    denied,
    authorized,
    provisional,
    ephemeral,
    other
};

// One notification to show at once: no actions, no trigger.
struct UserNotificationRequest
{
    // Identifies the request to the notification system.
    QString identifier;
    QString title;
    QString body;

    bool operator==(const UserNotificationRequest &) const = default;
};

class NotificationAuthorizationCenter
{
public:
    virtual ~NotificationAuthorizationCenter() = default;

    virtual QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() = 0;
    // Asks for permission to post alerts with sound; the permission afterwards.
    virtual QCoro::Task<NotificationAuthorizationStatus> requestAuthorization() = 0;
    // True when the notification system accepted the request.
    virtual QCoro::Task<bool> add(UserNotificationRequest request) = 0;
};
