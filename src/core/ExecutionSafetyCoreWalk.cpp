/*
 * Walks from a root down to an item one folder at a time, each opened relative to the handle of
 * the one before, and records what the item is at that moment. Links, non-folders on the way and
 * Trash folders end the walk with a refusal. The result keeps the last folder open together with
 * the item's name and status, which the cleanup and uninstall checks then compare with the scan's
 * values. The same failure texts serve errors that appear only at the move.
 */
#include "ExecutionSafetyCoreWalk.h"

#include "DescriptorPath.h"
#include "TrashMoving.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>

namespace ExecutionSafetyCoreWalk {

namespace {

// Folder handles: no read permission needed (search permission is what a lookup needs), never a
// link, never inherited.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Used for folders on the way, so the text speaks of a path component rather than of the item
// itself.
ExecutionValidationFailure componentLookupFailure(int errnoCode)
{
    return pathLookupFailure(errnoCode, QCoreApplication::translate("ExecutionSafetyCore", "路径组件"));
}

// Why the folder `name` below `folder` cannot be walked into, by what it is now.
ExecutionValidationFailure folderFailure(int folder, const QByteArray &name, int openErrno,
                                         const QString &parentTypeText)
{
    // The failed open does not tell whether a link or a plain file was in the way, so the name is
    // looked up once more without following it. That lookup may overwrite errno, which is why the
    // open's value comes in as a parameter.
    struct stat status;
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return componentLookupFailure(errno);
    if (S_ISLNK(status.st_mode))
        return symbolicLinkFailure();
    if (!S_ISDIR(status.st_mode))
        return {ExecutionResultReasonCode::fileTypeChanged, parentTypeText};
    // A folder now, but not when it was opened: the path changed under the walk.
    return componentLookupFailure(openErrno);
}

ExecutionValidationFailure insideTrashFailure(const QString &target)
{
    return {ExecutionResultReasonCode::pathOutsideAllowedRoot,
            QCoreApplication::translate("ExecutionSafetyCore", "%1位于废纸篓文件夹中，不再移动，已安全跳过。")
                .arg(target)};
}

} // namespace

// Both paths must be absolute and standardised, with the item strictly below the root; the parts
// are matched by position and the root's names are not compared again here.
std::expected<ExaminedItem, ExecutionValidationFailure>
examine(const QString &rootPath, const QString &itemPath, const QString &parentTypeText,
        const QString &target, const TrashFolderRule &trashFolders)
{
    const QStringList rootParts = rootPath.split(u'/', Qt::SkipEmptyParts);
    const QStringList itemParts = itemPath.split(u'/', Qt::SkipEmptyParts);
    Q_ASSERT(itemParts.size() > rootParts.size());

    // The root's own component is examined like every one below it; its ancestors are taken as
    // they are.
    qsizetype next = rootParts.isEmpty() ? 0 : rootParts.size() - 1;
    // For the root "/home/u/Library" and the item "/home/u/Library/Caches/x", next is 2 and the
    // start is "/home/u". The loop then opens "Library" and "Caches", and "x" is examined by name
    // only. For the root "/" the start is "/" and next is 0.
    const QString start = u'/' + QStringList(rootParts.mid(0, next)).join(u'/');
    UniqueFileDescriptor folder(
        ::open(QFile::encodeName(start).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return std::unexpected(componentLookupFailure(errno));
    // A root inside a Trash folder is no way round the rule: the folders above it are asked too.
    const auto aboveRootInTrash = trashFolders.isAtOrInsideTrashFolder(folder.get());
    // When the rule cannot give an answer, the item is refused rather than taken to be outside the
    // Trash.
    if (!aboveRootInTrash)
        return std::unexpected(componentLookupFailure(aboveRootInTrash.error()));
    if (*aboveRootInTrash)
        return std::unexpected(insideTrashFailure(target));

    // Where the root really is, for the move's check that the item's folder has not left it.
    QByteArray enclosingFolder = "/";
    // Stops one short of the last part, which is the item and is never opened here.
    for (; next < itemParts.size() - 1; ++next) {
        const QByteArray name = QFile::encodeName(itemParts.at(next));
        const int descriptor = ::openat(folder.get(), name.constData(), folderFlags);
        // Opening one component at a time applies O_NOFOLLOW to each; on a whole path it would
        // guard only the last component.
        if (descriptor < 0)
            return std::unexpected(folderFailure(folder.get(), name, errno, parentTypeText));
        UniqueFileDescriptor opened(descriptor);
        struct stat status;
        if (::fstat(opened.get(), &status) != 0)
            return std::unexpected(componentLookupFailure(errno));
        // Asked for the root's own folder and each folder below it before the walk goes on, with
        // the status taken from the opened handle rather than from the name.
        if (trashFolders.isTrashFolder(folder.get(), name, status))
            return std::unexpected(insideTrashFailure(target));
        // True once, at the root's last component. The path is read from the handle, so it may
        // differ from rootPath where a folder above the root is a link. For the root "/" the index
        // is -1, this never matches and enclosingFolder stays "/".
        if (next == rootParts.size() - 1) {
            const auto real = DescriptorPath::of(opened.get());
            if (!real)
                return std::unexpected(componentLookupFailure(real.error()));
            enclosingFolder = *real;
        }
        // Replaces the parent handle with the child's, so the next name is looked up in the folder
        // just checked.
        folder = std::move(opened);
    }

    const QByteArray name = QFile::encodeName(itemParts.last());
    struct stat status;
    // Relative to the held folder, so renaming a folder higher up cannot lead this lookup to
    // another place.
    if (::fstatat(folder.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::unexpected(pathLookupFailure(errno, target));
    if (S_ISLNK(status.st_mode))
        return std::unexpected(symbolicLinkFailure());
    // Only the file type bits of the mode are kept, so a change of permissions alone does not make
    // the item look like a different one.
    const TrashEntryIdentity identity{status.st_mode & S_IFMT, quint64(status.st_dev), quint64(status.st_ino),
                                      std::move(enclosingFolder)};
    return ExaminedItem{{std::move(folder), name, itemPath, identity}, status};
}

// The target word is inserted into the sentence, so the caller decides whether it speaks of a
// file, an item or a path component.
ExecutionValidationFailure pathLookupFailure(int errnoCode, const QString &target)
{
    // Only these two codes mean that the check could not look; others, such as ENOENT or ENOTDIR,
    // are reported as a changed path.
    if (errnoCode == EACCES || errnoCode == EPERM)
        return {
            ExecutionResultReasonCode::validationPermissionDenied,
            QCoreApplication::translate("ExecutionSafetyCore", "执行前无法读取%1，系统权限不足，已安全跳过。")
                .arg(target)};
    return {ExecutionResultReasonCode::pathChanged,
            QCoreApplication::translate("ExecutionSafetyCore",
                                        "原%1路径已不存在或路径结构已变化，执行前路径复验未通过。")
                .arg(target)};
}

// Returns nothing when all five recorded values match.
std::optional<ExecutionValidationFailure> compareIdentity(const struct stat &status,
                                                          const RecordedIdentity &recorded,
                                                          const QString &identityText,
                                                          const QString &metadataText)
{
    // Comes first because a replaced item often differs in size and time as well, and should then
    // be reported as another item, not as an edited one.
    if (quint64(status.st_dev) != recorded.deviceID || quint64(status.st_ino) != recorded.inode)
        return ExecutionValidationFailure{ExecutionResultReasonCode::identityChanged, identityText};
    // Seconds and nanoseconds must both match: a recorded time of 100 s and 0 ns against a live
    // one of 100 s and 5 ns counts as changed.
    if (qint64(status.st_size) != recorded.logicalBytes ||
        qint64(status.st_mtim.tv_sec) != recorded.modifiedSeconds ||
        qint64(status.st_mtim.tv_nsec) != recorded.modifiedNanoseconds)
        return ExecutionValidationFailure{ExecutionResultReasonCode::metadataChanged, metadataText};
    return std::nullopt;
}

// An empty result means the error is not about a changed item, and the caller still has to
// classify it.
std::optional<ExecutionValidationFailure> changedAtMove(const SystemError &error, const QString &identityText,
                                                        const QString &target)
{
    // Tested before ENOENT, so an error that fits both is reported as a changed identity. A note
    // about where an entry was put back is added to the text when there is one.
    if (TrashMoving::isEntryChanged(error)) {
        const QString note = TrashMoving::putBackNote(error);
        return ExecutionValidationFailure{ExecutionResultReasonCode::identityChanged,
                                          note.isEmpty() ? identityText : identityText + note};
    }
    if (error.posixCode() == ENOENT)
        return pathLookupFailure(ENOENT, target);
    return std::nullopt;
}

ExecutionValidationFailure symbolicLinkFailure()
{
    return {
        ExecutionResultReasonCode::symbolicLinkDetected,
        QCoreApplication::translate("ExecutionSafetyCore", "路径中出现符号链接，执行前安全复验已拒绝处理。")};
}

} // namespace ExecutionSafetyCoreWalk
