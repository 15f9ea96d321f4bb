#pragma once

#include "CleanupFileCandidate.h"
#include "ExecutionValidationFailure.h"
#include "SystemError.h"
#include "TrashFolderRule.h"
#include "UninstallItemCandidate.h"
#include "ValidatedExecutionItem.h"

#include <QSet>
#include <QString>

#include <expected>

class BundleIdentifierReading;
class RunningApplicationChecking;

// The last line of defence before anything is moved to the Trash. Every executor re-checks each item
// immediately before its move and moves it only through the handle that a passed check returns. The
// check re-reads the live file system and compares it with the identity the scan recorded: the root
// must be one of the allowed roots (exact, standardised paths) and the item strictly below it; the
// walk from the root opens every folder with O_NOFOLLOW | O_DIRECTORY, so a symbolic link at the root,
// at a folder on the way or at the item is refused, as is a folder replaced by a file; the item is
// examined with fstatat(AT_SYMLINK_NOFOLLOW) through the final folder's handle and must have its
// recorded type, device, inode, size and modification time (to the nanosecond); nothing inside a
// Trash folder is let through. The first failing
// check decides the result. No state; any thread.
namespace ExecutionSafetyCore {

using Validation = std::expected<ValidatedExecutionItem, ExecutionValidationFailure>;

// The check of the cleanup executors (cleanup and the space-analysis Trash). Nothing inside a
// Trash folder (`trashFolders`; by default those of the live home) is ever let through.
Validation validateCleanup(const CleanupFileCandidate &candidate, const QSet<QString> &allowedRootPaths,
                           const TrashFolderRule &trashFolders = TrashFolderRule::live());

// The result of a cleanup move that the Trash mover refused because the item changed or went after
// the check: an entry at the name, or its folder's place, no longer what the check saw
// (TrashMoving::isEntryChanged) is `identityChanged` with the check's own text, followed by where an
// entry swapped in was put back when it could not go back under its name; an item gone from its
// name is `pathChanged` with the check's own text. The item is skipped, as if the check had seen it.
// Nothing for any other refusal, which is moveFailure's.
std::optional<ExecutionValidationFailure> cleanupChangedAtMove(const SystemError &error);
// The same for an uninstall item, with the uninstall check's texts.
std::optional<ExecutionValidationFailure> uninstallChangedAtMove(const SystemError &error);

// The uninstall check's refusal of a target whose size or modification time is no longer the
// scan's: `metadataChanged` with its text. Also the refusal of a leftover folder whose contents
// changed below it.
ExecutionValidationFailure uninstallMetadataChanged();

// The check of the uninstall executor: also a safe bundle identifier; for a residue, an allowed
// residue root and one of the nine fixed paths of its bundle identifier; for the application, an
// allowed application root, the ".app" extension, the same bundle identifier in its Info.plist and no
// running process. The first form asks the live system.
Validation validateUninstall(const UninstallItemCandidate &item, const QSet<QString> &applicationRootPaths,
                             const QSet<QString> &residueRootPaths);
Validation validateUninstall(const UninstallItemCandidate &item, const QSet<QString> &applicationRootPaths,
                             const QSet<QString> &residueRootPaths,
                             const BundleIdentifierReading &bundleIdentifiers,
                             const RunningApplicationChecking &runningApplications,
                             const TrashFolderRule &trashFolders = TrashFolderRule::live());

// The result code and text of a move the system refused after the check had passed: EPERM, EACCES
// and EROFS are `movePermissionDenied`; anything else is `moveSystemFailure` with the system's text.
ExecutionValidationFailure moveFailure(const SystemError &error);

// True when the standardised `itemPath` lies below `rootPath` by whole components (the root itself is
// not below itself).
bool isStrictDescendant(const QString &itemPath, const QString &rootPath);

// The bundle-identifier rule every scanner applies (ScanRules).
bool isSafeBundleIdentifier(const QString &bundleIdentifier);

// The nine places below "<home>/Library" where an application's leftovers may be, by its bundle
// identifier (inserted as it is), standardised.
QSet<QString> expectedResiduePaths(const QString &homeDirectory, const QString &bundleIdentifier);

} // namespace ExecutionSafetyCore
