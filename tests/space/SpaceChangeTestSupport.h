/*
 * Builds ready-made inputs for space-change tests around one fixed instant, 1 April 2026 at 08:00
 * UTC, so the data does not depend on the day of the run. An outcome gets its finish time as an
 * offset from that instant, while a snapshot takes epoch seconds as they are.
 */
#pragma once

#include "SpaceAnalysisOutcomeBuilder.h"
#include "SpaceChangeSnapshot.h"

#include <QDateTime>
#include <QString>

// Small outcomes and snapshots shared by the space-change tests.
namespace SpaceChangeTestSupport {

inline QDateTime finishedAt(qint64 offsetSeconds = 0)
{
    return QDateTime(QDate(2026, 4, 1), QTime(8, 0), Qt::UTC).addSecs(offsetSeconds);
}

// One scope with a user file and a cache file, finished at `finishedAt(offsetSeconds)`.
inline SpaceAnalysisSharedOutcome outcome(qint64 offsetSeconds = 0, qint64 userBytes = 8192,
                                          const QString &scope = QStringLiteral("/data/projects"))
{
    SpaceAnalysisOutcomeBuilder builder;
    builder.scope(scope)
        .entry(scope + u"/notes/plan.txt", userBytes)
        .entry(scope + u"/Caches/blob.bin", 4096)
        .adjustSummary([offsetSeconds](SpaceAnalysisScanSummary &summary) {
            summary.finishedAt = finishedAt(offsetSeconds);
        });
    return builder.build();
}

// A valid snapshot holding `userBytes` in userFiles.
inline SpaceChangeSnapshot snapshot(double createdAt, qint64 userBytes = 100,
                                    const QString &fingerprint = QString(64, u'a'))
{
    SpaceChangeSnapshot made;
    made.createdAtEpochSeconds = createdAt;
    made.scopeFingerprint = fingerprint;
    made.ruleVersion = SpaceChangeSemantics::ruleVersion.toString();
    made.capacitySemanticsVersion = SpaceChangeSemantics::capacitySemanticsVersion.toString();
    made.totalBytes = userBytes;
    // Each category ID gets an entry, in the order the semantics give, and just userFiles is
    // non-zero: by default it holds 100 and 1, the others 0 and 0, so the bytes add up to
    // totalBytes.
    for (const QString &id : SpaceChangeSemantics::categoryIDOrder())
        made.categories.append({id, id == u"userFiles" ? userBytes : 0, id == u"userFiles" ? 1 : 0});
    return made;
}

} // namespace SpaceChangeTestSupport
