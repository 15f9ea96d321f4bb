#pragma once

#include "CleanupScanResult.h"

#include <QString>
#include <QVariantMap>

// What the card of one scanned location shows and offers: the tick box (its symbol, label, what a
// press asks for and whether it can be pressed), the counters, the line of ignored candidates, the
// five largest files and the access problems, and how completely the location was scanned when that
// was less than complete. The counts come from the view model, with the ignore list applied. Pure;
// any thread.
struct CleanupResultRowText
{
    enum class TickState { none, some, all };

    // How many of the largest files the detail lists.
    static constexpr qsizetype largestFileLimit = 5;

    static CleanupResultRowText of(const CleanupScanResult &result, int selectedCount, int visibleCount,
                                   int ignoredCount);

    TickState tickState = TickState::none;
    QString tickSymbol;
    // "accent" or "secondaryText".
    QString tickTone;
    QString tickAccessibleLabel;
    // What pressing the tick box asks for: true ticks every visible candidate, false clears them.
    bool tickRequest = true;
    bool canTick = false;
    bool canReview = false;
    QString sizeText;
    QString counterText;
    // Empty while nothing of the location is ignored.
    QString ignoredText;
    bool hasDetail = false;
    // The coverage badge (CoverageStatusBadgeText values) of a location not covered completely; an
    // empty title for a completed one.
    QString coverageTitle;
    QString coverageExplanation;
    QString coverageSymbol;
    QString coverageTone;

    // The row's value for QML: the fields above plus id, name, description, sourcePath, risk (stored
    // word), largestFiles (FileCandidateRow values) and accessIssues.
    static QVariantMap value(const CleanupScanResult &result, int selectedCount, int visibleCount, int ignoredCount);
};
