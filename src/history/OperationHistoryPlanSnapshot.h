#pragma once

#include "JsonObjectReader.h"
#include "OperationHistoryPlanItemSnapshot.h"
#include "OperationPlan.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

// One scan a plan was built from.
struct OperationHistoryScanContextSnapshot
{
    QUuid id;
    QDateTime startedAt;
    QString ruleVersion;

    nlohmann::json toJson() const;
    static OperationHistoryScanContextSnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryScanContextSnapshot &) const = default;
};

// One flattened scan-coverage record of a plan; scanner, phase and status as their stored words.
struct OperationHistoryCoverageSnapshot
{
    QUuid contextID;
    QDateTime contextStartedAt;
    QString ruleVersion;
    QString scopeID;
    QString scanner;
    QString phase;
    QString rootPath;
    std::optional<QString> targetPath;
    QString status;
    qint64 issueCount = 0;
    qint64 accessIssueCount = 0;
    qint64 retainedIssueSampleCount = 0;
    qint64 omittedIssueCount = 0;

    static OperationHistoryCoverageSnapshot of(const OperationPlanCoverageRecord &record);

    nlohmann::json toJson() const;
    static OperationHistoryCoverageSnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryCoverageSnapshot &) const = default;
};

// A frozen plan as the operation history keeps it, for reading only: every field copied in plan
// order, the planning core's enumerations as their stored words. Nothing ever executes it again.
// Plain value, any thread.
struct OperationHistoryPlanSnapshot
{
    QUuid id;
    QString state;
    QString domain;
    QDateTime createdAt;
    QDateTime frozenAt;
    QList<OperationHistoryScanContextSnapshot> sourceScanContexts;
    QList<OperationHistoryCoverageSnapshot> coverageRecords;
    QList<OperationHistoryPlanItemSnapshot> items;
    qint64 estimatedBytes = 0;
    QStringList warnings;

    static OperationHistoryPlanSnapshot of(const OperationPlan &plan);

    nlohmann::json toJson() const;
    static OperationHistoryPlanSnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryPlanSnapshot &) const = default;
};
