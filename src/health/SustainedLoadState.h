#pragma once

#include <QString>

// Whether processor load has stayed high for a while. Never stored.
enum class SustainedLoadState
{
    sampling,
    steady,
    sustained
};

namespace SustainedLoadStates {

QString title(SustainedLoadState state);

} // namespace SustainedLoadStates
