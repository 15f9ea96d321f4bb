/*
 * Makes the errors with which a receipt build can end and words them for the user. Each named
 * constructor goes through ofKind() and then fills the extra fields of its case; fields a case
 * does not use keep their defaults, which keeps the defaulted comparison meaningful. description()
 * reads back the fields that its sentence needs, so a new case needs a kind, a constructor and a
 * sentence here.
 */
#include "ExecutionReceiptBuildError.h"

#include <QCoreApplication>

namespace {

ExecutionReceiptBuildError ofKind(ExecutionReceiptBuildError::Kind kind, const QString &itemID = {})
{
    ExecutionReceiptBuildError error;
    error.kind = kind;
    error.itemID = itemID;
    return error;
}

} // namespace

// Both domains are kept for comparison, though the sentence does not mention them.
ExecutionReceiptBuildError ExecutionReceiptBuildError::domainMismatch(OperationPlanDomain plan,
                                                                      OperationPlanDomain result)
{
    ExecutionReceiptBuildError error = ofKind(Kind::domainMismatch);
    error.planDomain = plan;
    error.resultDomain = result;
    return error;
}

// The id is taken from the results, since the plan may not contain it.
ExecutionReceiptBuildError ExecutionReceiptBuildError::duplicateResultID(const QString &itemID)
{
    return ofKind(Kind::duplicateResultID, itemID);
}

// Names the planned item, as no result carries its id.
ExecutionReceiptBuildError ExecutionReceiptBuildError::missingResult(const QString &itemID)
{
    return ofKind(Kind::missingResult, itemID);
}

// The id comes from the result, because no plan item matches it.
ExecutionReceiptBuildError ExecutionReceiptBuildError::unexpectedResult(const QString &itemID)
{
    return ofKind(Kind::unexpectedResult, itemID);
}

// Also covers a result whose id belongs to another slot; `expected` is then the order of the plan
// item at that slot and `itemID` the id of the result found there.
ExecutionReceiptBuildError ExecutionReceiptBuildError::orderMismatch(const QString &itemID, qint64 expected,
                                                                     qint64 actual)
{
    ExecutionReceiptBuildError error = ofKind(Kind::orderMismatch, itemID);
    error.expectedOrder = expected;
    error.actualOrder = actual;
    return error;
}

ExecutionReceiptBuildError ExecutionReceiptBuildError::pathMismatch(const QString &itemID)
{
    return ofKind(Kind::pathMismatch, itemID);
}

// Used for a negative amount and for one that differs from what the status requires: the plan's
// estimate after success, otherwise 0. `value` is the amount reported.
ExecutionReceiptBuildError ExecutionReceiptBuildError::invalidActualCapacity(const QString &itemID,
                                                                             qint64 value)
{
    ExecutionReceiptBuildError error = ofKind(Kind::invalidActualCapacity, itemID);
    error.value = value;
    return error;
}

ExecutionReceiptBuildError ExecutionReceiptBuildError::statusReasonMismatch(const QString &itemID)
{
    return ofKind(Kind::statusReasonMismatch, itemID);
}

// Stands for a blank reason text, the unknownExecutorResult code or the
// uninstallApplicationMissing code.
ExecutionReceiptBuildError ExecutionReceiptBuildError::unknownExecutionResult(const QString &itemID)
{
    return ofKind(Kind::unknownExecutionResult, itemID);
}

// Names the application itself when it was not executed, otherwise the first residue whose state
// contradicts the application's outcome.
ExecutionReceiptBuildError ExecutionReceiptBuildError::uninstallResidueStateInvalid(const QString &itemID)
{
    return ofKind(Kind::uninstallResidueStateInvalid, itemID);
}

// Made only for a start strictly before the freeze; equal times pass.
ExecutionReceiptBuildError ExecutionReceiptBuildError::executionBeforePlanWasFrozen()
{
    return ofKind(Kind::executionBeforePlanWasFrozen);
}

ExecutionReceiptBuildError ExecutionReceiptBuildError::invalidTimeRange()
{
    return ofKind(Kind::invalidTimeRange);
}

// Raised when the bytes of the succeeded items no longer fit in a qint64.
ExecutionReceiptBuildError ExecutionReceiptBuildError::capacityOverflow()
{
    return ofKind(Kind::capacityOverflow);
}

// Concerns the run as a whole, so it names no item even when one item breaks the sequence.
ExecutionReceiptBuildError ExecutionReceiptBuildError::cancellationSequenceInvalid()
{
    return ofKind(Kind::cancellationSequenceInvalid);
}

ExecutionReceiptBuildError ExecutionReceiptBuildError::uninstallApplicationNotFirst()
{
    return ofKind(Kind::uninstallApplicationNotFirst);
}

QString ExecutionReceiptBuildError::description() const
{
    switch (kind) {
    case Kind::domainMismatch:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行结果领域与冻结计划不一致。");
    case Kind::duplicateResultID:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行结果包含重复项目：%1")
            .arg(itemID);
    case Kind::missingResult:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "冻结计划项目缺少执行结果：%1")
            .arg(itemID);
    case Kind::unexpectedResult:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行结果包含计划外项目：%1")
            .arg(itemID);
    case Kind::orderMismatch:
        // The arg() overload with several strings replaces all markers in one pass, so an id that
        // itself contains "%2" is not filled in again.
        return QCoreApplication::translate("ExecutionReceiptBuildError",
                                           "执行结果顺序与计划不一致：%1，预计 %2，实际 %3。")
            .arg(itemID, QString::number(expectedOrder), QString::number(actualOrder));
    case Kind::pathMismatch:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行结果路径与冻结计划不一致：%1")
            .arg(itemID);
    case Kind::invalidActualCapacity:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行结果容量非法：%1，%2 bytes。")
            .arg(itemID, QString::number(value));
    case Kind::statusReasonMismatch:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行结果状态与原因代码不一致：%1")
            .arg(itemID);
    case Kind::unknownExecutionResult:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行器返回未知结果：%1")
            .arg(itemID);
    case Kind::uninstallResidueStateInvalid:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "应用本体结果与残留状态不一致：%1")
            .arg(itemID);
    case Kind::executionBeforePlanWasFrozen:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行开始时间早于计划冻结时间。");
    case Kind::invalidTimeRange:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行完成时间早于开始时间。");
    case Kind::capacityOverflow:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "执行收据容量合计溢出。");
    case Kind::cancellationSequenceInvalid:
        return QCoreApplication::translate("ExecutionReceiptBuildError",
                                           "执行中止状态与后续未执行项目不一致。");
    case Kind::uninstallApplicationNotFirst:
        return QCoreApplication::translate("ExecutionReceiptBuildError", "卸载收据的第一项不是应用本体。");
    }
    // Reached only by a kind outside the enum, as the switch returns for every listed case.
    return {};
}
