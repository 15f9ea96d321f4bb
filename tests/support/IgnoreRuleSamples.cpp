/*
 * Builds the sample rules from literal identifiers, paths and times, so every call returns equal
 * values that tests can compare against.
 */
#include "IgnoreRuleSamples.h"

#include <QDateTime>

namespace IgnoreRuleSamples {

QList<IgnoreRule> allKindsNewestFirst()
{
    // Fixed in UTC, so the instants do not depend on the machine's time zone.
    const QDateTime oldest(QDate(2026, 3, 2), QTime(9, 15), Qt::UTC);
    const auto rule = [&](const char *id, const QString &name, const IgnoreRuleKind &kind,
                          const QString &originalPath, int hoursAfterOldest) {
        IgnoreRule made;
        made.id = QUuid::fromString(QLatin1StringView(id));
        made.kind = kind;
        made.displayName = name;
        made.originalPath = originalPath;
        // Offsets are whole hours: 4 adds 14400 seconds, which makes the newest rule's time 13:15
        // UTC. Nothing sorts the list, so the entries below must stay written in descending order
        // of this offset.
        made.createdAt = oldest.addSecs(hoursAfterOldest * 3600);
        return made;
    };
    // Used both inside the residue kind and as the rule's original path, which keeps the two
    // equal.
    const QString cache = QStringLiteral("/home/u/Library/Caches/com.example.notes");
    return {
        rule("5E0A3C1D-0000-4000-8000-000000000005", QStringLiteral("缓存 · com.example.notes"),
             IgnoreRuleKind::residueCandidate(QStringLiteral("com.example.notes"), AppResidueKind::cache,
                                              cache),
             cache, 4),
        rule("5E0A3C1D-0000-4000-8000-000000000004", QStringLiteral("Tool"),
             IgnoreRuleKind::applicationPath(QStringLiteral("/Applications/Tool.app")),
             QStringLiteral("/Applications/Tool.app"), 3),
        rule("5E0A3C1D-0000-4000-8000-000000000003", QStringLiteral("Projects"),
             IgnoreRuleKind::fixedPath(QStringLiteral("/home/u/Projects")),
             QStringLiteral("/home/u/Projects"), 2),
        rule("5E0A3C1D-0000-4000-8000-000000000002", QStringLiteral("Notes"),
             IgnoreRuleKind::applicationBundleIdentifier(QStringLiteral("com.example.notes")),
             QStringLiteral("/Applications/Notes.app"), 1),
        rule("5E0A3C1D-0000-4000-8000-000000000001", QStringLiteral("report.log"),
             IgnoreRuleKind::cleanupCandidate(QStringLiteral("userLogs"),
                                              QStringLiteral("/home/u/Library/Logs/report.log")),
             QStringLiteral("/home/u/Library/Logs/report.log"), 0),
    };
}

} // namespace IgnoreRuleSamples
