#pragma once

#include "ExecutionValidationFailure.h"
#include "SystemError.h"
#include "TrashFolderRule.h"
#include "ValidatedExecutionItem.h"

#include <QString>
#include <QtGlobal>

#include <expected>
#include <optional>
#include <sys/stat.h>

// The walk and the identity comparison shared by the cleanup and uninstall re-checks. Internal to
// ExecutionSafetyCore; no state, any thread.
namespace ExecutionSafetyCoreWalk {

// What the scan recorded about the item.
struct RecordedIdentity
{
    quint64 deviceID = 0;
    quint64 inode = 0;
    qint64 logicalBytes = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
};

// The item found at the end of the walk, not yet compared with the record.
struct ExaminedItem
{
    ValidatedExecutionItem item;
    struct stat status;
};

// Walks from the root (itself examined; its ancestors are not) down to the item's folder, opening
// every folder with O_NOFOLLOW | O_DIRECTORY, then examines the item with fstatat(AT_SYMLINK_NOFOLLOW)
// through that folder's handle. Both paths are standardised and `itemPath` lies strictly below
// `rootPath`. A folder on the way that is not a folder gives `parentTypeText`; a Trash folder
// anywhere on the item's way (`trashFolders`), above the root as well as at or below it, refuses
// the item; a failed lookup of the item names it as `target`.
// The item found carries its identity as the walk saw it, for the move.
std::expected<ExaminedItem, ExecutionValidationFailure>
examine(const QString &rootPath, const QString &itemPath, const QString &parentTypeText,
        const QString &target, const TrashFolderRule &trashFolders);

// EACCES and EPERM are `validationPermissionDenied`; any other lookup failure is `pathChanged`.
ExecutionValidationFailure pathLookupFailure(int errnoCode, const QString &target);

// Device, then inode (`identityText`); size, then the modification time's seconds and nanoseconds
// (`metadataText`).
std::optional<ExecutionValidationFailure> compareIdentity(const struct stat &status,
                                                          const RecordedIdentity &recorded,
                                                          const QString &identityText,
                                                          const QString &metadataText);

ExecutionValidationFailure symbolicLinkFailure();

// A move the Trash mover refused because the item changed or went since the check: an entry that is
// no longer what the check saw is `identityChanged` with `identityText` (and, where an entry found
// at the name had to go back beside it, the sentence saying where it is); an item gone from its
// name is `pathChanged`, the lookup failure of `target`. Nothing for any other failure.
std::optional<ExecutionValidationFailure> changedAtMove(const SystemError &error, const QString &identityText,
                                                        const QString &target);

} // namespace ExecutionSafetyCoreWalk
