/*
 * Looks up a risk's label in the "CleanupRisk" translation context, with the Chinese text as the
 * source.
 */
#include "CleanupRisk.h"

#include <QCoreApplication>

namespace CleanupRisks {

QString localizedDisplayName(CleanupRisk risk)
{
    // A value outside the three cases falls through to its stored form.
    switch (risk) {
    case CleanupRisk::safe:
        return QCoreApplication::translate("CleanupRisk", "安全清理");
    case CleanupRisk::review:
        return QCoreApplication::translate("CleanupRisk", "建议确认");
    case CleanupRisk::caution:
        return QCoreApplication::translate("CleanupRisk", "谨慎处理");
    }
    return storedForm(risk);
}

} // namespace CleanupRisks
