/*
 * Decides whether a cleanup file may still be moved, and turns a failed move into a result code
 * with a translated text. A candidate passes path rules first, then the walk that opens its
 * folders, then the type and identity comparison; the first refusal ends the check. A pass gives
 * the caller an item that carries the open handle of its folder, so the move need not look the
 * path up again. The component-wise path test here is shared with the uninstall check.
 */
#include "ExecutionSafetyCore.h"

#include "CoreLogging.h"

#include "ExecutionSafetyCoreWalk.h"
#include "ScanRules.h"
#include "StandardizedPath.h"

#include <QCoreApplication>
#include <QStringList>

namespace ExecutionSafetyCore {

namespace {

// Shared by the check and by cleanupChangedAtMove, so a change reads the same whether it was seen
// before the move or during it.
QString cleanupIdentityText()
{
    return QCoreApplication::translate("ExecutionSafetyCore",
                                       "文件身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。");
}

QString cleanupTarget()
{
    return QCoreApplication::translate("ExecutionSafetyCore", "文件");
}

} // namespace

// Takes both paths in standardised form from here on, so that the set lookup, the descendant test
// and the walk all judge the same spelling.
Validation validateCleanup(const CleanupFileCandidate &candidate, const QSet<QString> &allowedRootPaths,
                           const TrashFolderRule &trashFolders)
{
    const QString root = StandardizedPath::of(candidate.rootPath());
    const QString item = StandardizedPath::of(candidate.path());
    // Exact membership: a folder below an allowed root is not itself an allowed root.
    if (!allowedRootPaths.contains(root))
        return std::unexpected(ExecutionValidationFailure{
            ExecutionResultReasonCode::pathOutsideAllowedRoot,
            QCoreApplication::translate("ExecutionSafetyCore",
                                        "扫描根路径不在允许的清理范围内，已安全跳过。")});
    // The walk asserts that the item has more components than its root; this test establishes that
    // before the walk starts.
    if (!isStrictDescendant(item, root))
        return std::unexpected(ExecutionValidationFailure{
            ExecutionResultReasonCode::pathOutsideAllowedRoot,
            QCoreApplication::translate("ExecutionSafetyCore", "文件路径已超出扫描根目录，已安全跳过。")});

    auto examined = ExecutionSafetyCoreWalk::examine(
        root, item,
        QCoreApplication::translate("ExecutionSafetyCore",
                                    "文件的上级路径类型已变化，不再是目录，已安全跳过。"),
        cleanupTarget(), trashFolders);
    if (!examined)
        return std::unexpected(examined.error());
    // Asked before the identity, so a file replaced by a folder is reported as a changed type and
    // not as a changed inode.
    if (!S_ISREG(examined->status.st_mode))
        return std::unexpected(ExecutionValidationFailure{
            ExecutionResultReasonCode::fileTypeChanged,
            QCoreApplication::translate("ExecutionSafetyCore",
                                        "文件类型已变化，目标不再是扫描时的普通文件，已安全跳过。")});
    const auto changed = ExecutionSafetyCoreWalk::compareIdentity(
        examined->status,
        {candidate.deviceID(), candidate.inode(), candidate.logicalBytes(), candidate.modifiedSeconds(),
         candidate.modifiedNanoseconds()},
        cleanupIdentityText(),
        QCoreApplication::translate("ExecutionSafetyCore", "文件容量或修改时间已变化，请重新扫描后再决定。"));
    if (changed)
        return std::unexpected(*changed);
    // The explicit move is needed because a member of a local is not moved implicitly on return;
    // the open folder handle goes out with the item.
    return std::move(examined->item);
}

std::optional<ExecutionValidationFailure> cleanupChangedAtMove(const SystemError &error)
{
    return ExecutionSafetyCoreWalk::changedAtMove(error, cleanupIdentityText(), cleanupTarget());
}

// Meant for errors that cleanupChangedAtMove or uninstallChangedAtMove answered with nothing; it
// gives a result for whatever error it gets.
ExecutionValidationFailure moveFailure(const SystemError &error)
{
    error.loggedTo(lcCore(), "Moving an item to the Trash failed");
    if (error.kind() == SystemErrorKind::permission)
        return {ExecutionResultReasonCode::movePermissionDenied,
                QCoreApplication::translate("ExecutionSafetyCore",
                                            "安全复验已通过，但系统因权限原因未能将项目移入废纸篓。")};
    // The system's description becomes part of the text here, unlike in the permission case, where
    // the fixed sentence already names the cause.
    return {ExecutionResultReasonCode::moveSystemFailure,
            QCoreApplication::translate("ExecutionSafetyCore", "安全复验已通过，但系统移动到废纸篓失败：%1")
                .arg(error.description)};
}

bool isStrictDescendant(const QString &itemPath, const QString &rootPath)
{
    // A relative path has no fixed place to compare, so it is never below anything.
    if (!StandardizedPath::isAbsolute(itemPath) || !StandardizedPath::isAbsolute(rootPath))
        return false;
    const QStringList item = StandardizedPath::of(itemPath).split(u'/', Qt::SkipEmptyParts);
    const QStringList root = StandardizedPath::of(rootPath).split(u'/', Qt::SkipEmptyParts);
    // Refuses the root itself and also keeps item.at(i) below within range.
    if (root.size() >= item.size())
        return false;
    // Whole components are compared, so "/a/bc" is not below "/a/b" although the string starts
    // with it. For the root "/" the list is empty, the loop does not run and any path with at
    // least one component passes.
    for (qsizetype i = 0; i < root.size(); ++i) {
        if (item.at(i) != root.at(i))
            return false;
    }
    return true;
}

bool isSafeBundleIdentifier(const QString &bundleIdentifier)
{
    return ScanRules::isAcceptableBundleIdentifier(bundleIdentifier);
}

} // namespace ExecutionSafetyCore
