#pragma once

#include <QString>

// Hands one sentence to the desktop's assistive technology to be spoken at once, such as why a
// folder was refused. Best effort: where no assistive technology listens, nothing happens. The live
// implementation is DesktopAccessibilityAnnouncer; tests record the sentences with
// RecordingAccessibilityAnnouncer. Confined to the UI thread.
class AccessibilityAnnouncing
{
public:
    virtual ~AccessibilityAnnouncing() = default;

    virtual void announce(const QString &sentence) = 0;
};
