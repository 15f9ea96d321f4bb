#pragma once

#include "OperationPlanSaveError.h"

#include <QString>

// How a plan export ended without a file: the user cancelled the panel (or confirmed without a
// file), the chosen name is not a ".txt" file, or the system could not write the file (its own
// message kept unchanged). Plain value; any thread.
class OperationPlanSaveFailure
{
public:
    enum class Kind { cancelled, refused, writeFailed };

    static OperationPlanSaveFailure cancelled() { return OperationPlanSaveFailure(Kind::cancelled); }
    static OperationPlanSaveFailure writeFailed(QString systemDescription)
    {
        OperationPlanSaveFailure failure(Kind::writeFailed);
        failure.m_systemDescription = std::move(systemDescription);
        return failure;
    }
    OperationPlanSaveFailure(OperationPlanSaveError error) : m_kind(Kind::refused), m_error(error) {}

    Kind kind() const { return m_kind; }
    bool isCancellation() const { return m_kind == Kind::cancelled; }
    // The refusal of the chosen file, when that is the reason.
    const OperationPlanSaveError *saveError() const { return m_kind == Kind::refused ? &m_error : nullptr; }
    QString description() const;

    bool operator==(const OperationPlanSaveFailure &) const = default;

private:
    explicit OperationPlanSaveFailure(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    OperationPlanSaveError m_error;
    QString m_systemDescription;
};
