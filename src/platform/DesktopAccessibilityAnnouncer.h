#pragma once

#include "AccessibilityAnnouncing.h"

#include <memory>

class QObject;

// Announces a sentence as an alert of the application's accessibility tree: a hidden alert object
// whose name is the sentence raises Qt's Alert event, which the desktop bridge passes on to screen
// readers. Does nothing while no assistive technology is active or no GUI application exists.
// Created by the composition root; confined to the UI thread.
class DesktopAccessibilityAnnouncer final : public AccessibilityAnnouncing
{
public:
    DesktopAccessibilityAnnouncer();
    ~DesktopAccessibilityAnnouncer() override;

    void announce(const QString &sentence) override;

private:
    std::unique_ptr<QObject> m_alert;
};
