#pragma once

#include <QString>

#include <optional>

// The title and message of the uninstall confirmation, the only way to start an uninstall. Built
// from the view model's published values while the dialog is up. Pure; any thread.
namespace UninstallerConfirmationText {

// "确认卸载 <name>？", with "所选应用" when no application is selected.
QString title(const std::optional<QString> &applicationName);
// One sentence: the ticked leftover count, the bytes of the bundle and the ticked leftovers together
// (a sum past the 64-bit limit stays at the limit), and the view model's path summary.
QString message(qint64 residueCount, qint64 applicationBytes, qint64 residueBytes,
                const QString &pathSummary);

} // namespace UninstallerConfirmationText
