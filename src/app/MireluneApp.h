#pragma once

#include "AppEnvironment.h"
#include "ApplicationActivation.h"
#include "IgnoreListStore.h"
#include "OperationHistoryStore.h"
#include "SpaceChangeHistoryStore.h"
#include "SystemSettingsOpening.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

class QQuickWindow;
class HealthIndicatorReading;
class KeyValueStore;
class NotificationAuthorizationCenter;
class OnboardingViewModel;
class PermissionStatusViewModel;
class SystemHealthDashboardViewModel;
class SystemNotificationDelivery;
class TrayIcon;

// The composition root. Owns every long-lived store and view model of the application, builds the
// eager ones while it is constructed and the others once each on first use, and opens the scenes:
// the main window, the About window, the settings window and the tray item with its panel.
// Lives on the UI thread for the life of the process.
class MireluneApp : public QObject
{
    Q_OBJECT

public:
    // The platform services the application reaches; the live ones unless a test hands in its own.
    // The buses are connected only when a component first needs them, never while starting.
    struct PlatformServices
    {
        std::function<QDBusConnection()> sessionBus = [] { return QDBusConnection::sessionBus(); };
        std::function<QDBusConnection()> systemBus = [] { return QDBusConnection::systemBus(); };
        // Null: the desktop's settings program.
        std::shared_ptr<SystemSettingsOpening> settingsOpener;
        // Null: the windowing system's application state.
        std::shared_ptr<ApplicationActivation> activation;
        // The bundle this process runs from, resolved once at start; the About pages, their update
        // flows, the tray's images and the launch's update housekeeping all use this one value.
        ApplicationBundle bundle = ApplicationBundle::main();
        // What the About page's update flow works with over `bundle`, and how it relaunches; the
        // live ones when unset.
        std::function<UpdateFlowServices(const ApplicationBundle &)> updateServices;
        std::function<std::unique_ptr<UpdateRelaunching>(const ApplicationBundle &)> updateRelauncher;
        // The launch's update housekeeping beside `bundle` (finishing or undoing an update); off for the
        // updater's check run of a new build, which touches nothing outside its throwaway home.
        bool finishesUpdates = true;
        // Null: the machine's own health readings (/proc, /sys, the home folder's volume, the live
        // interfaces and `systemBus`).
        std::shared_ptr<HealthIndicatorReading> healthIndicators;
    };

    explicit MireluneApp(QObject *parent = nullptr);
    explicit MireluneApp(PlatformServices services, QObject *parent = nullptr);
    ~MireluneApp() override;

    // Opens the main window and installs the tray item.
    void start();

    AppSettings *settings();
    AppNavigationState *navigation();
    // The one health model and the one reminder delivery, built on first use. The delivery follows the
    // model's reminders from the first frame of the first main window on, for the rest of the process.
    SystemHealthDashboardViewModel *healthDashboard();
    SystemNotificationDelivery *notificationDelivery();
    // The one first-run guide model over the user defaults, and the main window's permission model
    // over the live probe; each built on first use and kept for the process.
    OnboardingViewModel *onboarding();
    PermissionStatusViewModel *permissionStatus();
    const std::shared_ptr<SystemSettingsOpening> &settingsOpener() const { return m_services.settingsOpener; }
    AppEnvironment *environment() { return m_environment; }
    // The one history store of the process: the history page reads it, and the cleanup and uninstall
    // screens record their runs in it through their history sinks.
    const std::shared_ptr<OperationHistoryStore> &operationHistoryStore() const
    {
        return m_operationHistoryStore;
    }
    QQmlEngine *engine() { return &m_engine; }
    // The one space-change history of the process, read from its files while the application is built.
    SpaceChangeHistoryStore *spaceChangeHistory() const { return m_spaceChangeHistory; }
    QQuickWindow *mainWindow() const { return m_mainWindow; }
    // The settings window while it is open.
    QQuickWindow *settingsWindow() const { return m_settingsWindow; }
    // The tray panel's window once it has been opened; it is kept while hidden.
    QQuickWindow *menuBarPanel() const { return m_menuBarPanel; }

    // Brings the window with this identifier to the front, creating it when it is not open
    // ("main", "about", "settings", "menuBarPanel" toggles the tray panel, "trayMenu" opens the tray's
    // menu at the pointer).
    void openWindow(const QString &identifier);

Q_SIGNALS:
    void mainWindowCreated(QQuickWindow *window);

private:
    QQuickWindow *createWindow(const QString &typeName);
    void toggleMenuBarPanel();
    void placeMenuBarPanel(QQuickWindow *panel) const;
    // The tray's own menu window at the pointer, for a tray host that shows no menu of its own.
    void openTrayMenu();
    // A new live permission query, for the permission model of one settings page.
    std::shared_ptr<PermissionStatusProbing> permissionProbe();
    // The desktop's notification centre, shared by the reminders and the permission query.
    std::shared_ptr<NotificationAuthorizationCenter> notificationCenter();

    PlatformServices m_services;
    QQmlEngine m_engine;
    std::shared_ptr<KeyValueStore> m_userDefaults;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<AppNavigationState> m_navigation;
    // The one history store of the process, shared by the history page and the history sinks.
    std::shared_ptr<OperationHistoryStore> m_operationHistoryStore;
    OperationHistorySource *m_operationHistory = nullptr;
    SpaceChangeHistoryStore *m_spaceChangeHistory = nullptr;
    // The user's ignore list over the rule file, loading from the start; no cleanup runs before it
    // has loaded.
    std::unique_ptr<IgnoreListStore> m_ignoreList;
    // How the cleanable-items pages record their finished runs in the history store.
    std::shared_ptr<CleanupHistoryStoring> m_cleanupHistory;
    std::shared_ptr<UninstallHistoryStoring> m_uninstallHistory;
    SystemHealthDashboardViewModel *m_healthDashboard = nullptr;
    SystemNotificationDelivery *m_notificationDelivery = nullptr;
    std::shared_ptr<NotificationAuthorizationCenter> m_notificationCenter;
    OnboardingViewModel *m_onboarding = nullptr;
    PermissionStatusViewModel *m_permissionStatus = nullptr;
    AppEnvironment *m_environment = nullptr;
    TrayIcon *m_tray = nullptr;
    QPointer<QQuickWindow> m_mainWindow;
    QPointer<QQuickWindow> m_aboutWindow;
    QPointer<QQuickWindow> m_settingsWindow;
    QPointer<QQuickWindow> m_menuBarPanel;
    QPointer<QQuickWindow> m_trayMenu;
};
