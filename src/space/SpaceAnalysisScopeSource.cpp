/*
 * Gives a scope source its display title through the translator; with no translation the Chinese
 * text itself is returned. A value outside the enum falls back to storedForm.
 */
#include "SpaceAnalysisScopeSource.h"

#include <QCoreApplication>

namespace SpaceAnalysisScopeSources {

QString localizedTitle(SpaceAnalysisScopeSource source)
{
    switch (source) {
    case SpaceAnalysisScopeSource::common:
        return QCoreApplication::translate("SpaceAnalysisScopeSource", "常用范围");
    case SpaceAnalysisScopeSource::chosenDirectory:
        return QCoreApplication::translate("SpaceAnalysisScopeSource", "自选目录");
    }
    return storedForm(source);
}

} // namespace SpaceAnalysisScopeSources
