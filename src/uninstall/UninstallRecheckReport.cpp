/*
 * Builds the reasons and categories of a recheck through named functions, the constructors from a
 * kind being private. Each function fills only the field that belongs to its kind and leaves the
 * others at their defaults, so a reader can go by `kind()` first.
 */
#include "UninstallRecheckReport.h"

UninstallRecheckIncompleteReason
UninstallRecheckIncompleteReason::coverageGap(QList<AppFootprintCoverageGap> gaps)
{
    UninstallRecheckIncompleteReason reason(Kind::coverageGap);
    reason.m_gaps = std::move(gaps);
    return reason;
}

UninstallRecheckIncompleteReason UninstallRecheckIncompleteReason::anchoredIdentityUnavailable()
{
    return UninstallRecheckIncompleteReason(Kind::anchoredIdentityUnavailable);
}

UninstallRecheckCategory UninstallRecheckCategory::foundUserResidues(qsizetype count)
{
    // The count is stored as given; the recheck engine calls this only with a count above 0.
    UninstallRecheckCategory category(Kind::foundUserResidues);
    category.m_count = count;
    return category;
}

UninstallRecheckCategory UninstallRecheckCategory::foundReadOnlyAssociations(qsizetype count)
{
    UninstallRecheckCategory category(Kind::foundReadOnlyAssociations);
    category.m_count = count;
    return category;
}

UninstallRecheckCategory UninstallRecheckCategory::incomplete(UninstallRecheckIncompleteReason reason)
{
    // The one category that carries a reason.
    UninstallRecheckCategory category(Kind::incomplete);
    category.m_reason = std::move(reason);
    return category;
}

UninstallRecheckCategory UninstallRecheckCategory::notFoundInCheckedScope()
{
    return UninstallRecheckCategory(Kind::notFoundInCheckedScope);
}
