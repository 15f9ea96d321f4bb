#pragma once

#include "CleanupFileCandidate.h"

#include <QList>
#include <QString>

// The review sheet's search over a location's candidates: a candidate matches when its full path
// contains the search text, ignoring case, with composed and decomposed forms of a letter counting
// as the same text. The search text is the user's as typed: it is not trimmed, so a single space
// matches only paths that hold a space, and an empty text keeps every candidate. Pure; any thread.
namespace CandidatePathSearch {

bool matches(const QString &path, const QString &searchText);

// The candidates that match, in their given order.
QList<CleanupFileCandidate> filtered(const QList<CleanupFileCandidate> &candidates, const QString &searchText);

} // namespace CandidatePathSearch
