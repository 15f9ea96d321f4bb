#pragma once

#include "UpdateRelaunchTicket.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantMap>

#include <optional>

// The contract between the running process (the parent) and the new copy it starts after an
// update (the child): command line, wire texts, bundle keys and deadlines. Both sides read it;
// pure functions and constants, usable on any thread and before any Qt application exists.
namespace UpdateRelaunchProtocol {

// First of the five arguments after the program path; a normal launch never carries it.
inline constexpr char flag[] = "--mirelune-update-relaunch";
// Second argument, exactly this string.
inline constexpr char version[] = "2";
// The value of "MireluneRelaunchProtocol" in a bundle that speaks this protocol.
inline constexpr qint64 bundleProtocol = 2;
// The longest ready line, line feed included, and the longest data one write may carry.
inline constexpr qsizetype maximumLineBytes = 512;
// The most one read takes from a pipe.
inline constexpr qsizetype readChunkBytes = 4096;

// Parent: from launch to an accepted ready line.
inline constexpr double preparationTimeout = 20.0;
// Parent: from the terminate request to the end of the process.
inline constexpr double terminationTimeout = 5.0;
// Child: from sending the ready line to holding the grant with the parent gone.
inline constexpr double childDeadline = 30.0;
// Both sides: the wait between two polls.
inline constexpr double pollInterval = 0.05;
// The exit status of a process whose relaunch was refused.
inline constexpr int refusedExitStatus = 64;

QString bundleProtocolKey();

// The five arguments after the program path: flag, version, token, parent id, build.
QStringList arguments(const UpdateRelaunchTicket &ticket);
// The grant: the token's UTF-8 bytes followed by one line feed.
QByteArray grant(const QString &token);

// A decimal integer: an optional "+" or "-", then one or more ASCII digits, nothing else.
// Nothing when the text is anything else or the value does not fit 64 bits.
std::optional<qint64> parseDecimal(QStringView text);

// The bundle's "MireluneRelaunchProtocol" is an integer (not a string, not a boolean) equal to 2.
bool declaresProtocol(const QVariantMap &info);
// The bundle's CFBundleVersion is a string that parses as a decimal integer equal to `build`.
bool declaresBuild(const QVariantMap &info, qint64 build);

// The path with symbolic links resolved and standardised; a path that cannot be resolved on disk
// is only standardised.
QString resolvedPath(const QString &path);

// Seconds of monotonic time since boot; every deadline of the handshake is measured on it.
double uptime();

} // namespace UpdateRelaunchProtocol
