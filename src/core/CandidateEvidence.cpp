/*
 * Derives the texts, impact level and recoverability of a piece of evidence from its category, its
 * restriction and the rule code in its origin. Nothing is cached, so a changed field shows in the
 * next call. For associations the restriction also decides the impact text and the recoverability,
 * through one shared test.
 */
#include "CandidateEvidence.h"

#include <QCoreApplication>

namespace {

// An empty optional compares unequal to the enumerator, so evidence without a restriction gives
// false.
bool movesWithApplication(const CandidateEvidence &evidence)
{
    return evidence.restrictionReason == RestrictionReason::movesWithApplication;
}

} // namespace

QString CandidateEvidence::reasonText() const
{
    const QString explanation = CandidateRuleCodes::explanation(origin.reasonCode);
    if (!origin.matchedValue)
        return explanation;
    // The value is put into the translated suffix before the two are joined, so a "%1" inside the
    // explanation would stay untouched.
    return explanation +
           QCoreApplication::translate("CandidateEvidence", " 实际匹配值：%1").arg(*origin.matchedValue);
}

QString CandidateEvidence::impactText() const
{
    switch (category.kind()) {
    case CandidateCategory::Kind::cleanup:
        return QCoreApplication::translate(
            "CandidateEvidence", "移除会使原路径下的文件不再可用，请确认用途；不保证能够重新生成。");
    case CandidateCategory::Kind::residue:
        return QCoreApplication::translate("CandidateEvidence",
                                           "移动本项可能影响应用配置、登录状态或本地数据，请逐项确认。");
    case CandidateCategory::Kind::association:
        if (movesWithApplication(*this))
            return QCoreApplication::translate("CandidateEvidence",
                                               "仅作关联说明；该项位于应用包内，可能随应用包一起移动。");
        return QCoreApplication::translate("CandidateEvidence",
                                           "仅供核对，当前卸载流程不会单独处理此关联项。");
    case CandidateCategory::Kind::applicationBundle:
        return QCoreApplication::translate("CandidateEvidence",
                                           "移动应用包会使该路径下的应用及包内组件不可用。");
    }
    // Reached only by a value outside the enumerators; a new kind needs its own case or its text
    // is empty.
    return {};
}

ImpactLevel CandidateEvidence::impactLevel() const
{
    switch (category.kind()) {
    case CandidateCategory::Kind::cleanup:
        return ImpactLevel::review;
    case CandidateCategory::Kind::residue:
    case CandidateCategory::Kind::applicationBundle:
        return ImpactLevel::caution;
    case CandidateCategory::Kind::association:
        return ImpactLevel::readOnly;
    }
    return ImpactLevel::review;
}

Recoverability CandidateEvidence::recoverability() const
{
    // A restriction on any other category is ignored here: a residue marked movesWithApplication
    // still gives trashManual.
    if (category.kind() != CandidateCategory::Kind::association)
        return Recoverability::trashManual;
    return movesWithApplication(*this) ? Recoverability::withApplicationBundle
                                       : Recoverability::notApplicable;
}
