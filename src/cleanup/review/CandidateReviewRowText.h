#pragma once

#include "CleanupFileCandidate.h"

#include <QString>

// The texts of one row of the review sheet's candidate list. Pure; translated for the current locale.
namespace CandidateReviewRowText {

// The last component of the candidate's path.
QString fileName(const CleanupFileCandidate &candidate);
// The allocated size in gigabytes or terabytes.
QString sizeText(const CleanupFileCandidate &candidate);
// The check box's own label, "选择 <file name> 用于清理" (the screen reader says something shorter).
QString toggleLabel(const CleanupFileCandidate &candidate);

} // namespace CandidateReviewRowText
