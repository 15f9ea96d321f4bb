/*
 * Checks an uninstall candidate, either an application bundle or one of its leftovers, against the
 * rules for its kind and against the live file system. The bundle identifier is judged first,
 * because the leftover paths are built from it; then come the root and path rules, the walk, the
 * type and the recorded identity. An application bundle is finally opened through the walked
 * folder's handle to compare its identifier and look for a running process. Each refusal carries a
 * code and a translated text, and a pass returns the item with its folder still open.
 */
#include "ExecutionSafetyCore.h"

#include "ExecutionSafetyCoreWalk.h"
#include "ResidueSpecification.h"
#include "StandardizedPath.h"
#include "SystemBundleIdentifierReader.h"
#include "SystemRunningApplicationChecker.h"

#include <QCoreApplication>
#include <QStringList>

#include <fcntl.h>

namespace ExecutionSafetyCore {

namespace {

// Translates at run time from a variable, which the translation tools cannot collect. Callers
// therefore wrap each literal in QT_TRANSLATE_NOOP with the same "ExecutionSafetyCore" context;
// with a different context the lookup would not find the translation.
ExecutionValidationFailure failure(ExecutionResultReasonCode code, const char *text)
{
    return {code, QCoreApplication::translate("ExecutionSafetyCore", text)};
}

// The other kinds are treated as applications by validateUninstall, so a new leftover kind has to
// be added here to get the residue rules.
bool isResidue(UninstallItemKind kind)
{
    return kind == UninstallItemKind::residueFile || kind == UninstallItemKind::residueDirectory;
}

// Looks only at the last component and ignores case: "Foo.APP" passes, "Foo.app.bak" does not. The
// dot must not come first, so a folder named just ".app" is refused, as is a name without a dot.
bool hasApplicationExtension(const QString &path)
{
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && name.mid(dot + 1).toLower() == u"app";
}

// The root's path with its last two components removed: residue roots are category folders directly
// below "<home>/Library".
QString homeOfResidueRoot(const QString &root)
{
    // "/home/u/Library/Caches" has four parts, keeps the first two and gives "/home/u". The clamp
    // matters for a root of one part: 1 - 2 is -1, which mid() takes as "all the rest", while 0
    // gives "/".
    QStringList parts = root.split(u'/', Qt::SkipEmptyParts);
    parts = parts.mid(0, qMax<qsizetype>(0, parts.size() - 2));
    return u'/' + parts.join(u'/');
}

// The two checks only an application bundle gets, on the bundle folder itself, opened through the
// walked folder's handle.
std::optional<ExecutionValidationFailure>
checkApplication(const ValidatedExecutionItem &item, const struct stat &examined,
                 const UninstallItemCandidate &candidate, const BundleIdentifierReading &bundleIdentifiers,
                 const RunningApplicationChecking &runningApplications)
{
    // An O_PATH handle pins the folder itself, so both checks below ask about one folder even if
    // its name is given to another meanwhile. O_NOFOLLOW with O_DIRECTORY makes the open fail if a
    // link has taken the name.
    const UniqueFileDescriptor bundle(::openat(item.parentDirectory.get(), item.name.constData(),
                                               O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Filled only when the open and fstat succeed; the && chain keeps the comparison from reading
    // it otherwise. Device and inode must equal those of the earlier examination, since the name
    // could have been reused between the two calls.
    struct stat opened;
    const bool sameFolder = bundle.isValid() && ::fstat(bundle.get(), &opened) == 0 &&
                            opened.st_dev == examined.st_dev && opened.st_ino == examined.st_ino;
    // The reader is asked only about a folder proved to be the examined one. A failed open, a
    // swapped folder and a different identifier all give the same result.
    if (!sameFolder ||
        bundleIdentifiers.bundleIdentifier(bundle.get(), item.path) != candidate.bundleIdentifier)
        return failure(ExecutionResultReasonCode::bundleIdentifierChanged,
                       QT_TRANSLATE_NOOP("ExecutionSafetyCore",
                                         "应用 Bundle Identifier 与扫描快照不一致，已安全跳过。"));
    // Comes after the identifier comparison, so a bundle whose identifier differs is reported as
    // changed even if it is running.
    if (runningApplications.isRunning(bundle.get(), item.path, candidate.bundleIdentifier))
        return failure(ExecutionResultReasonCode::applicationStillRunning,
                       QT_TRANSLATE_NOOP("ExecutionSafetyCore", "应用仍在运行，请先退出应用后重试。"));
    return std::nullopt;
}

QString uninstallIdentityText()
{
    return QCoreApplication::translate("ExecutionSafetyCore",
                                       "目标身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。");
}

QString uninstallTarget()
{
    return QCoreApplication::translate("ExecutionSafetyCore", "目标");
}

} // namespace

ExecutionValidationFailure uninstallMetadataChanged()
{
    return failure(ExecutionResultReasonCode::metadataChanged,
                   QT_TRANSLATE_NOOP("ExecutionSafetyCore", "目标容量或修改时间已变化，请重新扫描后再决定。"));
}

std::optional<ExecutionValidationFailure> uninstallChangedAtMove(const SystemError &error)
{
    return ExecutionSafetyCoreWalk::changedAtMove(error, uninstallIdentityText(), uninstallTarget());
}

// Supplies the system's reader and process checker, and leaves the Trash rule to the other form's
// default argument.
Validation validateUninstall(const UninstallItemCandidate &item, const QSet<QString> &applicationRootPaths,
                             const QSet<QString> &residueRootPaths)
{
    // Created on the first call and shared by later ones; the language makes this initialisation
    // thread-safe, and both objects are const.
    static const SystemBundleIdentifierReader bundleIdentifiers;
    static const SystemRunningApplicationChecker runningApplications;
    return validateUninstall(item, applicationRootPaths, residueRootPaths, bundleIdentifiers,
                             runningApplications);
}

Validation validateUninstall(const UninstallItemCandidate &item, const QSet<QString> &applicationRootPaths,
                             const QSet<QString> &residueRootPaths,
                             const BundleIdentifierReading &bundleIdentifiers,
                             const RunningApplicationChecking &runningApplications,
                             const TrashFolderRule &trashFolders)
{
    const QString root = StandardizedPath::of(item.rootPath);
    const QString path = StandardizedPath::of(item.path);
    // Must precede the residue rule, because expectedResiduePaths inserts the identifier into
    // paths unchanged.
    if (!isSafeBundleIdentifier(item.bundleIdentifier))
        return std::unexpected(failure(
            ExecutionResultReasonCode::bundleIdentifierInvalid,
            QT_TRANSLATE_NOOP("ExecutionSafetyCore", "Bundle Identifier 不符合安全规则，已安全跳过。")));
    // Both branches work on path strings alone; what the item is on disk is settled after the
    // walk.
    if (isResidue(item.kind)) {
        if (!residueRootPaths.contains(root))
            return std::unexpected(
                failure(ExecutionResultReasonCode::pathOutsideAllowedRoot,
                        QT_TRANSLATE_NOOP("ExecutionSafetyCore",
                                          "关联项目不在允许的用户资料根目录内，已安全跳过。")));
        // The home folder is derived from the allowed root itself, so the expected paths belong to
        // the same home as that root. The item must equal one of them; lying below one is not
        // enough.
        if (!expectedResiduePaths(homeOfResidueRoot(root), item.bundleIdentifier).contains(path))
            return std::unexpected(
                failure(ExecutionResultReasonCode::residueRuleMismatch,
                        QT_TRANSLATE_NOOP("ExecutionSafetyCore",
                                          "关联路径与 Bundle Identifier 的固定规则不一致，已安全跳过。")));
    } else {
        if (!applicationRootPaths.contains(root))
            return std::unexpected(
                failure(ExecutionResultReasonCode::pathOutsideAllowedRoot,
                        QT_TRANSLATE_NOOP("ExecutionSafetyCore",
                                          "应用不在允许的 Applications 根目录内，已安全跳过。")));
        // An application path with the wrong ending counts as a changed type, the same code as a
        // bundle that is no longer a folder.
        if (!hasApplicationExtension(path))
            return std::unexpected(
                failure(ExecutionResultReasonCode::fileTypeChanged,
                        QT_TRANSLATE_NOOP("ExecutionSafetyCore",
                                          "应用路径类型已变化，目标不再是 APP 应用包，已安全跳过。")));
    }
    // Still needed for residues: the expected set covers all the places for the identifier, so a
    // path in one category folder could be paired with the root of another. Only this test ties
    // the path to its own root.
    if (!isStrictDescendant(path, root))
        return std::unexpected(
            failure(ExecutionResultReasonCode::pathOutsideAllowedRoot,
                    QT_TRANSLATE_NOOP("ExecutionSafetyCore", "目标路径已超出允许的根目录，已安全跳过。")));

    auto examined = ExecutionSafetyCoreWalk::examine(
        root, path,
        QCoreApplication::translate("ExecutionSafetyCore",
                                    "目标的上级路径类型已变化，不再是目录，已安全跳过。"),
        uninstallTarget(), trashFolders);
    if (!examined)
        return std::unexpected(examined.error());
    if (item.kind == UninstallItemKind::residueFile && !S_ISREG(examined->status.st_mode))
        return std::unexpected(
            failure(ExecutionResultReasonCode::fileTypeChanged,
                    QT_TRANSLATE_NOOP("ExecutionSafetyCore",
                                      "目标类型已变化，不再是扫描时的普通文件，已安全跳过。")));
    // Covers leftover folders and application bundles alike, as both must be directories.
    if (item.kind != UninstallItemKind::residueFile && !S_ISDIR(examined->status.st_mode))
        return std::unexpected(failure(
            ExecutionResultReasonCode::fileTypeChanged,
            QT_TRANSLATE_NOOP("ExecutionSafetyCore", "目标类型已变化，不再是扫描时的目录，已安全跳过。")));
    // For a folder, size and time are those of its own entry, not totals of what it contains.
    const auto changed = ExecutionSafetyCoreWalk::compareIdentity(
        examined->status,
        {item.deviceID, item.inode, item.logicalBytes, item.modifiedSeconds, item.modifiedNanoseconds},
        uninstallIdentityText(), uninstallMetadataChanged().reasonText);
    if (changed)
        return std::unexpected(*changed);
    // Left until last because it needs the folder handle and the status that the walk produced.
    if (item.kind == UninstallItemKind::applicationBundle) {
        if (const auto refused = checkApplication(examined->item, examined->status, item, bundleIdentifiers,
                                                  runningApplications))
            return std::unexpected(*refused);
    }
    return std::move(examined->item);
}

// Depends only on its arguments, so the check gets the same set for the same home and identifier.
// The paths are standardised because validateUninstall looks its own standardised path up in the
// set by exact equality.
QSet<QString> expectedResiduePaths(const QString &homeDirectory, const QString &bundleIdentifier)
{
    // Only the folders below the home folder are read from these locations.
    const StandardLocations locations(homeDirectory, {}, {}, {});
    QSet<QString> paths;
    for (const ResidueSpecification &place : ResidueSpecification::specifications(locations, bundleIdentifier))
        paths.insert(StandardizedPath::of(place.path()));
    return paths;
}

} // namespace ExecutionSafetyCore
