#pragma once

#include "DesktopPortalFileChooserRequest.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Asks the desktop portal's file chooser where to save one file:
// org.freedesktop.portal.FileChooser.SaveFile, through a DesktopPortalFileChooserRequest, proposing a
// file name in a folder and offering the given file types. With no portal answering on the bus, or
// when the portal's dialog ends in some other way than a confirmed choice or a cancel, the answer is
// unavailable, so that the caller can offer a panel of its own. The chosen file comes back as the
// portal wrote it; the caller writes only to a file of this machine (LocalFileUrl). One request at a
// time; close() (or a new request, or destruction) ends an open one as cancelled and asks the portal
// to close its dialog. Confined to the UI thread.
class DesktopPortalFileSaver final : public QObject
{
    Q_OBJECT

public:
    // One file type of the dialog: its name and the glob patterns of its file names ("*.txt").
    struct FileType
    {
        QString name;
        QStringList patterns;
    };
    struct Request
    {
        QString title;
        QString acceptLabel;
        // The proposed file name and the folder (an absolute path) it is proposed in.
        QString fileName;
        QString folder;
        // The first one is chosen when the dialog opens.
        QList<FileType> fileTypes;
    };
    enum class Outcome
    {
        chosen,
        cancelled,
        unavailable,
    };
    struct Answer
    {
        Outcome outcome = Outcome::cancelled;
        // The URI of the chosen file, as the portal wrote it (chosen only; empty when it gave none).
        QString uri;
    };

    explicit DesktopPortalFileSaver(QDBusConnection bus = QDBusConnection::sessionBus(),
                                    QObject *parent = nullptr);

    // Opens the portal's save dialog; `answered` follows once.
    void save(const Request &request);
    void close() { m_request->close(); }
    bool isOpen() const { return m_request->isOpen(); }

Q_SIGNALS:
    void answered(const DesktopPortalFileSaver::Answer &answer);

private:
    void requestAnswered(const DesktopPortalFileChooserRequest::Answer &answer);

    DesktopPortalFileChooserRequest *m_request;
};
