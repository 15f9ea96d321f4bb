#pragma once

#include <QString>

// Why the older cleanup history file could not take a new entry. The file is never replaced when it
// exists but cannot be read or decoded: the entries in it would be lost.
struct CleanupHistoryStoreError
{
    enum class Kind
    {
        // The file exists but could not be read.
        unreadableFile,
        // The file was read but is not a list of entries.
        undecodableFile,
        // The file's folder could not be created.
        folderNotCreated,
        // The new file could not be written.
        notWritten,
    };

    Kind kind = Kind::notWritten;
    QString path;
    // The system's or the decoder's own text.
    QString detail;

    QString description() const;

    bool operator==(const CleanupHistoryStoreError &) const = default;
};
