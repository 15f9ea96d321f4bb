#pragma once

#include "ApplicationActivation.h"
#include "SystemHealthLoopSleep.h"
#include "SystemSettingsOpening.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// What the reminder settings section reaches outside the health model, bundled by its host: the
// desktop's settings opener, the application's activation (for the re-check on every return), the
// host page's permission refresh, and the wait after a permission request (a timer unless a test
// hands in its own). The section never links the settings library: the host wraps its permission
// model's refresh as a callable. Made by the host for one settings page; UI thread only.
class SystemHealthReminderSettingsServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host page builds the services of its reminder settings.")

public:
    // Awaited after every refresh of the notification decision and after a permission request.
    using PermissionRefresh = std::function<QCoro::Task<>()>;

    SystemHealthReminderSettingsServices(std::shared_ptr<SystemSettingsOpening> settingsOpener,
                                         ApplicationActivation *activation,
                                         PermissionRefresh permissionRefresh,
                                         SystemHealthLoopSleep settleSleep = timerLoopSleep(),
                                         QObject *parent = nullptr);

    // Opens the desktop's notification settings; false when nothing opened them.
    bool openNotificationSettings() const;
    // Runs the host's refresh; nothing when the host gave none.
    QCoro::Task<> refreshPermissions() const;
    // Waits the given seconds; a cancelled wait simply ends.
    QCoro::Task<> settle(double seconds) const;
    // Null when the host gave none or it has gone.
    ApplicationActivation *activation() const { return m_activation; }

    // The one address the reminder settings open.
    static QString notificationSettingsAddress();

private:
    std::shared_ptr<SystemSettingsOpening> m_settingsOpener;
    QPointer<ApplicationActivation> m_activation;
    PermissionRefresh m_permissionRefresh;
    SystemHealthLoopSleep m_settleSleep;
};
