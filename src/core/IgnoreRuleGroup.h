#pragma once

#include "StoredWords.h"

#include <QList>
#include <QString>

#include <utility>

struct IgnoreRule;

// The three groups in which the settings page lists ignore rules, in display order. The stored form
// is the case name.
enum class IgnoreRuleGroup
{
    candidate,
    fixedPath,
    application
};

template <> struct StoredWords<IgnoreRuleGroup>
{
    static constexpr StoredWord<IgnoreRuleGroup> table[]{
        {IgnoreRuleGroup::candidate, u"candidate"},
        {IgnoreRuleGroup::fixedPath, u"fixedPath"},
        {IgnoreRuleGroup::application, u"application"},
    };
};

namespace IgnoreRuleGroups {

// "候选", "固定路径", "应用", through the translation lookup.
QString title(IgnoreRuleGroup group);

// The groups that hold any of `rules`, in display order, each with its rules in the order given.
QList<std::pair<IgnoreRuleGroup, QList<IgnoreRule>>> grouped(const QList<IgnoreRule> &rules);

} // namespace IgnoreRuleGroups
