#pragma once

#include "AccessibilityBusWalk.h"
#include "AccessibleTree.h"

#include <QList>
#include <QString>

#include <expected>

class QQuickItem;

// One moment of a screen read two ways: the application as a client of the accessibility bus gets it,
// and the screen's own walk of `root` (AccessibleTree). While the client reads, the screens are held
// still (ScreenHold), so nothing that moves by itself changes what it reads; the walk is taken right
// before the client starts and right after it ends, and when the two differ (work that was under way
// as the hold began has landed, or the window system has spoken) the moment is read again. Nothing is
// forgiven beyond that: the two readings of the moment are returned as they were read, for the caller
// to hold against each other. UI thread.
struct AccessibilityBusMoment
{
    BusElement application;
    QList<AccessibleNode> walked;

    // An error says why the client gave no tree, or how the screen kept changing while it read.
    static std::expected<AccessibilityBusMoment, QString> read(QQuickItem *root);
};
