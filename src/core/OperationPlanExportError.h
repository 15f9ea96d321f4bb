#pragma once

#include "OperationPlanBuildError.h"
#include "OperationPlanExportPreparationError.h"
#include "OperationPlanTextExport.h"
#include "OperationPlanTextExportError.h"
#include "OperationPlanTextExporter.h"

#include <QString>
#include <QVariantMap>

#include <expected>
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

// What a screen's export button is told: {ok: true, text, suggestedFilename} or {ok: false, message}.
inline QVariantMap
operationPlanExportReply(const std::expected<OperationPlanTextExport, OperationPlanExportError> &exported)
{
    if (!exported)
        return {{QStringLiteral("ok"), false}, {QStringLiteral("message"), exported.error().description()}};
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("text"), exported->text},
            {QStringLiteral("suggestedFilename"), exported->suggestedFilename}};
}

// Renders a frozen plan for export, or says why the selection would not freeze or the plan would not
// render.
template <typename FrozenOperation>
std::expected<OperationPlanTextExport, OperationPlanExportError>
exportFrozenPlan(const std::expected<FrozenOperation, OperationPlanBuildError> &frozen)
{
    if (!frozen)
        return std::unexpected(OperationPlanExportError{frozen.error()});
    auto exported = OperationPlanTextExporter{}.makeExport(frozen->plan);
    if (!exported)
        return std::unexpected(OperationPlanExportError{exported.error()});
    return std::move(*exported);
}
