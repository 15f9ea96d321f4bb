#pragma once

#include "NotificationAuthorizationDecision.h"
#include "SystemHealthReminder.h"
#include "SystemNotificationScheduling.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>

class SystemHealthDashboardViewModel;

// Posts each new health reminder once as a user notification, when the user has granted permission,
// and publishes the last known permission decision for the reminder settings. A reminder's key is
// recorded before the permission is asked, so a reminder raised without permission is never posted
// later. It never asks for permission by itself.
// One instance lives for the whole run, created by the composition root; confined to the UI thread.
class SystemNotificationDelivery : public QObject
{
    Q_OBJECT

public:
    explicit SystemNotificationDelivery(std::shared_ptr<SystemNotificationScheduling> scheduler,
                                        QObject *parent = nullptr);

    NotificationAuthorizationDecision lastDecision() const { return m_lastDecision; }
    // Subscribes to the model's reminders, delivering the current list at once and every list it
    // publishes afterwards. Only the first call subscribes; later calls do nothing.
    void attach(SystemHealthDashboardViewModel *model);
    bool isAttached() const { return m_subscription.has_value(); }

    QCoro::Task<> deliverNewReminders(QList<SystemHealthReminder> reminders);
    QCoro::Task<NotificationAuthorizationDecision> refreshDecision();
    QCoro::Task<NotificationAuthorizationDecision> requestAuthorization();

    // The kind's stored word, "@" and the moment raised in whole seconds since 1970.
    static QString key(const SystemHealthReminder &reminder);
    // The notification's text: the message, then where it leads.
    static QString body(const SystemHealthReminder &reminder);

Q_SIGNALS:
    // Emitted at every answer, even an unchanged one.
    void lastDecisionChanged();

private:
    // Publishes the scheduler's answer when it comes; `scheduler` is kept until then.
    QCoro::Task<NotificationAuthorizationDecision>
    publishAnswer(std::shared_ptr<SystemNotificationScheduling> scheduler,
                  QCoro::Task<NotificationAuthorizationDecision> question);
    void publish(NotificationAuthorizationDecision decision);

    std::shared_ptr<SystemNotificationScheduling> m_scheduler;
    NotificationAuthorizationDecision m_lastDecision = NotificationAuthorizationDecision::unknown;
    std::optional<QMetaObject::Connection> m_subscription;
    QSet<QString> m_deliveredKeys;
};
