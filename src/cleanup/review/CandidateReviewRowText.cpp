/*
 * Builds the row texts from a candidate's path and allocated size; the toggle label reuses
 * fileName. A path "/tmp/a/b.log" gives "b.log", and one ending in a slash gives an empty name.
 */
#include "CandidateReviewRowText.h"

#include "ByteCountFormatter.h"

#include <QCoreApplication>
#include <QUrl>

namespace CandidateReviewRowText {

QString fileName(const CleanupFileCandidate &candidate)
{
    return QUrl::fromLocalFile(candidate.path()).fileName();
}

QString sizeText(const CleanupFileCandidate &candidate)
{
    return ByteCountFormatter::gigabytesAndTerabytes().string(candidate.allocatedBytes());
}

QString toggleLabel(const CleanupFileCandidate &candidate)
{
    return QCoreApplication::translate("CandidateReviewRow", "选择 %1 用于清理").arg(fileName(candidate));
}

} // namespace CandidateReviewRowText
