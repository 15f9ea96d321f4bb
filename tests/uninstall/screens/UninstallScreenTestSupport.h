#pragma once

#include "QmlTestHarness.h"
#include "TestPictures.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

// Helpers of the uninstaller's screen tests.
namespace UninstallScreenTestSupport {

inline QQuickItem *child(QObject *root, const char *objectName)
{
    return QmlTestHarness::findItem(root, QString::fromLatin1(objectName));
}

inline void click(QmlTestHarness &harness, QQuickItem *item)
{
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, item->mapToScene(QPointF(10, 10)).toPoint());
}

// Saves what the harness's window shows under the build folder's "screens".
inline void savePicture(QmlTestHarness &harness, const QString &fileName)
{
    const QImage image = harness.window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    const QString path = testPicturePath(fileName);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

} // namespace UninstallScreenTestSupport
