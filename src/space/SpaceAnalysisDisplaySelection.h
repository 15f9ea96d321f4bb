#pragma once

#include "SpaceAnalysisEntry.h"

#include <QList>
#include <QtGlobal>

// The large-file list as the results page shows it: the large files sorted and narrowed to the
// chosen type, their total allocated bytes and number, and whether a type filter is in force.
// Plain value.
struct SpaceAnalysisDisplaySelection
{
    QList<SpaceAnalysisEntry> files;
    qint64 totalBytes = 0;
    qsizetype count = 0;
    bool isTypeFiltered = false;
};
