/*
 * Judges one candidate by a fixed series of checks and returns the first refusal that applies, or
 * the scope with its path normalised. The order runs from the text of the path, through what the
 * file system says of the entry, to the comparison with the scopes already chosen. The order
 * decides which reason the user sees when several apply. Nothing is remembered between calls, so
 * each verdict reflects the disk and list of that moment.
 */
#include "SpaceAnalysisScopeValidator.h"

#include "CanonicalText.h"
#include "MountPoint.h"
#include "StandardizedPath.h"
#include "TrashFolderRule.h"
#include "UniqueFileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Reason = SpaceAnalysisScopeRejection::Reason;

// For the reasons that carry neither an error number nor a second path.
SpaceAnalysisScopeRejection spaceScopeRefusal(Reason reason, const QString &path)
{
    return {reason, path, 0, {}};
}

// True when `inner` lies strictly below `outer`, comparing whole components.
bool spaceScopeLiesBelow(const QString &inner, const QString &outer)
{
    // isSameOrInside also accepts equal paths, so equality is ruled out first; a duplicate is
    // reported as its own reason.
    return !CanonicalText::equal(inner, outer) && StandardizedPath::isSameOrInside(inner, outer);
}

} // namespace

SpaceAnalysisScopeValidator::SpaceAnalysisScopeValidator(std::optional<QSet<QString>> volumeRootOverride,
                                                         QString homeTrashDirectory, QString procRoot)
    : m_volumeRootOverride(std::move(volumeRootOverride)),
      m_homeTrashDirectory(std::move(homeTrashDirectory)), m_procRoot(std::move(procRoot))
{
}

QString SpaceAnalysisScopeValidator::lexicallyNormalizedAbsolutePath(const QString &path)
{
    return StandardizedPath::isAbsolute(path) ? StandardizedPath::of(path) : path;
}

SpaceAnalysisScopeValidationResult SpaceAnalysisScopeValidator::validate(
    const SpaceAnalysisScopeCandidate &candidate, const QList<SpaceAnalysisScope> &existingScopes) const
{
    if (!StandardizedPath::isAbsolute(candidate.path))
        return std::unexpected(spaceScopeRefusal(Reason::pathIsNotAbsolute, candidate.path));

    const QString path = lexicallyNormalizedAbsolutePath(candidate.path);
    const QByteArray encoded = QFile::encodeName(path);

    struct stat status {};
    // lstat does not follow a link in the last component, which lets the check below see the link
    // itself. Links higher up in the path are still followed.
    if (::lstat(encoded.constData(), &status) != 0) {
        // Saved at once, because later calls may overwrite errno.
        const int error = errno;
        // Only ENOENT means missing. A path that runs through a regular file, such as
        // "/home/a/file.txt/sub", fails with ENOTDIR and is reported as inaccessible.
        if (error == ENOENT)
            return std::unexpected(spaceScopeRefusal(Reason::doesNotExist, path));
        return std::unexpected(SpaceAnalysisScopeRejection::inaccessible(path, error));
    }
    // Tested before the directory check: to lstat a link is not a directory, so the other order
    // would report every link as notDirectory.
    if (S_ISLNK(status.st_mode))
        return std::unexpected(spaceScopeRefusal(Reason::symbolicLink, path));
    if (!S_ISDIR(status.st_mode))
        return std::unexpected(spaceScopeRefusal(Reason::notDirectory, path));
    // Comes before the volume check, since "/" is normally a mount root as well and would get the
    // volume sentence instead.
    if (path == u"/")
        return std::unexpected(spaceScopeRefusal(Reason::systemRoot, path));
    if (isVolumeRoot(path))
        return std::unexpected(spaceScopeRefusal(Reason::volumeRoot, path));
    // AT_EACCESS asks with the identity that file access uses, not the real user's.
    if (::faccessat(AT_FDCWD, encoded.constData(), R_OK | X_OK, AT_EACCESS) != 0)
        return std::unexpected(SpaceAnalysisScopeRejection::inaccessible(path, errno));
    // The rule is made here: the home Trash may have been created since the validator was.
    const UniqueFileDescriptor folder(
        ::open(encoded.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // The open flags refuse a link or a non-directory, so an entry replaced since the lstat ends
    // here.
    if (!folder.isValid())
        return std::unexpected(SpaceAnalysisScopeRejection::inaccessible(path, errno));
    // The rule is given the opened folder rather than its path text.
    const auto inTrash =
        TrashFolderRule(m_homeTrashDirectory, m_procRoot).isAtOrInsideTrashFolder(folder.get());
    // A check that could not be completed is not a "no": the folder is refused with the error the
    // rule returned.
    if (!inTrash)
        return std::unexpected(SpaceAnalysisScopeRejection::inaccessible(path, inTrash.error()));
    if (*inTrash)
        return std::unexpected(spaceScopeRefusal(Reason::insideTrash, path));

    // Three separate passes rank the reasons: an equal path anywhere in the list wins over a
    // covering parent that stands earlier in it.
    for (const SpaceAnalysisScope &scope : existingScopes) {
        if (CanonicalText::equal(scope.path, path))
            return std::unexpected(spaceScopeRefusal(Reason::duplicate, path));
    }
    for (const SpaceAnalysisScope &scope : existingScopes) {
        // With "/home/a" chosen, "/home/a/docs" is refused here. The stored path is normalised for
        // the comparison only; the refusal quotes it as stored.
        if (spaceScopeLiesBelow(path, lexicallyNormalizedAbsolutePath(scope.path)))
            return std::unexpected(SpaceAnalysisScopeRejection::coveredBySelectedParent(path, scope.path));
    }
    for (const SpaceAnalysisScope &scope : existingScopes) {
        // The reverse case: with "/home/a/docs" chosen, "/home/a" is refused. Accepting both would
        // cover the same files twice.
        if (spaceScopeLiesBelow(lexicallyNormalizedAbsolutePath(scope.path), path))
            return std::unexpected(SpaceAnalysisScopeRejection::conflictsWithSelectedChild(path, scope.path));
    }
    return SpaceAnalysisScope{candidate.displayName, path, candidate.source};
}

bool SpaceAnalysisScopeValidator::isVolumeRoot(const QString &normalizedPath) const
{
    // An empty set is still an override: then no path counts as a volume root.
    if (m_volumeRootOverride) {
        return std::any_of(m_volumeRootOverride->cbegin(), m_volumeRootOverride->cend(),
                           [&](const QString &root) { return CanonicalText::equal(root, normalizedPath); });
    }
    return MountPoint::isMountRoot(QFile::encodeName(normalizedPath));
}
