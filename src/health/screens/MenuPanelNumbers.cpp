#include "MenuPanelNumbers.h"

#include <cmath>

namespace MenuPanelNumbers {

std::optional<qint64> wholeNumber(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // 2^63 is exact as a double; every whole double from -2^63 up to below 2^63 fits.
    constexpr double limit = 9223372036854775808.0;
    const double whole = std::trunc(value);
    if (whole < -limit || whole >= limit)
        return std::nullopt;
    return qint64(whole);
}

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace MenuPanelNumbers
