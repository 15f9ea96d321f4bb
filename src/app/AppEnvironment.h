#pragma once

#include "AppNavigationState.h"
#include "AppSettings.h"
#include "ApplicationActivation.h"
#include "CleanupViewModel.h"
#include "FileManagerRevealing.h"
#include "IgnoreListStore.h"
#include "OnboardingViewModel.h"
#include "OperationHistorySource.h"
#include "PermissionStatusProbing.h"
#include "PermissionStatusViewModel.h"
#include "SettingsPageServices.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"
#include "SpaceAnalysisTrashViewModel.h"
#include "SpaceChangeHistoryStore.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemNotificationDelivery.h"
#include "SystemSettingsOpening.h"
#include "UninstallHistoryStoring.h"
#include "UninstallerViewModel.h"
#include "UpdateFlowModel.h"
#include "UpdateRelaunching.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class NativeSpaceAnalysisDirectoryChooser;
class SystemHealthReminderSettingsServices;
class QQmlEngine;
class QJSEngine;

// What the screens of one QML engine receive from the composition root: the app-wide models, the
// bundle's images and the window actions. Models are built on first use by the factories the
// composition root hands in, then kept; the root owns them. Confined to the UI thread.
class AppEnvironment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppSettings *settings READ settings CONSTANT)
    Q_PROPERTY(AppNavigationState *navigation READ navigation CONSTANT)
    Q_PROPERTY(QUrl brandMarkUrl READ brandMarkUrl CONSTANT)
    // What each new history page is built from; null when the root gave none.
    Q_PROPERTY(OperationHistorySource *operationHistory READ operationHistory CONSTANT)
    // The one health model and the reminder delivery; null when the root gave none.
    Q_PROPERTY(SystemHealthDashboardViewModel *healthDashboard READ healthDashboard CONSTANT)
    Q_PROPERTY(SystemNotificationDelivery *notificationDelivery READ notificationDelivery CONSTANT)
    // The space-analysis page's two models and the folder chooser the scope model asks, built on
    // first use and kept for the process.
    Q_PROPERTY(SpaceAnalysisScopeViewModel *spaceAnalysisScope READ spaceAnalysisScope CONSTANT)
    Q_PROPERTY(SpaceAnalysisResultsViewModel *spaceAnalysisResults READ spaceAnalysisResults CONSTANT)
    Q_PROPERTY(QObject *spaceAnalysisDirectoryChooser READ spaceAnalysisDirectoryChooser CONSTANT)
    // The manual trash of large files, built on first use and kept for the process.
    Q_PROPERTY(SpaceAnalysisTrashViewModel *spaceAnalysisTrash READ spaceAnalysisTrash CONSTANT)
    // The one first-run guide model and the main window's permission model; null when the root gave
    // none. The application's activation (becameActive()), null likewise.
    Q_PROPERTY(OnboardingViewModel *onboarding READ onboarding CONSTANT)
    Q_PROPERTY(PermissionStatusViewModel *permissionStatus READ permissionStatus CONSTANT)
    Q_PROPERTY(QObject *applicationActivation READ applicationActivation CONSTANT)
    // The space-change history the application built at start; null when the root gave none.
    Q_PROPERTY(SpaceChangeHistoryStore *spaceChangeHistory READ spaceChangeHistory CONSTANT)
    // The application's ignore list; null when the root gave none.
    Q_PROPERTY(IgnoreListStore *ignoreList READ ignoreList CONSTANT)
    // True once the main window has put its first frame on screen; what that frame does not show
    // waits for it, so its loading never competes with the first frame.
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)

public:
    template <typename T> using Factory = std::function<T *()>;

    struct Factories
    {
        Factory<AppSettings> settings;
        Factory<AppNavigationState> navigation;
        Factory<OperationHistorySource> operationHistory;
        // What every cleanable-items page's view model shares: the application's ignore list and the
        // sink that records finished runs in the operation history. Without an ignore list a page
        // keeps a private empty one; the sink is required by any environment that builds the page.
        Factory<IgnoreListStore> ignoreList = {};
        std::function<std::shared_ptr<CleanupHistoryStoring>()> cleanupHistory = {};
        Factory<SystemHealthDashboardViewModel> healthDashboard = {};
        Factory<SystemNotificationDelivery> notificationDelivery = {};
        Factory<OnboardingViewModel> onboarding = {};
        Factory<PermissionStatusViewModel> permissionStatus = {};
        std::function<std::shared_ptr<ApplicationActivation>()> activation = {};
        std::function<std::shared_ptr<SystemSettingsOpening>()> settingsOpener = {};
        // What every About page's update flow works with, and its relauncher for a bundle; the live
        // ones when unset.
        std::function<UpdateFlowServices()> updateServices = {};
        std::function<std::unique_ptr<UpdateRelaunching>(const ApplicationBundle &)> updateRelauncher = {};
        Factory<SpaceChangeHistoryStore> spaceChangeHistory = {};
        // The sink that records finished uninstall runs in the operation history; required by any
        // environment that builds the uninstaller section.
        std::function<std::shared_ptr<UninstallHistoryStoring>()> uninstallHistory = {};
        // What the permission model of each settings page asks; without it a page has no permission
        // model and re-checks nothing.
        std::function<std::shared_ptr<PermissionStatusProbing>()> permissionProbe = {};
        // How the cleanup review shows a file in the file manager; the desktop's, on the default
        // session bus, when unset.
        std::function<std::shared_ptr<FileManagerRevealing>()> revealer = {};
    };

    AppEnvironment(Factories factories, QUrl brandMarkUrl, QObject *parent = nullptr);

    // Makes `environment` the AppEnvironment singleton of `engine`; call before loading any QML.
    static void install(QQmlEngine *engine, AppEnvironment *environment);
    static AppEnvironment *create(QQmlEngine *engine, QJSEngine *);

    // Null when the root gave no settings.
    AppSettings *settings();
    AppNavigationState *navigation();
    QUrl brandMarkUrl() const { return m_brandMarkUrl; }
    OperationHistorySource *operationHistory();
    SystemHealthDashboardViewModel *healthDashboard();
    SystemNotificationDelivery *notificationDelivery();
    // The chosen folders: the live validator (volume roots from the mount table), the live chooser and
    // the user's home folder with its common folders.
    SpaceAnalysisScopeViewModel *spaceAnalysisScope();
    // The space-analysis run: the live scanner reporting at most every 0.1 s and the application's
    // ignore list.
    SpaceAnalysisResultsViewModel *spaceAnalysisResults();
    QObject *spaceAnalysisDirectoryChooser();
    // The one manual-trash executor over the live Trash mover, and the application's ignore list.
    SpaceAnalysisTrashViewModel *spaceAnalysisTrash();
    OnboardingViewModel *onboarding();
    PermissionStatusViewModel *permissionStatus();
    QObject *applicationActivation();
    SpaceChangeHistoryStore *spaceChangeHistory();
    IgnoreListStore *ignoreList();
    bool firstFrameShown() const { return m_firstFrameShown; }
    void markFirstFrameShown();

    // A new view model for a cleanable-items page, owned by `owner` (the page) and discarded with it,
    // which cancels its scan and run: the live scanner over the user's four cleanup locations, the
    // live Trash executor, the application's ignore list and its history sink.
    Q_INVOKABLE CleanupViewModel *createCleanupViewModel(QObject *owner);
    // The reveal and preview actions of a cleanable-items page's review sheet, owned by `owner` (the
    // page): the desktop's file manager over the session bus, or the folder opened by the desktop
    // when no file manager answers. The page hands it its view model.
    Q_INVOKABLE QObject *createCandidateFileActions(QObject *owner);
    // A new view model for the uninstaller section, owned by `owner` (the section's screen) and
    // discarded with it, which cancels its work (a running uninstall is still recorded): the live
    // scanners and executor over the user's home folder, the application's ignore list and its
    // uninstall history sink.
    Q_INVOKABLE UninstallerViewModel *createUninstallerViewModel(QObject *owner);
    // A new update flow model for an About page, owned by `owner` (the page) and discarded with it:
    // the rollback log in the application data folder, the default relauncher, and the backups of
    // an interrupted update reported at once.
    Q_INVOKABLE UpdateFlowModel *createUpdateFlowModel(QObject *owner);
    // What a cleanup section does for the main window's permission model while it is shown, owned by
    // `owner` (the section): it writes the scan coverage, re-checks, and opens the system settings
    // for a permission. Null without a permission model.
    Q_INVOKABLE QObject *createSpaceCleanupPermissionHost(QObject *owner);
    // What one settings page works with beyond the app-wide models, owned by `owner` (the page) and
    // discarded with it: a permission model of its own over the permission probe, the services of its
    // reminder section bound to that model, the settings opener and the application's activation.
    Q_INVOKABLE SettingsPageServices *createSettingsPageServices(QObject *owner);
    // The services of one page's reminder section: the settings opener, the application's activation,
    // the page's permission model (re-checked after every notification decision) and the live wait.
    SystemHealthReminderSettingsServices *
    createReminderSettingsServices(QObject *owner, PermissionStatusViewModel *permissionStatus);

    // Asks the application for one of its windows: "main", "about", "settings", "menuBarPanel".
    Q_INVOKABLE void openWindow(const QString &identifier);
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void windowRequested(const QString &identifier);
    void quitRequested();
    void firstFrameShownChanged();

private:
    // What the root gave, or null when it gave none.
    IgnoreListStore *givenIgnoreList() const
    {
        return m_factories.ignoreList ? m_factories.ignoreList() : nullptr;
    }
    std::shared_ptr<ApplicationActivation> givenActivation() const
    {
        return m_factories.activation ? m_factories.activation() : nullptr;
    }
    std::shared_ptr<SystemSettingsOpening> givenSettingsOpener() const
    {
        return m_factories.settingsOpener ? m_factories.settingsOpener() : nullptr;
    }

    template <typename T> static T *built(T *&instance, const Factory<T> &factory)
    {
        if (!instance)
            instance = factory();
        return instance;
    }

    Factories m_factories;
    QUrl m_brandMarkUrl;
    bool m_firstFrameShown = false;
    AppSettings *m_settings = nullptr;
    AppNavigationState *m_navigation = nullptr;
    OperationHistorySource *m_operationHistory = nullptr;
    SystemHealthDashboardViewModel *m_healthDashboard = nullptr;
    SystemNotificationDelivery *m_notificationDelivery = nullptr;
    std::shared_ptr<NativeSpaceAnalysisDirectoryChooser> m_spaceAnalysisChooser;
    SpaceAnalysisScopeViewModel *m_spaceAnalysisScope = nullptr;
    SpaceAnalysisResultsViewModel *m_spaceAnalysisResults = nullptr;
    SpaceAnalysisTrashViewModel *m_spaceAnalysisTrash = nullptr;
    OnboardingViewModel *m_onboarding = nullptr;
    PermissionStatusViewModel *m_permissionStatus = nullptr;
    SpaceChangeHistoryStore *m_spaceChangeHistory = nullptr;
};
