#pragma once

#include "DesktopPortalFileChooserRequest.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// Asks the desktop portal's file chooser for one or more folders in one choice:
// org.freedesktop.portal.FileChooser.OpenFile with `directory` and `multiple`, through a
// DesktopPortalFileChooserRequest. A portal older than version 3 (which cannot choose folders), or
// none answering on the bus, is reported as unavailable so that the caller can offer a chooser of
// its own; a dialog that ends in any way but a confirmed choice chooses nothing. Of the answer, only
// folders of this machine (file URLs) are taken. One request at a time; close() (or a new request,
// or destruction) ends an open one as cancelled and asks the portal to close its dialog. Confined to
// the UI thread.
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

    // Opens the portal's folder chooser with this title and accept button; `answered` follows once.
    void choose(const QString &title, const QString &acceptLabel);
    void close() { m_request->close(); }
    bool isOpen() const { return m_request->isOpen(); }

Q_SIGNALS:
    void answered(const DesktopPortalFolderChooser::Answer &answer);

private:
    void requestAnswered(const DesktopPortalFileChooserRequest::Answer &answer);

    DesktopPortalFileChooserRequest *m_request;
};
