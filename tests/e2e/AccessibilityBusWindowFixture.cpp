/*
 * Reads a window of the running application over the accessibility bus and reports, as test
 * failures, where that differs from the screen's own walk or breaks the shared rules. Each check
 * builds on the one before: the focus check runs the full comparison, which first reads a fresh
 * moment. That moment stays in m_moment, and m_busWindow points into it, so both hold only until
 * the next read.
 */
#include "AccessibilityBusWindowFixture.h"


#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <tuple>

// The session bus the test program runs in is its own: the application and the bus client reach the
// accessibility bus through it.
AccessibilityBusWindowFixture::AccessibilityBusWindowFixture(TemporaryHome::FirstRunGuide guide)
    : ApplicationWindowFixture(guide, qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"))
{
}

void AccessibilityBusWindowFixture::SetUp()
{
    ApplicationWindowFixture::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb");
    AccessibleTree::activate();
    window()->requestActivate();
    // An item gets active focus only in an active window, so the opening focus could not be
    // checked without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
}

std::optional<AccessibilityBusRules::Comparison>
AccessibilityBusWindowFixture::compareOnTheBus(QQuickWindow *shown, const QString &state)
{
    // Both are cleared before anything can fail, so after a failed read m_busWindow is null rather
    // than the window of an earlier state.
    m_busWindow = nullptr;
    m_moment.reset();
    if (!shown) {
        ADD_FAILURE() << state.toStdString() << ": no window";
        return std::nullopt;
    }
    auto moment = AccessibilityBusMoment::read(shown->contentItem());
    if (!moment) {
        ADD_FAILURE() << state.toStdString() << ": " << moment.error().toStdString();
        return std::nullopt;
    }
    m_moment = std::move(*moment);
    // The search runs on the stored moment, not on the local result, so the pointer stays valid
    // after this function returns. The elements in the returned comparison lead into the same
    // tree.
    m_busWindow = AccessibilityBusWalk::window(m_moment->application, shown->title());
    if (!m_busWindow) {
        ADD_FAILURE() << state.toStdString() << ": no window \"" << shown->title().toStdString()
                      << "\" in view on the bus:\n"
                      << AccessibilityBusWalk::outline(m_moment->application).left(4000).toStdString();
        return std::nullopt;
    }
    return AccessibilityBusRules::compare(m_moment->walked, *m_busWindow);
}

void AccessibilityBusWindowFixture::expectReadAlikeOnTheBus(QQuickWindow *shown, const QString &state)
{
    // An empty result has already added its own failure, so returning quietly loses nothing. The
    // expectations below do not stop the test, so one run reports differences, bus problems and
    // walk problems together.
    const auto comparison = compareOnTheBus(shown, state);
    if (!comparison)
        return;
    EXPECT_TRUE(comparison->differences.isEmpty())
        << state.toStdString() << ", the bus and the screen's walk differ:\n"
        << text(comparison->differences);
    const QStringList onTheBus = AccessibilityBusRules::problems(*m_busWindow, comparison->shown);
    EXPECT_TRUE(onTheBus.isEmpty()) << state.toStdString() << ", on the bus:\n" << text(onTheBus);
    // Nothing has run since the moment was read: this is the walk of the same moment.
    const QStringList inTheWalk = AccessibleTree::problems(shown->contentItem());
    EXPECT_TRUE(inTheWalk.isEmpty()) << state.toStdString() << ", in the screen's walk:\n" << text(inTheWalk);
}

void AccessibilityBusWindowFixture::expectOpeningFocusOnASafeControl(QQuickWindow *shown, QQuickItem *scope,
                                                                     const QString &state)
{
    ASSERT_NE(scope, nullptr) << state.toStdString();
    // A control inside the scope takes the focus as it opens; where the rule is broken, the wait ends
    // without one and the bus says where the focus is.
    std::ignore = QTest::qWaitFor(
        [&] {
            // The scope itself does not count, since it can hold the focus before a control inside
            // it does. Requiring a tab stop also rules out items that merely hold focus without
            // being reachable by Tab.
            QQuickItem *focus = shown->activeFocusItem();
            return focus && focus != scope && scope->isAncestorOf(focus) && focus->activeFocusOnTab();
        },
        20000);
    // This call fills m_busWindow, so it has to come before the focus is looked up. Differences it
    // reports do not end this check, but a missing window does.
    expectReadAlikeOnTheBus(shown, state);
    ASSERT_NE(m_busWindow, nullptr);
    const BusElement *focus = AccessibilityBusWalk::focused(*m_busWindow);
    ASSERT_NE(focus, nullptr) << state.toStdString() << ": nothing has the focus on the bus";
    EXPECT_TRUE(AccessibilityBusRules::isControl(*focus))
        << state.toStdString() << ": the focus is on the " << focus->role.toStdString() << " \""
        << focus->name.toStdString() << "\", not on a control";
    // A plain push button passes both this and the expectation above. A check box is a control
    // too, but fails here because pressing it changes its value.
    EXPECT_FALSE(AccessibilityBusRules::changesStateWhenPressed(*focus))
        << state.toStdString() << ": the focus is on the " << focus->role.toStdString() << " \""
        << focus->name.toStdString() << "\", which a press or an arrow key changes";
    // Only the names are compared, so two controls that share a name would count as the same one.
    const QList<AccessibleNode> focusedNode = shown->activeFocusItem()
                                                  ? AccessibleTree::collect(shown->activeFocusItem())
                                                  : QList<AccessibleNode>();
    ASSERT_FALSE(focusedNode.isEmpty()) << state.toStdString();
    EXPECT_EQ(focus->name.toStdString(), focusedNode.first().name.toStdString()) << state.toStdString();
}

QQuickWindow *AccessibilityBusWindowFixture::shownWindow(const QString &title)
{
    for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
        // The first visible window with the title ends the search, and the cast gives nullptr if
        // it is not a Qt Quick window.
        if (candidate->title() == title && candidate->isVisible())
            return qobject_cast<QQuickWindow *>(candidate);
    }
    return nullptr;
}
