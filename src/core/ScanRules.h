#pragma once

#include "RestrictionReason.h"

#include <QString>

#include <optional>

// The shared scan rules. The bundle-identifier rule is the single one that every scanner, the ignore
// list, the plan builder and the last re-check before a move apply. Pure, thread-safe.
namespace ScanRules {

// Nothing when the identifier is acceptable; `missingBundleIdentifier` when it is absent;
// `invalidBundleIdentifier` when it is empty, begins or ends with ".", contains "..", or holds a
// character that is neither a letter, mark or number of any script nor ".", "-" or "_".
std::optional<RestrictionReason> bundleIdentifierRestriction(const std::optional<QString> &bundleIdentifier);

// The same rule as a yes-or-no answer for an identifier that is present.
bool isAcceptableBundleIdentifier(const QString &bundleIdentifier);

} // namespace ScanRules
