#pragma once

#include "StoredWords.h"

// How full the home folder's volume is. Stored words are the case names.
enum class StoragePressureLevel
{
    ample,
    low,
    tight,
    unavailable
};

template <> struct StoredWords<StoragePressureLevel>
{
    static constexpr StoredWord<StoragePressureLevel> table[]{
        {StoragePressureLevel::ample, u"ample"},
        {StoragePressureLevel::low, u"low"},
        {StoragePressureLevel::tight, u"tight"},
        {StoragePressureLevel::unavailable, u"unavailable"},
    };
};

namespace StoragePressureLevels {

QString title(StoragePressureLevel level);

} // namespace StoragePressureLevels
