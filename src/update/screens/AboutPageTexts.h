#pragma once

#include "ApplicationBundle.h"
#include "UpdatePhase.h"

#include <QString>

#include <optional>

// The About page's rules and sentences: whether the check button is usable, the status line and
// the line under it for each update phase, the progress bar's total, the install confirmation's
// message and the text of a bundled resource sheet. Integers are written in plain decimal.
// Stateless; any thread.
namespace AboutPageTexts {

// The check button takes input only while no update step is shown as running or waiting.
bool isCheckEnabled(UpdatePhase::Kind kind);

// The status line of the update area; empty in the phases that show none (idle, readyToInstall).
QString statusLine(const UpdatePhase &phase);
// The caption under the status line: the release notes when found, the byte counts while
// downloading, where the backups are when residue was found; empty otherwise.
QString detailLine(const UpdatePhase &phase);
// The progress bar's total: the expected byte count, or 1 when fewer than 2 bytes are expected.
qint64 progressTotal(qint64 expected);
// The install confirmation's message, only while the package waits for it.
QString confirmationMessage(const UpdatePhase &phase);
// Shown under the relaunch buttons after a failed relaunch.
// The line under the update area while an installed update waits for "重新打开".
QString pendingLine(const QString &version);
QString relaunchFailure();

// The bundle's "<name>.txt" as strict UTF-8, or nothing when it is missing, unreadable, not a
// regular file, too large or not UTF-8.
std::optional<QString> bundledText(const ApplicationBundle &bundle, const QString &resourceName);
// What a sheet shows: the bundled text, or the notice that the file is missing.
QString sheetText(const ApplicationBundle &bundle, const QString &resourceName);

} // namespace AboutPageTexts
