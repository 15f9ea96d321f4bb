#pragma once

#include "JsonObjectReader.h"
#include "OperationHistoryEvidenceSnapshot.h"
#include "OperationHistoryItemCategorySnapshot.h"
#include "OperationPlanItem.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

// The on-disk identity frozen into a plan item, with the item type as its stored word. Device and
// inode numbers are kept as unsigned 64-bit numbers, exactly.
struct OperationHistoryIdentitySnapshot
{
    QString originalPath;
    QString scanRootPath;
    QString itemType;
    quint64 deviceID = 0;
    quint64 inode = 0;
    qint64 allocatedBytes = 0;
    qint64 logicalBytes = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    std::optional<QString> bundleIdentifier;

    static OperationHistoryIdentitySnapshot of(const IdentitySnapshot &identity);

    nlohmann::json toJson() const;
    static OperationHistoryIdentitySnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryIdentitySnapshot &) const = default;
};

// The application a residue item belonged to.
struct OperationHistoryParentApplicationSnapshot
{
    QString id;
    QString name;
    QString path;
    QString bundleIdentifier;

    nlohmann::json toJson() const;
    static OperationHistoryParentApplicationSnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryParentApplicationSnapshot &) const = default;
};

// One item of a frozen plan as the operation history keeps it: every field copied, the planning
// core's enumerations as their stored words. Identified by `id` within its plan. Plain value, any
// thread.
struct OperationHistoryPlanItemSnapshot
{
    QString id;
    QString state;
    OperationHistoryItemCategorySnapshot category;
    qint64 order = 0;
    OperationHistoryIdentitySnapshot identity;
    OperationHistoryEvidenceSnapshot evidence;
    qint64 estimatedBytes = 0;
    std::optional<OperationHistoryParentApplicationSnapshot> parentApplication;
    QString safetyBoundary;

    static OperationHistoryPlanItemSnapshot of(const OperationPlanItem &item);

    nlohmann::json toJson() const;
    static OperationHistoryPlanItemSnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryPlanItemSnapshot &) const = default;
};
