/*
 * Keeps one hidden object per announcer and gives it an accessible interface through a factory
 * registered with Qt. An announcement stores the sentence in that object and then raises events on
 * it; whoever handles them reads the sentence back through the interface's text(). The sentence
 * therefore has to be in place before the first event.
 */
#include "DesktopAccessibilityAnnouncer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>

namespace {

// The hidden object whose accessible name is the sentence being announced.
class DesktopAnnouncementAlert final : public QObject
{
public:
    DesktopAnnouncementAlert() { setObjectName(QStringLiteral("DesktopAnnouncementAlert")); }

    QString sentence;
};

class DesktopAnnouncementAccessible final : public QAccessibleObject
{
public:
    explicit DesktopAnnouncementAccessible(DesktopAnnouncementAlert *alert) : QAccessibleObject(alert) {}

    QAccessible::Role role() const override { return QAccessible::AlertMessage; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    // Name and description give the same sentence; the other text kinds stay empty.
    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name && type != QAccessible::Description)
            return {};
        return static_cast<const DesktopAnnouncementAlert *>(object())->sentence;
    }
    // Announced on behalf of the window the user is in, else of the application.
    QAccessibleInterface *parent() const override
    {
        // Looked up on each call, so the alert follows the focus from window to window.
        if (QWindow *window = QGuiApplication::focusWindow())
            return QAccessible::queryAccessibleInterface(window);
        return QAccessible::queryAccessibleInterface(qApp);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

// Qt offers every object that needs an interface to the installed factories, so null here leaves
// the others to the rest. The class name is ignored because the alert has no Q_OBJECT and reports
// itself as a plain QObject; for the same reason the cast is a dynamic_cast.
QAccessibleInterface *desktopAnnouncementFactory(const QString &, QObject *object)
{
    if (auto *alert = dynamic_cast<DesktopAnnouncementAlert *>(object))
        return new DesktopAnnouncementAccessible(alert);
    return nullptr;
}

} // namespace

DesktopAccessibilityAnnouncer::DesktopAccessibilityAnnouncer() : m_alert(std::make_unique<DesktopAnnouncementAlert>())
{
    // The static's initialiser runs once per process, however many announcers are created.
    static const bool installed = [] {
        QAccessible::installFactory(desktopAnnouncementFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

DesktopAccessibilityAnnouncer::~DesktopAccessibilityAnnouncer() = default;

void DesktopAccessibilityAnnouncer::announce(const QString &sentence)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || !QAccessible::isActive())
        return;
    // The cast holds because the constructor is the only place that fills m_alert, with this type.
    static_cast<DesktopAnnouncementAlert *>(m_alert.get())->sentence = sentence;
    // The name change goes first, so a listener that caches names has the new sentence when the
    // alert arrives.
    QAccessibleEvent nameChanged(m_alert.get(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleEvent alert(m_alert.get(), QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
