#pragma once

#include "StoragePressureLevel.h"
#include "SustainedLoadState.h"
#include "SystemHealthSample.h"

#include <QList>
#include <QString>

#include <optional>

// The judgments the dashboard draws from its samples: sustained processor load, storage pressure and
// the health score with its title and basis. The rules are stated on the screens: a single peak never
// counts, memory usage, uptime and core count never lower the score, and a missing measurement never
// gives a verdict. Pure; any thread.
namespace SystemHealthScore {

constexpr int best = 96;
// How many readings the 60-second processor window needs before it judges.
constexpr int sustainedLoadMinimumReadings = 6;
constexpr double highLoad = 0.8;

// From the processor loads of the last 60 seconds: sampling below 6 readings; sustained when at least
// 80 % of them reach 0.8; steady otherwise.
SustainedLoadState sustainedLoad(const QList<double> &loads);
// From the free share of the home volume: tight below 10 %, low below 20 %, unavailable without a total.
StoragePressureLevel storagePressure(const SystemHealthSample &sample);

// 96 without a sample; otherwise the storage base less the deductions for sustained load, memory
// pressure and a missing network; between 45 and 96.
int score(const std::optional<SystemHealthSample> &sample, SustainedLoadState load,
          StoragePressureLevel storage);
QString title(int score);
// The deductions in force, in the order storage, load, memory, network.
QString basis(const std::optional<SystemHealthSample> &sample, SustainedLoadState load,
              StoragePressureLevel storage);

} // namespace SystemHealthScore
