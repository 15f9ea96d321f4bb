#include "SpaceAnalysisCapacityBar.h"

#include "SpaceAnalysisByteCount.h"

#include <QCoreApplication>

QString SpaceAnalysisCapacityBar::percentageText() const
{
    if (denominatorKind == SpaceAnalysisDenominatorKind::empty)
        return QCoreApplication::translate("SpaceAnalysisCapacityBar", "尚未统计到容量");
    const QString bytes = SpaceAnalysisByteCount::text(denominatorBytes);
    if (isComplete)
        return QCoreApplication::translate("SpaceAnalysisCapacityBar", "已统计 %1").arg(bytes);
    return QCoreApplication::translate("SpaceAnalysisCapacityBar", "已统计 %1（不完整）").arg(bytes);
}
