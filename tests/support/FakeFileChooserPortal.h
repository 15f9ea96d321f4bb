#pragma once

#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// Stands in for the desktop portal's file chooser on a private bus: it publishes
// org.freedesktop.portal.FileChooser (with its `version` property) at the portal's name and path,
// opens a request object for each OpenFile or SaveFile, at the path the caller's handle_token names,
// keeps what it was asked, and answers only when the test says so, through the request's Response
// signal. Owned by one test, on its thread.
class FakeFileChooserPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)

public:
    FakeFileChooserPortal(PrivateSessionBus &bus, uint version = 4);
    ~FakeFileChooserPortal() override;

    uint version() const { return m_version; }

    // One serialised file type of `filters` or `current_filter`: its name and patterns, a glob as it
    // is and a MIME type after "mime:".
    struct FileType
    {
        QString name;
        QStringList patterns;

        bool operator==(const FileType &) const = default;
    };

    // What the last OpenFile or SaveFile asked: the method, its title and options; the path of its
    // request. The file types are read from the options as they come, with the D-Bus signature of
    // `filters`.
    QString method;
    QString title;
    QVariantMap options;
    QList<FileType> filters;
    QString filtersSignature;
    std::optional<FileType> currentFilter;
    QString handle;
    int openCount = 0;
    int closeCount = 0;

    // Ends the open request: 0 with these URIs, or 1 (cancelled) or 2 (ended otherwise).
    void respond(uint response, const QStringList &uris = {});

public Q_SLOTS:
    QDBusObjectPath OpenFile(const QString &parentWindow, const QString &title, const QVariantMap &options);
    QDBusObjectPath SaveFile(const QString &parentWindow, const QString &title, const QVariantMap &options);

private:
    class Request;

    QDBusObjectPath openRequest(const QString &method, const QString &title, const QVariantMap &options);

    PrivateSessionBus &m_bus;
    QDBusConnection m_connection;
    uint m_version;
    std::unique_ptr<Request> m_request;
};
