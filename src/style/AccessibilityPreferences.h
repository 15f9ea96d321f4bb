#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The two accessibility switches the style kit honours. Both start off; the application sets Reduce
// Motion from the desktop's animation switch (DesktopReduceMotion), while Reduce Transparency has no
// desktop source and keeps its default. Every screen follows a change at once. One instance per
// process; confined to the UI thread.
class AccessibilityPreferences : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY
                   reduceTransparencyChanged)

public:
    static AccessibilityPreferences *instance();
    static AccessibilityPreferences *create(class QQmlEngine *, class QJSEngine *);

    bool reduceMotion() const { return m_reduceMotion; }
    bool reduceTransparency() const { return m_reduceTransparency; }
    void setReduceMotion(bool value);
    void setReduceTransparency(bool value);

Q_SIGNALS:
    void reduceMotionChanged();
    void reduceTransparencyChanged();

private:
    AccessibilityPreferences() = default;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
};
