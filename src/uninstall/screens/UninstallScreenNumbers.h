#pragma once

#include "ByteCountFormatter.h"
#include "DisplayNumber.h"

#include <QString>
#include <QtGlobal>

// How the uninstaller's screens write numbers: counts in the locale's grouped integer format, byte
// counts in GB or TB only (a few megabytes read as a fraction of a gigabyte). Pure; any thread.
namespace UninstallScreenNumbers {

inline QString count(qint64 value)
{
    return DisplayNumber::groupedInteger(value);
}

inline QString byteCount(qint64 bytes)
{
    return ByteCountFormatter::gigabytesAndTerabytes().string(bytes);
}

} // namespace UninstallScreenNumbers
