#pragma once

#include "DashboardRefreshPreference.h"
#include "MenuMetricCardFields.h"
#include "StoragePressureLevel.h"
#include "SystemHealthSample.h"

#include <QString>

#include <optional>

// Every text and card field of the menu-bar panel, derived from the health model's current sample and
// levels and from the refresh settings. Nothing is cached: the panel asks again at every change.
// Percentages are cut toward zero (0.999 is 99 %), never rounded. Pure; any thread.
namespace MenuBarPanelTexts {

using Sample = std::optional<SystemHealthSample>;

// "出色" from 90 on, "良好" from 70 to 89, "需要关注" below 70.
QString healthWord(int score);
// "本机状态 " followed by the health word.
QString headline(int score);
// What the score badge says to assistive technology: "本机健康评分 ", the score, " 分".
QString scoreAccessibleLabel(int score);

// Capacities in gigabytes or terabytes.
QString capacityText(qint64 byteCount);
// A rate in bytes per second in kilobytes, megabytes or gigabytes followed by "/秒"; a negative
// rate reads as 0.
QString rateText(double bytesPerSecond);
// A fraction as a whole percentage followed by "%".
QString percentText(double fraction);

QString processorLoadText(const Sample &sample);

MenuMetricCardFields diskCard(const Sample &sample, StoragePressureLevel storagePressure);
MenuMetricCardFields memoryCard(const Sample &sample);
MenuMetricCardFields batteryCard(const Sample &sample);
QString batteryValue(const Sample &sample);
QString batteryDetail(const Sample &sample);

bool isNetworkConnected(const Sample &sample);
// The card's title: "网络" followed by the interface's name, alone while no interface is known.
QString networkTitle(const Sample &sample);
QString networkStatus(const Sample &sample);
// The wireless symbol for a wireless link, else the wired one, each slashed while not connected.
QString networkSymbol(const Sample &sample);
QString uploadText(const Sample &sample);
QString downloadText(const Sample &sample);
// "连接稳定 · " followed by the interface's name ("—" without a sample), whatever the connection.
QString networkInterfaceLine(const Sample &sample);

QString externalDriveDetail(const Sample &sample);

// Free space below 15 % of a known capacity, read from the sample alone.
bool isSpaceLow(const Sample &sample);
QString suggestionTitle(const Sample &sample);
QString suggestionText(const Sample &sample);

// How sampling runs: paused, or the preference's prefix followed by the wait now in force.
QString monitorStatusTitle(bool autoRefresh, DashboardRefreshPreference preference, double refreshInterval);

} // namespace MenuBarPanelTexts
