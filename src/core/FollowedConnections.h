#pragma once

#include <QList>
#include <QObject>

// The connections a screen presenter holds to the one model it follows: replaced all together when
// it is handed another model, and dropped when it goes. Confined to the thread of the follower.
class FollowedConnections
{
public:
    FollowedConnections() = default;
    FollowedConnections(const FollowedConnections &) = delete;
    FollowedConnections &operator=(const FollowedConnections &) = delete;
    ~FollowedConnections() { replace({}); }

    void replace(QList<QMetaObject::Connection> connections)
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections = std::move(connections);
    }

private:
    QList<QMetaObject::Connection> m_connections;
};
