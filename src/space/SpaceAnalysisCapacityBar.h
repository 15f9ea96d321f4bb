#pragma once

#include "SpaceAnalysisCapacitySegment.h"
#include "SpaceAnalysisDenominatorKind.h"

#include <QList>

struct SpaceAnalysisScanSummary;
struct SpaceAnalysisTreeNode;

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

    // The bar of no outcome: no slice, nothing counted, not complete.
    static SpaceAnalysisCapacityBar withoutOutcome();
    // The bar of an outcome, from its summary and its nodes in outcome order. Several scopes: the
    // eight largest roots. One scope: its six largest child directories (all of them when there are
    // six or fewer), its own files ("<root>#own") and the rest ("<root>#other", aggregate). Nothing
    // counted: no slice.
    static SpaceAnalysisCapacityBar build(const SpaceAnalysisScanSummary &summary,
                                          const QList<SpaceAnalysisTreeNode> &nodes);

    // How much the bar's whole stands for ("已统计 12.5 GB", marked when incomplete); despite its
    // name it holds no percentage.
    QString percentageText() const;
};
