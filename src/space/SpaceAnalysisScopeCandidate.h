#pragma once

#include "SpaceAnalysisScopeSource.h"

#include <QHashFunctions>
#include <QString>

// A folder offered for space analysis, before the validator has judged it: the name shown for it,
// its path as offered (not yet normalised) and where it came from. Plain value.
struct SpaceAnalysisScopeCandidate
{
    QString displayName;
    QString path;
    SpaceAnalysisScopeSource source = SpaceAnalysisScopeSource::chosenDirectory;

    bool operator==(const SpaceAnalysisScopeCandidate &) const = default;
};

inline size_t qHash(const SpaceAnalysisScopeCandidate &candidate, size_t seed = 0)
{
    return qHashMulti(seed, candidate.displayName, candidate.path, int(candidate.source));
}
