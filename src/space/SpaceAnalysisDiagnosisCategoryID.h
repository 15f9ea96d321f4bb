#pragma once

#include "StoredWords.h"

#include <QString>

// What the user is advised to do with a storage-destination category.
enum class SpaceAnalysisDiagnosisActionLevel : quint8
{
    reviewInApp,
    manageInSourceApp,
    systemManaged,
};

// The seven storage-destination categories of the diagnosis. The stored words (the case names) are
// written into the space-change history and never change. Declaration order is the fixed category
// order of every list.
enum class SpaceAnalysisDiagnosisCategoryID : quint8
{
    appsAndAppData,
    cachesAndLogs,
    communicationsAndContent,
    devicesAndDevelopment,
    installersAndArchives,
    otherScannedContent,
    userFiles,
};

template <> struct StoredWords<SpaceAnalysisDiagnosisCategoryID>
{
    static constexpr StoredWord<SpaceAnalysisDiagnosisCategoryID> table[]{
        {SpaceAnalysisDiagnosisCategoryID::appsAndAppData, u"appsAndAppData"},
        {SpaceAnalysisDiagnosisCategoryID::cachesAndLogs, u"cachesAndLogs"},
        {SpaceAnalysisDiagnosisCategoryID::communicationsAndContent, u"communicationsAndContent"},
        {SpaceAnalysisDiagnosisCategoryID::devicesAndDevelopment, u"devicesAndDevelopment"},
        {SpaceAnalysisDiagnosisCategoryID::installersAndArchives, u"installersAndArchives"},
        {SpaceAnalysisDiagnosisCategoryID::otherScannedContent, u"otherScannedContent"},
        {SpaceAnalysisDiagnosisCategoryID::userFiles, u"userFiles"},
    };
};

inline constexpr int spaceAnalysisDiagnosisCategoryCount = 7;

// The fixed texts and mapping of the categories and action levels. Pure; any thread.
namespace SpaceAnalysisDiagnosisCategories {

QString displayName(SpaceAnalysisDiagnosisCategoryID id);
QString actionAdvice(SpaceAnalysisDiagnosisCategoryID id);
SpaceAnalysisDiagnosisActionLevel actionLevel(SpaceAnalysisDiagnosisCategoryID id);
QString localizedTitle(SpaceAnalysisDiagnosisActionLevel level);

} // namespace SpaceAnalysisDiagnosisCategories
