#pragma once

#include <QStringList>

// What the leftover check found beside the installed bundle: nothing to report, or the backups an
// interrupted update left, by name in listing order. Plain value.
struct UpdateResidueOutcome
{
    // Empty: nothing to report.
    QStringList backupNames;

    bool found() const { return !backupNames.isEmpty(); }
    qsizetype count() const { return backupNames.size(); }

    bool operator==(const UpdateResidueOutcome &) const = default;
};
