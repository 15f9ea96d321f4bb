#pragma once

#include "StoredWords.h"

#include <QString>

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

} // namespace IgnoreRuleGroups
