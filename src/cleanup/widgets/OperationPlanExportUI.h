#pragma once

#include "OperationPlanSaveFailure.h"
#include "OperationPlanTextFileDocument.h"

#include <QString>
#include <QUrl>

#include <expected>

// The rules of the plan export's save panel; the panel itself is the QML component
// OperationPlanExportUI, which asks the desktop portal or shows the style kit's own save panel and
// hands the user's choice to finishSave() through OperationPlanSaveSession. Stateless; UI thread (the
// file is written there, synchronously).
class OperationPlanExportUI
{
public:
    static QString panelTitle();
    static QString panelMessage();
    static QString panelPrompt();
    // The name the panel proposes: defaultFilename(suggestedFilename) + ".txt".
    static QString proposedFilename(const QString &suggestedFilename);

    // What happens when the panel closes. An empty `chosenFile` means the user cancelled (or
    // confirmed without a file). An address that is no file of this machine, or a file whose
    // extension is not "txt" in any letter case, is refused and nothing is written; otherwise the
    // document is written atomically, so the file holds either the whole text or stays as it was.
    // Returns the written file.
    static std::expected<QUrl, OperationPlanSaveFailure> finishSave(const OperationPlanTextFileDocument &document,
                                                                    const QUrl &chosenFile);

    static bool isCancellation(const OperationPlanSaveFailure &failure) { return failure.isCancellation(); }
};
