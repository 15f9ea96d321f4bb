#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

// One slice of the capacity bar: a directory, a scope's own files or the aggregate of what no other
// slice shows (those two under synthetic paths). `fraction` is `bytes` over the bar's denominator.
// Identified by its path. Plain value.
struct SpaceAnalysisCapacitySegment
{
    QString path;
    QString displayName;
    qint64 bytes = 0;
    double fraction = 0;
    bool isAggregate = false;

    const QString &id() const { return path; }
    bool operator==(const SpaceAnalysisCapacitySegment &) const = default;
};

inline size_t qHash(const SpaceAnalysisCapacitySegment &segment, size_t seed = 0)
{
    return qHashMulti(seed, segment.path, segment.displayName, segment.bytes, segment.fraction, segment.isAggregate);
}
