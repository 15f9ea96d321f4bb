#pragma once

#include "StoredWords.h"

// Where a space-analysis scope came from. The stored word is the Chinese title itself.
enum class SpaceAnalysisScopeSource
{
    common,
    chosenDirectory,
};

template <> struct StoredWords<SpaceAnalysisScopeSource>
{
    static constexpr StoredWord<SpaceAnalysisScopeSource> table[]{
        {SpaceAnalysisScopeSource::common, u"常用范围"},
        {SpaceAnalysisScopeSource::chosenDirectory, u"自选目录"},
    };
};

namespace SpaceAnalysisScopeSources {

// The stored word passed through the translation lookup.
QString localizedTitle(SpaceAnalysisScopeSource source);

} // namespace SpaceAnalysisScopeSources
