/*
 * Composes the running application: one object owns the QML engine, the stores and models that the
 * screens share, the tray icon and the windows. Construction builds the stores and hands the
 * environment a set of callbacks, most of which lead back to accessors here that create a model on
 * first request and keep it. start() then puts up the tray and the main window, and tray signals
 * and QML requests both end in openWindow(), toggleMenuBarPanel() or openTrayMenu(). Window slots
 * are guarded pointers that become null when their window is destroyed, which is how a later
 * request knows to build a new one.
 */
#include "MireluneApp.h"

#include "AccessibilityPreferences.h"
#include "ApplicationBundle.h"
#include "BrandMarkImageProvider.h"
#include "CleanupOperationHistoryAdapter.h"
#include "UninstallOperationHistoryAdapter.h"
#include "ControlAccessibleInterface.h"
#include "ReturnKeyPress.h"
#include "TextAccessibility.h"
#include "DBusNotificationAuthorizationCenter.h"
#include "DesktopReduceMotion.h"
#include "DesktopSystemSettingsOpener.h"
#include "FileIgnoreRuleRepository.h"
#include "FileKeyValueStore.h"
#include "FileSystemHealthDocumentAccess.h"
#include "OnboardingViewModel.h"
#include "PermissionStatusViewModel.h"
#include "Symbols.h"
#include "SystemApplicationActivation.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthIndicatorReader.h"
#include "SystemHealthSampler.h"
#include "SystemNotificationDelivery.h"
#include "SystemPermissionProbe.h"
#include "TrayIcon.h"
#include "TrayPanelPlacement.h"
#include "UserDefaultsOnboardingCompletionStore.h"
#include "UserDefaultsSystemHealthReminderPreferenceStore.h"
#include "UserNotificationScheduler.h"
#include "WorkspaceFileManagerRevealer.h"
#include "WorkspaceTrashOpener.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>
#include <QThreadPool>

MireluneApp::MireluneApp(QObject *parent) : MireluneApp(PlatformServices{}, parent) {}

// Creates no window, so what the engine needs (import path, image provider, environment singleton)
// is in place before the first QML is compiled. The order inside matters too: the stores exist
// before the environment whose callbacks return them.
MireluneApp::MireluneApp(PlatformServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // Just the services the caller left empty are filled in, so each can be replaced on its own,
    // and the callbacks below can use these three without a null check.
    if (!m_services.settingsOpener)
        m_services.settingsOpener = std::make_shared<DesktopSystemSettingsOpener>();
    if (!m_services.activation)
        m_services.activation = std::make_shared<SystemApplicationActivation>();
    if (!m_services.updateServices)
        m_services.updateServices = [](const ApplicationBundle &bundle) { return UpdateFlowServices::live(bundle); };
    // An empty path switches the mark off in both places that use it: markUrl() then gives an
    // empty address, and no image provider is registered below.
    const QString brandMark = m_services.bundle.resourcePath(QStringLiteral("BrandMark"), QStringLiteral("svg"));

    // One store stands behind the history pages and both adapters below, so finished cleanup and
    // uninstall runs are recorded in the same history that the pages read.
    m_operationHistoryStore = std::make_shared<OperationHistoryStore>(
        OperationHistoryPaths::standard(), OperationHistoryStore::standardMaximumEntryCount,
        std::make_shared<LocalOperationHistoryFileAccess>());
    m_operationHistory =
        new OperationHistorySource(m_operationHistoryStore, std::make_shared<WorkspaceTrashOpener>(), this);
    m_spaceChangeHistory = new SpaceChangeHistoryStore(std::make_shared<LocalSpaceChangeFileAccess>(),
                                                       std::make_shared<SystemSpaceChangeRandomSource>(),
                                                       SpaceChangeStoragePaths::in(), systemClock(), this);
    // Unlike the two objects above, the list gets no QObject parent. It goes with this object's
    // members, after the destructor body has deleted the environment whose models read it.
    m_ignoreList = std::make_unique<IgnoreListStore>(std::make_shared<FileIgnoreRuleRepository>(),
                                                     QList<IgnoreRule>{}, true);
    m_cleanupHistory = std::make_shared<CleanupOperationHistoryAdapter>(m_operationHistoryStore);
    m_uninstallHistory = std::make_shared<UninstallOperationHistoryAdapter>(m_operationHistoryStore);
    // The callbacks run when the environment asks, not here, so listing healthDashboard() or
    // onboarding() builds nothing yet. They capture this, which holds because the environment is
    // deleted in the destructor. The relauncher is the exception: it is copied now, so a later
    // change to m_services would not reach it. Designated initialisers must follow the order of
    // the fields in Factories; a new entry goes at the matching place.
    m_environment = new AppEnvironment({.settings = [this] { return settings(); },
                                        .navigation = [this] { return navigation(); },
                                        .operationHistory = [this] { return m_operationHistory; },
                                        .ignoreList = [this] { return m_ignoreList.get(); },
                                        .cleanupHistory = [this] { return m_cleanupHistory; },
                                        .healthDashboard = [this] { return healthDashboard(); },
                                        .notificationDelivery = [this] { return notificationDelivery(); },
                                        .onboarding = [this] { return onboarding(); },
                                        .permissionStatus = [this] { return permissionStatus(); },
                                        .activation = [this] { return m_services.activation; },
                                        .settingsOpener = [this] { return m_services.settingsOpener; },
                                        .updateServices =
                                            [this] { return m_services.updateServices(m_services.bundle); },
                                        .updateRelauncher = m_services.updateRelauncher,
                                        .spaceChangeHistory = [this] { return m_spaceChangeHistory; },
                                        .uninstallHistory = [this] { return m_uninstallHistory; },
                                        .permissionProbe = [this] { return permissionProbe(); },
                                        .revealer =
                                            [this] {
                                                // Makes a new revealer at each call; the session bus
                                                // is first asked for here, not at start-up.
                                                return makeWorkspaceFileManagerRevealer(m_services.sessionBus());
                                            }},
                                       BrandMarkImageProvider::markUrl(brandMark), this);
    // Has to precede the first createWindow(), whose QML begins with an import that the engine
    // must resolve.
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine takes ownership of the provider, so it is neither kept nor deleted here.
    if (!brandMark.isEmpty())
        m_engine.addImageProvider(QLatin1String(BrandMarkImageProvider::providerId), new BrandMarkImageProvider(brandMark));
    AppEnvironment::install(&m_engine, m_environment);
    connect(m_environment, &AppEnvironment::windowRequested, this, &MireluneApp::openWindow);
    // Queued, so the QML handler that asked to quit returns before the application begins to shut
    // down.
    connect(m_environment, &AppEnvironment::quitRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    Symbols::registerFont();
    // Reduce Motion follows the desktop's animation switch; Reduce Transparency has no desktop source.
    auto *desktopMotion = new DesktopReduceMotion(m_services.sessionBus(), this);
    connect(desktopMotion, &DesktopReduceMotion::reduceMotionChanged, AccessibilityPreferences::instance(),
            &AccessibilityPreferences::setReduceMotion);
    ControlAccessibleInterface::install();
    ReturnKeyPress::install();
    TextAccessibility::install();
}

// Both deletions are explicit because the default order would be wrong: members such as the ignore
// list go first and QObject children, the environment among them, last. A slot whose window is
// already gone reads null, and deleting null does nothing. Deleting the environment also takes it
// off this object's list of children, so it is not deleted twice.
MireluneApp::~MireluneApp()
{
    // Windows go before the models they show.
    for (QQuickWindow *window :
         {m_mainWindow.data(), m_aboutWindow.data(), m_settingsWindow.data(), m_menuBarPanel.data()})
        delete window;
    // The app-wide models the environment built (the space-analysis results read the ignore list)
    // go before the stores they read.
    delete m_environment;
}

// Also creates m_userDefaults, the key-value store that the reminder, notification and onboarding
// code shares. Accessors that use that store call this first for that effect and ignore the
// result; without the call they could pass on a null pointer.
AppSettings *MireluneApp::settings()
{
    if (!m_settings) {
        m_userDefaults = std::make_shared<FileKeyValueStore>();
        m_settings = std::make_unique<AppSettings>(m_userDefaults);
    }
    return m_settings.get();
}

AppNavigationState *MireluneApp::navigation()
{
    if (!m_navigation)
        m_navigation = std::make_unique<AppNavigationState>();
    return m_navigation.get();
}

SystemHealthDashboardViewModel *MireluneApp::healthDashboard()
{
    if (!m_healthDashboard) {
        settings(); // the reminder choices live in the user defaults
        std::shared_ptr<HealthIndicatorReading> indicators = m_services.healthIndicators;
        // A reader supplied by the caller replaces the live one, and then the system bus is never
        // asked for here. Whichever it is, the same object serves the sampler and the low-power
        // callback below, which holds a share of it and so keeps it alive.
        if (!indicators) {
            indicators = std::make_shared<SystemHealthIndicatorReader>(
                QStringLiteral("/proc"), QStringLiteral("/sys"), SystemHealthIndicatorReader::liveHomeFolder(),
                SystemHealthIndicatorReader::liveInterfaces(), m_services.systemBus());
        }
        // The trend document is read on the trend store's worker, not here.
        m_healthDashboard = new SystemHealthDashboardViewModel(
            std::make_shared<SystemHealthSampler>(indicators),
            std::make_shared<SystemHealthTrendStore>(std::make_shared<FileSystemHealthDocumentAccess>()),
            std::make_shared<SystemHealthReminderEngine>(
                std::make_shared<UserDefaultsSystemHealthReminderPreferenceStore>(*m_userDefaults, this)),
            m_services.activation, [indicators] { return indicators->lastLowPowerMode(); }, timerLoopSleep(),
            this);
    }
    return m_healthDashboard;
}

SystemNotificationDelivery *MireluneApp::notificationDelivery()
{
    if (!m_notificationDelivery) {
        m_notificationDelivery = new SystemNotificationDelivery(
            std::make_shared<UserNotificationScheduler>(notificationCenter()), this);
    }
    return m_notificationDelivery;
}

// The delivery, the main window's permission model and each permission probe all get this one
// center, so they do not each work through a separate one over the same stored permission.
std::shared_ptr<NotificationAuthorizationCenter> MireluneApp::notificationCenter()
{
    if (!m_notificationCenter) {
        settings(); // the notification permission is recorded in the user defaults
        m_notificationCenter =
            std::make_shared<DBusNotificationAuthorizationCenter>(m_userDefaults, m_services.sessionBus());
    }
    return m_notificationCenter;
}

OnboardingViewModel *MireluneApp::onboarding()
{
    if (!m_onboarding) {
        settings(); // the completion record lives in the user defaults
        m_onboarding = new OnboardingViewModel(
            std::make_shared<UserDefaultsOnboardingCompletionStore>(m_userDefaults), this);
    }
    return m_onboarding;
}

// A new probe for each caller, while the center beneath it stays shared. permissionStatus() makes
// its own probe and keeps the model built on it.
std::shared_ptr<PermissionStatusProbing> MireluneApp::permissionProbe()
{
    return std::make_shared<SystemPermissionProbe>(notificationCenter());
}

PermissionStatusViewModel *MireluneApp::permissionStatus()
{
    if (!m_permissionStatus)
        m_permissionStatus = new PermissionStatusViewModel(
            std::make_shared<SystemPermissionProbe>(notificationCenter()), systemClock(), this);
    return m_permissionStatus;
}

// Whether the tray exists is settled before the main window opens, because it decides whether
// closing the last window ends the application. Without a tray, Qt's default of quitting stays in
// force.
void MireluneApp::start()
{
    // A copy, so the job on the pool thread below uses neither m_services nor this object.
    const ApplicationBundle bundle = m_services.bundle;
    if (TrayIcon::isAvailable()) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        m_tray =
            new TrayIcon(bundle.resourcePath(QStringLiteral("MenuBarSymbol"), QStringLiteral("svg")), this);
        connect(m_tray, &TrayIcon::panelToggleRequested, this, &MireluneApp::toggleMenuBarPanel);
        connect(m_tray, &TrayIcon::aboutRequested, this, [this] { openWindow(QStringLiteral("about")); });
        connect(m_tray, &TrayIcon::settingsRequested, this,
                [this] { openWindow(QStringLiteral("settings")); });
        connect(m_tray, &TrayIcon::quitRequested, qApp, &QCoreApplication::quit);
        connect(m_tray, &TrayIcon::menuRequested, this, &MireluneApp::openTrayMenu);
    }
    // Without a tray nothing could bring a closed main window back, so closing it quits.
    openWindow(QStringLiteral("main"));
    // This copy has started and reached ready: an update it is the new build of is finished (its
    // backup goes), an interrupted one undone. Deleting a bundle takes a while, so it runs apart.
    if (m_services.finishesUpdates) {
        QThreadPool::globalInstance()->start([bundle] {
            UpdateFlowModel::finishAtLaunch(bundle, StandardLocations::live(),
                                            QDateTime::currentDateTimeUtc());
        });
    }
}

// Compiles a two-line document that instantiates the named type, for example "import Mirelune.App"
// followed by "AboutWindow {}". The caller owns the result and must handle null, which is returned
// after a warning when the QML fails or its root is not a window.
QQuickWindow *MireluneApp::createWindow(const QString &typeName)
{
    QQmlComponent component(&m_engine);
    component.setData("import Mirelune.App\n" + typeName.toUtf8() + " {}\n", QUrl());
    QObject *object = component.create();
    auto *window = qobject_cast<QQuickWindow *>(object);
    // The cast gives null both when creation failed and when the root is some other type; in the
    // second case the object exists and is deleted below.
    if (!window) {
        qWarning("Mirelune: cannot create %s: %s", qPrintable(typeName), qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    // Keeps the JavaScript garbage collector from ever deleting the window; its life is ended from
    // C++ alone.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

// Opening is idempotent: a first "settings" builds the window, and a second while it is open
// brings the same one forward. An unknown identifier is ignored. The panel and the tray menu
// branch off early because they are placed and kept by rules of their own.
void MireluneApp::openWindow(const QString &identifier)
{
    // Points at the member itself rather than at its window, so the shared code below can store a
    // new window in the right one.
    QPointer<QQuickWindow> *slot = nullptr;
    QString typeName;
    if (identifier == u"main") {
        slot = &m_mainWindow;
        typeName = QStringLiteral("MainWindow");
    } else if (identifier == u"about") {
        slot = &m_aboutWindow;
        typeName = QStringLiteral("AboutWindow");
    } else if (identifier == u"settings") {
        slot = &m_settingsWindow;
        typeName = QStringLiteral("SettingsWindow");
    } else if (identifier == u"menuBarPanel") {
        toggleMenuBarPanel();
        return;
    } else if (identifier == u"trayMenu") {
        openTrayMenu();
        return;
    } else {
        return;
    }

    if (!*slot) {
        QQuickWindow *window = createWindow(typeName);
        if (!window)
            return;
        *slot = window;
        // A closed window is discarded with its screens; opening it again builds a new one over the
        // same app-wide models.
        connect(window, &QWindow::visibleChanged, this, [window](bool visible) {
            // Deferred, because the window is still emitting this signal and must not be destroyed
            // inside it.
            if (!visible)
                window->deleteLater();
        });
        if (identifier == u"main") {
            // The delivery follows the reminders from the first frame on; a reopened window finds it
            // attached already.
            connect(
                window, &QQuickWindow::frameSwapped, this,
                [this] {
                    // May be the first use of both models, which keeps building them out of the
                    // time before the first frame. The single-shot flag leaves the connection
                    // automatic: when the render thread emits frameSwapped, this runs queued on
                    // the thread of this object.
                    notificationDelivery()->attach(healthDashboard());
                    m_environment->markFirstFrameShown();
                },
                Qt::SingleShotConnection);
            // Emitted before show(), so a directly connected listener can still watch the first
            // frame. It must be connected before start(), and it hears again of a main window
            // rebuilt after closing.
            Q_EMIT mainWindowCreated(window);
        }
    }
    QQuickWindow *window = *slot;
    // Clears the minimised flag alone, so a window that was both maximised and minimised comes
    // back maximised.
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

// Closing merely hides the panel: no handler here discards it, so the next toggle shows the same
// window again.
void MireluneApp::toggleMenuBarPanel()
{
    if (m_menuBarPanel && m_menuBarPanel->isVisible()) {
        m_menuBarPanel->close();
        return;
    }
    if (!m_menuBarPanel) {
        m_menuBarPanel = createWindow(QStringLiteral("MenuBarPanelWindow"));
        if (!m_menuBarPanel)
            return;
    }
    // Repeated at every showing, since the icon or pointer may have moved, and done before show()
    // so the panel does not appear elsewhere first.
    placeMenuBarPanel(m_menuBarPanel);
    m_menuBarPanel->show();
    m_menuBarPanel->requestActivate();
}

namespace {

// The area free for windows on the screen holding `point` (the primary screen when none does).
QRect availableAreaAt(const QPoint &point)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}

} // namespace

// Hiding the menu discards it, as with the ordinary windows, so a later opening normally builds a
// new one. It has to exist before its position is worked out, which needs its width and height.
void MireluneApp::openTrayMenu()
{
    if (!m_trayMenu) {
        m_trayMenu = createWindow(QStringLiteral("TrayMenuWindow"));
        if (!m_trayMenu)
            return;
        QQuickWindow *menu = m_trayMenu;
        connect(menu, &QWindow::visibleChanged, this, [menu](bool visible) {
            if (!visible)
                menu->deleteLater();
        });
    }
    const QPoint point = QCursor::pos();
    const QRect area = availableAreaAt(point);
    // Beside the pointer, turned up or left where the screen ends.
    const int x =
        point.x() + m_trayMenu->width() <= area.right() ? point.x() : point.x() - m_trayMenu->width();
    const int y =
        point.y() + m_trayMenu->height() <= area.bottom() ? point.y() : point.y() - m_trayMenu->height();
    // With the pointer at x 1900, a menu 200 wide and an area ending at 1919, 2100 does not fit,
    // so x turns to 1700. Turning can overshoot in a narrow area: pointer at 100, right edge at
    // 250, gives -100, which is raised here to the area's left edge. The same holds for y and the
    // top.
    m_trayMenu->setPosition(std::max(x, area.left()), std::max(y, area.top()));
    m_trayMenu->show();
    m_trayMenu->raise();
    m_trayMenu->requestActivate();
}

void MireluneApp::placeMenuBarPanel(QQuickWindow *panel) const
{
    // Beside the icon; where the host does not say where its icon is, beside the pointer that
    // clicked it.
    const QRect trayIcon = m_tray ? m_tray->geometry() : QRect();
    const QRect anchor = trayIcon.isValid() ? trayIcon : QRect(QCursor::pos(), QSize(1, 1));
    // The centre of the anchor picks the screen, so with several screens the panel is fitted to
    // the one that holds the icon.
    panel->setPosition(TrayPanelPlacement::topLeft(anchor, availableAreaAt(anchor.center()), panel->size()));
}
