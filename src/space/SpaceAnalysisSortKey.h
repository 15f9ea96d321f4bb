#pragma once

#include "StoredWords.h"

// What the large-file list is ordered by. The stored word is the Chinese title itself.
enum class SpaceAnalysisSortKey
{
    size,
    modifiedAt,
    name,
};

template <> struct StoredWords<SpaceAnalysisSortKey>
{
    static constexpr StoredWord<SpaceAnalysisSortKey> table[]{
        {SpaceAnalysisSortKey::size, u"大小"},
        {SpaceAnalysisSortKey::modifiedAt, u"修改时间"},
        {SpaceAnalysisSortKey::name, u"名称"},
    };
};

namespace SpaceAnalysisSortKeys {

// The stored word passed through the translation lookup.
QString localizedTitle(SpaceAnalysisSortKey key);

} // namespace SpaceAnalysisSortKeys
