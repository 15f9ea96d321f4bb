/*
 * Flattens the issues of the coverage records into one list of texts, stopping early at an
 * optional limit.
 */
#include "AccessIssueTexts.h"

namespace AccessIssueTexts {

QStringList of(const QList<ScanCoverage> &coverage, std::optional<qsizetype> limit)
{
    QStringList texts;
    for (const ScanCoverage &record : coverage) {
        for (const ScanIssue &issue : record.issues) {
            // Counts the texts kept, so issues passed over do not use up the limit, and a limit of
            // 0 returns an empty list.
            if (limit && texts.size() >= *limit)
                return texts;
            if (!issue.projectsToLegacyAccessIssues)
                continue;
            texts.append(issue.path ? *issue.path + u'：' + issue.message : issue.message);
        }
    }
    return texts;
}

} // namespace AccessIssueTexts
