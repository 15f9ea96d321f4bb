/*
 * Opens files below a folder while refusing symbolic links. openBelow() first reduces the path to
 * plain components, then hands them to openat2 in one call, or walks them one by one when that
 * call is unavailable. Both ways work on the same cleaned list. openItem() splits off the last
 * component and passes it to openBelow() with the folder's descriptor.
 */
#include "NoLinkPath.h"

#include "UniqueFileDescriptor.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Component by component, for a kernel without openat2.
int openEachComponent(int folder, const QList<QByteArray> &components, int flags)
{
    // Owns the folder reached so far, while `at` only borrows a descriptor. The next folder is
    // opened before reset() closes the previous one, and the caller's `folder` is never closed.
    UniqueFileDescriptor current;
    int at = folder;
    for (qsizetype index = 0; index + 1 < components.size(); ++index) {
        // O_DIRECTORY is what refuses a link here: O_PATH with O_NOFOLLOW alone would open the
        // link itself.
        current.reset(::openat(at, components.at(index).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!current.isValid())
            return -1;
        at = current.get();
    }
    return ::openat(at, components.last().constData(), flags | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

namespace NoLinkPath {

int openBelow(int folder, const QByteArray &relative, int flags)
{
    QList<QByteArray> components;
    for (const QByteArray &component : relative.split('/')) {
        if (component == "..") {
            errno = EXDEV;
            return -1;
        }
        // "a//./b" is reduced to "a" and "b".
        if (!component.isEmpty() && component != ".")
            components.append(component);
    }
    if (components.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    struct open_how how
    {
    };
    how.flags = quint64(flags | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const QByteArray joined = components.join('/');
    int opened = -1;
    // With RESOLVE_BENEATH the kernel may answer EAGAIN when a rename or mount races with the
    // lookup, so the call is repeated.
    do {
        opened = int(::syscall(SYS_openat2, folder, joined.constData(), &how, sizeof how));
    } while (opened < 0 && (errno == EINTR || errno == EAGAIN));
    // Some system-call filters answer EPERM for a call they do not know, so it leads to the
    // fallback just as ENOSYS does. Other errors are final.
    if (opened >= 0 || (errno != ENOSYS && errno != EPERM))
        return opened;
    return openEachComponent(folder, components, flags);
}

int openItem(const QByteArray &path, int flags)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "a" is looked up in ".", "/a" in "/" and "/x/a" in "/x". A path ending in a slash leaves an
    // empty name, which openBelow() refuses with ENOENT.
    const QByteArray folderPath = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const UniqueFileDescriptor folder(::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return -1;
    return openBelow(folder.get(), path.mid(slash + 1), flags);
}

} // namespace NoLinkPath
