#pragma once

#include "OperationPlanSaveError.h"

#include <QString>

#include <variant>

// How a plan export ended without a file: the user cancelled the panel (or confirmed without a
// file), the chosen name is not a ".txt" file, or the system could not write the file (its own
// message kept unchanged). Plain value; any thread.
class OperationPlanSaveFailure
{
public:
    struct Cancelled
    {
        bool operator==(const Cancelled &) const = default;
    };
    struct WriteFailed
    {
        QString systemDescription;
        bool operator==(const WriteFailed &) const = default;
    };

    static OperationPlanSaveFailure cancelled() { return OperationPlanSaveFailure(Cancelled{}); }
    static OperationPlanSaveFailure writeFailed(QString systemDescription)
    {
        return OperationPlanSaveFailure(WriteFailed{std::move(systemDescription)});
    }
    OperationPlanSaveFailure(OperationPlanSaveError error) : m_reason(error) {}

    bool isCancellation() const { return std::holds_alternative<Cancelled>(m_reason); }
    // The refusal of the chosen file, when that is the reason.
    const OperationPlanSaveError *saveError() const { return std::get_if<OperationPlanSaveError>(&m_reason); }
    QString description() const;

    bool operator==(const OperationPlanSaveFailure &) const = default;

private:
    using Reason = std::variant<Cancelled, OperationPlanSaveError, WriteFailed>;
    explicit OperationPlanSaveFailure(Reason reason) : m_reason(std::move(reason)) {}

    Reason m_reason;
};
