#pragma once

#include "OperationPlanSaveResult.h"
#include "OperationPlanTextFileDocument.h"

#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One showing of the plan export's save panel: keeps the document while the file dialog is open,
// gives the dialog its texts and proposed file, and turns the dialog's outcome into exactly one
// `finished` signal. The QML component OperationPlanExportUI makes one per panel. UI thread.
class OperationPlanSaveSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString acceptLabel READ acceptLabel CONSTANT)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    Q_PROPERTY(QString defaultSuffix READ defaultSuffix CONSTANT)
    Q_PROPERTY(QString proposedFilename READ proposedFilename NOTIFY presented)
    Q_PROPERTY(QUrl folder READ folder NOTIFY presented)
    Q_PROPERTY(QUrl proposedFile READ proposedFile NOTIFY presented)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    explicit OperationPlanSaveSession(QObject *parent = nullptr);

    QString title() const;
    QString message() const;
    QString acceptLabel() const;
    QStringList nameFilters() const;
    QString defaultSuffix() const;
    QString proposedFilename() const { return m_proposedFilename; }
    // The user's documents folder (the home folder when there is none).
    QUrl folder() const;
    QUrl proposedFile() const;
    bool pending() const { return m_pending; }

    // Keeps the document and proposes its file name; the panel is then shown by QML.
    Q_INVOKABLE void present(const QString &text, const QString &suggestedFilename);
    // The user confirmed `chosenFile` (empty when the dialog reported none).
    Q_INVOKABLE void accept(const QUrl &chosenFile);
    // The user cancelled.
    Q_INVOKABLE void reject();
    // Qt Quick draws its file dialog as a popup owned by the window, which outlives the FileDialog
    // that showed it. Given any part of that popup, returns the popup (null when there is none) and
    // lets it go when this showing goes.
    Q_INVOKABLE QObject *adoptDrawnDialog(QQuickItem *partOfDialog);

Q_SIGNALS:
    void presented();
    void pendingChanged();
    // Once per presentation, after the file has been written or refused.
    void finished(const OperationPlanSaveResult &result);

private:
    void finish(OperationPlanSaveResult result);

    OperationPlanTextFileDocument m_document;
    QString m_proposedFilename;
    bool m_pending = false;
};
