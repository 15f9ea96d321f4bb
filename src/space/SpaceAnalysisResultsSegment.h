#pragma once

#include "StoredWords.h"

// The three parts of the results view the user switches between, in the order the picker shows
// them. The stored word is the view's own name for the part; any other word names none.
enum class SpaceAnalysisResultsSegment
{
    overview,
    tree,
    largeFiles,
};

template <> struct StoredWords<SpaceAnalysisResultsSegment>
{
    static constexpr StoredWord<SpaceAnalysisResultsSegment> table[]{
        {SpaceAnalysisResultsSegment::overview, u"overview"},
        {SpaceAnalysisResultsSegment::tree, u"tree"},
        {SpaceAnalysisResultsSegment::largeFiles, u"largeFiles"},
    };
};

namespace SpaceAnalysisResultsSegments {

// "概览", "目录树" or "大文件", through the translation lookup.
QString localizedTitle(SpaceAnalysisResultsSegment segment);

} // namespace SpaceAnalysisResultsSegments
