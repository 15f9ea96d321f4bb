/*
 * Turns a refusal's kind into the sentence shown to the user, looked up with the struct's name as
 * translation context; the Chinese literal is the lookup key and also the result when no
 * translation is found.
 */
#include "OperationPlanExportPreparationError.h"

#include <QCoreApplication>

QString OperationPlanExportPreparationError::description() const
{
    switch (kind) {
    case Kind::scanNotCompleted:
        return QCoreApplication::translate("OperationPlanExportPreparationError",
                                           "扫描尚未完成，不能生成计划快照。");
    case Kind::executionInProgress:
        return QCoreApplication::translate("OperationPlanExportPreparationError",
                                           "操作正在执行，不能同时导出计划。");
    case Kind::ignoreListUnavailable:
        return QCoreApplication::translate("OperationPlanExportPreparationError",
                                           "忽略列表当前不可用，不能确认导出范围。");
    case Kind::noEligibleSelection:
        return QCoreApplication::translate("OperationPlanExportPreparationError",
                                           "当前没有可导出的有效选择。");
    }
    // Reached only when kind holds a value outside the enumerators; without a default label, a
    // compiler can warn about an added one.
    return {};
}
