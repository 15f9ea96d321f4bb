#pragma once

#include <QSettings>

// A QSettings file format that stores the settings map as one JSON object with sorted keys, so that
// Booleans, integers, floating-point numbers, strings and string lists keep their types on disk.
// Registered once per process on first use; thread-safe.
QSettings::Format jsonSettingsFormat();
