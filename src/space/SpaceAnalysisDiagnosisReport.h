#pragma once

#include "SpaceAnalysisDiagnosisRuleID.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// Why a diagnosis does not add up.
enum class SpaceAnalysisDiagnosisInconsistencyReason : quint8
{
    conservation,
    overflow,
    negative,
};

template <> struct StoredWords<SpaceAnalysisDiagnosisInconsistencyReason>
{
    static constexpr StoredWord<SpaceAnalysisDiagnosisInconsistencyReason> table[]{
        {SpaceAnalysisDiagnosisInconsistencyReason::conservation, u"conservation"},
        {SpaceAnalysisDiagnosisInconsistencyReason::overflow, u"overflow"},
        {SpaceAnalysisDiagnosisInconsistencyReason::negative, u"negative"},
    };
};

// The verdict of one diagnosis; `reason` only for `inconsistent`. Plain value.
struct SpaceAnalysisDiagnosisState
{
    enum Kind : quint8
    {
        inconsistent,
        noData,
        emptyResult,
        cancelled,
        partial,
        complete
    };

    Kind kind = noData;
    std::optional<SpaceAnalysisDiagnosisInconsistencyReason> reason;

    static SpaceAnalysisDiagnosisState inconsistentBy(SpaceAnalysisDiagnosisInconsistencyReason why)
    {
        return {inconsistent, why};
    }
    QString title() const;
    // Whether a report in this state lists categories.
    bool hasCategories() const { return kind == cancelled || kind == partial || kind == complete; }
    bool operator==(const SpaceAnalysisDiagnosisState &) const = default;
};

// One category of a diagnosis: the bytes counted for it, how many entries it holds, how many of them
// each rule matched (indexed by rule) and up to three sample paths, largest first. Plain value.
struct SpaceAnalysisDiagnosisCategory
{
    SpaceAnalysisDiagnosisCategoryID categoryID = SpaceAnalysisDiagnosisCategoryID::userFiles;
    qint64 bytes = 0;
    qint64 entryCount = 0;
    std::array<qint64, spaceAnalysisDiagnosisRuleCount> ruleCounts{};
    QStringList samplePaths;

    qint64 ruleCount(SpaceAnalysisDiagnosisRuleID rule) const { return ruleCounts[std::size_t(rule)]; }
    // Each matched rule's sentence with "×" and its count, in rule order, joined by "；".
    QString explanationText() const;
    bool operator==(const SpaceAnalysisDiagnosisCategory &) const = default;
};

// Where the scanned space of one outcome goes. Made by SpaceAnalysisDiagnosisEngine; plain value.
struct SpaceAnalysisDiagnosisReport
{
    SpaceAnalysisDiagnosisState state;
    qint64 denominatorBytes = 0;
    qint64 scannedScopeCount = 0;
    qint64 unreadableDirectoryCount = 0;
    bool cancelled = false;
    QList<SpaceAnalysisDiagnosisCategory> categories;
    QList<SpaceAnalysisDiagnosisCategory> topCategories;
    bool hasProminentSource = false;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    QString precisionNote;
    std::optional<QString> hardLinkNote;
    std::optional<QString> datalessNote;
    qint64 datalessPlaceholderCount = 0;
    bool capacityIsUpperBound = false;

    // The report for no outcome.
    static const SpaceAnalysisDiagnosisReport &noData();
    bool operator==(const SpaceAnalysisDiagnosisReport &) const = default;
};
