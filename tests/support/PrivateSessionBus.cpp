/*
 * Starts a bus daemon as a child process, reads its address from its first line of output and
 * opens named connections to it. The names are remembered so that the destructor can close what is
 * still open before it kills the daemon.
 */
#include "PrivateSessionBus.h"

#include <QDBusError>
#include <QTest>

#include <gtest/gtest.h>

PrivateSessionBus::PrivateSessionBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address")});
    EXPECT_TRUE(m_daemon.waitForStarted()) << "dbus-daemon is missing; run scripts/setup";
    // Keeps the event loop running for up to 10 seconds; if no line comes, the address stays
    // empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, 10000));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString &name : std::as_const(m_connectionNames))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished();
}

QDBusConnection PrivateSessionBus::connect(const QString &name)
{
    m_connectionNames.append(name);
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
    EXPECT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    return bus;
}

void PrivateSessionBus::disconnect(const QString &name)
{
    m_connectionNames.removeAll(name);
    QDBusConnection::disconnectFromBus(name);
}
