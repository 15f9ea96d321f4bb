#include "OperationPlanExportUI.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

QString OperationPlanExportUI::panelTitle()
{
    return QCoreApplication::translate("OperationPlanExportUI", "导出 Mire Lune 操作计划");
}

QString OperationPlanExportUI::panelMessage()
{
    return QCoreApplication::translate("OperationPlanExportUI", "只读审阅文件，不构成执行授权。");
}

QString OperationPlanExportUI::panelPrompt()
{
    return QCoreApplication::translate("OperationPlanExportUI", "导出");
}

QString OperationPlanExportUI::proposedFilename(const QString &suggestedFilename)
{
    return OperationPlanTextFileDocument::defaultFilename(suggestedFilename) + u'.'
           + OperationPlanTextFileDocument::fileExtension();
}

std::expected<QUrl, OperationPlanSaveFailure> OperationPlanExportUI::finishSave(
    const OperationPlanTextFileDocument &document, const QUrl &chosenFile)
{
    const QString path = chosenFile.toLocalFile();
    if (path.isEmpty())
        return std::unexpected(OperationPlanSaveFailure::cancelled());
    if (QFileInfo(path).suffix().toLower() != OperationPlanTextFileDocument::fileExtension())
        return std::unexpected(OperationPlanSaveError(OperationPlanSaveError::Case::invalidFilenameExtension));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(OperationPlanSaveFailure::writeFailed(file.errorString()));
    const QByteArray contents = document.fileContents();
    if (file.write(contents) != contents.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return std::unexpected(OperationPlanSaveFailure::writeFailed(reason));
    }
    if (!file.commit())
        return std::unexpected(OperationPlanSaveFailure::writeFailed(file.errorString()));
    return QUrl::fromLocalFile(path);
}
