#pragma once

#include <QString>

#include <sys/stat.h>

#include <functional>
#include <optional>

// Walks every item below an open folder, iteratively and relative to directory handles: each
// sub-folder is opened with openat(O_NOFOLLOW | O_DIRECTORY) from its parent and each item is
// examined with fstatat(AT_SYMLINK_NOFOLLOW), so a link is seen as a link and never followed. Fails
// closed: a folder that cannot be opened or read, or an item that cannot be examined, ends the walk
// with its path. Holds open only the folders on the way down. Any thread.
namespace DescriptorTreeWalk {

struct Failure
{
    enum class Kind
    {
        // A folder could not be opened or listed.
        enumerate,
        // An item could not be examined.
        stat,
    };
    Kind kind = Kind::enumerate;
    QString path;

    bool operator==(const Failure &) const = default;
};

// Told of every item below the folder (not the folder itself) with its path (`rootPath` + "/" +
// names) and status; returns false to end the walk there.
using Visitor = std::function<bool(const QString &path, const struct stat &status)>;

// `folder` is borrowed and left open; its own read position is not moved.
std::optional<Failure> walk(int folder, const QString &rootPath, const Visitor &visit);

} // namespace DescriptorTreeWalk
