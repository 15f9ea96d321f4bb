#pragma once

#include <QString>

#include <optional>

// Moves a stored file that cannot be used out of the way, so that its bytes survive for the user and
// a new file can take its place. Any thread.
namespace StoredFileSetAside {

// Moves the entry at `path` (the entry itself: a link is moved, never what it points to) to the first
// free name among `stem` + `suffix`, `stem` + "-2" + `suffix`, … up to 100 tries, never replacing
// anything that is there; the name taken, or nothing when none could be.
std::optional<QString> move(const QString &path, const QString &stem, const QString &suffix = {});

} // namespace StoredFileSetAside
