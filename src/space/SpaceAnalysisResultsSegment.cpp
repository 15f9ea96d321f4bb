/*
 * Gives each part of the results view its shown title, looked up in the "SpaceAnalysisResultsView"
 * translation context with the Chinese text as the key.
 */
#include "SpaceAnalysisResultsSegment.h"

#include <QCoreApplication>

namespace SpaceAnalysisResultsSegments {

QString localizedTitle(SpaceAnalysisResultsSegment segment)
{
    switch (segment) {
    case SpaceAnalysisResultsSegment::overview:
        return QCoreApplication::translate("SpaceAnalysisResultsView", "概览");
    case SpaceAnalysisResultsSegment::tree:
        return QCoreApplication::translate("SpaceAnalysisResultsView", "目录树");
    case SpaceAnalysisResultsSegment::largeFiles:
        return QCoreApplication::translate("SpaceAnalysisResultsView", "大文件");
    }
    // Reached only by a value outside the three enumerators.
    return storedForm(segment);
}

} // namespace SpaceAnalysisResultsSegments
