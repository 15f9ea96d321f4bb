#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <expected>

// Reads small files whole: the application's own small documents and the text files the kernel
// publishes under /proc and /sys, whose reported size is meaningless (often 0 or 4096). The file is
// read until its end, up to a bound. Any thread.
namespace SmallFile {

// The contents, or the errno of the failure (EFBIG for a file longer than the bound).
std::expected<QByteArray, int> readOrError(const QString &path, qsizetype maximumBytes = 256 * 1024);
// The contents, or nothing for a missing, unreadable or too long file.
std::optional<QByteArray> read(const QString &path, qsizetype maximumBytes = 256 * 1024);

// The file's contents with surrounding white space removed (sysfs attributes end with a line feed).
std::optional<QByteArray> readTrimmed(const QString &path);

// A sysfs attribute holding one unsigned decimal number.
std::optional<quint64> readUnsigned(const QString &path);

} // namespace SmallFile
