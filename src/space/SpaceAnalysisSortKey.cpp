/*
 * Looks up a sort key's title in the translations, where the Chinese source text itself comes back
 * if no translation is installed.
 */
#include "SpaceAnalysisSortKey.h"

#include <QCoreApplication>

namespace SpaceAnalysisSortKeys {

QString localizedTitle(SpaceAnalysisSortKey key)
{
    switch (key) {
    case SpaceAnalysisSortKey::size:
        return QCoreApplication::translate("SpaceAnalysisSortKey", "大小");
    case SpaceAnalysisSortKey::modifiedAt:
        return QCoreApplication::translate("SpaceAnalysisSortKey", "修改时间");
    case SpaceAnalysisSortKey::name:
        return QCoreApplication::translate("SpaceAnalysisSortKey", "名称");
    }
    // Reached only by a value outside the enumerators.
    return storedForm(key);
}

} // namespace SpaceAnalysisSortKeys
