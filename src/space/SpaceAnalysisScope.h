#pragma once

#include "SpaceAnalysisScopeSource.h"

#include <QHashFunctions>
#include <QString>

// An accepted folder: made only by SpaceAnalysisScopeValidator, with the candidate's name and source
// and its path lexically normalised. Identified by its path. Immutable plain value.
struct SpaceAnalysisScope
{
    QString displayName;
    QString path;
    SpaceAnalysisScopeSource source = SpaceAnalysisScopeSource::chosenDirectory;

    const QString &id() const { return path; }
    bool operator==(const SpaceAnalysisScope &) const = default;
};

inline size_t qHash(const SpaceAnalysisScope &scope, size_t seed = 0)
{
    return qHashMulti(seed, scope.displayName, scope.path, int(scope.source));
}
