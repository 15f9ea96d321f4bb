/*
 * Turns the model's reminder lists into notifications and publishes the permission answers met on
 * the way. Each list starts its own coroutine, which for an unseen reminder asks the scheduler for
 * the decision, publishes it and posts if it is granted. Several coroutines may be suspended at
 * once and share the set of delivered keys. This object can be destroyed during a wait, so they
 * hold the scheduler themselves and check a QPointer before touching members again.
 */
#include "SystemNotificationDelivery.h"

#include "HealthToolTarget.h"
#include "SystemHealthDashboardViewModel.h"

#include <QCoreApplication>

SystemNotificationDelivery::SystemNotificationDelivery(
    std::shared_ptr<SystemNotificationScheduling> scheduler, QObject *parent)
    : QObject(parent), m_scheduler(std::move(scheduler))
{
}

void SystemNotificationDelivery::attach(SystemHealthDashboardViewModel *model)
{
    // A null model leaves the subscription unset, so a later call can still attach.
    if (m_subscription || !model)
        return;
    QPointer<SystemHealthDashboardViewModel> source(model);
    m_subscription = connect(model, &SystemHealthDashboardViewModel::remindersChanged, this, [this, source] {
        if (source)
            deliverNewReminders(source->reminders());
    });
    // The signal covers later changes only, so reminders raised before attaching are delivered
    // here. The task is not awaited: a QCoro task starts at once and runs on by itself.
    deliverNewReminders(model->reminders());
}

QString SystemNotificationDelivery::key(const SystemHealthReminder &reminder)
{
    // Whole seconds, the fraction dropped toward zero.
    const qint64 milliseconds = reminder.raisedAt.toMSecsSinceEpoch();
    // Reminders of one kind raised at 5,000 ms and 5,900 ms both end in "@5" and so count as one.
    return storedForm(reminder.kind) + u'@' + QString::number(milliseconds / 1000);
}

QString SystemNotificationDelivery::body(const SystemHealthReminder &reminder)
{
    return reminder.message + u'\n' +
           QCoreApplication::translate("SystemNotificationDelivery", "落点：%1")
               .arg(HealthToolTargets::title(reminder.target));
}

QCoro::Task<> SystemNotificationDelivery::deliverNewReminders(QList<SystemHealthReminder> reminders)
{
    QPointer<SystemNotificationDelivery> self(this);
    const std::shared_ptr<SystemNotificationScheduling> scheduler = m_scheduler;
    for (const SystemHealthReminder &reminder : std::as_const(reminders)) {
        const QString reminderKey = key(reminder);
        // Checked and recorded together, before any wait, so overlapping deliveries post a key once.
        if (m_deliveredKeys.contains(reminderKey))
            continue;
        m_deliveredKeys.insert(reminderKey);
        const NotificationAuthorizationDecision decision = co_await scheduler->authorizationDecision();
        if (!self)
            co_return;
        publish(decision);
        // The decision is asked anew for each reminder, so permission granted during the loop
        // takes effect from the next one.
        if (decision != NotificationAuthorizationDecision::granted)
            continue;
        // Made before its co_await, so no temporary of the call spans the suspension.
        QCoro::Task<bool> posting = scheduler->deliverReminderNotification(
            QStringLiteral("mirelune-reminder-") + reminderKey, reminder.title, body(reminder));
        // The result is not looked at: the key stays recorded whatever the answer, so the reminder
        // is not tried again.
        co_await posting;
        if (!self)
            co_return;
    }
}

QCoro::Task<NotificationAuthorizationDecision> SystemNotificationDelivery::refreshDecision()
{
    return publishAnswer(m_scheduler, m_scheduler->authorizationDecision());
}

QCoro::Task<NotificationAuthorizationDecision> SystemNotificationDelivery::requestAuthorization()
{
    return publishAnswer(m_scheduler, m_scheduler->requestAuthorization());
}

QCoro::Task<NotificationAuthorizationDecision> SystemNotificationDelivery::publishAnswer(
    [[maybe_unused]] std::shared_ptr<SystemNotificationScheduling> scheduler,
    QCoro::Task<NotificationAuthorizationDecision> question)
{
    QPointer<SystemNotificationDelivery> self(this);
    const NotificationAuthorizationDecision decision = co_await question;
    if (self)
        publish(decision);
    // The caller gets the answer even when this object is gone and nothing was published.
    co_return decision;
}

void SystemNotificationDelivery::publish(NotificationAuthorizationDecision decision)
{
    // Set before the signal, so slots that read lastDecision() see the new value.
    m_lastDecision = decision;
    Q_EMIT lastDecisionChanged();
}
