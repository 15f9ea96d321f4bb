#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads the small text files the kernel publishes under /proc and /sys. Their reported size is
// meaningless (often 0 or 4096), so the file is read until its end, up to a bound; a longer file, a
// missing one or a read error gives nothing. Any thread.
namespace KernelTextFile {

std::optional<QByteArray> read(const QString &path, qsizetype maximumBytes = 256 * 1024);

// The file's contents with surrounding white space removed (sysfs attributes end with a line feed).
std::optional<QByteArray> readTrimmed(const QString &path);

// A sysfs attribute holding one unsigned decimal number.
std::optional<quint64> readUnsigned(const QString &path);

} // namespace KernelTextFile
