#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

// One scan run: every scope, coverage record and finding of the run carries the same context. The
// scanners stamp their findings with the rule version "fixed-rules-1". Plain value, any thread.
struct ScanContext
{
    QUuid id;
    QDateTime startedAt;
    QString ruleVersion;

    // The version of the fixed rule set that the cleanup, application, residue and association
    // scanners apply.
    static QString fixedRulesVersion();
    // A new run: a fresh random identifier, the given start and the fixed rule version.
    static ScanContext begin(const QDateTime &startedAt);

    bool operator==(const ScanContext &) const = default;
};
