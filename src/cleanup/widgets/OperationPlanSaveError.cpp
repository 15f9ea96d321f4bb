/*
 * Gives each reason for refusing a chosen file its translated sentence; a value outside the enum
 * gives an empty text.
 */
#include "OperationPlanSaveError.h"

#include <QCoreApplication>

QString OperationPlanSaveError::description() const
{
    switch (m_case) {
    case Case::invalidFilenameExtension:
        return QCoreApplication::translate("OperationPlanSaveError", "导出目标不是 TXT 文件");
    case Case::notLocalFile:
        return QCoreApplication::translate("OperationPlanSaveError", "导出目标不是本机上的文件");
    }
    return {};
}
