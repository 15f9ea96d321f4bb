#pragma once

#include "StoredWords.h"

// How much care the files of a cleanup location need. The stored form is the Chinese display text,
// written as a JSON string; the disk scanner uses only `safe` and `review`.
enum class CleanupRisk
{
    safe,
    review,
    caution
};

template <> struct StoredWords<CleanupRisk>
{
    static constexpr StoredWord<CleanupRisk> table[]{
        {CleanupRisk::safe, u"安全清理"},
        {CleanupRisk::review, u"建议确认"},
        {CleanupRisk::caution, u"谨慎处理"},
    };
};

namespace CleanupRisks {

// The stored text passed through the translation lookup.
QString localizedDisplayName(CleanupRisk risk);

} // namespace CleanupRisks
