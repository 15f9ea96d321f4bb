#pragma once

#include "FrameCounter.h"
#include "TestPictures.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

// Screen pictures taken once the screen has come to rest. The application draws only when something
// changes, so a window that has drawn nothing for a quiet period shows its settled screen: entrances,
// fades, rolling numbers and toggle knobs at their end, however slowly the backend draws.
//
// A busy indicator turns for as long as its work runs, so a screen that shows one never rests: its
// turning part is hidden while the rest of the screen settles and shown again for the picture, which
// then draws it at the start of its turn. Other endless motion (a progress animation) is the test's
// to stop: wait for its own condition (the model's state, the item's property) first.
namespace SettledPicture {

// Longer than the gap between two frames of a running animation on a loaded machine; short enough
// that a settled screen costs an ordinary test run a fraction of a second.
inline constexpr int quietMs = 250;

// Asks `window` for a frame and waits for it, so that pending changes and layouts are drawn, then
// until it draws nothing for the quiet period; false when it is still drawing after `timeoutMs`.
inline bool waitUntilSettled(QQuickWindow *window, int timeoutMs = 10000)
{
    FrameCounter frames(window);
    window->update();
    return QTest::qWaitFor([&frames] { return frames.frames() > 0; }, timeoutMs) &&
           frames.waitUntilStill(quietMs, timeoutMs);
}

// The turning parts of the running busy indicators under `item`, shown ones only.
inline void collectTurningParts(QQuickItem *item, QList<QPointer<QQuickItem>> &parts)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool()) {
        if (auto *turning = item->property("contentItem").value<QQuickItem *>();
            turning && turning->isVisible())
            parts.append(turning);
        return;
    }
    for (QQuickItem *child : item->childItems())
        collectTurningParts(child, parts);
}

// Settles `window` as waitUntilSettled does, its busy indicators held hidden meanwhile, and grabs it
// with the indicators shown again; a null image when the window never came to rest.
inline QImage grabSettled(QQuickWindow *window, int timeoutMs = 10000)
{
    QList<QPointer<QQuickItem>> turning;
    collectTurningParts(window->contentItem(), turning);
    for (QQuickItem *part : std::as_const(turning))
        part->setVisible(false);
    const bool settled = waitUntilSettled(window, timeoutMs);
    for (QQuickItem *part : std::as_const(turning)) {
        if (part)
            part->setVisible(true);
    }
    return settled ? window->grabWindow() : QImage();
}

// Waits until `window` has settled, then saves what it shows as the test picture `fileName`.
inline void save(QQuickWindow *window, const QString &fileName)
{
    const QImage image = grabSettled(window);
    ASSERT_FALSE(image.isNull()) << fileName.toStdString() << ": the window never stopped drawing";
    const QString path = testPicturePath(fileName);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

} // namespace SettledPicture
