/*
 * Picks the sentence that explains a relationship and passes it through Qt's translation lookup.
 */
#include "AppAssociationRelationship.h"

#include <QCoreApplication>

namespace AppAssociationRelationships {

QString localizedName(AppAssociationRelationship value)
{
    // The literals stay spelled out because lupdate collects source texts from literals; they
    // repeat the StoredWords table.
    switch (value) {
    case AppAssociationRelationship::insideApplication:
        return QCoreApplication::translate("AppAssociationRelationship", "位于应用包内部");
    case AppAssociationRelationship::exactLabel:
        return QCoreApplication::translate("AppAssociationRelationship",
                                           "配置标签与 Bundle Identifier 精确同源");
    case AppAssociationRelationship::applicationPathReference:
        return QCoreApplication::translate("AppAssociationRelationship", "配置明确引用应用路径");
    case AppAssociationRelationship::exactNamespace:
        return QCoreApplication::translate("AppAssociationRelationship",
                                           "标识符属于 Bundle Identifier 命名空间");
    }
    // Reached only by a value outside the four enumerators, since each case returns.
    return storedForm(value);
}

} // namespace AppAssociationRelationships
