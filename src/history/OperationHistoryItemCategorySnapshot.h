#pragma once

#include "JsonObjectReader.h"
#include "OperationPlanItemCategory.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The category of a plan or receipt item as the operation history keeps it: `kind` "cleanup",
// "residue" or "applicationBundle", and `associatedValue` the cleanup location's identifier or the
// residue kind's stored name (absent for the application bundle). Read back as any strings; only the
// receipt rebuild insists on known values. Plain value, any thread.
struct OperationHistoryItemCategorySnapshot
{
    QString kind;
    std::optional<QString> associatedValue;

    static OperationHistoryItemCategorySnapshot of(const OperationPlanItemCategory &category);

    // "清理候选", "应用本体", "卸载残留" (with " · " and the value when there is one) or "未知类别".
    QString title() const;
    // The planning core's category, or nothing for an unknown kind, a residue without a value or an
    // unknown residue name. A cleanup without a value is the cleanup of an empty location.
    std::optional<OperationPlanItemCategory> category() const;

    nlohmann::json toJson() const;
    static OperationHistoryItemCategorySnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryItemCategorySnapshot &) const = default;
};
