#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

// A bus daemon of the test's own, so that nothing reaches the desktop the tests run on: started
// with the object, stopped (after every connection made through it is closed) with it. Owned by one
// test, on its thread.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // The address to hand to other processes (DBUS_SESSION_BUS_ADDRESS); empty when the daemon did
    // not start, which fails the test.
    const QString &address() const { return m_address; }
    bool isRunning() const { return !m_address.isEmpty(); }

    // A connection of this process to the bus under its own `name`.
    QDBusConnection connect(const QString &name);
    // Closes the connection `name`: every bus name it owns is released.
    void disconnect(const QString &name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connectionNames;
};
