/*
 * Writes whole numbers with the locale's digit grouping switched on.
 */
#include "DisplayNumber.h"

namespace DisplayNumber {

QString groupedInteger(qint64 value, QLocale locale)
{
    // The locale is a by-value copy, so the caller's options stay unchanged.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

} // namespace DisplayNumber
