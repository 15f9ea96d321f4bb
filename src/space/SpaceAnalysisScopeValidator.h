#pragma once

#include "SpaceAnalysisScopeValidating.h"
#include "StandardLocations.h"

#include <QSet>

#include <optional>

// The only way into the scope list. Accepts a folder when its path is absolute, names an existing,
// readable and enterable directory that is not itself a symbolic link, is neither "/" nor the root
// of a mounted file system, is not a Trash folder nor inside one (moving files out of a Trash would
// leave its restore records behind), and neither equals nor overlaps (by whole path components) a
// scope already chosen; otherwise says why not. Reads the file system (one lstat, one mount lookup,
// one permission test, one walk down the folder's real path) and never changes it. Plain value; any
// thread.
class SpaceAnalysisScopeValidator final : public SpaceAnalysisScopeValidating
{
public:
    // With an override, exactly the paths in it count as volume roots and no mount lookup is made.
    // `homeTrashDirectory` is the user's home Trash; volume Trashes are recognised where they stand,
    // bind mounts of them by the mount table under `procRoot` (TrashFolderRule).
    explicit SpaceAnalysisScopeValidator(
        std::optional<QSet<QString>> volumeRootOverride = std::nullopt,
        QString homeTrashDirectory = StandardLocations::live().trashDirectory(),
        QString procRoot = QStringLiteral("/proc"));

    SpaceAnalysisScopeValidationResult validate(const SpaceAnalysisScopeCandidate &candidate,
                                                const QList<SpaceAnalysisScope> &existingScopes) const override;

    // "." and ".." resolved, empty components dropped, never above "/"; a path not beginning with
    // "/" comes back unchanged. No file-system access. The change history normalises scope roots
    // with it too.
    static QString lexicallyNormalizedAbsolutePath(const QString &path);

private:
    bool isVolumeRoot(const QString &normalizedPath) const;

    std::optional<QSet<QString>> m_volumeRootOverride;
    QString m_homeTrashDirectory;
    QString m_procRoot;
};
