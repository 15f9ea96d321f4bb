#pragma once

#include "OperationPlanSaveResult.h"
#include "OperationPlanTextFileDocument.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class DesktopPortalFileSaver;

// One showing of the plan export's save panel: keeps the document while the panel is open, gives
// the panel its texts and proposed file, and turns the panel's outcome into exactly one `finished`
// signal. choose() asks the desktop portal's save dialog first; where no portal answers (or its
// dialog ends otherwise than by a choice or a cancel) it raises ownPanelRequested() and QML shows the
// style kit's own save panel, which answers through accept() and reject(). The QML component
// OperationPlanExportUI makes one per panel. UI thread.
class OperationPlanSaveSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString acceptLabel READ acceptLabel CONSTANT)
    Q_PROPERTY(QString defaultSuffix READ defaultSuffix CONSTANT)
    Q_PROPERTY(QString proposedFilename READ proposedFilename NOTIFY presented)
    Q_PROPERTY(QUrl folder READ folder NOTIFY presented)
    // The folder as a path, where the own panel starts.
    Q_PROPERTY(QString folderPath READ folderPath NOTIFY presented)
    Q_PROPERTY(QUrl proposedFile READ proposedFile NOTIFY presented)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    // Whether the desktop portal's save dialog is open for this showing.
    Q_PROPERTY(bool portalOpen READ portalOpen NOTIFY portalOpenChanged)
    // The name of the D-Bus connection (QDBusConnection) on which the desktop portal is asked; the
    // session bus when empty.
    Q_PROPERTY(QString portalConnection READ portalConnection WRITE setPortalConnection NOTIFY
                   portalConnectionChanged)

public:
    explicit OperationPlanSaveSession(QObject *parent = nullptr);

    QString title() const;
    QString message() const;
    QString acceptLabel() const;
    QString defaultSuffix() const;
    QString proposedFilename() const { return m_proposedFilename; }
    // The user's documents folder (the home folder when there is none).
    QUrl folder() const;
    QString folderPath() const { return folder().toLocalFile(); }
    QUrl proposedFile() const;
    bool pending() const { return m_pending; }
    bool portalOpen() const;
    QString portalConnection() const { return m_portalConnection; }
    void setPortalConnection(const QString &name);

    // Keeps the document and proposes its file name; choose() then asks for the file.
    Q_INVOKABLE void present(const QString &text, const QString &suggestedFilename);
    // Asks the desktop portal's save dialog for the file; without a portal, ownPanelRequested().
    Q_INVOKABLE void choose();
    // The user confirmed `chosenFile` (empty when the panel reported none).
    Q_INVOKABLE void accept(const QUrl &chosenFile);
    // The user cancelled.
    Q_INVOKABLE void reject();

Q_SIGNALS:
    void presented();
    void pendingChanged();
    void portalOpenChanged();
    void portalConnectionChanged();
    // No portal answered: QML shows the own save panel.
    void ownPanelRequested();
    // Once per presentation, after the file has been written or refused.
    void finished(const OperationPlanSaveResult &result);

private:
    void finish(OperationPlanSaveResult result);

    OperationPlanTextFileDocument m_document;
    QString m_proposedFilename;
    bool m_pending = false;
    QString m_portalConnection;
    QPointer<DesktopPortalFileSaver> m_portal;
};
