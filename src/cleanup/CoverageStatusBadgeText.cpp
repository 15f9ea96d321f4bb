/*
 * Turns an optional coverage status into the title, explanation, symbol and colour name of a
 * badge, and into a map with the same four texts; a missing status is a case of its own
 * throughout.
 */
#include "CoverageStatusBadgeText.h"

#include "CleanupCandidateDetail.h"

#include <QCoreApplication>

namespace {

QString coverageTone(const std::optional<CoverageStatus> &status)
{
    if (!status)
        return QStringLiteral("secondaryText");
    switch (*status) {
    case CoverageStatus::completed:
        return QStringLiteral("healthy");
    case CoverageStatus::notStarted:
    case CoverageStatus::inProgress:
    case CoverageStatus::partial:
        return QStringLiteral("warning");
    case CoverageStatus::inaccessible:
    case CoverageStatus::cancelled:
        return QStringLiteral("danger");
    case CoverageStatus::notSelected:
    case CoverageStatus::skipped:
    case CoverageStatus::notFound:
        // These three share the neutral tone of a missing status. With no default label, the
        // compiler can warn when a new status is not placed here.
        break;
    }
    return QStringLiteral("secondaryText");
}

} // namespace

CoverageStatusBadgeText CoverageStatusBadgeText::of(const std::optional<CoverageStatus> &status)
{
    CoverageStatusBadgeText text;
    if (status) {
        text.title = CandidateDetailTitles::coverageStatus(*status);
        text.explanation = CandidateDetailTitles::coverageStatusExplanation(*status);
    } else {
        text.title = QCoreApplication::translate("CleanupCandidateDetail", "覆盖状态未知");
        text.explanation =
            QCoreApplication::translate("CleanupCandidateDetail", "覆盖状态未知，建议重新扫描。");
    }
    // An empty optional compares unequal to a value, so a missing status gets the info symbol
    // without a check of its own.
    text.symbol = status == CoverageStatus::completed ? QStringLiteral("checkmark.circle.fill")
                                                      : QStringLiteral("info.circle.fill");
    text.tone = coverageTone(status);
    return text;
}

QVariantMap CoverageStatusBadgeText::toVariantMap() const
{
    // The keys are looked up by name, so renaming one breaks its readers without a compile error.
    return {{QStringLiteral("title"), title},
            {QStringLiteral("explanation"), explanation},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("tone"), tone}};
}
