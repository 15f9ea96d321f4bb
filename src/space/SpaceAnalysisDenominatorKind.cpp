/*
 * Turns a denominator kind into its translated title, looking up literals that equal the stored
 * words in the header; a value outside the enum falls back to its stored form.
 */
#include "SpaceAnalysisDenominatorKind.h"

#include <QCoreApplication>

namespace SpaceAnalysisDenominatorKinds {

QString localizedTitle(SpaceAnalysisDenominatorKind kind)
{
    switch (kind) {
    case SpaceAnalysisDenominatorKind::scannedTotal:
        return QCoreApplication::translate("SpaceAnalysisDenominatorKind", "本次扫描已统计总量");
    case SpaceAnalysisDenominatorKind::empty:
        return QCoreApplication::translate("SpaceAnalysisDenominatorKind", "尚未统计到容量");
    }
    return storedForm(kind);
}

} // namespace SpaceAnalysisDenominatorKinds
