#pragma once

#include <QString>

// The message of the dialog that is the only way to start moving files to the Trash: how many files,
// their size, which paths, the promise of the last re-check and, when some need a closer look, how
// many. Built from the view model's published values at the moment the dialog opens. Pure; any thread.
namespace CleanupConfirmationText {

QString title();
// `pathSummary` is the view model's summary of the selected paths.
QString message(qint64 fileCount, qint64 bytes, const QString &pathSummary, qint64 reviewFileCount);

} // namespace CleanupConfirmationText
