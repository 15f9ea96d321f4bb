#pragma once

#include "UpdateRelaunchFailure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>

// What the new process says about itself in its ready line, and what the parent keeps once it
// has accepted that line. Plain value, any thread; reading and writing it need no Qt application.
struct UpdateRelaunchChild
{
    // The token argument, byte for byte.
    QString token;
    // The new process's own id.
    qint32 pid = 0;
    // The new process's bundle, links resolved and standardised.
    QString bundlePath;
    // The build argument, as a number.
    qint64 build = 0;

    bool operator==(const UpdateRelaunchChild &) const = default;

    // The ready line: a compact JSON object with the members "token", "pid", "bundlePath" and
    // "build" (in that order, every "/" escaped) followed by one line feed. Its length is not
    // limited here; the pipe primitive that sends it refuses an oversized line.
    std::expected<QByteArray, UpdateRelaunchFailure> readyLine() const;

    // Reads the JSON document of a ready line, its final line feed already removed. Member order,
    // white space and escaping are free and unknown members are ignored; anything but an object
    // holding all four members with their JSON types and ranges is refused with evidenceIO.
    static std::expected<UpdateRelaunchChild, UpdateRelaunchFailure> fromJson(QByteArrayView document);
};
