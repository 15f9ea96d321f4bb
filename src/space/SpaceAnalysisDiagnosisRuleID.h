/*
 * Names the classification rules, gives each a stored word and declares the lookups that lead from
 * a rule to its category and sentence. The numeric values carry meaning: the path rules keep the
 * lowest value they meet, and a category indexes its counts by them. Reordering the enum therefore
 * changes results, not just the listing.
 */
#pragma once

#include "SpaceAnalysisDiagnosisCategoryID.h"

// The eighteen classification rules of the storage-destination diagnosis, in declaration order (the
// order of the explanation line; `classify` tries `fallbackOther` before `userContent`).
enum class SpaceAnalysisDiagnosisRuleID : quint8
{
    cacheDir,
    logsDir,
    crashDir,
    mailLibrary,
    messagesLibrary,
    mobilesyncDir,
    deriveddataDir,
    coresimulatorDir,
    dockerContainerDir,
    // Value 9, the last rule that outranks the virtual disk extension; a folder rule placed after
    // it would land in the application slot.
    xcodeDevDir,
    vmDiskExt,
    applicationsDir,
    appsupportDir,
    containersDir,
    packageBundle,
    installerArchiveExt,
    userContent,
    fallbackOther,
};

// One more than the last value, 17. It sizes the per-rule counts, so it has to grow with the enum
// or the new rule would index past their end.
inline constexpr int spaceAnalysisDiagnosisRuleCount = 18;

template <> struct StoredWords<SpaceAnalysisDiagnosisRuleID>
{
    // The words are spelled out separately, so renaming an enumerator leaves its stored form
    // unchanged.
    static constexpr StoredWord<SpaceAnalysisDiagnosisRuleID> table[]{
        {SpaceAnalysisDiagnosisRuleID::cacheDir, u"cache-dir"},
        {SpaceAnalysisDiagnosisRuleID::logsDir, u"logs-dir"},
        {SpaceAnalysisDiagnosisRuleID::crashDir, u"crash-dir"},
        {SpaceAnalysisDiagnosisRuleID::mailLibrary, u"mail-library"},
        {SpaceAnalysisDiagnosisRuleID::messagesLibrary, u"messages-library"},
        {SpaceAnalysisDiagnosisRuleID::mobilesyncDir, u"mobilesync-dir"},
        {SpaceAnalysisDiagnosisRuleID::deriveddataDir, u"deriveddata-dir"},
        {SpaceAnalysisDiagnosisRuleID::coresimulatorDir, u"coresimulator-dir"},
        {SpaceAnalysisDiagnosisRuleID::dockerContainerDir, u"docker-container-dir"},
        {SpaceAnalysisDiagnosisRuleID::xcodeDevDir, u"xcode-dev-dir"},
        {SpaceAnalysisDiagnosisRuleID::vmDiskExt, u"vm-disk-ext"},
        {SpaceAnalysisDiagnosisRuleID::applicationsDir, u"applications-dir"},
        {SpaceAnalysisDiagnosisRuleID::appsupportDir, u"appsupport-dir"},
        {SpaceAnalysisDiagnosisRuleID::containersDir, u"containers-dir"},
        {SpaceAnalysisDiagnosisRuleID::packageBundle, u"package-bundle"},
        {SpaceAnalysisDiagnosisRuleID::installerArchiveExt, u"installer-archive-ext"},
        {SpaceAnalysisDiagnosisRuleID::userContent, u"user-content"},
        {SpaceAnalysisDiagnosisRuleID::fallbackOther, u"fallback-other"},
    };
};

// The category a rule assigns and the sentence that explains it. Pure; any thread.
namespace SpaceAnalysisDiagnosisRules {

SpaceAnalysisDiagnosisCategoryID category(SpaceAnalysisDiagnosisRuleID rule);
QString explanation(SpaceAnalysisDiagnosisRuleID rule);

} // namespace SpaceAnalysisDiagnosisRules
