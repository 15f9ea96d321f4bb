#pragma once

#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// Stands in for the desktop portal's file chooser on a private bus: it publishes
// org.freedesktop.portal.FileChooser (with its `version` property) at the portal's name and path,
// opens a request object for each OpenFile, at the path the caller's handle_token names, keeps what
// it was asked, and answers only when the test says so, through the request's Response signal.
// Owned by one test, on its thread.
class FakeFileChooserPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)

public:
    FakeFileChooserPortal(PrivateSessionBus &bus, uint version = 4);
    ~FakeFileChooserPortal() override;

    uint version() const { return m_version; }

    // What the last OpenFile asked: its title and options; the path of its request.
    QString title;
    QVariantMap options;
    QString handle;
    int openCount = 0;
    int closeCount = 0;

    // Ends the open request: 0 with these URIs, or 1 (cancelled) or 2 (ended otherwise).
    void respond(uint response, const QStringList &uris = {});

public Q_SLOTS:
    QDBusObjectPath OpenFile(const QString &parentWindow, const QString &title, const QVariantMap &options);

private:
    class Request;

    PrivateSessionBus &m_bus;
    QDBusConnection m_connection;
    uint m_version;
    std::unique_ptr<Request> m_request;
};
