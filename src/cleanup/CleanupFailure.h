#pragma once

#include <QString>

// One item whose last re-check or move failed: its path and the reason text shown to the user (the
// same text as in the item's result). Plain value, any thread.
struct CleanupFailure
{
    QString path;
    QString reason;

    // The path, "|" and the reason: two failures of one path with different reasons differ.
    QString id() const { return path + u'|' + reason; }

    bool operator==(const CleanupFailure &) const = default;
};
