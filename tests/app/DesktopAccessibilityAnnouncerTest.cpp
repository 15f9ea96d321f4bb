/*
 * Checks that announcing a sentence sends an accessibility alert carrying it while assistive
 * technology is active, and sends no event at all otherwise. The update handler is a plain
 * function pointer with no room for context, so events pass through one static list that the tests
 * read back. A recording has to exist before the announcement, since creating it empties that list
 * and installs the handler.
 */
#include "DesktopAccessibilityAnnouncer.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct AnnouncerTestEvent
{
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

std::vector<AnnouncerTestEvent> &announcerTestEvents()
{
    static std::vector<AnnouncerTestEvent> events;
    return events;
}

void announcerTestRecord(QAccessibleEvent *event)
{
    QAccessibleInterface *interface = event->accessibleInterface();
    // Role and name are copied out here because the interface need not outlive the call. An event
    // without one is kept with `NoRole` and an empty name.
    announcerTestEvents().push_back({event->type(), interface ? interface->role() : QAccessible::NoRole,
                                     interface ? interface->text(QAccessible::Name) : QString()});
}

// Records the accessibility events the application sends while it lives, with assistive
// technology reported active or not.
class AnnouncerTestRecording
{
public:
    explicit AnnouncerTestRecording(bool active)
    {
        announcerTestEvents().clear();
        m_previous = QAccessible::installUpdateHandler(announcerTestRecord);
        QAccessible::setActive(active);
    }
    ~AnnouncerTestRecording()
    {
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(m_previous);
    }

private:
    QAccessible::UpdateHandler m_previous = nullptr;
};

} // namespace

TEST(DesktopAccessibilityAnnouncer, RaisesAnAlertNamedByTheSentence)
{
    AnnouncerTestRecording recording(true);
    DesktopAccessibilityAnnouncer announcer;
    announcer.announce(QStringLiteral("无法加入“/tmp/x”：目录入口不存在。"));

    const std::vector<AnnouncerTestEvent> &events = announcerTestEvents();
    // Searches for the first alert instead of taking the first event, so other recorded events do
    // not matter.
    const auto alert = std::find_if(events.begin(), events.end(),
                                    [](const AnnouncerTestEvent &event) { return event.type == QAccessible::Alert; });
    ASSERT_NE(alert, events.end());
    EXPECT_EQ(alert->role, QAccessible::AlertMessage);
    EXPECT_EQ(alert->name, QStringLiteral("无法加入“/tmp/x”：目录入口不存在。"));
}

TEST(DesktopAccessibilityAnnouncer, StaysQuietWithoutAssistiveTechnology)
{
    AnnouncerTestRecording recording(false);
    DesktopAccessibilityAnnouncer announcer;
    announcer.announce(QStringLiteral("任意一句"));
    EXPECT_TRUE(announcerTestEvents().empty());
}
