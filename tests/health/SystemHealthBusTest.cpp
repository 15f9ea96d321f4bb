/*
 * Runs the real indicator reader and sampler against a private D-Bus bus, where small peers stand
 * in for the session manager and the power-profile service. A test first serves the properties it
 * wants, then builds the reader on its own connection, takes one sample and checks what the
 * answers became. The peers answer from the test's event loop, so a sample has to be awaited with
 * that loop running.
 */
#include "FixedClock.h"
#include "PrivateSessionBus.h"
#include "SystemHealthIndicatorReader.h"
#include "SystemHealthSampler.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers org.freedesktop.DBus.Properties.Get for one property, or stays silent when no value is set.
class HealthBusPropertyPeer : public QDBusVirtualObject
{
public:
    HealthBusPropertyPeer(QDBusConnection bus, QString interface, QString property, QVariant value)
        : m_bus(std::move(bus)), m_interface(std::move(interface)), m_property(std::move(property)),
          m_value(std::move(value))
    {
    }

    QString introspect(const QString &) const override { return {}; }

    // Returning true claims the message, with or without a reply; returning false lets Qt answer
    // the caller with an error.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.member() != QLatin1String("Get"))
            return false;
        // Counted before the checks below, so a call left unanswered or refused is counted too.
        ++asked;
        if (!m_value.isValid())
            return true; // never answers
        // Get carries the interface name and then the property name. value() gives an invalid
        // variant for an argument that is not there, so a short call ends in the error reply
        // instead of an out-of-range read.
        if (message.arguments().value(0).toString() != m_interface ||
            message.arguments().value(1).toString() != m_property) {
            m_bus.send(message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("unknown")));
            return true;
        }
        // Properties.Get is defined to return a D-Bus variant, hence the QDBusVariant around the
        // value; without it the reply would carry a bare boolean or string.
        m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(m_value))));
        return true;
    }

    int asked = 0;

private:
    QDBusConnection m_bus;
    QString m_interface;
    QString m_property;
    QVariant m_value;
};

// A bus of the test's own standing in for the system bus, with the session manager and the
// power-profile service as the test sets them up.
class SystemHealthBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bus.emplace();
        ASSERT_TRUE(m_bus->isRunning());
    }

    void TearDown() override
    {
        // The peers hold handles to connections on this bus, so they go before the bus does.
        m_peers.clear();
        m_bus.reset();
    }

    QDBusConnection connect(const QString &name) { return m_bus->connect(name); }

    // Owns `service` on its own connection and serves `path` with one property (silent when invalid).
    HealthBusPropertyPeer *serve(const QString &service, const QString &path, const QString &interface,
                                 const QString &property, const QVariant &value)
    {
        // The connection is a shared handle: the copy given to the peer replies on the same
        // connection that owns the service name.
        QDBusConnection bus = connect(service);
        auto peer = std::make_unique<HealthBusPropertyPeer>(bus, interface, property, value);
        // The object is in place before the name is owned, so a caller that finds the service also
        // finds the property.
        EXPECT_TRUE(bus.registerVirtualObject(path, peer.get()));
        EXPECT_TRUE(bus.registerService(service));
        m_peers.push_back(std::move(peer));
        // The vector owns the peers through pointers, so the returned address survives further
        // serve() calls and ends with TearDown().
        return m_peers.back().get();
    }

    HealthBusPropertyPeer *serveSession(const QVariant &locked)
    {
        return serve(QStringLiteral("org.freedesktop.login1"),
                     QStringLiteral("/org/freedesktop/login1/session/auto"),
                     QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("LockedHint"), locked);
    }

    HealthBusPropertyPeer *serveProfile(const QVariant &profile)
    {
        return serve(QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
                     QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("ActiveProfile"), profile);
    }

    std::shared_ptr<SystemHealthIndicatorReader> reader()
    {
        // The three folders are one empty directory and the interface list is absent, so the
        // machine's own state there does not mix with the bus answers under test.
        return std::make_shared<SystemHealthIndicatorReader>(
            m_empty.path(), m_empty.path(), m_empty.path(),
            [] { return std::optional<QList<SystemHealthIndicatorReader::InterfaceEntry>>(); },
            connect(QStringLiteral("health-application")), [] { return 1.0; });
    }

    static SystemHealthSample take(SystemHealthSampler &sampler)
    {
        QFuture<SystemHealthSample> future = sampler.sample();
        // Waiting this way keeps the event loop turning, which the peers on this thread need to
        // reply. It is EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
        return future.result();
    }

    std::optional<PrivateSessionBus> m_bus;
    std::vector<std::unique_ptr<HealthBusPropertyPeer>> m_peers;
    QTemporaryDir m_empty;
    FixedClock m_clock;
};

TEST_F(SystemHealthBusTest, TheSessionLockAndThePowerSaverProfileAreRead)
{
    // The third row pairs a locked screen with a profile other than power-saver, so the two
    // readings cannot be standing in for each other.
    const struct
    {
        bool locked;
        const char *profile;
        bool lowPower;
    } rows[]{{true, "power-saver", true}, {false, "balanced", false}, {true, "performance", false}};
    for (const auto &row : rows) {
        {
            // The inner scope ends the sampler and the reader before their bus is taken down; the
            // session pointer would dangle after that as well.
            HealthBusPropertyPeer *session = serveSession(row.locked);
            serveProfile(QString::fromLatin1(row.profile));
            auto indicators = reader();
            SystemHealthSampler sampler(indicators, m_clock.clock());
            const SystemHealthSample sample = take(sampler);
            EXPECT_EQ(sample.screenLocked, row.locked) << row.profile;
            EXPECT_EQ(sample.lowPowerModeEnabled, row.lowPower) << row.profile;
            EXPECT_EQ(indicators->lastLowPowerMode(), row.lowPower) << row.profile;
            EXPECT_EQ(session->asked, 1);
        }
        // A fresh bus per row, so that each row's services are the only ones.
        TearDown();
        // The framework calls TearDown() once more after the body, which matches this last
        // SetUp().
        SetUp();
    }
}

TEST_F(SystemHealthBusTest, PeersThatNeverAnswerCostOneTimeOutAndReadAsOff)
{
    // An invalid QVariant makes the peer take the call and stay silent, so the caller is left to
    // its own time-out.
    HealthBusPropertyPeer *session = serveSession(QVariant());
    HealthBusPropertyPeer *profile = serveProfile(QVariant());
    auto indicators = reader();
    SystemHealthSampler sampler(indicators, m_clock.clock());
    QElapsedTimer timer;
    timer.start();
    const SystemHealthSample sample = take(sampler);
    EXPECT_FALSE(sample.screenLocked);
    EXPECT_FALSE(sample.lowPowerModeEnabled);
    EXPECT_FALSE(indicators->lastLowPowerMode());
    // One call each shows that both peers were really asked and that silence led to no retry.
    EXPECT_EQ(session->asked, 1);
    EXPECT_EQ(profile->asked, 1);
    // Only against a hang: the bound of the two calls together is one time-out.
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(SystemHealthBusTest, AnswersOfTheWrongTypeOrNoServiceReadAsOff)
{
    // Two cases in one: the lock property answers with a string where a boolean belongs, and
    // nobody owns the power-profile name.
    serveSession(QStringLiteral("yes"));
    auto indicators = reader();
    SystemHealthSampler sampler(indicators, m_clock.clock());
    const SystemHealthSample sample = take(sampler);
    EXPECT_FALSE(sample.screenLocked);
    EXPECT_FALSE(sample.lowPowerModeEnabled);
}

} // namespace
