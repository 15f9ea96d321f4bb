/*
 * Lists one folder at a time, tells the visitor of each item and stacks the sub-folders, so the
 * one found last is listed next and a deep tree costs no recursion. A sub-folder is opened only
 * when its turn comes, through the parent handle its stack entry shares. An empty result means
 * either a complete walk or a visitor that ended it.
 */
#include "DescriptorTreeWalk.h"

#include "DirectoryEntryReader.h"
#include "UniqueFileDescriptor.h"

#include <fcntl.h>

#include <memory>
#include <vector>

namespace {

struct TreeWalkPending
{
    // Shared by the sub-folders waiting in one folder; it closes once the last of them is opened
    // and the walk has moved on.
    std::shared_ptr<UniqueFileDescriptor> parent;
    QByteArray name;
    QString path;
};

} // namespace

namespace DescriptorTreeWalk {

std::optional<Failure> walk(int folder, const QString &rootPath, const Visitor &visit)
{
    constexpr int openFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // A fresh handle of the folder, so listing it leaves the caller's read position alone.
    auto current = std::make_shared<UniqueFileDescriptor>(::openat(folder, ".", openFlags));
    if (!current->isValid())
        return Failure{Failure::Kind::enumerate, rootPath};
    QString currentPath = rootPath;
    std::vector<TreeWalkPending> pending;
    for (;;) {
        DirectoryEntryReader reader(current->get());
        while (const auto name = reader.next()) {
            const QString path = currentPath + u'/' + QString::fromUtf8(name->view());
            struct stat status {};
            if (::fstatat(current->get(), name->bytes, &status, AT_SYMLINK_NOFOLLOW) != 0)
                return Failure{Failure::Kind::stat, path};
            if (!visit(path, status))
                return std::nullopt;
            if (S_ISDIR(status.st_mode))
                pending.push_back({current, name->view().toByteArray(), path});
        }
        // The loop above also stops on a read error, so the error code tells a complete listing
        // from a broken one.
        if (reader.errorCode() != 0)
            return Failure{Failure::Kind::enumerate, currentPath};
        if (pending.empty())
            return std::nullopt;
        TreeWalkPending next = std::move(pending.back());
        pending.pop_back();
        // If a link or file has taken the name since fstatat, the flags make this open fail and
        // the walk ends with that path.
        current = std::make_shared<UniqueFileDescriptor>(::openat(next.parent->get(), next.name.constData(), openFlags));
        if (!current->isValid())
            return Failure{Failure::Kind::enumerate, next.path};
        currentPath = std::move(next.path);
    }
}

} // namespace DescriptorTreeWalk
