/*
 * Turns one health sample, with verdicts reached beforehand, into the texts of the evidence cards.
 * Each card function fills a HealthEvidence in the same way: measured value, rule text, period and
 * sample time, then a recommendation picked by the verdict, or for the battery by whether one is
 * present. evidenceCardsCard then wraps the result with its id, category and symbol. No threshold
 * is compared here: the memory level comes in the sample, and the load and storage levels are
 * arguments, so the rule texts only describe decisions taken elsewhere. Nothing is kept between
 * calls, so the cards can be built in any order.
 */
#include "SystemHealthEvidenceCards.h"

#include "DisplayDate.h"
#include "MemoryPressureLevel.h"
#include "SystemHealthFormatters.h"
#include "SystemHealthScore.h"

#include <QCoreApplication>

#include <algorithm>

namespace SystemHealthEvidenceCards {

namespace {

// Serves the wording only; the readings in the window are counted by the caller. duration() prints
// this value as "1 分钟", because 60 is no longer below its one-minute limit.
constexpr double evidenceCardsWindowSeconds = 60;

// Looks the text up at every call, so a card takes the language installed when it is built.
// Without a matching translation, Qt returns the source text itself.
QString evidenceCardsText(const char *text)
{
    return QCoreApplication::translate("SystemHealthEvidenceCards", text);
}

// Only the category goes through translation. The id and the symbol are fixed keys, kept as
// Latin-1, and must stay the same in every language.
HealthEvidenceCard evidenceCardsCard(const char *id, const char *category, const char *symbol,
                                     HealthEvidence evidence)
{
    return {QString::fromLatin1(id), evidenceCardsText(category), QString::fromLatin1(symbol),
            std::move(evidence)};
}

// The three texts have the same type, so the compiler can't notice a swap: the order is the step
// to take, what it solves, what it does not solve.
HealthRecommendation evidenceCardsRecommendation(const char *action, const char *canSolve,
                                                 const char *cannotSolve, HealthToolTarget target)
{
    return {evidenceCardsText(action), evidenceCardsText(canSolve), evidenceCardsText(cannotSolve), target};
}

} // namespace

HealthEvidenceCard memory(const SystemHealthSample &sample)
{
    // Tests for presence, not for the number, so a raw level of 0 is printed as "0" and only an
    // absent one gives the placeholder word.
    const QString raw = sample.memoryPressureRawValue ? QString::number(*sample.memoryPressureRawValue)
                                                      : evidenceCardsText("不可得");
    // An unknown memory size of 0 gives a share of 0 instead of a division by zero. The cap keeps
    // the text at "100%" when the used count exceeds the physical size.
    const double usedShare =
        sample.physicalMemoryBytes == 0
            ? 0
            : std::min(1.0, double(sample.memoryUsedBytes) / double(sample.physicalMemoryBytes));
    HealthEvidence evidence;
    evidence.value =
        evidenceCardsText("%1（原始档位 %2）").arg(MemoryPressureLevels::title(sample.memoryPressure), raw);
    // Both numbers go into one arg() call, which fills the places in a single pass, so the percent
    // sign inside the first text can't be taken for another place. The compressed size is capped
    // before the cast because bytes() takes a signed count and a larger unsigned value would turn
    // negative.
    evidence.basis =
        evidenceCardsText("判据为系统内存压力事实 /proc/pressure/memory；占用率 %1 与压缩 %2 "
                          "仅作证据，不参与档位判定。")
            .arg(SystemHealthFormatters::percent(usedShare),
                 SystemHealthFormatters::bytes(qint64(std::min<quint64>(
                     sample.compressorBytes, quint64(std::numeric_limits<qint64>::max())))));
    evidence.duration = evidenceCardsText("本档位自最近一次采样起生效；窗口 %1")
                            .arg(SystemHealthFormatters::duration(evidenceCardsWindowSeconds));
    evidence.updatedAt = sample.capturedAt;
    // There is no default branch, so the compiler can warn about a level without a case. Such a
    // level would leave the recommendation as HealthEvidence creates it.
    switch (sample.memoryPressure) {
    case MemoryPressureLevel::warning:
    case MemoryPressureLevel::critical:
        evidence.recommendation = evidenceCardsRecommendation(
            "关闭暂时不用的重型应用后再次查看证据卡", "减少系统内存压力，让压缩与交换回落。",
            "不会清理磁盘空间，也不会删除任何文件。", HealthToolTarget::evidenceCard);
        break;
    case MemoryPressureLevel::unavailable:
        evidence.recommendation =
            evidenceCardsRecommendation("暂不判断，稍后重试采样", "避免在数据不可得时给出错误结论。",
                                        "无法在此状态下给出任何内存档位。", HealthToolTarget::evidenceCard);
        break;
    case MemoryPressureLevel::normal:
        evidence.recommendation = evidenceCardsRecommendation("无需操作", "说明当前没有系统级内存压力。",
                                                              "不能解释个别应用自身的内存占用感受。",
                                                              HealthToolTarget::evidenceCard);
        break;
    }
    return evidenceCardsCard("memory", "内存压力", "memorychip", std::move(evidence));
}

// The load state and the number of readings arrive separately and are not checked against each
// other here. The caller has to derive both from the same window, or the card would contradict
// itself.
HealthEvidenceCard processor(const SystemHealthSample &sample, SustainedLoadState load,
                             qsizetype windowReadings)
{
    HealthEvidence evidence;
    evidence.value =
        evidenceCardsText("当前负载 %1 · %2")
            .arg(SystemHealthFormatters::percent(sample.cpuLoad), SustainedLoadStates::title(load));
    // The minimum count and the high-load limit are read from SystemHealthScore and follow a
    // change there. The share of 80 is a literal in this call and has to be kept in step by hand.
    evidence.basis =
        evidenceCardsText("持续判据：窗口 %1 内至少 %2 个样本、其中 ≥%3% 达到 %4；单次峰值不参与判定。")
            .arg(SystemHealthFormatters::duration(evidenceCardsWindowSeconds),
                 QString::number(SystemHealthScore::sustainedLoadMinimumReadings), QString::number(80),
                 SystemHealthFormatters::percent(SystemHealthScore::highLoad));
    // The core count is shown for information; no branch in this function depends on it.
    evidence.duration = evidenceCardsText("窗口内有效样本 %1 个（核心数 %2 不参与健康扣分）")
                            .arg(QString::number(windowReadings), QString::number(sample.processorCount));
    evidence.updatedAt = sample.capturedAt;
    // The advice follows the sustained state alone. A momentary load of 95% with a steady state
    // still gives "无需操作", in line with the rule text that a single peak does not count.
    switch (load) {
    case SustainedLoadState::sustained:
        evidence.recommendation =
            evidenceCardsRecommendation("在系统监视器中确认具体进程", "定位是哪个应用造成持续负载。",
                                        "不会结束任何进程，也不会清理缓存。", HealthToolTarget::evidenceCard);
        break;
    case SustainedLoadState::steady:
        evidence.recommendation =
            evidenceCardsRecommendation("无需操作", "说明最近窗口内没有持续高负载。",
                                        "不能代表更长时段或单个应用的表现。", HealthToolTarget::evidenceCard);
        break;
    case SustainedLoadState::sampling:
        evidence.recommendation =
            evidenceCardsRecommendation("继续采样，暂不判断", "避免用单个样本推断持续状态。",
                                        "采样完成前不能给出持续负载结论。", HealthToolTarget::evidenceCard);
        break;
    }
    return evidenceCardsCard("cpu", "CPU 持续状态", "cpu", std::move(evidence));
}

// Combines an instant capacity reading with an analysis that may be older or absent, which is why
// the period text gives the two separately.
HealthEvidenceCard storage(const SystemHealthSample &sample, StoragePressureLevel pressure,
                           const SpaceAnalysisLink &link)
{
    HealthEvidence evidence;
    // A total below 1 means the capacity is unknown, so the ratio is replaced by a note rather
    // than divided. With 120 GB free of 480 GB the ratio is 0.25 and the text "（25%）".
    const QString share = sample.volumeTotalBytes < 1
                              ? evidenceCardsText("（比例不可得）")
                              : evidenceCardsText("（%1）").arg(SystemHealthFormatters::percent(
                                    double(sample.volumeFreeBytes) / double(sample.volumeTotalBytes)));
    // The share is appended after the places are filled, so its own percent sign is never scanned
    // as a place.
    evidence.value = evidenceCardsText("%1 · 可用 %2 / 共 %3")
                         .arg(StoragePressureLevels::title(pressure),
                              SystemHealthFormatters::bytes(sample.volumeFreeBytes),
                              SystemHealthFormatters::bytes(sample.volumeTotalBytes)) +
                     share;
    // These limits are plain words that no comparison here uses; a change to the rule behind the
    // pressure level must be repeated in this text. The link's own note follows directly, without
    // a separator.
    evidence.basis = evidenceCardsText("判据为卷可用容量比例：≥20% 充足、10%–20% 偏低、<10% 紧张。"
                                       "空间分析结果只作**只读**引用，不触发扫描。") +
                     link.note();
    // Three cases: no result, a result without a finishing time, and a result with one. The time
    // is dereferenced only in the last branch, after both checks.
    QString analysisTime;
    if (!link.hasResult)
        analysisTime = evidenceCardsText("尚无空间分析结果");
    else if (!link.finishedAt)
        analysisTime = evidenceCardsText("空间分析结果时间 %1").arg(evidenceCardsText("未知"));
    else
        analysisTime =
            evidenceCardsText("空间分析结果时间 %1")
                .arg(DisplayDate::abbreviated(*link.finishedAt, DisplayDate::TimeStyle::shortened));
    evidence.duration = evidenceCardsText("容量为即时读数；") + analysisTime;
    evidence.updatedAt = sample.capturedAt;
    // Low and tight share one recommendation. Unavailable leads to the evidence card instead of
    // the cleanup tool, since without a capacity there is nothing to act on.
    switch (pressure) {
    case StoragePressureLevel::low:
    case StoragePressureLevel::tight:
        // The first step depends on whether an analysis exists: with a result the user is sent to
        // look at it, without one to run a read-only analysis first.
        evidence.recommendation = evidenceCardsRecommendation(
            link.hasResult ? "在「空间清理」查看统计结果后逐项决定" : "先在「空间清理」做一次只读分析",
            "先把事实看清楚，再决定是否处理个别项目。",
            "不会自动删除任何文件；本应用只把逐项确认的项目移入废纸篓。", HealthToolTarget::spaceCleanup);
        break;
    case StoragePressureLevel::ample:
        evidence.recommendation = evidenceCardsRecommendation(
            "无需操作", "说明可用容量充足。", "不能预测未来的容量变化。", HealthToolTarget::spaceCleanup);
        break;
    case StoragePressureLevel::unavailable:
        evidence.recommendation =
            evidenceCardsRecommendation("暂不判断，稍后重试采样", "避免在容量不可得时给出错误结论。",
                                        "无法在此状态下给出存储压力档位。", HealthToolTarget::evidenceCard);
        break;
    }
    return evidenceCardsCard("storage", "存储压力", "internaldrive", std::move(evidence));
}

// An absent battery is a normal case and still gives a complete card, with its own value, period
// and advice.
HealthEvidenceCard battery(const SystemHealthSample &sample)
{
    HealthEvidence evidence;
    // The level is not clamped, so a battery reporting 1.02 of its maximum capacity is shown as
    // "102%".
    if (sample.battery)
        evidence.value = evidenceCardsText("%1 · %2").arg(
            SystemHealthFormatters::percent(sample.battery->level),
            sample.battery->isCharging ? evidenceCardsText("正在充电") : evidenceCardsText("未充电"));
    else
        evidence.value = evidenceCardsText("电池状态不可得（本机可能为台式机）");
    // The low-power mode belongs to the sample, not to the battery, so it is reported even when no
    // battery was read.
    evidence.basis =
        evidenceCardsText("判据为电源状态接口读取的电量与充电状态；低电量模式%1。")
            .arg(sample.lowPowerModeEnabled ? evidenceCardsText("已开启") : evidenceCardsText("未开启"));
    evidence.duration = sample.battery ? evidenceCardsText("即时读数") : evidenceCardsText("无电池数据");
    evidence.updatedAt = sample.capturedAt;
    // Only the presence of a battery decides here; its level and charging state do not change the
    // advice. Both variants lead to the battery status.
    evidence.recommendation = sample.battery
                                  ? evidenceCardsRecommendation("按需接通电源", "补充电量，避免中途断电。",
                                                                "不会改变系统电源策略，也不会清理任何数据。",
                                                                HealthToolTarget::batteryStatus)
                                  : evidenceCardsRecommendation("无需操作", "说明本机没有可读取的电池。",
                                                                "不会改变系统电源策略，也不会清理任何数据。",
                                                                HealthToolTarget::batteryStatus);
    return evidenceCardsCard("battery", "电池状态", "battery.50", std::move(evidence));
}

} // namespace SystemHealthEvidenceCards
