/*
 * Supplies the wording of the save panel and performs the save once it closes. finishSave() tests
 * for an empty choice, a local path and the extension, in that order, and opens the file after
 * these checks, so a refused choice does not touch the disk. Each exit returns its own kind of
 * failure for the caller to show.
 */
#include "OperationPlanExportUI.h"

#include "CoreLogging.h"
#include "LocalFileUrl.h"
#include "SystemError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// What the user is told about a failed write; the file device's own text goes to the log.
OperationPlanSaveFailure exportWriteFailure(const QSaveFile &file)
{
    return OperationPlanSaveFailure::writeFailed(
        SystemError::fromFileDevice(file).loggedTo(lcCore(), "Exporting the operation plan failed").description);
}

} // namespace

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
    if (chosenFile.isEmpty())
        return std::unexpected(OperationPlanSaveFailure::cancelled());
    const QString path = LocalFileUrl::path(chosenFile);
    if (path.isEmpty())
        return std::unexpected(OperationPlanSaveError(OperationPlanSaveError::Case::notLocalFile));
    // suffix() is the part after the last dot: "plan.TXT" passes, while "plan.txt.bak" and a bare
    // "plan" are refused.
    if (QFileInfo(path).suffix().toLower() != OperationPlanTextFileDocument::fileExtension())
        return std::unexpected(OperationPlanSaveError(OperationPlanSaveError::Case::invalidFilenameExtension));

    // QSaveFile collects the data in a temporary file and replaces the target in commit(), so each
    // return before that keeps an existing file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(exportWriteFailure(file));
    const QByteArray contents = document.fileContents();
    if (file.write(contents) != contents.size()) {
        // The failure is taken before cancelWriting(), which sets an error of its own and would
        // hide the cause.
        const OperationPlanSaveFailure failure = exportWriteFailure(file);
        file.cancelWriting();
        return std::unexpected(failure);
    }
    // Buffered data may reach the disk just now, so a full disk can first show up here even though
    // write() succeeded.
    if (!file.commit())
        return std::unexpected(exportWriteFailure(file));
    return QUrl::fromLocalFile(path);
}
