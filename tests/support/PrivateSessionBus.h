#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

// A session bus daemon of the test's own, so that nothing reaches the desktop the tests run on.
// Each connect() opens a new named connection to it; all are closed and the daemon stopped when
// the object goes.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString &connectionName);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connectionNames;
};
