#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The texts of the health dashboard page built from the model's numbers. Pure; any thread.
namespace DashboardPageTexts {

// "正在读取本机指标…" before the first sample; afterwards "关键指标来自本机 · 更新于 " and the
// sample's time of day with seconds, in local time.
QString statusLine(const std::optional<QDateTime> &capturedAt);
// "您的电脑" followed by the health title.
QString healthTitleLine(const QString &healthTitle);
// The score row's spoken value: the health title's line as shown under the score, "。", the score's
// basis.
QString scoreAccessibleValue(const QString &healthTitle, const QString &scoreBasis);
// The refresh button's spoken state: "正在采样" while a sample is being taken, else "可以刷新".
QString refreshAccessibleValue(bool isSampling);

} // namespace DashboardPageTexts
