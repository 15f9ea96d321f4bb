#pragma once

#include "CleanupRisk.h"
#include "ToneLabel.h"

// What the risk badge of a cleanup location shows: the risk's display name, its symbol and its
// colour. Pure; any thread.
namespace RiskBadgeStyle {

ToneLabel of(CleanupRisk risk);

} // namespace RiskBadgeStyle
