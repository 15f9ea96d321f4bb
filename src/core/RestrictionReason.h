#pragma once

#include "StoredWords.h"

// Why an item is restricted or was left out of a scan; carried by evidence records and scan issues.
// The stored form is the case name.
enum class RestrictionReason
{
    readOnlyExternal,
    movesWithApplication,
    missingBundleIdentifier,
    invalidBundleIdentifier,
    symbolicLink,
    unsupportedType,
    packageBoundary,
    depthLimit,
    sizeLimit,
    notSelected,
};

template <> struct StoredWords<RestrictionReason>
{
    static constexpr StoredWord<RestrictionReason> table[]{
        {RestrictionReason::readOnlyExternal, u"readOnlyExternal"},
        {RestrictionReason::movesWithApplication, u"movesWithApplication"},
        {RestrictionReason::missingBundleIdentifier, u"missingBundleIdentifier"},
        {RestrictionReason::invalidBundleIdentifier, u"invalidBundleIdentifier"},
        {RestrictionReason::symbolicLink, u"symbolicLink"},
        {RestrictionReason::unsupportedType, u"unsupportedType"},
        {RestrictionReason::packageBoundary, u"packageBoundary"},
        {RestrictionReason::depthLimit, u"depthLimit"},
        {RestrictionReason::sizeLimit, u"sizeLimit"},
        {RestrictionReason::notSelected, u"notSelected"},
    };
};
