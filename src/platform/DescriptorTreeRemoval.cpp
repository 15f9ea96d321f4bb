#include "DescriptorTreeRemoval.h"

#include "DirectoryEntryReader.h"
#include "UniqueFileDescriptor.h"

#include <QByteArrayList>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

namespace {

constexpr int removalFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// One folder on the way down: its handle, its name in the folder above and the names still to
// remove inside it, read in full before any is removed so that removal cannot disturb the listing.
struct RemovalFrame
{
    UniqueFileDescriptor folder;
    QByteArray name;
    QByteArrayList names;
};

// The folder's names; first makes it writable for its owner, since a read-only folder the
// application extracted would otherwise keep its items.
QByteArrayList removalNames(int folder)
{
    struct stat status
    {
    };
    if (::fstat(folder, &status) == 0 && (status.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmod(folder, (status.st_mode & 07777) | S_IRWXU);

    QByteArrayList names;
    DirectoryEntryReader reader(folder);
    while (const auto name = reader.next())
        names.append(name->view().toByteArray());
    return names;
}

bool removalIsFolder(int parent, const QByteArray &name)
{
    struct stat status
    {
    };
    return ::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

// Empties the folder `name` inside `parent` and removes it.
void removalFolderTree(int parent, const QByteArray &name, const DescriptorTreeRemoval::BeforeUnlink &beforeUnlink)
{
    std::vector<RemovalFrame> stack;
    UniqueFileDescriptor top(::openat(parent, name.constData(), removalFolderFlags));
    if (!top.isValid())
        return;
    QByteArrayList topNames = removalNames(top.get());
    stack.push_back({std::move(top), name, std::move(topNames)});
    // The path of a name in the top frame's folder, from `parent`.
    const auto relative = [&stack](const QByteArray &child) -> QByteArray {
        QByteArray path;
        for (const RemovalFrame &frame : stack)
            path += frame.name + '/';
        return path + child;
    };
    while (!stack.empty()) {
        RemovalFrame &frame = stack.back();
        if (frame.names.isEmpty()) {
            const QByteArray finished = frame.name;
            stack.pop_back();
            if (beforeUnlink)
                beforeUnlink(relative(finished));
            ::unlinkat(stack.empty() ? parent : stack.back().folder.get(), finished.constData(),
                       AT_REMOVEDIR);
            continue;
        }
        const QByteArray child = frame.names.takeLast();
        if (!removalIsFolder(frame.folder.get(), child)) {
            if (beforeUnlink)
                beforeUnlink(relative(child));
            ::unlinkat(frame.folder.get(), child.constData(), 0);
            continue;
        }
        UniqueFileDescriptor folder(::openat(frame.folder.get(), child.constData(), removalFolderFlags));
        if (!folder.isValid())
            continue;
        QByteArrayList names = removalNames(folder.get());
        stack.push_back({std::move(folder), child, std::move(names)});
    }
}

} // namespace

namespace DescriptorTreeRemoval {

bool remove(const QString &path)
{
    return remove(path, {});
}

bool remove(const QString &path, const BeforeUnlink &beforeUnlink)
{
    QByteArray bytes = QFile::encodeName(path);
    while (bytes.size() > 1 && bytes.endsWith('/'))
        bytes.chop(1);
    const qsizetype slash = bytes.lastIndexOf('/');
    const QByteArray parentPath = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : bytes.left(slash);
    const QByteArray name = bytes.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    const UniqueFileDescriptor parent(::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return errno == ENOENT;
    if (removalIsFolder(parent.get(), name)) {
        removalFolderTree(parent.get(), name, beforeUnlink);
    } else {
        if (beforeUnlink)
            beforeUnlink(name);
        ::unlinkat(parent.get(), name.constData(), 0);
    }
    struct stat status
    {
    };
    return ::fstatat(parent.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

} // namespace DescriptorTreeRemoval
