#pragma once

#include "StoredWords.h"

// Why a background item belongs to an application; the stored word is the sentence that explains
// it.
enum class AppAssociationRelationship
{
    insideApplication,
    exactLabel,
    applicationPathReference,
    exactNamespace,
};

template <> struct StoredWords<AppAssociationRelationship>
{
    static constexpr StoredWord<AppAssociationRelationship> table[]{
        {AppAssociationRelationship::insideApplication, u"位于应用包内部"},
        {AppAssociationRelationship::exactLabel, u"配置标签与 Bundle Identifier 精确同源"},
        {AppAssociationRelationship::applicationPathReference, u"配置明确引用应用路径"},
        {AppAssociationRelationship::exactNamespace, u"标识符属于 Bundle Identifier 命名空间"},
    };
};

namespace AppAssociationRelationships {

// The stored word passed through the translation lookup; the stored word itself is never translated.
QString localizedName(AppAssociationRelationship value);

} // namespace AppAssociationRelationships
