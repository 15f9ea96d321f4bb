import QtQuick
import Mirelune.App
import Mirelune.History

// The operation-history page of the main window over the application's history. Loaded by address
// the first time the page is shown, so the history screens' module is not read before then.
OperationHistoryView {
    source: AppEnvironment.operationHistory
}
