#pragma once

#include "SaturatingSum.h"

#include <QtGlobal>

// The running counts of a space-analysis scan, of one scope or of all scopes so far. Plain value.
struct SpaceAnalysisScanTotals
{
    qsizetype inspected = 0;
    qsizetype unreadable = 0;
    qsizetype skippedLinks = 0;
    qsizetype unknownSize = 0;
    // Counted bytes, held at the 64-bit limit.
    qint64 bytes = 0;
    // Whether a regular-file or package entry was recorded.
    bool hasMeasuredEntry = false;

    SpaceAnalysisScanTotals &operator+=(const SpaceAnalysisScanTotals &other)
    {
        inspected += other.inspected;
        unreadable += other.unreadable;
        skippedLinks += other.skippedLinks;
        unknownSize += other.unknownSize;
        bytes = SaturatingSum::add(bytes, other.bytes);
        hasMeasuredEntry = hasMeasuredEntry || other.hasMeasuredEntry;
        return *this;
    }
};
