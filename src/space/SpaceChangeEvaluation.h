#pragma once

#include "SpaceAnalysisDiagnosisCategoryID.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Why the current scan cannot be fairly compared; the stored word is the short title.
enum class SpaceChangeNotComparableReason : quint8
{
    currentScanCancelled,
    currentDataInconsistent,
    recordWriteFailed,
    scopeSetChanged,
    ruleVersionChanged,
    capacitySemanticsChanged,
    coverageIncomplete,
    dataAnomaly,
};

template <> struct StoredWords<SpaceChangeNotComparableReason>
{
    static constexpr StoredWord<SpaceChangeNotComparableReason> table[]{
        {SpaceChangeNotComparableReason::currentScanCancelled, u"本次扫描未完成"},
        {SpaceChangeNotComparableReason::currentDataInconsistent, u"本次结果未通过数据校验"},
        {SpaceChangeNotComparableReason::recordWriteFailed, u"本次结果未能记录"},
        {SpaceChangeNotComparableReason::scopeSetChanged, u"扫描范围与基准不同"},
        {SpaceChangeNotComparableReason::ruleVersionChanged, u"分类规则版本与基准不同"},
        {SpaceChangeNotComparableReason::capacitySemanticsChanged, u"容量统计口径与基准不同"},
        {SpaceChangeNotComparableReason::coverageIncomplete, u"覆盖状态与基准不同"},
        {SpaceChangeNotComparableReason::dataAnomaly, u"数据异常"},
    };
};

// Which damage of the history store is shown; the stored word is the short title.
enum class SpaceChangeDamagedKind : quint8
{
    corrupt,
    migrationFailed,
    saltMissing,
};

template <> struct StoredWords<SpaceChangeDamagedKind>
{
    static constexpr StoredWord<SpaceChangeDamagedKind> table[]{
        {SpaceChangeDamagedKind::corrupt, u"历史记录损坏"},
        {SpaceChangeDamagedKind::migrationFailed, u"记录由更新版本生成"},
        {SpaceChangeDamagedKind::saltMissing, u"本地盐缺失"},
    };
};

// The verdict of the space-change card; `reason`, `retainedCount` or `damagedKind` as the kind needs.
// Plain value.
struct SpaceChangeUIState
{
    enum Kind : quint8
    {
        notComparable,
        recordingDisabled,
        damaged,
        first,
        growth,
        shrink,
        noChange
    };

    Kind kind = first;
    std::optional<SpaceChangeNotComparableReason> reason;
    std::optional<qint64> retainedCount;
    std::optional<SpaceChangeDamagedKind> damagedKind;

    static SpaceChangeUIState notComparableBy(SpaceChangeNotComparableReason why)
    {
        return {notComparable, why, {}, {}};
    }
    QString title() const;
    bool operator==(const SpaceChangeUIState &) const = default;
};

// The localised short titles and explanations of the reasons and damage kinds. Pure; any thread.
namespace SpaceChangeTexts {

QString title(SpaceChangeNotComparableReason reason);
QString explanation(SpaceChangeNotComparableReason reason);
QString title(SpaceChangeDamagedKind kind);
QString explanation(SpaceChangeDamagedKind kind);

} // namespace SpaceChangeTexts

// How one category moved between the baseline and the current scan. Plain value.
struct SpaceChangeCategoryDelta
{
    SpaceAnalysisDiagnosisCategoryID categoryID = SpaceAnalysisDiagnosisCategoryID::userFiles;
    qint64 delta = 0;
    qint64 currentBytes = 0;
    qint64 baselineBytes = 0;

    bool operator==(const SpaceChangeCategoryDelta &) const = default;
};

// Everything the space-change card shows for the current scan. Plain value.
struct SpaceChangeEvaluation
{
    SpaceChangeUIState state;
    std::optional<qint64> totalDelta;
    std::optional<qint64> currentTotalBytes;
    std::optional<qint64> baselineTotalBytes;
    QList<SpaceChangeCategoryDelta> growthTop;
    QList<SpaceChangeCategoryDelta> shrinkTop;
    std::optional<QDateTime> currentFinishedAt;
    std::optional<QDateTime> baselineCreatedAt;
    qint64 snapshotCount = 0;
    std::optional<bool> baselineCoverageComplete;
    bool capacityIsUpperBound = false;
    qint64 datalessPlaceholderCount = 0;

    // A first record with nothing known.
    static const SpaceChangeEvaluation &empty();
    bool operator==(const SpaceChangeEvaluation &) const = default;
};
