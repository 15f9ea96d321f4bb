#pragma once

#include "AppResidueKind.h"

#include <QString>

#include <optional>

// What a plan item (and its receipt item) is: a file of one cleanup location, the application bundle,
// or a leftover of one residue kind. Equal when the kind and its payload are equal. It has no stored
// form of its own; the operation history writes it in a form of its own. Plain value, any thread.
class OperationPlanItemCategory
{
public:
    enum class Kind
    {
        cleanup,
        applicationBundle,
        residue
    };

    static OperationPlanItemCategory cleanup(const QString &locationID);
    static OperationPlanItemCategory applicationBundle();
    static OperationPlanItemCategory residue(AppResidueKind kind);

    Kind kind() const { return m_kind; }
    // The cleanup location's identifier; empty for the other kinds.
    const QString &locationID() const { return m_locationID; }
    std::optional<AppResidueKind> residueKind() const;

    bool operator==(const OperationPlanItemCategory &) const = default;

private:
    explicit OperationPlanItemCategory(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QString m_locationID;
    AppResidueKind m_residueKind = AppResidueKind::cache;
};
