#pragma once

#include <QByteArray>
#include <QSettings>

#include <optional>

// A QSettings file format that stores the settings map as one JSON object with sorted keys, so that
// Booleans, integers, floating-point numbers, strings and string lists keep their types on disk.
// Registered once per process on first use; thread-safe.
QSettings::Format jsonSettingsFormat();

// The settings map held by the bytes of such a file; blank bytes hold an empty map. Nothing when the
// bytes are not one JSON object.
std::optional<QSettings::SettingsMap> parseJsonSettings(const QByteArray &bytes);
