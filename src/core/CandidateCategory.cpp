/*
 * Builds categories through one static factory per kind, the constructor being private, so a
 * payload is set together with the kind it belongs to. The payload fields of other kinds keep
 * their defaults, which is why both optional getters look at the kind first.
 */
#include "CandidateCategory.h"

CandidateCategory CandidateCategory::cleanup(const QString &locationID)
{
    CandidateCategory category(Kind::cleanup);
    category.m_locationID = locationID;
    return category;
}

CandidateCategory CandidateCategory::applicationBundle()
{
    return CandidateCategory(Kind::applicationBundle);
}

CandidateCategory CandidateCategory::residue(AppResidueKind kind)
{
    CandidateCategory category(Kind::residue);
    category.m_residueKind = kind;
    return category;
}

CandidateCategory CandidateCategory::association(AppAssociationKind kind)
{
    CandidateCategory category(Kind::association);
    category.m_associationKind = kind;
    return category;
}

std::optional<AppResidueKind> CandidateCategory::residueKind() const
{
    // Without this test a cleanup category would report the default, AppResidueKind::cache, as if
    // it were a leftover.
    if (m_kind != Kind::residue)
        return std::nullopt;
    return m_residueKind;
}

std::optional<AppAssociationKind> CandidateCategory::associationKind() const
{
    if (m_kind != Kind::association)
        return std::nullopt;
    return m_associationKind;
}
