#pragma once

#include "StoredWords.h"

// The four rows of an application's footprint. Only the bundle and the attributable leftovers are
// ever summed; background items are listed and never sized; the last row holds what could not be
// read or safely attributed.
enum class AppFootprintTier
{
    applicationBundle,
    userResidue,
    readOnlyAssociation,
    unattributableScope,
};

template <> struct StoredWords<AppFootprintTier>
{
    static constexpr StoredWord<AppFootprintTier> table[]{
        {AppFootprintTier::applicationBundle, u"应用本体"},
        {AppFootprintTier::userResidue, u"可归属用户级残留"},
        {AppFootprintTier::readOnlyAssociation, u"只读关联项目"},
        {AppFootprintTier::unattributableScope, u"未能读取或无法安全归属的范围"},
    };
};
