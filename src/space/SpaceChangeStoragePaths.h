#pragma once

#include <QString>

#include <optional>

// Where the space-change history and its salt live: "space-change-history.json" and
// "space-change-salt.txt" in the given folder, by default the application's data folder. Nothing is
// made on disk here. Plain value.
struct SpaceChangeStoragePaths
{
    QString historyFilePath;
    QString saltFilePath;

    static SpaceChangeStoragePaths in(const std::optional<QString> &baseDirectory = std::nullopt);
    // The folder of the history file.
    QString folder() const;
};
