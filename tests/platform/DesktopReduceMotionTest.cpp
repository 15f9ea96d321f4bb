/*
 * Runs DesktopReduceMotion against a private session bus on which a fake object takes the desktop
 * portal's name. The fixture's bus hands out one connection for the portal's side and one for the
 * application's, so reads and signals travel as real D-Bus messages. The fake must be published
 * before the tested object is built, because the start-up read goes to whoever owns the name at
 * that moment. Replies and signals are handled while the event loop runs, hence the waits between
 * steps.
 */
#include "DesktopReduceMotion.h"
#include "PrivateSessionBus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop portal's Settings interface: answers Read for the animation switch the
// way the portal does (the value wrapped in one more variant) and can announce a change.
class FakeDesktopSettingsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakeDesktopSettingsPortal(bool enableAnimations) : enableAnimations(enableAnimations) {}

    // The switch has the opposite sense of the tested value: false here is expected to give
    // reduceMotion() true. Announcing a change leaves this field as it is.
    bool enableAnimations;
    // Counts calls for any key, so an extra read at start-up would show.
    int readCount = 0;

public Q_SLOTS:
    // The fake lives in the test's thread, so it answers only once that thread's event loop turns.
    QDBusVariant Read(const QString &settingNamespace, const QString &key)
    {
        ++readCount;
        if (settingNamespace != u"org.gnome.desktop.interface" || key != u"enable-animations")
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(enableAnimations)));
    }
};

// Must be given the connection that owns the portal's name. A failed ASSERT leaves only this
// helper; the calling test goes on to its next wait.
void announceDesktopSetting(QDBusConnection &portal, const QString &settingNamespace, const QString &key,
                            const QVariant &value)
{
    QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                      QStringLiteral("org.freedesktop.portal.Settings"),
                                                      QStringLiteral("SettingChanged"));
    // The QDBusVariant makes the third argument a D-Bus variant, signature ssv; a bare bool would
    // go out as ssb.
    changed << settingNamespace << key << QVariant::fromValue(QDBusVariant(value));
    ASSERT_TRUE(portal.send(changed));
}

class DesktopReduceMotionTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps GoogleTest from running the test body without a bus.
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()); }

    // Exports the object before claiming the name, so the name is never reachable with nothing
    // behind it. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QDBusConnection publishPortal(FakeDesktopSettingsPortal &portal)
    {
        QDBusConnection service = m_bus.connect(QStringLiteral("portal"));
        EXPECT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                           QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        return service;
    }

    PrivateSessionBus m_bus;
};

TEST_F(DesktopReduceMotionTest, FollowsTheDesktopsAnimationSwitchAtStartAndWhenItChanges)
{
    FakeDesktopSettingsPortal portal(false);
    QDBusConnection service = publishPortal(portal);

    DesktopReduceMotion motion(m_bus.connect(QStringLiteral("application")));
    QSignalSpy changes(&motion, &DesktopReduceMotion::reduceMotionChanged);
    EXPECT_FALSE(motion.reduceMotion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.reduceMotion(); }, 10000));
    EXPECT_EQ(portal.readCount, 1);

    // Another key, or a value of another type, changes nothing.
    announceDesktopSetting(service, QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("gtk-theme"), false);
    announceDesktopSetting(service, QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("enable-animations"), QStringLiteral("yes"));
    // Signals from one sender arrive in order, so once this one has taken effect the two before it
    // have been handled as well.
    announceDesktopSetting(service, QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("enable-animations"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !motion.reduceMotion(); }, 10000));
    announceDesktopSetting(service, QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("enable-animations"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.reduceMotion(); }, 10000));
    // On by the start-up read, off by the signal carrying true, on again by the one carrying
    // false: three emissions.
    EXPECT_EQ(changes.size(), 3);
}

TEST_F(DesktopReduceMotionTest, StaysOffWhenNoPortalAnswers)
{
    QDBusConnection application = m_bus.connect(QStringLiteral("application"));
    DesktopReduceMotion withoutPortal(application);
    QSignalSpy changes(&withoutPortal, &DesktopReduceMotion::reduceMotionChanged);
    // Replies on one connection arrive in order: once a later call to the same missing service has
    // failed, the start-up read has failed too.
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations");
    EXPECT_EQ(application.call(read).type(), QDBusMessage::ErrorMessage);
    // Delivers what is still queued for the object, so the check below sees its state after the
    // failure.
    QCoreApplication::processEvents();
    EXPECT_FALSE(withoutPortal.reduceMotion());

    // A QDBusConnection made from a name nobody registered is a disconnected handle, so there is
    // no bus to ask at all.
    DesktopReduceMotion withoutBus(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(withoutBus.reduceMotion());
    EXPECT_TRUE(changes.isEmpty());
}

} // namespace

#include "DesktopReduceMotionTest.moc"
