#pragma once

#include "QmlTestHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Helpers of the uninstaller screen tests.
namespace UninstallScreenTestSupport {

inline QQuickItem *child(QObject *root, const char *objectName)
{
    return QmlTestHarness::findItem(root, QString::fromLatin1(objectName));
}

// A left click in the middle of `item`.
inline void click(QmlTestHarness &harness, QQuickItem *item)
{
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace UninstallScreenTestSupport
