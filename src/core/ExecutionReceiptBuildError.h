#pragma once

#include "OperationPlanDomain.h"

#include <QString>
#include <QtGlobal>

// Why executor results cannot become a trusted receipt; the receipt failure card shows description()
// and the history keeps it in place of the receipt. Made through the named constructors, which fill
// the payload each case carries. Equal when the case and its payload are equal. Plain value.
struct ExecutionReceiptBuildError
{
    enum class Kind
    {
        domainMismatch,
        duplicateResultID,
        missingResult,
        unexpectedResult,
        orderMismatch,
        pathMismatch,
        invalidActualCapacity,
        statusReasonMismatch,
        unknownExecutionResult,
        uninstallResidueStateInvalid,
        executionBeforePlanWasFrozen,
        invalidTimeRange,
        capacityOverflow,
        cancellationSequenceInvalid,
        uninstallApplicationNotFirst,
    };

    static ExecutionReceiptBuildError domainMismatch(OperationPlanDomain plan, OperationPlanDomain result);
    static ExecutionReceiptBuildError duplicateResultID(const QString &itemID);
    static ExecutionReceiptBuildError missingResult(const QString &itemID);
    static ExecutionReceiptBuildError unexpectedResult(const QString &itemID);
    static ExecutionReceiptBuildError orderMismatch(const QString &itemID, qint64 expected, qint64 actual);
    static ExecutionReceiptBuildError pathMismatch(const QString &itemID);
    static ExecutionReceiptBuildError invalidActualCapacity(const QString &itemID, qint64 value);
    static ExecutionReceiptBuildError statusReasonMismatch(const QString &itemID);
    static ExecutionReceiptBuildError unknownExecutionResult(const QString &itemID);
    static ExecutionReceiptBuildError uninstallResidueStateInvalid(const QString &itemID);
    static ExecutionReceiptBuildError executionBeforePlanWasFrozen();
    static ExecutionReceiptBuildError invalidTimeRange();
    static ExecutionReceiptBuildError capacityOverflow();
    static ExecutionReceiptBuildError cancellationSequenceInvalid();
    static ExecutionReceiptBuildError uninstallApplicationNotFirst();

    // The translated Chinese sentence with the payload inserted; numbers in plain decimal.
    QString description() const;

    Kind kind = Kind::domainMismatch;
    // domainMismatch
    OperationPlanDomain planDomain = OperationPlanDomain::cleanup;
    OperationPlanDomain resultDomain = OperationPlanDomain::cleanup;
    // every case that names an item
    QString itemID;
    // orderMismatch
    qint64 expectedOrder = 0;
    qint64 actualOrder = 0;
    // invalidActualCapacity
    qint64 value = 0;

    bool operator==(const ExecutionReceiptBuildError &) const = default;
};
