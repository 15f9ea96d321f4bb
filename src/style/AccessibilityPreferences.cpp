/*
 * Holds both switches in one process-wide object that C++ and QML share, and signals only real
 * changes of value.
 */
#include "AccessibilityPreferences.h"

#include <QJSEngine>
#include <QQmlEngine>

AccessibilityPreferences *AccessibilityPreferences::instance()
{
    static AccessibilityPreferences *preferences = new AccessibilityPreferences;
    return preferences;
}

AccessibilityPreferences *AccessibilityPreferences::create(QQmlEngine *, QJSEngine *)
{
    AccessibilityPreferences *preferences = instance();
    // An engine deletes the singletons it owns when it goes; C++ ownership keeps the static
    // pointer in instance() valid for later callers.
    QJSEngine::setObjectOwnership(preferences, QJSEngine::CppOwnership);
    return preferences;
}

void AccessibilityPreferences::setReduceMotion(bool value)
{
    if (m_reduceMotion == value)
        return;
    m_reduceMotion = value;
    Q_EMIT reduceMotionChanged();
}

void AccessibilityPreferences::setReduceTransparency(bool value)
{
    if (m_reduceTransparency == value)
        return;
    m_reduceTransparency = value;
    Q_EMIT reduceTransparencyChanged();
}
