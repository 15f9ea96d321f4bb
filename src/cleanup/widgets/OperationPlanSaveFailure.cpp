/*
 * Chooses the text by kind, because m_error holds a default reason even when the failure is not a
 * refusal.
 */
#include "OperationPlanSaveFailure.h"

#include <QCoreApplication>

QString OperationPlanSaveFailure::description() const
{
    switch (m_kind) {
    case Kind::cancelled:
        return QCoreApplication::translate("OperationPlanSaveFailure", "已取消。");
    case Kind::refused:
        return m_error.description();
    case Kind::writeFailed:
        return m_systemDescription;
    }
    return {};
}
