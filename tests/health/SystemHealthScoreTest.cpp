/*
 * Pins the deduction rules of the health score and the exact Chinese wording of the evidence cards
 * that explain a sample. The rule tests hand loads, volume sizes or ready-made states straight to
 * SystemHealthScore. The card tests hand a sample to SystemHealthEvidenceCards, together with the
 * load or storage state where a card needs one. Because those states are arguments, a score or
 * card can be checked without first deriving its state from readings. Samples start from one
 * healthy baseline, and a test changes just the fields its rule looks at.
 */
#include "SystemHealthScore.h"
#include "SystemHealthEvidenceCards.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixed and in UTC, so results depend on neither the clock nor the time zone; the memory card must
// return this same moment as its updatedAt.
const QDateTime healthScoreMoment(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);

// The baseline costs no points: memory pressure is normal, half the volume is free and the network
// is connected. Changing a value here shifts the expected scores and texts of tests that do not
// set that field themselves.
SystemHealthSample healthScoreSample()
{
    SystemHealthSample sample;
    sample.capturedAt = healthScoreMoment;
    sample.memoryPressure = MemoryPressureLevel::normal;
    sample.memoryPressureRawValue = 1;
    sample.volumeTotalBytes = 1'000'000'000;
    sample.volumeFreeBytes = 500'000'000;
    sample.network.isConnected = true;
    return sample;
}

TEST(HealthScoreRules, SustainedLoadNeedsSixReadingsMostlyHigh)
{
    // Five readings are too few however high they are. In the second row 0.8 itself counts as
    // high, so 5 of 6 (83%) reaches the 80% share, while 7 of 10 (70%) in the third does not. The
    // NaN row proves two things: NaN counts towards the six readings, or the result would be
    // sampling, and it is not high, or 5 of 6 would be sustained.
    const struct
    {
        QList<double> loads;
        SustainedLoadState state;
    } rows[]{
        {{1, 1, 1, 1, 1}, SustainedLoadState::sampling},
        {{0.8, 0.9, 1, 0.95, 0.85, 0.1}, SustainedLoadState::sustained},
        {{0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.1, 0.1, 0.1}, SustainedLoadState::steady},
        {{std::nan(""), 0.9, 0.9, 0.9, 0.9, 0.1}, SustainedLoadState::steady},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, SustainedLoadState::steady},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SystemHealthScore::sustainedLoad(row.loads), row.state) << row.loads.size();
}

TEST(HealthScoreRules, StoragePressureAtItsEdges)
{
    // Each limit belongs to the better level: 999 of 10,000 is 9.99% and tight, exactly 10% is
    // already low, and exactly 20% is already ample. A total of zero or below has no meaningful
    // ratio and must give unavailable, whatever the free bytes say.
    const struct
    {
        qint64 free;
        qint64 total;
        StoragePressureLevel level;
    } rows[]{
        {999, 10'000, StoragePressureLevel::tight}, {1'000, 10'000, StoragePressureLevel::low},
        {1'999, 10'000, StoragePressureLevel::low}, {2'000, 10'000, StoragePressureLevel::ample},
        {5, 0, StoragePressureLevel::unavailable},  {5, -1, StoragePressureLevel::unavailable},
    };
    for (const auto &row : rows) {
        SystemHealthSample sample = healthScoreSample();
        sample.volumeFreeBytes = row.free;
        sample.volumeTotalBytes = row.total;
        EXPECT_EQ(SystemHealthScore::storagePressure(sample), row.level) << row.free << "/" << row.total;
    }
}

TEST(HealthScoreRules, ScoreTitleAndBasisFromTheDeductionsInForce)
{
    // Without a sample the states passed in are ignored: sustained load and tight storage would
    // otherwise cost 12 + 18 points and give 66 rather than the full 96.
    const std::optional<SystemHealthSample> none;
    EXPECT_EQ(SystemHealthScore::score(none, SustainedLoadState::sustained, StoragePressureLevel::tight), 96);
    EXPECT_EQ(SystemHealthScore::title(96), QStringLiteral("状态出色"));
    EXPECT_EQ(SystemHealthScore::basis(none, SustainedLoadState::sampling, StoragePressureLevel::unavailable),
              QStringLiteral("尚未采样"));

    // Adds the two deductions that are read from the sample itself: 16 for critical memory
    // pressure and 5 for a missing connection. The volume stays half free, so the tight storage in
    // its row can come only from the argument.
    SystemHealthSample worst = healthScoreSample();
    worst.memoryPressure = MemoryPressureLevel::critical;
    worst.network.isConnected = false;
    // Scores count down from 96, not 100. The first row is 96 − 18 − 12 − 16 − 5 = 45, and its
    // basis names the deductions in the order storage, load, memory, network. Steady or sampling
    // load and ample or unavailable storage cost nothing, so missing data never lowers the score
    // in these rows; with no deduction at all the basis is a fixed sentence without the closing
    // note.
    const struct
    {
        SystemHealthSample sample;
        SustainedLoadState load;
        StoragePressureLevel storage;
        int score;
        const char *title;
        const char *basis;
    } rows[]{
        {worst, SustainedLoadState::sustained, StoragePressureLevel::tight, 45, "需要关注",
         "评分依据：存储紧张 −18、持续高负载 −12、内存压力严重 −16、网络未连接 "
         "−5；单次峰值、内存占用率、运行时间与核心数均不参与扣分。"},
        {healthScoreSample(), SustainedLoadState::steady, StoragePressureLevel::unavailable, 96, "状态出色",
         "当前没有生效的扣分项"},
        {healthScoreSample(), SustainedLoadState::sampling, StoragePressureLevel::low, 88, "状态良好",
         "评分依据：存储偏低 −8；单次峰值、内存占用率、运行时间与核心数均不参与扣分。"},
        {[] {
             // Warning costs 8, half of what critical does: 96 − 18 − 12 − 8 = 58.
             SystemHealthSample warning = healthScoreSample();
             warning.memoryPressure = MemoryPressureLevel::warning;
             return warning;
         }(),
         SustainedLoadState::sustained, StoragePressureLevel::tight, 58, "需要关注",
         "评分依据：存储紧张 −18、持续高负载 −12、内存压力偏高 "
         "−8；单次峰值、内存占用率、运行时间与核心数均不参与扣分。"},
        {healthScoreSample(), SustainedLoadState::sustained, StoragePressureLevel::ample, 84, "状态良好",
         "评分依据：持续高负载 −12；单次峰值、内存占用率、运行时间与核心数均不参与扣分。"},
    };
    for (const auto &row : rows) {
        // The computed score is passed on to title(), so the row's title is checked against what
        // score() really returned.
        const int score = SystemHealthScore::score(row.sample, row.load, row.storage);
        EXPECT_EQ(score, row.score) << row.basis;
        EXPECT_EQ(SystemHealthScore::title(score), QString::fromUtf8(row.title));
        EXPECT_EQ(SystemHealthScore::basis(row.sample, row.load, row.storage), QString::fromUtf8(row.basis));
    }
    // The lower bounds of the titles are inclusive: 90 is the last score of the best title and 70
    // the last of the middle one.
    EXPECT_EQ(SystemHealthScore::title(90), QStringLiteral("状态出色"));
    EXPECT_EQ(SystemHealthScore::title(89), QStringLiteral("状态良好"));
    EXPECT_EQ(SystemHealthScore::title(70), QStringLiteral("状态良好"));
    EXPECT_EQ(SystemHealthScore::title(69), QStringLiteral("需要关注"));
}

TEST(HealthEvidenceCardTexts, MemoryCardShowsTheRawLevelAndTheUnjudgedFacts)
{
    // Level and raw value are set separately because the card treats them separately: the wording
    // follows the level, and the number in brackets is the raw value as it came. A raw 0 is
    // printed as 0, and only an absent value is printed as unavailable.
    const struct
    {
        MemoryPressureLevel level;
        std::optional<qint32> raw;
        const char *value;
        const char *action;
    } rows[]{
        {MemoryPressureLevel::unavailable, 0, "内存压力数据不可得（原始档位 0）", "暂不判断，稍后重试采样"},
        {MemoryPressureLevel::unavailable, std::nullopt, "内存压力数据不可得（原始档位 不可得）",
         "暂不判断，稍后重试采样"},
        {MemoryPressureLevel::critical, 4, "内存压力严重（原始档位 4）",
         "关闭暂时不用的重型应用后再次查看证据卡"},
        {MemoryPressureLevel::normal, 1, "内存压力正常（原始档位 1）", "无需操作"},
    };
    for (const auto &row : rows) {
        SystemHealthSample sample = healthScoreSample();
        sample.memoryPressure = row.level;
        sample.memoryPressureRawValue = row.raw;
        // 3 of 4 bytes gives the 75% in the basis, and 2,000,000 bytes is shown as 2 MB, so units
        // are decimal. These numbers stay the same in all rows, which shows that they do not
        // influence the level.
        sample.memoryUsedBytes = 3;
        sample.physicalMemoryBytes = 4;
        sample.compressorBytes = 2'000'000;
        const HealthEvidenceCard card = SystemHealthEvidenceCards::memory(sample);
        EXPECT_EQ(card.id, QStringLiteral("memory"));
        EXPECT_EQ(card.category, QStringLiteral("内存压力"));
        EXPECT_EQ(card.symbol, QStringLiteral("memorychip"));
        EXPECT_EQ(card.evidence.value, QString::fromUtf8(row.value));
        EXPECT_EQ(card.evidence.recommendation.action, QString::fromUtf8(row.action));
        EXPECT_EQ(card.evidence.recommendation.target, HealthToolTarget::evidenceCard);
        EXPECT_EQ(card.evidence.updatedAt, healthScoreMoment);
        EXPECT_EQ(card.evidence.basis,
                  QStringLiteral("判据为系统内存压力事实 /proc/pressure/memory；"
                                 "占用率 75% 与压缩 2 MB 仅作证据，不参与档位判定。"));
        EXPECT_EQ(card.evidence.duration, QStringLiteral("本档位自最近一次采样起生效；窗口 1 分钟"));
    }
}

TEST(HealthEvidenceCardTexts, ProcessorCardStatesItsWindowRule)
{
    SystemHealthSample sample = healthScoreSample();
    // Shown as a rounded whole percentage: 0.456 becomes 46%.
    sample.cpuLoad = 0.456;
    sample.processorCount = 8;
    // The last argument is the number of valid samples in the window. It is only quoted in the
    // duration text; the card takes the state as given and does not work it out from the count.
    const HealthEvidenceCard card =
        SystemHealthEvidenceCards::processor(sample, SustainedLoadState::sampling, 3);
    EXPECT_EQ(card.id, QStringLiteral("cpu"));
    EXPECT_EQ(card.category, QStringLiteral("CPU 持续状态"));
    EXPECT_EQ(card.evidence.value, QStringLiteral("当前负载 46% · 采样中"));
    EXPECT_EQ(
        card.evidence.basis,
        QStringLiteral("持续判据：窗口 1 分钟 内至少 6 个样本、其中 ≥80% 达到 80%；单次峰值不参与判定。"));
    EXPECT_EQ(card.evidence.duration, QStringLiteral("窗口内有效样本 3 个（核心数 8 不参与健康扣分）"));
    EXPECT_EQ(card.evidence.recommendation.action, QStringLiteral("继续采样，暂不判断"));
    EXPECT_EQ(SystemHealthEvidenceCards::processor(sample, SustainedLoadState::sustained, 6)
                  .evidence.recommendation.action,
              QStringLiteral("在系统监视器中确认具体进程"));
}

TEST(HealthEvidenceCardTexts, StorageCardQuotesTheAnalysisReadOnly)
{
    // The asterisks around the word for read-only are part of the expected text.
    const QString basisStart = QStringLiteral("判据为卷可用容量比例：≥20% 充足、10%–20% 偏低、<10% "
                                              "紧张。空间分析结果只作**只读**引用，不触发扫描。");
    SpaceAnalysisLink result;
    result.hasResult = true;
    result.largeFileCount = 1234;
    result.largeFileBytes = 5'000'000'000;
    // Copied before finishedAt is set, so this link has a result but no finish time. Moving the
    // copy below the next assignment would give it a time and break the row that expects an
    // unknown one.
    SpaceAnalysisLink unfinished = result;
    result.finishedAt = QDateTime(QDate(2026, 12, 13), QTime(8, 5), Qt::UTC);
    // The advice depends on both pressure and link: tight storage without an analysis asks for one
    // first, low storage with a result points to its statistics, and ample storage needs no
    // action. The target is the cleanup tool except when the ratio is unavailable. Only the start
    // of the duration is compared, which leaves the format of the finish time open.
    const struct
    {
        qint64 free;
        qint64 total;
        StoragePressureLevel pressure;
        SpaceAnalysisLink link;
        const char *valueEnd;
        const char *durationStart;
        const char *action;
        HealthToolTarget target;
    } rows[]{
        {0, 0, StoragePressureLevel::unavailable, SpaceAnalysisLink::none(), "（比例不可得）",
         "容量为即时读数；尚无空间分析结果", "暂不判断，稍后重试采样", HealthToolTarget::evidenceCard},
        {50'000'000, 1'000'000'000, StoragePressureLevel::tight, SpaceAnalysisLink::none(), "（5%）",
         "容量为即时读数；尚无空间分析结果", "先在「空间清理」做一次只读分析",
         HealthToolTarget::spaceCleanup},
        {150'000'000, 1'000'000'000, StoragePressureLevel::low, result, "（15%）",
         "容量为即时读数；空间分析结果时间 ", "在「空间清理」查看统计结果后逐项决定",
         HealthToolTarget::spaceCleanup},
        {150'000'000, 1'000'000'000, StoragePressureLevel::low, unfinished, "（15%）",
         "容量为即时读数；空间分析结果时间 未知", "在「空间清理」查看统计结果后逐项决定",
         HealthToolTarget::spaceCleanup},
        {500'000'000, 1'000'000'000, StoragePressureLevel::ample, result, "（50%）",
         "容量为即时读数；空间分析结果时间 ", "无需操作", HealthToolTarget::spaceCleanup},
    };
    for (const auto &row : rows) {
        SystemHealthSample sample = healthScoreSample();
        sample.volumeFreeBytes = row.free;
        sample.volumeTotalBytes = row.total;
        const HealthEvidenceCard card = SystemHealthEvidenceCards::storage(sample, row.pressure, row.link);
        EXPECT_EQ(card.symbol, QStringLiteral("internaldrive"));
        EXPECT_TRUE(card.evidence.value.startsWith(StoragePressureLevels::title(row.pressure) +
                                                   QStringLiteral(" · 可用 ")))
            << card.evidence.value.toStdString();
        EXPECT_TRUE(card.evidence.value.endsWith(QString::fromUtf8(row.valueEnd)))
            << card.evidence.value.toStdString();
        // The link's own note closes the basis, so it is compared with note() and not with a
        // copied literal.
        EXPECT_EQ(card.evidence.basis, basisStart + row.link.note());
        EXPECT_TRUE(card.evidence.duration.startsWith(QString::fromUtf8(row.durationStart)))
            << card.evidence.duration.toStdString();
        EXPECT_EQ(card.evidence.recommendation.action, QString::fromUtf8(row.action));
        EXPECT_EQ(card.evidence.recommendation.target, row.target);
    }
    // The loop checks only both ends of the value; this checks the whole text once, with
    // 150,000,000 of 1,000,000,000 bytes shown as 150 MB of 1 GB and 15%.
    SystemHealthSample sample = healthScoreSample();
    sample.volumeFreeBytes = 150'000'000;
    EXPECT_EQ(SystemHealthEvidenceCards::storage(sample, StoragePressureLevel::low, SpaceAnalysisLink::none())
                  .evidence.value,
              QStringLiteral("存储偏低 · 可用 150 MB / 共 1 GB（15%）"));
}

TEST(HealthEvidenceCardTexts, BatteryCardForLaptopsAndDesktops)
{
    // No battery is set, which is how a desktop appears. The low power mode is still reported in
    // the basis, because it does not come from the battery snapshot.
    SystemHealthSample desktop = healthScoreSample();
    desktop.lowPowerModeEnabled = true;
    const HealthEvidenceCard none = SystemHealthEvidenceCards::battery(desktop);
    EXPECT_EQ(none.symbol, QStringLiteral("battery.50"));
    EXPECT_EQ(none.evidence.value, QStringLiteral("电池状态不可得（本机可能为台式机）"));
    EXPECT_EQ(none.evidence.basis,
              QStringLiteral("判据为电源状态接口读取的电量与充电状态；低电量模式已开启。"));
    EXPECT_EQ(none.evidence.duration, QStringLiteral("无电池数据"));
    EXPECT_EQ(none.evidence.recommendation.action, QStringLiteral("无需操作"));
    EXPECT_EQ(none.evidence.recommendation.target, HealthToolTarget::batteryStatus);

    SystemHealthSample laptop = healthScoreSample();
    laptop.battery = BatterySnapshot{0.15, true, std::nullopt};
    const HealthEvidenceCard charging = SystemHealthEvidenceCards::battery(laptop);
    EXPECT_EQ(charging.evidence.value, QStringLiteral("15% · 正在充电"));
    EXPECT_EQ(charging.evidence.basis,
              QStringLiteral("判据为电源状态接口读取的电量与充电状态；低电量模式未开启。"));
    EXPECT_EQ(charging.evidence.duration, QStringLiteral("即时读数"));
    EXPECT_EQ(charging.evidence.recommendation.action, QStringLiteral("按需接通电源"));
    // What the advice cannot solve is worded the same with and without a battery.
    EXPECT_EQ(charging.evidence.recommendation.cannotSolve, none.evidence.recommendation.cannotSolve);
}

} // namespace
