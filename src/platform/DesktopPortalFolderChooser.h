#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// Asks the desktop portal's file chooser for one or more folders in one choice:
// org.freedesktop.portal.FileChooser.OpenFile with `directory` and `multiple`, answered through the
// org.freedesktop.portal.Request Response signal of the request it opens. A portal older than
// version 3 (which cannot choose folders), or none answering on the bus, is reported as unavailable
// so that the caller can offer a chooser of its own. Nothing blocks: every call is awaited on the
// event loop. One request at a time; close() (or a new request, or destruction) ends an open one
// as cancelled and asks the portal to close its dialog. Confined to the UI thread.
class DesktopPortalFolderChooser final : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        chosen,
        cancelled,
        unavailable,
    };
    struct Answer
    {
        Outcome outcome = Outcome::cancelled;
        // The chosen folders, local file URLs in the portal's order (chosen only).
        QList<QUrl> urls;
    };

    explicit DesktopPortalFolderChooser(QDBusConnection bus = QDBusConnection::sessionBus(),
                                        QObject *parent = nullptr);
    ~DesktopPortalFolderChooser() override;

    // Opens the portal's folder chooser with this title and accept button; `answered` follows once.
    void choose(const QString &title, const QString &acceptLabel);
    void close();
    bool isOpen() const { return m_open; }

Q_SIGNALS:
    void answered(const DesktopPortalFolderChooser::Answer &answer);

private Q_SLOTS:
    // The Request's Response(response, results).
    void onResponse(uint response, const QVariantMap &results);

private:
    void askForFolders(quint64 request, const QString &title, const QString &acceptLabel);
    void followRequest(const QString &handle);
    void unfollowRequest();
    void finish(const Answer &answer);
    QString parentWindow() const;

    QDBusConnection m_bus;
    bool m_open = false;
    // Tells the answers of an ended request from those of the open one.
    quint64 m_request = 0;
    QString m_handle;
};
