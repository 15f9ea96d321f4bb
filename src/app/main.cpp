#include "AppLogging.h"
#include "ApplicationBundle.h"
#include "ApplicationLocale.h"
#include "FirstFrameReport.h"
#include "MireluneApp.h"
#include "QuickBackendChoice.h"
#include "QuickPreparation.h"
#include "ReleaseInfo.h"
#include "SingleInstance.h"
#include "SystemHealthDashboardViewModel.h"
#include "UpdateFaultHooks.h"
#include "UpdateLaunchStart.h"
#include "UpdateRelaunchGate.h"
#include "UpdateRelaunchWatch.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QMessageBox>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Mirelune_StylePlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_Cleanup_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_Cleanup_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_Cleanup_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_AppModelPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_AppPlugin)

namespace {

// The main window's content is complete once the overview, loaded after the first frame, shows the
// score and cards of its first sampling pass. Only while the start-up bench asks for a report.
void watchOverviewCompletion(FirstFrameReport &report, MireluneApp &app, QQuickWindow *window)
{
    if (!report.isActive())
        return;
    const auto watchCards = [&report, &app, window] {
        SystemHealthDashboardViewModel *health = app.healthDashboard();
        const auto cardsShown = [&report, health] {
            if (!health->evidenceCards().isEmpty())
                report.markComplete();
        };
        QObject::connect(health, &SystemHealthDashboardViewModel::evidenceCardsChanged, window, cardsShown);
    };
    QObject::connect(app.environment(), &AppEnvironment::firstFrameShownChanged, window, watchCards);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv, argv + argc);
    // The old build's watch over a relaunched new build: no window, store, claim or network.
    if (UpdateRelaunchWatch::isWatchRun(arguments))
        return UpdateRelaunchWatch::run(arguments);
    // The updater's check run of a new build: it starts as far as the main window's first frame, in
    // the throwaway home the updater gives it, claims nothing, touches no bundle, and ends with 0
    // from there only.
    const bool checkRun = UpdateRelaunchGate::isCheckRun(arguments);
    // The bundle this process runs from, resolved once: after an update replaces the folder, the
    // executable's own path names the old bundle's new place, so nothing reads it again.
    const ApplicationBundle bundle = ApplicationBundle::main();
    if (!checkRun) {
        // Before anything that could crash: a start of an update's new build is counted, and a start
        // that undoes an update (the new build's start past its count of failed starts, a start of
        // the backup whose new build never became ready) starts the old build from the installed
        // path instead.
        if (const std::optional<UpdateLaunchStart::Restart> restart = UpdateLaunchStart::restartInstead(
                arguments, bundle, StandardLocations::live(), QDateTime::currentDateTimeUtc())) {
            UpdateLaunchStart::exec(*restart);
            qCWarning(lcApp, "The restored build could not be started from the installed path.");
            return 1;
        }
        // The updater's relaunch gate decides next, before any Qt object, store or window exists. A
        // refused relaunch never owned the home: its count is taken back.
        if (!UpdateRelaunchGate::enter(arguments, bundle)) {
            UpdateLaunchStart::withdrawCount(bundle);
            std::exit(64);
        }
        UpdateFaultHooks::afterRelaunchGate(arguments, ReleaseInfo::current(bundle).buildNumberInt());
        // Started by a watch that undid an update: the About page says so.
        if (UpdateRelaunchWatch::isRestoredStart(arguments))
            UpdateRelaunchWatch::noteRestoredStart();
    }
    // The start-up bench's report of the first frame; inert unless the bench asked for it.
    FirstFrameReport firstFrame = FirstFrameReport::fromEnvironment();

    // A start that cannot open a display ends in Qt's fatal message; it did not fail as a build.
    std::optional<UpdateLaunchStart::DisplayOpening> displayOpening;
    if (!checkRun)
        displayOpening.emplace(bundle);
    QApplication application(argc, argv);
    displayOpening.reset();
    QApplication::setApplicationName(QStringLiteral("Mirelune"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mire Lune"));
    QApplication::setApplicationVersion(QStringLiteral(MIRELUNE_VERSION));
    // Chinese numbers, dates and Qt controls, whatever the system's locale.
    ApplicationLocale::install();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 13));
    QuickPreparation::prepare();

    // One copy per home: a later launch hands its request to the running copy before any store
    // exists, so two copies never keep separate caches of the same history and rules. One that
    // cannot reach the running copy says so and ends. A launch that does not own the home takes its
    // count as a start of an update's new build back before it ends: it did not fail.
    SingleInstance instance;
    const SingleInstance::Claim claim = checkRun ? SingleInstance::Claim::first : instance.claim();
    if (claim != SingleInstance::Claim::first)
        UpdateLaunchStart::withdrawCount(bundle);
    switch (claim) {
    case SingleInstance::Claim::first:
        break;
    case SingleInstance::Claim::handedOver:
        return 0;
    case SingleInstance::Claim::unanswered:
    case SingleInstance::Claim::heldElsewhere:
        qCWarning(lcApp, "Another copy of Mirelune runs on this home and cannot be reached; this launch ends.");
        QMessageBox::warning(nullptr, QApplication::applicationDisplayName(),
                             SingleInstance::unreachableMessage(claim));
        return 1;
    case SingleInstance::Claim::homeLockUnavailable:
        qCWarning(lcApp, "The home's instance lock cannot be taken; this launch ends.");
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), instance.homeLockFailureMessage());
        return 1;
    }
    // This copy owns the home: an undo of an update that is still to be told is logged, and the
    // About page says so.
    if (!checkRun)
        UpdateLaunchStart::tellWhatWasUndone(bundle, StandardLocations::live(), QDateTime::currentDateTimeUtc());

    // Before any window: where OpenGL is a software rasterizer, Qt Quick draws with its software backend.
    QuickBackendChoice::apply();
    MireluneApp::PlatformServices services;
    services.bundle = bundle;
    services.finishesUpdates = !checkRun;
    MireluneApp app(std::move(services));
    if (checkRun) {
        const std::optional<qint64> build = ReleaseInfo::current(bundle).buildNumberInt();
        QObject::connect(&app, &MireluneApp::mainWindowCreated, &app, [build](QQuickWindow *) {
            UpdateFaultHooks::whileOpeningTheWindowOfACheckRun(build);
        });
        // Nothing after the first frame is the check's: the process ends at once.
        QObject::connect(app.environment(), &AppEnvironment::firstFrameShownChanged, &app,
                         [] { std::_Exit(0); });
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [&app] {
        qCInfo(lcApp, "Main window shown at a later launch's request.");
        app.openWindow(QStringLiteral("main"));
    });
    QObject::connect(&app, &MireluneApp::mainWindowCreated, &app, [&firstFrame, &app](QQuickWindow *window) {
        firstFrame.watch(window, FirstFrameReport::Completion::later);
        watchOverviewCompletion(firstFrame, app, window);
    });
    app.start();
    return QApplication::exec();
}
