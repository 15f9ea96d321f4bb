/*
 * Builds each category with just the payload its kind uses and leaves the other at its default, so
 * memberwise equality never separates two categories by unused data.
 */
#include "OperationPlanItemCategory.h"

OperationPlanItemCategory OperationPlanItemCategory::cleanup(const QString &locationID)
{
    OperationPlanItemCategory category(Kind::cleanup);
    category.m_locationID = locationID;
    return category;
}

OperationPlanItemCategory OperationPlanItemCategory::applicationBundle()
{
    return OperationPlanItemCategory(Kind::applicationBundle);
}

OperationPlanItemCategory OperationPlanItemCategory::residue(AppResidueKind kind)
{
    OperationPlanItemCategory category(Kind::residue);
    category.m_residueKind = kind;
    return category;
}

std::optional<AppResidueKind> OperationPlanItemCategory::residueKind() const
{
    // m_residueKind holds cache for the other kinds too, so without this check an application
    // bundle would report a cache residue.
    if (m_kind != Kind::residue)
        return std::nullopt;
    return m_residueKind;
}
