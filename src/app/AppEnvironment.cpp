/*
 * Supplies QML with the application's models and services, and is the one place where they are
 * wired together. An environment is registered for an engine before any QML loads, and the
 * engine's singleton lookup then finds it in a table shared by the whole process. The accessors
 * hand out objects that pages share, several of them built on first use, while the create
 * functions build a new object on each call for the owner they are given. What goes to QML is
 * marked as owned by C++, so that the JavaScript collector does not delete it. Missing optional
 * factories show up as null or as a live default.
 */
#include "AppEnvironment.h"

#include "CandidateFileActionCoordinator.h"
#include "DesktopAccessibilityAnnouncer.h"
#include "DiskScanner.h"
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "NativeSpaceAnalysisDirectoryChooser.h"
#include "SpaceAnalysisScanner.h"
#include "SpaceAnalysisScopeValidator.h"
#include "SpaceAnalysisTrashExecutor.h"
#include "SpaceCleanupPermissionHost.h"
#include "StandardLocations.h"
#include "SystemHealthReminderSettingsServices.h"
#include "SystemTrashMover.h"
#include "TrashCleanupExecutor.h"
#include "WorkspaceFileManagerRevealer.h"

#include <QHash>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {

// A static inside the function is built on first use, so it does not depend on the order in which
// globals are initialised. The guarded pointers turn to null when an environment is destroyed, so
// a leftover entry cannot dangle.
QHash<QQmlEngine *, QPointer<AppEnvironment>> &installed()
{
    static QHash<QQmlEngine *, QPointer<AppEnvironment>> environments;
    return environments;
}

// The re-check the reminder section of a settings page awaits; nothing once the page's model has gone.
QCoro::Task<> refreshPagePermissions(QPointer<PermissionStatusViewModel> permissions)
{
    // The pointer is a parameter taken by value, so the coroutine keeps its own guarded copy. A
    // model that went away before the call makes the task finish at once.
    if (!permissions)
        co_return;
    QCoro::Task<> refreshing = permissions->refresh();
    co_await refreshing;
}

} // namespace

AppEnvironment::AppEnvironment(Factories factories, QUrl brandMarkUrl, QObject *parent)
    : QObject(parent), m_factories(std::move(factories)), m_brandMarkUrl(std::move(brandMarkUrl))
{
}

// Must run before the engine loads QML that uses the singleton. A second call for the same engine
// replaces the earlier environment.
void AppEnvironment::install(QQmlEngine *engine, AppEnvironment *environment)
{
    installed().insert(engine, environment);
    // The entry goes with the engine, so a later engine at the same address does not inherit it.
    // With the environment as context the connection ends if the environment dies first; the
    // engine pointer serves only as a key and is not dereferenced.
    QObject::connect(engine, &QObject::destroyed, environment, [engine] { installed().remove(engine); });
}

// The factory function that the QML engine calls for a singleton type. An engine that was not
// installed looks up as null, which the assertion reports in debug builds.
AppEnvironment *AppEnvironment::create(QQmlEngine *engine, QJSEngine *)
{
    AppEnvironment *environment = installed().value(engine);
    Q_ASSERT_X(environment, "AppEnvironment", "install an environment before loading QML");
    // The engine would otherwise take ownership of the singleton and delete it at its own end,
    // although the environment belongs to the code that installed it.
    QJSEngine::setObjectOwnership(environment, QJSEngine::CppOwnership);
    return environment;
}

// Without a factory this is null, as with the other optional accessors, so QML that uses it has to
// allow for that.
AppSettings *AppEnvironment::settings()
{
    return m_factories.settings ? built(m_settings, m_factories.settings) : nullptr;
}

AppNavigationState *AppEnvironment::navigation()
{
    // The factory is passed on unchecked, unlike the optional ones, so a navigation factory is
    // expected in each set of factories.
    return built(m_navigation, m_factories.navigation);
}

OperationHistorySource *AppEnvironment::operationHistory()
{
    return m_factories.operationHistory ? built(m_operationHistory, m_factories.operationHistory) : nullptr;
}

SystemHealthDashboardViewModel *AppEnvironment::healthDashboard()
{
    return m_factories.healthDashboard ? built(m_healthDashboard, m_factories.healthDashboard) : nullptr;
}

SystemNotificationDelivery *AppEnvironment::notificationDelivery()
{
    return m_factories.notificationDelivery ? built(m_notificationDelivery, m_factories.notificationDelivery)
                                            : nullptr;
}

// The chooser has no QObject parent because shared pointers own it, here and in the scope model. A
// parent would delete it a second time.
QObject *AppEnvironment::spaceAnalysisDirectoryChooser()
{
    if (!m_spaceAnalysisChooser) {
        // Shared with the scope model, which asks it; the page answers it.
        m_spaceAnalysisChooser = std::make_shared<NativeSpaceAnalysisDirectoryChooser>();
        QJSEngine::setObjectOwnership(m_spaceAnalysisChooser.get(), QJSEngine::CppOwnership);
    }
    return m_spaceAnalysisChooser.get();
}

SpaceAnalysisScopeViewModel *AppEnvironment::spaceAnalysisScope()
{
    if (!m_spaceAnalysisScope) {
        // Called for its side effect: it fills m_spaceAnalysisChooser, which is passed on below.
        // Without it, a scope model requested before the chooser would receive a null pointer.
        spaceAnalysisDirectoryChooser();
        m_spaceAnalysisScope = new SpaceAnalysisScopeViewModel(
            StandardLocations::live(), std::make_shared<SpaceAnalysisScopeValidator>(),
            m_spaceAnalysisChooser, std::make_shared<DesktopAccessibilityAnnouncer>(), {}, std::nullopt,
            this);
        QJSEngine::setObjectOwnership(m_spaceAnalysisScope, QJSEngine::CppOwnership);
    }
    return m_spaceAnalysisScope;
}

SpaceAnalysisResultsViewModel *AppEnvironment::spaceAnalysisResults()
{
    if (!m_spaceAnalysisResults) {
        SpaceAnalysisScanner::Options options;
        // Sets the minimum interval between progress reports to 0.1 seconds, which allows about
        // ten a second.
        options.progressMinimumInterval = std::chrono::duration<double>(0.1);
        m_spaceAnalysisResults = new SpaceAnalysisResultsViewModel(
            std::make_shared<SpaceAnalysisScanner>(std::move(options)), givenIgnoreList(), this);
        QJSEngine::setObjectOwnership(m_spaceAnalysisResults, QJSEngine::CppOwnership);
    }
    return m_spaceAnalysisResults;
}

// Built once and parented to the environment, so the trash model outlives the pages that use it.
SpaceAnalysisTrashViewModel *AppEnvironment::spaceAnalysisTrash()
{
    if (!m_spaceAnalysisTrash) {
        m_spaceAnalysisTrash = new SpaceAnalysisTrashViewModel(
            std::make_shared<SpaceAnalysisTrashExecutor>(std::make_shared<SystemTrashMover>()),
            givenIgnoreList(), systemClock(), this);
        QJSEngine::setObjectOwnership(m_spaceAnalysisTrash, QJSEngine::CppOwnership);
    }
    return m_spaceAnalysisTrash;
}

OnboardingViewModel *AppEnvironment::onboarding()
{
    return m_factories.onboarding ? built(m_onboarding, m_factories.onboarding) : nullptr;
}

PermissionStatusViewModel *AppEnvironment::permissionStatus()
{
    return m_factories.permissionStatus ? built(m_permissionStatus, m_factories.permissionStatus) : nullptr;
}

QObject *AppEnvironment::applicationActivation()
{
    return givenActivation().get();
}

// The store is kept after the first successful build. Without a factory the member stays null, and
// each call returns null.
SpaceChangeHistoryStore *AppEnvironment::spaceChangeHistory()
{
    if (!m_spaceChangeHistory && m_factories.spaceChangeHistory) {
        m_spaceChangeHistory = m_factories.spaceChangeHistory();
        QJSEngine::setObjectOwnership(m_spaceChangeHistory, QJSEngine::CppOwnership);
    }
    return m_spaceChangeHistory;
}

// The store may be null, so the ownership is set only when there is one.
IgnoreListStore *AppEnvironment::ignoreList()
{
    IgnoreListStore *store = givenIgnoreList();
    if (store)
        QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

// Opens nothing itself: the request goes out as a signal, and whoever is connected decides what
// the identifier stands for.
void AppEnvironment::openWindow(const QString &identifier)
{
    Q_EMIT windowRequested(identifier);
}

void AppEnvironment::quit()
{
    Q_EMIT quitRequested();
}

// Each call builds a new model, deleted with its owner. The history factory is required here,
// unlike the optional ones. The scanner and the executor get the same locations value, so what is
// scanned and what is moved to the trash rest on the same folders.
CleanupViewModel *AppEnvironment::createCleanupViewModel(QObject *owner)
{
    const StandardLocations locations = StandardLocations::live();
    Q_ASSERT(m_factories.cleanupHistory);
    std::shared_ptr<CleanupHistoryStoring> history = m_factories.cleanupHistory();
    auto *model = new CleanupViewModel(std::make_shared<DiskScanner>(locations), std::move(history),
                                       std::make_shared<TrashCleanupExecutor>(locations), givenIgnoreList(),
                                       systemClock(), owner);
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

// Without a revealer factory the coordinator gets the revealer of the workspace's file manager, so
// this works with an empty set of factories.
QObject *AppEnvironment::createCandidateFileActions(QObject *owner)
{
    auto *coordinator =
        new CandidateFileActionCoordinator(m_factories.revealer ? m_factories.revealer()
                                                                : makeWorkspaceFileManagerRevealer(),
                                           nullptr, nullptr, owner);
    QJSEngine::setObjectOwnership(coordinator, QJSEngine::CppOwnership);
    return coordinator;
}

UninstallerViewModel *AppEnvironment::createUninstallerViewModel(QObject *owner)
{
    Q_ASSERT(m_factories.uninstallHistory);
    IgnoreListStore *ignoreList = givenIgnoreList();
    // The model takes the list by reference and so cannot do without one. The substitute keeps its
    // rules in memory only and belongs to the same owner as the model.
    if (!ignoreList)
        ignoreList = new IgnoreListStore(std::make_shared<InMemoryIgnoreRuleRepository>(), {}, false, owner);
    auto *model = new UninstallerViewModel(m_factories.uninstallHistory(), *ignoreList, {}, owner);
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

QObject *AppEnvironment::createSpaceCleanupPermissionHost(QObject *owner)
{
    // Checked before anything else is built, so without a permission factory no results model is
    // created as a side effect. The host works on the shared permission and results models, not on
    // copies of its own.
    if (!permissionStatus())
        return nullptr;
    auto *host = new SpaceCleanupPermissionHost(permissionStatus(), spaceAnalysisResults(), givenActivation(),
                                                givenSettingsOpener(), owner);
    QJSEngine::setObjectOwnership(host, QJSEngine::CppOwnership);
    return host;
}

UpdateFlowModel *AppEnvironment::createUpdateFlowModel(QObject *owner)
{
    UpdateFlowServices services =
        m_factories.updateServices ? m_factories.updateServices() : UpdateFlowServices::live();
    // The relauncher and the log path are taken from the services before these are moved into the
    // model. Inside the constructor call the order of the arguments is not fixed, so they could be
    // read after the move.
    std::unique_ptr<UpdateRelaunching> relauncher = m_factories.updateRelauncher
                                                        ? m_factories.updateRelauncher(services.bundle)
                                                        : UpdateFlowModel::defaultRelauncher(services.bundle);
    const QString logPath = UpdateFlowModel::rollbackLogPath(services.locations);
    auto *model = new UpdateFlowModel(std::move(relauncher), logPath, true, std::move(services), owner);
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

// The page gets a permission model of its own, separate from the one permissionStatus() returns.
// The reminder services receive the same model, so a refresh they ask for shows up on the page.
// Without a probe factory both receive null.
SettingsPageServices *AppEnvironment::createSettingsPageServices(QObject *owner)
{
    PermissionStatusViewModel *permissions =
        m_factories.permissionProbe ? new PermissionStatusViewModel(m_factories.permissionProbe()) : nullptr;
    ApplicationActivation *activation = givenActivation().get();
    auto *services =
        new SettingsPageServices(permissions, createReminderSettingsServices(nullptr, permissions),
                                 givenSettingsOpener(), activation,
                                 std::make_shared<DesktopAccessibilityAnnouncer>(), owner);
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

// Without a permission model the refresh callback stays empty. With one, the callback holds a
// guarded pointer and not the raw one, because the reminder services may call it after the page's
// model has gone; the task then finishes without doing anything.
SystemHealthReminderSettingsServices *
AppEnvironment::createReminderSettingsServices(QObject *owner, PermissionStatusViewModel *permissionStatus)
{
    QPointer<PermissionStatusViewModel> permissions(permissionStatus);
    SystemHealthReminderSettingsServices::PermissionRefresh refresh;
    if (permissionStatus)
        refresh = [permissions] { return refreshPagePermissions(permissions); };
    auto *services = new SystemHealthReminderSettingsServices(givenSettingsOpener(), givenActivation().get(),
                                                              std::move(refresh), timerLoopSleep(), owner);
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

// Goes from false to true once; later calls change nothing and send no signal. The flag is set
// before the signal, so a handler that reads it already sees the new value.
void AppEnvironment::markFirstFrameShown()
{
    if (m_firstFrameShown)
        return;
    m_firstFrameShown = true;
    Q_EMIT firstFrameShownChanged();
}
