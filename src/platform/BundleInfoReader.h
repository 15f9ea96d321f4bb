#pragma once

#include "SystemError.h"

#include <QVariant>
#include <QtGlobal>

#include <expected>

// Reads an application bundle's Contents/Info.plist (XML or binary) through an open handle of the
// bundle folder: "Contents" and "Info.plist" are opened relative to it without following a link,
// the file non-blocking and close-on-exec, and only a regular file of at most byteLimit bytes is
// read, never more than that. A named pipe or a link to a device in its place therefore costs one
// refusal, never a hung scan or exhausted memory. The scan and the last re-check before an
// uninstall both read through here, so they never disagree about a bundle's identifier.
// Stateless; any thread.
namespace BundleInfoReader {

// Info.plist files are a few kilobytes; anything this large is not one.
inline constexpr qint64 byteLimit = 4 * 1024 * 1024;

// Why no property list came back.
struct Failure
{
    enum class Kind
    {
        // No Contents folder or no Info.plist in it.
        missing,
        // It is there but could not be read: a system error or a refusal (not a regular file, too
        // large, a link).
        readFailure,
        // It was read but is no property list.
        parseFailure,
    };
    Kind kind = Kind::missing;
    SystemError error;
};

// The error domain of a parse failure.
QString parseErrorDomain();

// The top level of the property list, whatever its type (callers check for a dictionary).
std::expected<QVariant, Failure> read(int bundleDirectory);

// The "CFBundleIdentifier" string of a dictionary top level; nothing for any other shape.
std::optional<QString> bundleIdentifier(const QVariant &info);

} // namespace BundleInfoReader
