#pragma once

#include <QString>

// Why the validator refused a folder. Every reason carries the path it examined: the path as offered
// for `pathIsNotAbsolute`, the normalised path for every other reason. `inaccessible` also carries
// the system's error number; the two overlap reasons carry the already chosen scope's stored path.
// Plain value.
struct SpaceAnalysisScopeRejection
{
    enum class Reason
    {
        pathIsNotAbsolute,
        doesNotExist,
        inaccessible,
        notDirectory,
        symbolicLink,
        duplicate,
        coveredBySelectedParent,
        conflictsWithSelectedChild,
        systemRoot,
        volumeRoot,
        insideTrash,
    };

    Reason reason = Reason::doesNotExist;
    QString path;
    // The errno value of `inaccessible`; 0 otherwise.
    int errorCode = 0;
    // The parent scope of `coveredBySelectedParent` or the child scope of
    // `conflictsWithSelectedChild`, as stored in that scope; empty otherwise.
    QString scopePath;

    static SpaceAnalysisScopeRejection inaccessible(QString path, int errorCode);
    static SpaceAnalysisScopeRejection coveredBySelectedParent(QString path, QString parentPath);
    static SpaceAnalysisScopeRejection conflictsWithSelectedChild(QString path, QString childPath);

    // The sentence shown and announced to the user; the error number is not part of it.
    QString message() const;

    bool operator==(const SpaceAnalysisScopeRejection &) const = default;
};
