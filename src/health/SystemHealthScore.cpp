/*
 * Reduces recent processor loads and one sample to verdicts, a number and the text that explains
 * it. Callers first turn the loads and the disk figures into two enum states, then hand those with
 * the sample to score() and basis(); both need the same inputs for the text to match the number.
 * The amounts are written out separately in the two functions, so they have to be changed
 * together. Nothing is kept between calls.
 */
#include "SystemHealthScore.h"

#include <QCoreApplication>
#include <QStringList>

namespace SystemHealthScore {

namespace {

QString healthScoreText(const char *text)
{
    return QCoreApplication::translate("SystemHealthScore", text);
}

} // namespace

SustainedLoadState sustainedLoad(const QList<double> &loads)
{
    // Also rules out a division by zero below. With six readings, five high ones give 5/6, about
    // 0.83, and count as sustained; four give 0.67 and stay steady.
    if (loads.size() < sustainedLoadMinimumReadings)
        return SustainedLoadState::sampling;
    // A load that is not a number fails the comparison and so never counts as high.
    const auto high =
        std::count_if(loads.cbegin(), loads.cend(), [](double load) { return load >= highLoad; });
    return double(high) / double(loads.size()) >= 0.8 ? SustainedLoadState::sustained
                                                      : SustainedLoadState::steady;
}

StoragePressureLevel storagePressure(const SystemHealthSample &sample)
{
    // Guards the division. The resulting state costs no points, as score() deducts only for low
    // and tight.
    if (sample.volumeTotalBytes <= 0)
        return StoragePressureLevel::unavailable;
    const double ratio = double(sample.volumeFreeBytes) / double(sample.volumeTotalBytes);
    // Tested before 0.2, since a tight ratio is below both limits; exactly 0.1 counts as low.
    if (ratio < 0.1)
        return StoragePressureLevel::tight;
    if (ratio < 0.2)
        return StoragePressureLevel::low;
    return StoragePressureLevel::ample;
}

int score(const std::optional<SystemHealthSample> &sample, SustainedLoadState load,
          StoragePressureLevel storage)
{
    if (!sample)
        return best;
    int value = best;
    // Storage sets the base: 88 and 78 are 96 less the 8 and 18 that basis() prints. The worst
    // case is 78 - 12 - 16 - 5 = 45.
    if (storage == StoragePressureLevel::low)
        value = 88;
    else if (storage == StoragePressureLevel::tight)
        value = 78;
    if (load == SustainedLoadState::sustained)
        value -= 12;
    if (sample->memoryPressure == MemoryPressureLevel::warning)
        value -= 8;
    else if (sample->memoryPressure == MemoryPressureLevel::critical)
        value -= 16;
    if (!sample->network.isConnected)
        value -= 5;
    return value;
}

QString title(int score)
{
    // A missing network alone gives 91 and keeps the top title; low storage alone gives 88 and
    // falls to the middle one.
    if (score >= 90)
        return healthScoreText("状态出色");
    if (score >= 70)
        return healthScoreText("状态良好");
    return healthScoreText("需要关注");
}

QString basis(const std::optional<SystemHealthSample> &sample, SustainedLoadState load,
              StoragePressureLevel storage)
{
    if (!sample)
        return healthScoreText("尚未采样");
    QStringList deductions;
    if (storage == StoragePressureLevel::low)
        deductions.append(healthScoreText("存储偏低 −8"));
    else if (storage == StoragePressureLevel::tight)
        deductions.append(healthScoreText("存储紧张 −18"));
    if (load == SustainedLoadState::sustained)
        deductions.append(healthScoreText("持续高负载 −12"));
    if (sample->memoryPressure == MemoryPressureLevel::warning)
        deductions.append(healthScoreText("内存压力偏高 −8"));
    else if (sample->memoryPressure == MemoryPressureLevel::critical)
        deductions.append(healthScoreText("内存压力严重 −16"));
    if (!sample->network.isConnected)
        deductions.append(healthScoreText("网络未连接 −5"));
    if (deductions.isEmpty())
        return healthScoreText("当前没有生效的扣分项");
    return healthScoreText("评分依据：%1；单次峰值、内存占用率、运行时间与核心数均不参与扣分。")
        .arg(deductions.join(healthScoreText("、")));
}

} // namespace SystemHealthScore
