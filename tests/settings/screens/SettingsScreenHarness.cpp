/*
 * Drives one QML screen in a test window. The constructor installs the keyboard and accessibility
 * hooks before it creates the screen, then waits for the window to be exposed, which lookups,
 * clicks and pictures rely on. QML warnings gathered up to the end are checked in the destructor.
 */
#include "SettingsScreenHarness.h"

#include "ControlAccessibleInterface.h"
#include "ReturnKeyPress.h"
#include "TestPictures.h"
#include "TextAccessibility.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

SettingsScreenHarness::SettingsScreenHarness(const QByteArray &source, const QVariantMap &properties,
                                             QSize windowSize)
{
    // The screen reads and takes the keyboard as in the application.
    ControlAccessibleInterface::install();
    ReturnKeyPress::install();
    TextAccessibility::install();
    m_screen = m_harness.create(source, properties, windowSize);
    EXPECT_NE(m_screen, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_harness.window()));
}

SettingsScreenHarness::~SettingsScreenHarness()
{
    EXPECT_TRUE(m_harness.warnings().isEmpty()) << m_harness.warnings().join(u'\n').toStdString();
}

QQuickItem *SettingsScreenHarness::item(const QString &name) const
{
    return QmlTestHarness::findItem(m_harness.window()->contentItem(), name);
}

bool SettingsScreenHarness::shows(const QString &name) const
{
    // A missing item counts as not shown, so a mistyped name also gives false.
    QQuickItem *found = item(name);
    return found && found->isVisible();
}

void SettingsScreenHarness::click(const QString &name)
{
    QQuickItem *target = item(name);
    // ASSERT leaves only this helper; the calling test runs on unless it checks for fatal failures
    // itself.
    ASSERT_NE(target, nullptr) << name.toStdString();
    ASSERT_TRUE(target->isVisible()) << name.toStdString();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_harness.window(), Qt::LeftButton, {}, centre.toPoint());
}

void SettingsScreenHarness::savePicture(const QString &fileName)
{
    m_harness.window()->update();
    EXPECT_TRUE(m_harness.window()->grabWindow().save(testPicturePath(fileName)));
}
