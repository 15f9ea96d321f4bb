/*
 * Formats a byte count with ByteCountFormatter, limited to four units, kilobytes being the
 * smallest.
 */
#include "SpaceAnalysisByteCount.h"

#include "ByteCountFormatter.h"

namespace SpaceAnalysisByteCount {

QString text(qint64 bytes)
{
    using Unit = ByteCountFormatter::Unit;
    return ByteCountFormatter(Unit::kilobytes | Unit::megabytes | Unit::gigabytes | Unit::terabytes).string(bytes);
}

} // namespace SpaceAnalysisByteCount
