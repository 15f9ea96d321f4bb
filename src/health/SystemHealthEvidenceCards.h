#pragma once

#include "HealthEvidenceCard.h"
#include "SpaceAnalysisLink.h"
#include "StoragePressureLevel.h"
#include "SustainedLoadState.h"
#include "SystemHealthSample.h"

// The four evidence cards of one sample: the measured value, the rule behind the verdict and its
// limits, the period it covers, and one recommended step with what it can and cannot solve. Every
// card's time is the sample's. Pure; any thread.
namespace SystemHealthEvidenceCards {

HealthEvidenceCard memory(const SystemHealthSample &sample);
// `windowReadings` is the number of processor readings in the 60-second window.
HealthEvidenceCard processor(const SystemHealthSample &sample, SustainedLoadState load,
                             qsizetype windowReadings);
// Quotes the latest space-analysis result read-only; building the card never starts a scan.
HealthEvidenceCard storage(const SystemHealthSample &sample, StoragePressureLevel pressure,
                           const SpaceAnalysisLink &link);
HealthEvidenceCard battery(const SystemHealthSample &sample);

} // namespace SystemHealthEvidenceCards
