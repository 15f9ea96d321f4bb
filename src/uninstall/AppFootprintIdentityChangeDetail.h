/*
 * Gives each way in which a bundle on disk can differ from the scanned one a value and a stored
 * word. AppFootprintIdentityProbe::firstMismatch returns the first check that fails, so a value
 * says nothing about the checks after it.
 */
#pragma once

#include "StoredWords.h"

// What made a bundle no longer the one the application scan saw, in the order the checks are made.
enum class AppFootprintIdentityChangeDetail
{
    // Covers every failed lstat, a denied parent folder as well as an absent path.
    pathMissing,
    notADirectory,
    deviceIDDiffer,
    inodeDiffer,
    logicalBytesDiffer,
    modifiedSecondsDiffer,
    modifiedNanosecondsDiffer,
    // Also the result when the scan had an identifier and the re-read gave none.
    bundleIdentifierRereadMismatch,
};

template <> struct StoredWords<AppFootprintIdentityChangeDetail>
{
    static constexpr StoredWord<AppFootprintIdentityChangeDetail> table[]{
        {AppFootprintIdentityChangeDetail::pathMissing, u"pathMissing"},
        {AppFootprintIdentityChangeDetail::notADirectory, u"notADirectory"},
        {AppFootprintIdentityChangeDetail::deviceIDDiffer, u"deviceIDDiffer"},
        {AppFootprintIdentityChangeDetail::inodeDiffer, u"inodeDiffer"},
        {AppFootprintIdentityChangeDetail::logicalBytesDiffer, u"logicalBytesDiffer"},
        {AppFootprintIdentityChangeDetail::modifiedSecondsDiffer, u"modifiedSecondsDiffer"},
        {AppFootprintIdentityChangeDetail::modifiedNanosecondsDiffer, u"modifiedNanosecondsDiffer"},
        {AppFootprintIdentityChangeDetail::bundleIdentifierRereadMismatch, u"bundleIdentifierRereadMismatch"},
    };
};
