/*
 * Builds verdicts and reasons so that kind and payload agree: each named constructor sets the kind
 * through the private constructor, then fills only the payload belonging to it. Payloads of other
 * kinds stay empty, which also keeps the defaulted equality meaningful.
 */
#include "AppFootprintCompleteness.h"

AppFootprintCannotJudgeReason
AppFootprintCannotJudgeReason::applicationIdentityChanged(AppFootprintIdentityChangeDetail detail)
{
    AppFootprintCannotJudgeReason reason(Kind::applicationIdentityChanged);
    reason.m_identityChange = detail;
    return reason;
}

AppFootprintCannotJudgeReason AppFootprintCannotJudgeReason::scanResultDamaged(QString detail)
{
    // The kind is fixed at construction and has no setter, so a reason cannot later drift away
    // from its payload.
    AppFootprintCannotJudgeReason reason(Kind::scanResultDamaged);
    reason.m_detail = std::move(detail);
    return reason;
}

AppFootprintCannotJudgeReason AppFootprintCannotJudgeReason::missingBundleIdentifier()
{
    return AppFootprintCannotJudgeReason(Kind::missingBundleIdentifier);
}

AppFootprintCannotJudgeReason AppFootprintCannotJudgeReason::invalidBundleIdentifier()
{
    return AppFootprintCannotJudgeReason(Kind::invalidBundleIdentifier);
}

// The list is stored unchecked, so an empty one still gives a partial verdict;
// AppFootprintEngine::build calls this only when it has gaps.
AppFootprintCompleteness AppFootprintCompleteness::partial(QList<AppFootprintCoverageGap> gaps)
{
    AppFootprintCompleteness completeness(Kind::partial);
    completeness.m_gaps = std::move(gaps);
    return completeness;
}

AppFootprintCompleteness AppFootprintCompleteness::cannotJudge(AppFootprintCannotJudgeReason reason)
{
    AppFootprintCompleteness completeness(Kind::cannotJudge);
    completeness.m_cannotJudgeReason = std::move(reason);
    return completeness;
}

AppFootprintCompleteness AppFootprintCompleteness::notChecked(AppFootprintNotCheckedReason reason)
{
    AppFootprintCompleteness completeness(Kind::notChecked);
    completeness.m_notCheckedReason = reason;
    return completeness;
}

AppFootprintCompleteness AppFootprintCompleteness::complete()
{
    return AppFootprintCompleteness(Kind::complete);
}
