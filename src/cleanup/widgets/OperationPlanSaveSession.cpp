#include "OperationPlanSaveSession.h"

#include "OperationPlanExportUI.h"

#include <QDir>
#include <QStandardPaths>

OperationPlanSaveSession::OperationPlanSaveSession(QObject *parent) : QObject(parent) {}

QString OperationPlanSaveSession::title() const
{
    return OperationPlanExportUI::panelTitle();
}

QString OperationPlanSaveSession::message() const
{
    return OperationPlanExportUI::panelMessage();
}

QString OperationPlanSaveSession::acceptLabel() const
{
    return OperationPlanExportUI::panelPrompt();
}

QStringList OperationPlanSaveSession::nameFilters() const
{
    return OperationPlanTextFileDocument::nameFilters();
}

QString OperationPlanSaveSession::defaultSuffix() const
{
    return OperationPlanTextFileDocument::fileExtension();
}

QUrl OperationPlanSaveSession::folder() const
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    return QUrl::fromLocalFile(documents);
}

QUrl OperationPlanSaveSession::proposedFile() const
{
    if (m_proposedFilename.isEmpty())
        return {};
    return QUrl::fromLocalFile(QDir(folder().toLocalFile()).filePath(m_proposedFilename));
}

void OperationPlanSaveSession::present(const QString &text, const QString &suggestedFilename)
{
    m_document = OperationPlanTextFileDocument{text};
    m_proposedFilename = OperationPlanExportUI::proposedFilename(suggestedFilename);
    m_pending = true;
    Q_EMIT presented();
    Q_EMIT pendingChanged();
}

void OperationPlanSaveSession::accept(const QUrl &chosenFile)
{
    if (m_pending)
        finish(OperationPlanExportUI::finishSave(m_document, chosenFile));
}

void OperationPlanSaveSession::reject()
{
    if (m_pending)
        finish(OperationPlanSaveResult());
}

QObject *OperationPlanSaveSession::adoptDrawnDialog(QQuickItem *partOfDialog)
{
    QObject *popup = partOfDialog;
    while (popup && !popup->inherits("QQuickPopup"))
        popup = popup->parent();
    if (popup)
        connect(this, &QObject::destroyed, popup, &QObject::deleteLater);
    return popup;
}

void OperationPlanSaveSession::finish(OperationPlanSaveResult result)
{
    m_pending = false;
    m_document = {};
    Q_EMIT pendingChanged();
    Q_EMIT finished(result);
}
