#include "IgnoreRuleGroup.h"

#include <QCoreApplication>

namespace IgnoreRuleGroups {

QString title(IgnoreRuleGroup group)
{
    switch (group) {
    case IgnoreRuleGroup::candidate:
        return QCoreApplication::translate("IgnoreRuleGroup", "候选");
    case IgnoreRuleGroup::fixedPath:
        return QCoreApplication::translate("IgnoreRuleGroup", "固定路径");
    case IgnoreRuleGroup::application:
        return QCoreApplication::translate("IgnoreRuleGroup", "应用");
    }
    return storedForm(group);
}

} // namespace IgnoreRuleGroups
