/*
 * Turns the reason an entry could not be frozen into a translated sentence naming its path. A kind
 * outside the enumeration gives an empty string.
 */
#include "SpaceAnalysisTrashPlanError.h"

#include <QCoreApplication>

QString SpaceAnalysisTrashPlanError::description() const
{
    switch (kind) {
    case Kind::pathLookupFailed:
        return QCoreApplication::translate("SpaceAnalysisTrashPlanError",
                                           "无法读取“%1”的当前状态，已从计划中排除。")
            .arg(path);
    case Kind::notARegularFile:
        return QCoreApplication::translate("SpaceAnalysisTrashPlanError",
                                           "“%1”不是常规文件（可能是目录或符号链接），本轮不处理。")
            .arg(path);
    }
    return {};
}
