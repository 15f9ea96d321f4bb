#pragma once

#include "AppFootprintCompleteness.h"
#include "AppFootprintCoverageGap.h"
#include "AppFootprintEntries.h"
#include "AppFootprintSumItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// How much space one application takes and how far that figure can be trusted: the bundle's size,
// its leftovers with their de-duplicated total and the addends left out of it, its background items
// (never sized), the coverage gaps behind a partial verdict, and the verdict itself.
// `identityVerified` is true exactly when the verdict is not cannotJudge. Sizes are absent when they
// were not judged or the sum could not be trusted (`sumOverflowDetected`: a negative size or a total
// past the 64-bit range). Equal when every field, `computedAt` included, is equal. Plain value, any
// thread.
struct AppFootprintReport
{
    QString applicationID;
    QString applicationName;
    std::optional<QString> bundleIdentifier;
    QDateTime computedAt;
    bool identityVerified = false;
    AppFootprintCompleteness completeness = AppFootprintCompleteness::complete();
    std::optional<qint64> applicationBytes;
    QList<AppFootprintResidueEntry> residueEntries;
    std::optional<qint64> residueBytes;
    QList<AppFootprintDedupExclusion> dedupExclusions;
    QList<AppFootprintAssociationEntry> associationEntries;
    QList<AppFootprintCoverageGap> coverageGaps;
    int ignoredResidueCount = 0;
    bool sumOverflowDetected = false;

    bool operator==(const AppFootprintReport &) const = default;
};
