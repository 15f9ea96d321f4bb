/*
 * Forwards the section's outside requests to the collaborators the host handed in, each of which
 * may be absent. A missing opener counts as a failed opening, and a missing callable becomes a
 * task that finishes at once, so callers can await the result without checking first.
 */
#include "SystemHealthReminderSettingsServices.h"

#include "CancellationToken.h"

namespace {

QCoro::Task<> reminderSettingsNothing()
{
    co_return;
}

} // namespace

SystemHealthReminderSettingsServices::SystemHealthReminderSettingsServices(
    std::shared_ptr<SystemSettingsOpening> settingsOpener, ApplicationActivation *activation,
    PermissionRefresh permissionRefresh, SystemHealthLoopSleep settleSleep, QObject *parent)
    : QObject(parent), m_settingsOpener(std::move(settingsOpener)), m_activation(activation),
      m_permissionRefresh(std::move(permissionRefresh)), m_settleSleep(std::move(settleSleep))
{
}

bool SystemHealthReminderSettingsServices::openNotificationSettings() const
{
    // The null test comes first, so without an opener the result is false and the caller can
    // report it like a failure.
    return m_settingsOpener && m_settingsOpener->open(notificationSettingsAddress());
}

QCoro::Task<> SystemHealthReminderSettingsServices::refreshPermissions() const
{
    // Calling an empty std::function would throw, hence the test before the call.
    return m_permissionRefresh ? m_permissionRefresh() : reminderSettingsNothing();
}

QCoro::Task<> SystemHealthReminderSettingsServices::settle(double seconds) const
{
    // Without a sleep function the wait ends immediately, whatever number of seconds was asked
    // for.
    return m_settleSleep ? m_settleSleep(seconds, CancellationToken()) : reminderSettingsNothing();
}

QString SystemHealthReminderSettingsServices::notificationSettingsAddress()
{
    return QStringLiteral("x-apple.systempreferences:com.apple.preference.notifications");
}
