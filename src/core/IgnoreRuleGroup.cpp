/*
 * Gives each rule group its display title and splits a flat rule list into those groups, placing
 * each rule by the group its kind reports.
 */
#include "IgnoreRuleGroup.h"

#include "IgnoreRule.h"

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

QList<std::pair<IgnoreRuleGroup, QList<IgnoreRule>>> grouped(const QList<IgnoreRule> &rules)
{
    QList<std::pair<IgnoreRuleGroup, QList<IgnoreRule>>> groups;
    // Scanning all rules once per group keeps their given order: fixed path A, candidate B, fixed
    // path C gives candidate {B}, then fixed path {A, C}.
    for (const IgnoreRuleGroup group : allCases<IgnoreRuleGroup>()) {
        QList<IgnoreRule> members;
        for (const IgnoreRule &rule : rules) {
            if (rule.kind.group() == group)
                members.append(rule);
        }
        if (!members.isEmpty())
            groups.append({group, std::move(members)});
    }
    return groups;
}

} // namespace IgnoreRuleGroups
