#pragma once

#include "StoredWords.h"

// The system's memory-pressure level as the health screens name it. Stored words are the case names.
enum class MemoryPressureLevel
{
    normal,
    warning,
    critical,
    unavailable
};

template <> struct StoredWords<MemoryPressureLevel>
{
    static constexpr StoredWord<MemoryPressureLevel> table[]{
        {MemoryPressureLevel::normal, u"normal"},
        {MemoryPressureLevel::warning, u"warning"},
        {MemoryPressureLevel::critical, u"critical"},
        {MemoryPressureLevel::unavailable, u"unavailable"},
    };
};

namespace MemoryPressureLevels {

QString title(MemoryPressureLevel level);

// The kernel's raw level: 1 normal, 2 warning, 4 critical; anything else (read as unsigned) is
// unavailable.
MemoryPressureLevel fromRawLevel(qint32 rawLevel);

} // namespace MemoryPressureLevels
