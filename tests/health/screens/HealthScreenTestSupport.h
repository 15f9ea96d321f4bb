#pragma once

#include "QmlTestHarness.h"
#include "SettledPicture.h"
#include "SystemHealthSample.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

// What the health screen tests share: a sample of a machine in good health, a click that lands where
// the item is drawn, and the picture of the window with the check that QML stayed silent.

// 16 GB with 9.4 GB in use at normal pressure, 8 cores at 23 %, 212 of 494 GB free on /home, on a wireless link.
inline SystemHealthSample healthScreenSample(const QDateTime &capturedAt = QDateTime::currentDateTimeUtc())
{
    SystemHealthSample sample;
    sample.capturedAt = capturedAt;
    sample.memoryPressure = MemoryPressureLevel::normal;
    sample.memoryUsedBytes = 9'400'000'000;
    sample.physicalMemoryBytes = 16'000'000'000;
    sample.cpuLoad = 0.23;
    sample.processorCount = 8;
    sample.volumeFreeBytes = 212'000'000'000;
    sample.volumeTotalBytes = 494'000'000'000;
    sample.volumeName = QStringLiteral("/home");
    sample.network = {true, QStringLiteral("wlan0"), 48'000, 1'250'000, NetworkLinkKind::wireless};
    return sample;
}

// Clicks the middle of a shown item. Positioners place their items when polished, which a popup that
// has just opened has not been yet.
inline void clickHealthItem(QQuickWindow *window, QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible());
    for (QQuickItem *placed = item; placed; placed = placed->parentItem())
        placed->ensurePolished();
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Saves the harness's window, once settled, under the build folder and fails on any QML warning so far.
inline void saveHealthPicture(const QmlTestHarness &qml, const QString &name)
{
    SettledPicture::save(qml.window(), name);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}
