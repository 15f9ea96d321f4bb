#pragma once

#include "AccessibilityBusMoment.h"
#include "AccessibilityBusRules.h"
#include "ApplicationWindowFixture.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class QQuickItem;
class QQuickWindow;

// The application read through the desktop's accessibility bus, as a screen reader reads it: the main
// window active on a virtual X server, in a session bus of the test program's own where the
// accessibility bus starts as Qt's bridge asks for it (tests/e2e/CMakeLists.txt), accessibility on. A
// window is read at one moment (AccessibilityBusMoment) and what the bus gives is held against the
// screen's own walk and the rules every screen keeps.
class AccessibilityBusWindowFixture : public ApplicationWindowFixture
{
protected:
    explicit AccessibilityBusWindowFixture(
        TemporaryHome::FirstRunGuide guide = TemporaryHome::FirstRunGuide::finished);

    void SetUp() override;

    // Reads one moment of `shown` and holds the bus's window against the screen's walk of it, leaving
    // the moment in m_moment and the bus's window in m_busWindow; none, with a failure added that says
    // why, when no moment could be read or the window is not on the bus.
    std::optional<AccessibilityBusRules::Comparison> compareOnTheBus(QQuickWindow *shown,
                                                                     const QString &state);
    // Reads `shown` through the bus and expects what the screen's own walk finds there, with the rules
    // every screen keeps holding in both.
    void expectReadAlikeOnTheBus(QQuickWindow *shown, const QString &state);
    // Once `shown` has placed its opening focus inside `scope`, the bus says a control has the focus,
    // the one the screen focused, and not one that changes settings or data when pressed.
    void expectOpeningFocusOnASafeControl(QQuickWindow *shown, QQuickItem *scope, const QString &state);

    static QQuickWindow *shownWindow(const QString &title);
    static std::string text(const QStringList &lines) { return lines.join(u'\n').toStdString(); }

    std::optional<AccessibilityBusMoment> m_moment;
    const BusElement *m_busWindow = nullptr;
};
