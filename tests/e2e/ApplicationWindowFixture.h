#pragma once

#include "FileTreeBuilder.h"
#include "InjectedApplicationActivation.h"
#include "InjectedSystemSettingsOpener.h"
#include "MireluneApp.h"
#include "PrivateSessionBus.h"
#include "TemporaryHome.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

class CleanupViewModel;
class QQuickItem;
class QQuickWindow;

// The whole application over a temporary home with files in the four cleanup places: the real main
// window, the real scanner, the real Trash executor and the home's own Trash. Any QML warning fails
// the test.
class ApplicationWindowFixture : public ::testing::Test
{
protected:
    // The home's session bus is none unless `sessionBusAddress` names one of the test's own.
    explicit ApplicationWindowFixture(
        TemporaryHome::FirstRunGuide guide = TemporaryHome::FirstRunGuide::finished,
        const QString &sessionBusAddress = {})
        : m_home(sessionBusAddress, guide)
    {
    }

    void SetUp() override;
    // The platform services the application is built with; the live ones unless a test says.
    virtual MireluneApp::PlatformServices platformServices() { return {}; }
    // Runs once the application is built, before it starts and opens its window.
    virtual void beforeStart() {}
    void TearDown() override;

    QQuickWindow *window() const { return m_app->mainWindow(); }
    QQuickItem *item(const QString &name) const;
    QQuickItem *item(const char *name) const { return item(QString::fromLatin1(name)); }
    QQuickItem *itemIn(const char *container, const char *name) const;
    bool waitForItem(const char *name) const;
    // Waits until the item is gone or hidden, such as the content of a popup that closes. Offscreen,
    // nothing but a new frame moves an exit transition on, so the wait asks for frames.
    bool waitUntilHidden(const char *name) const;
    void click(QQuickItem *target);
    // Whether the popup holding `inside` has finished growing into place: a click while it still
    // scales up can land beside a small target on a busy machine.
    static bool popupHasSettled(QQuickItem *inside);
    // Waits until the popup holding `inside` has settled. Offscreen, as for an exit, nothing but a new
    // frame moves an entrance on, so the wait asks for frames.
    bool waitUntilPopupSettled(QQuickItem *inside) const;
    // The popup (the item right below the window's overlay) that holds `inside`; none when it lies in
    // no popup.
    static QQuickItem *popupHolding(QQuickItem *inside);
    // The tick box of the review sheet's row that shows `path`.
    QQuickItem *checkBoxOfCandidate(const QString &path) const;
    // Scrolls the page so that `target` is in view.
    void reveal(QQuickItem *target);
    // Waits until the main window has drawn a frame from now on: the window lays out what changed
    // (scrolled, resized, shown) before it draws, so a click then lands where the frame shows.
    bool waitForFrame() const;
    // Waits until the screen has settled: the health figures shown have landed and every shown window
    // has stopped drawing. The application draws only when something changes, so a still window has
    // ended its entrances, transitions and scrolling. False when one keeps drawing, such as while a
    // busy indicator turns.
    bool waitUntilSettled() const;
    // Whether the health figures on screen, if any, have landed.
    bool healthFiguresLanded() const;
    // Saves a picture of the window (the main window unless named) once the screen has settled.
    void savePicture(const QString &name);
    void savePicture(QQuickWindow *shown, const QString &name);
    // A fresh render of the window's scene, popups included, over the window's colour; null when no
    // render came.
    static QImage renderScene(QQuickWindow *shown);
    // What runs in the shown windows (animations, timers, busy indicators), to say why a screen does
    // not settle.
    static QStringList runningAnimations();
    // Presses Tab until the focus comes back to the first stop (at most `maxSteps` presses) and gives
    // the label of every stop in order; `stops` may already hold the label of where the focus starts.
    // `atStop` looks at each stop the walk reaches.
    QStringList tabRound(QStringList stops, int maxSteps, const std::function<QString(QQuickItem *)> &labelOf,
                         const std::function<void(QQuickItem *, const QString &)> &atStop = {});
    CleanupViewModel *viewModel() const;
    QString pageKey() const;
    // Opens the cleanup section and scans; returns when the results are shown.
    void scanToResults();
    // On the cleanup results: ticks the first row; returns when the plan's actions (`button`, the
    // export or the move to the Trash) can be pressed.
    void tickFirstResultRow(const char *button = "exportPlanButton");
    // On the cleanup results: ticks the first row and presses the export of the plan; returns when the
    // own save panel (no desktop portal answers in the tests) has grown into place.
    void openPlanSavePanel();

    TemporaryHome m_home;
    std::optional<FileTreeBuilder> m_caches;
    std::unique_ptr<MireluneApp> m_app;
    QStringList m_warnings;
    QtMessageHandler m_previousHandler = nullptr;
};

// The application with a session bus of the test's own, so that notifications are a permission never
// asked for, and the application's activation and a settings opener that refuses every address as
// doubles.
class InjectedServicesWindowFixture : public ApplicationWindowFixture
{
protected:
    using ApplicationWindowFixture::ApplicationWindowFixture;

    MireluneApp::PlatformServices platformServices() override
    {
        MireluneApp::PlatformServices services;
        services.sessionBus = [this] {
            return m_bus.connect(QStringLiteral("injected-services-e2e-session"));
        };
        services.activation = m_activation;
        services.settingsOpener = m_opener;
        return services;
    }

    QString text(const char *name) const;

    PrivateSessionBus m_bus;
    std::shared_ptr<InjectedApplicationActivation> m_activation =
        std::make_shared<InjectedApplicationActivation>();
    std::shared_ptr<InjectedSystemSettingsOpener> m_opener =
        std::make_shared<InjectedSystemSettingsOpener>(false);
};
