#include "AppLogging.h"
#include "ApplicationBundle.h"
#include "ApplicationLocale.h"
#include "FirstFrameReport.h"
#include "MireluneApp.h"
#include "SingleInstance.h"
#include "UpdateRelaunchGate.h"

#include <QApplication>
#include <QFont>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdlib>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Mirelune_StylePlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_Cleanup_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_Cleanup_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_Cleanup_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_AppModelPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_AppPlugin)

int main(int argc, char *argv[])
{
    // The updater's check run of a new build ends here, having loaded everything the program links.
    const std::vector<std::string> arguments(argv, argv + argc);
    if (UpdateRelaunchGate::isCheckRun(arguments))
        return 0;
    // The bundle this process runs from, resolved once: after an update replaces the folder, the
    // executable's own path names the old bundle's new place, so nothing reads it again.
    const ApplicationBundle bundle = ApplicationBundle::main();
    // The updater's relaunch gate decides first, before any Qt object, store or window exists.
    if (!UpdateRelaunchGate::enter(arguments, bundle))
        std::exit(64);
    // The start-up bench's report of the first frame; inert unless the bench asked for it.
    FirstFrameReport firstFrame = FirstFrameReport::fromEnvironment();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirelune"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mire Lune"));
    QApplication::setApplicationVersion(QStringLiteral(MIRELUNE_VERSION));
    // Chinese numbers, dates and Qt controls, whatever the system's locale.
    ApplicationLocale::install();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 13));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // One copy per session: a later launch hands its request to the running copy before any store
    // exists, so two copies never keep separate caches of the same history and rules.
    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Claim::first:
        break;
    case SingleInstance::Claim::handedOver:
        return 0;
    case SingleInstance::Claim::unanswered:
        qCWarning(lcApp, "Another copy of Mirelune is running but does not answer; this launch ends.");
        return 1;
    }

    MireluneApp::PlatformServices services;
    services.bundle = bundle;
    MireluneApp app(std::move(services));
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [&app] {
        qCInfo(lcApp, "Main window shown at a later launch's request.");
        app.openWindow(QStringLiteral("main"));
    });
    QObject::connect(&app, &MireluneApp::mainWindowCreated, &app,
                     [&firstFrame](QQuickWindow *window) { firstFrame.watch(window); });
    app.start();
    return QApplication::exec();
}
