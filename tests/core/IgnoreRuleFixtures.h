/*
 * Builds the findings and rules the ignore-list tests share, setting just the fields those tests
 * need. Rules take their creation time from a fixed clock, so their order depends on the seconds a
 * test passes and not on when it runs.
 */
#pragma once

#include "AppResidueCandidate.h"
#include "CleanupFileCandidate.h"
#include "IgnoreRule.h"
#include "InstalledApplication.h"

#include <QDateTime>

#include <optional>

// Findings and rules for the ignore-list tests.
namespace IgnoreRuleFixtures {

// A fixed instant plus `seconds`, for ordering rules by creation time.
inline QDateTime at(qint64 seconds)
{
    return QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC).addSecs(seconds);
}

inline Clock clockAt(qint64 seconds)
{
    // The instant is worked out once and captured, so the clock gives the same time at each call.
    return [time = at(seconds)] { return time; };
}

inline CleanupFileCandidate cleanupCandidate(const QString &locationID, const QString &path)
{
    CleanupFileCandidate candidate;
    candidate.setId(locationID + u"|1|2|" + path);
    candidate.setLocationID(locationID);
    candidate.setPath(path);
    return candidate;
}

inline AppResidueCandidate residue(const QString &bundleIdentifier, AppResidueKind kind, const QString &path)
{
    AppResidueCandidate candidate;
    candidate.id = bundleIdentifier + u"|1|2|" + path;
    candidate.bundleIdentifier = bundleIdentifier;
    candidate.kind = kind;
    candidate.path = path;
    return candidate;
}

inline InstalledApplication application(const QString &name, const QString &path,
                                        const std::optional<QString> &bundleIdentifier)
{
    InstalledApplication app;
    app.id = u"1|2|" + path;
    app.name = name;
    app.path = path;
    app.bundleIdentifier = bundleIdentifier;
    return app;
}

inline IgnoreRule fixedPathRule(const QString &path, qint64 createdSecond = 0)
{
    // Rules made without a second all carry the time at(0) and so tie when sorted by age.
    return IgnoreRule::fixedPath(path, std::nullopt, clockAt(createdSecond));
}

} // namespace IgnoreRuleFixtures
