#pragma once

#include "NotificationAuthorizationDecision.h"

#include <QCoroTask>
#include <QString>

// Reaches the system's notification centre for the reminder delivery. Called on the UI thread; every
// operation resumes there.
class SystemNotificationScheduling
{
public:
    virtual ~SystemNotificationScheduling() = default;

    virtual QCoro::Task<NotificationAuthorizationDecision> authorizationDecision() = 0;
    // Asks the user for permission; the decision afterwards.
    virtual QCoro::Task<NotificationAuthorizationDecision> requestAuthorization() = 0;
    // Posts one notification at once; true when the system accepted it.
    virtual QCoro::Task<bool> deliverReminderNotification(QString id, QString title, QString body) = 0;
};
