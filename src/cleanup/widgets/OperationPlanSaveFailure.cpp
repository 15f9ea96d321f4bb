#include "OperationPlanSaveFailure.h"

#include <QCoreApplication>

QString OperationPlanSaveFailure::description() const
{
    if (isCancellation())
        return QCoreApplication::translate("OperationPlanSaveFailure", "已取消。");
    if (const OperationPlanSaveError *error = saveError())
        return error->description();
    return std::get<WriteFailed>(m_reason).systemDescription;
}
