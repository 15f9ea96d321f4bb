#pragma once

#include "SpaceAnalysisCapacitySegment.h"
#include "SpaceAnalysisDenominatorKind.h"

#include <QList>

// The capacity bar of the results page: its slices in display order and what its 100 per cent
// stands for. `isComplete` is true when the scan finished uncancelled with no unreadable directory.
// Plain value without equality.
struct SpaceAnalysisCapacityBar
{
    QList<SpaceAnalysisCapacitySegment> segments;
    qint64 denominatorBytes = 0;
    SpaceAnalysisDenominatorKind denominatorKind = SpaceAnalysisDenominatorKind::empty;
    bool isComplete = true;
    qsizetype unreadableDirectoryCount = 0;

    // How much the bar's whole stands for ("已统计 12.5 GB", marked when incomplete); despite its
    // name it holds no percentage.
    QString percentageText() const;
};
