#pragma once

#include <QString>

// How many of a location's candidates are ticked, and what the review sheet's two selection buttons
// may do about it. `selected` and `visible` count the location's candidates that no ignore rule
// hides; `filtered` those of them that the sheet's search keeps. Plain value; the counter is
// translated for the current locale.
struct ReviewSelectionSummary
{
    int selected = 0;
    int visible = 0;
    int filtered = 0;

    // "已选 N / 可见 M" with grouped numbers.
    QString counterText() const;
    bool canClearSelection() const { return selected > 0; }
    // Ticking all acts on every visible candidate, also those the search hides, but is offered only
    // while the search shows at least one of them and not all are ticked yet.
    bool canSelectAll() const { return filtered > 0 && selected != visible; }
};
