#pragma once

#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisSortKey.h"

#include <QHashFunctions>
#include <QList>

// How the large-file list is ordered: a key and a direction. The results page starts with size,
// largest first. Plain value; any thread.
struct SpaceAnalysisSortDescriptor
{
    SpaceAnalysisSortKey key = SpaceAnalysisSortKey::size;
    bool ascending = false;

    // The entries in this order: by the key (entries without a date last in both directions; names
    // in the localized standard order), entries the key leaves level by path in CanonicalText order.
    // The order is total for distinct paths, so it does not depend on the input's order.
    QList<SpaceAnalysisEntry> sorted(const QList<SpaceAnalysisEntry> &entries) const;

    bool operator==(const SpaceAnalysisSortDescriptor &) const = default;
};

inline size_t qHash(const SpaceAnalysisSortDescriptor &descriptor, size_t seed = 0)
{
    return qHashMulti(seed, int(descriptor.key), descriptor.ascending);
}
