/*
 * Tests paths against typed text and filters candidate lists with that same test.
 */
#include "CandidatePathSearch.h"

namespace CandidatePathSearch {

bool matches(const QString &path, const QString &searchText)
{
    if (searchText.isEmpty())
        return true;
    // Both sides are composed first, so a typed single-character é finds a path storing e plus a
    // combining accent.
    return path.normalized(QString::NormalizationForm_C)
        .contains(searchText.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

QList<CleanupFileCandidate> filtered(const QList<CleanupFileCandidate> &candidates, const QString &searchText)
{
    QList<CleanupFileCandidate> kept;
    for (const CleanupFileCandidate &candidate : candidates) {
        if (matches(candidate.path(), searchText))
            kept.append(candidate);
    }
    return kept;
}

} // namespace CandidatePathSearch
