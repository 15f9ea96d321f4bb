#pragma once

#include <QString>
#include <QtGlobal>

// Byte counts as the space-analysis pages write them: the file style, kilobytes to terabytes, unit
// shown, adaptive precision, in the current locale. Pure; any thread.
namespace SpaceAnalysisByteCount {

QString text(qint64 bytes);

} // namespace SpaceAnalysisByteCount
