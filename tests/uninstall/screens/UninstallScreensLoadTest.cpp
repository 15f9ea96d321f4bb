/*
 * Creates IdentityRow offscreen with markup in its value and checks that the markup is shown as
 * literal text and that loading raises no QML warning.
 */
#include "QmlTestHarness.h"
#include "WidgetScreenSupport.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

const QByteArray identityScreen = R"(
import QtQuick
import Mirelune.Uninstall
Column {
    width: 480
    IdentityRow { width: parent.width; title: "标识符"; value: "<b>com.example.app</b>" }
}
)";

TEST(UninstallScreensLoadTest, IdentityRowLoadsOffscreenAsPlainText)
{
    QmlTestHarness harness;
    QObject *screen = harness.create(identityScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(WidgetScreenSupport::findText(screen, QStringLiteral("<b>com.example.app</b>")), nullptr);
    // Finding the string above does not yet tell how it would be drawn.
    WidgetScreenSupport::expectOnlyPlainText(screen);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

} // namespace
