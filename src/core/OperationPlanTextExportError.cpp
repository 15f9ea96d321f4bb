/*
 * Pairs each failed export rule with its sentence; only invalidItemOrder carries an item
 * identifier, and the other factories leave it empty so that two errors of the same kind compare
 * equal.
 */
#include "OperationPlanTextExportError.h"

#include <QCoreApplication>

OperationPlanTextExportError OperationPlanTextExportError::invalidItemOrder(const QString &itemID)
{
    return {Kind::invalidItemOrder, itemID};
}

OperationPlanTextExportError OperationPlanTextExportError::emptyPlan()
{
    return {Kind::emptyPlan, {}};
}

OperationPlanTextExportError OperationPlanTextExportError::invalidUninstallApplicationOrder()
{
    return {Kind::invalidUninstallApplicationOrder, {}};
}

OperationPlanTextExportError OperationPlanTextExportError::capacityMismatch()
{
    return {Kind::capacityMismatch, {}};
}

QString OperationPlanTextExportError::description() const
{
    switch (kind) {
    case Kind::invalidItemOrder:
        // The identifier goes in after the lookup, so the key stays the constant text with %1 and
        // a translation may move the placeholder.
        return QCoreApplication::translate("OperationPlanTextExportError", "计划项目顺序无效：%1")
            .arg(itemID);
    case Kind::emptyPlan:
        return QCoreApplication::translate("OperationPlanTextExportError", "空计划不能导出。");
    case Kind::invalidUninstallApplicationOrder:
        return QCoreApplication::translate("OperationPlanTextExportError", "卸载计划的第一项不是应用本体。");
    case Kind::capacityMismatch:
        return QCoreApplication::translate("OperationPlanTextExportError", "计划容量摘要与项目合计不一致。");
    }
    // Only a kind outside the enumerators ends here, with an empty message.
    return {};
}
