#pragma once

#include "AppAssociationKind.h"
#include "AppResidueKind.h"

#include <QString>

#include <optional>

// What kind of item a candidate is: a file of one cleanup location, an application bundle, a
// leftover of one residue kind, or a read-only background item of one association kind. Equal when
// the kind and its payload are equal. Plain value, any thread.
class CandidateCategory
{
public:
    enum class Kind
    {
        cleanup,
        applicationBundle,
        residue,
        association
    };

    static CandidateCategory cleanup(const QString &locationID);
    static CandidateCategory applicationBundle();
    static CandidateCategory residue(AppResidueKind kind);
    static CandidateCategory association(AppAssociationKind kind);

    Kind kind() const { return m_kind; }
    // The cleanup location's identifier; empty for the other kinds.
    const QString &locationID() const { return m_locationID; }
    std::optional<AppResidueKind> residueKind() const;
    std::optional<AppAssociationKind> associationKind() const;

    bool operator==(const CandidateCategory &) const = default;

private:
    explicit CandidateCategory(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QString m_locationID;
    AppResidueKind m_residueKind = AppResidueKind::cache;
    AppAssociationKind m_associationKind = AppAssociationKind::embeddedLoginItem;
};
