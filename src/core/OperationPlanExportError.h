#pragma once

#include "OperationPlanBuildError.h"
#include "OperationPlanExportPreparationError.h"
#include "OperationPlanTextExportError.h"

#include <QString>

#include <variant>

// Why a screen could not export its plan: not ready to export, the selection would not freeze, or
// the frozen plan would not render. The screen shows description() as the failure message. Plain
// value, any thread.
struct OperationPlanExportError
{
    std::variant<OperationPlanExportPreparationError, OperationPlanBuildError, OperationPlanTextExportError>
        reason;

    QString description() const
    {
        return std::visit([](const auto &error) { return error.description(); }, reason);
    }

    bool operator==(const OperationPlanExportError &) const = default;
};
