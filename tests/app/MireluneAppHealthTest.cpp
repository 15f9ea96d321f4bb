#include "InjectedApplicationActivation.h"
#include "InjectedSystemSettingsOpener.h"
#include "MireluneApp.h"
#include "PrivateSessionBus.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemNotificationDelivery.h"
#include "TemporaryHome.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The application over a temporary home and a session bus of the test's own: the health model and
// the reminder delivery are built once, the delivery follows the model from the main window's first
// frame, and closing and reopening the window builds and attaches nothing more.
TEST(MireluneAppHealth, OneModelAndOneDeliveryOutliveTheMainWindow)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    TemporaryHome home(bus.address());
    MireluneApp::PlatformServices services;
    services.sessionBus = [&bus] { return bus.connect(QStringLiteral("app-health-session")); };
    const QString noSystemBus = QStringLiteral("unix:path=%1/no-system-bus").arg(home.path());
    services.systemBus = [noSystemBus] {
        return QDBusConnection::connectToBus(noSystemBus, QStringLiteral("app-health-no-system-bus"));
    };
    services.activation = std::make_shared<InjectedApplicationActivation>();
    services.settingsOpener = std::make_shared<InjectedSystemSettingsOpener>();
    {
        MireluneApp app(services);
        app.openWindow(QStringLiteral("main"));
        QPointer<QQuickWindow> first = app.mainWindow();
        ASSERT_TRUE(first);
        SystemNotificationDelivery *delivery = app.notificationDelivery();
        EXPECT_TRUE(QTest::qWaitFor([&] { return delivery->isAttached(); }, 20000));
        SystemHealthDashboardViewModel *model = app.healthDashboard();
        EXPECT_EQ(app.environment()->healthDashboard(), model);
        EXPECT_EQ(app.environment()->notificationDelivery(), delivery);
        // Nothing samples before a screen registers.
        EXPECT_FALSE(model->sample().has_value());

        first->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 10000));
        app.openWindow(QStringLiteral("main"));
        QQuickWindow *second = app.mainWindow();
        ASSERT_NE(second, nullptr);
        QSignalSpy frames(second, &QQuickWindow::frameSwapped);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frames.count() > 0; }, 20000));
        EXPECT_EQ(app.healthDashboard(), model);
        EXPECT_EQ(app.notificationDelivery(), delivery);
        EXPECT_TRUE(delivery->isAttached());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("app-health-no-system-bus"));
}
