#pragma once

#include "IgnoreRule.h"

#include <QList>

// Five valid ignore rules, one of each kind, made an hour apart so that the list's newest-first
// order interleaves the groups: the residue rule (newest), the application-path rule, the
// fixed-path rule, the bundle-identifier rule and the cleanup-candidate rule (oldest), in that order.
namespace IgnoreRuleSamples {

QList<IgnoreRule> allKindsNewestFirst();

} // namespace IgnoreRuleSamples
