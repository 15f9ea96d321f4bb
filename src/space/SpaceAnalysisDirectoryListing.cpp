/*
 * Reads one folder through its descriptor into entry records, or into a byte sum inside a package,
 * and makes unread listings for the folders found in it. list() opens the folder relative to its
 * parent, runs one of the two read loops, then either drops a failed result or shares the
 * descriptor with the children that may still be opened. Each child lets go of its share when its
 * own list() runs. A parent must therefore be listed before its children, and each listing only
 * once.
 */
#include "SpaceAnalysisDirectoryListing.h"

#include "DirectoryEntryReader.h"
#include "SaturatingSum.h"
#include "SpaceAnalysisFileStatus.h"
#include "SpaceAnalysisPackageRule.h"

#include <algorithm>
#include <new>

using ListedEntry = SpaceAnalysisDirectoryListing::Entry;

namespace {

// The name matters only for folders: a regular file or a link with a package name keeps its own
// kind. The status was read without following links, so a link to a folder is a link here and gets
// no listing.
ListedEntry::Kind spaceListedKind(const struct stat &status, QByteArrayView name)
{
    if (S_ISREG(status.st_mode))
        return ListedEntry::Kind::regularFile;
    if (S_ISLNK(status.st_mode))
        return ListedEntry::Kind::symbolicLink;
    if (S_ISDIR(status.st_mode))
        return SpaceAnalysisPackageRule::isPackageName(name) ? ListedEntry::Kind::package : ListedEntry::Kind::directory;
    return ListedEntry::Kind::other;
}

} // namespace

// A root starts at depth 0 and is read as an ordinary folder, even if its own name is a package
// name.
SpaceAnalysisDirectoryListing::SpaceAnalysisDirectoryListing(QByteArray absolutePath)
    : m_name(std::move(absolutePath))
{
}

SpaceAnalysisDirectoryListing::SpaceAnalysisDirectoryListing(QByteArrayView name, int depth, Contents contents)
    : m_name(name.toByteArray()), m_depth(depth), m_contents(contents)
{
}

void SpaceAnalysisDirectoryListing::list(const DirectoryOpenCall &openFolder,
                                         const TrashFolderRule &trashFolders,
                                         const CancellationToken &cancellation,
                                         std::atomic<int> *openDescriptors)
{
    // A listing reached after a cancellation opens nothing: the walk stops at it.
    if (cancellation.isCancelled()) {
        m_parent.reset();
        // Readable, empty and cut short: this tells a cancelled folder apart from one that could
        // not be opened.
        m_readable = true;
        m_cutShort = true;
        return;
    }
    // A root has no parent descriptor. Its path is absolute, so the working directory that
    // AT_FDCWD stands for plays no part.
    const int parent = m_parent ? m_parent->get() : AT_FDCWD;
    UniqueFileDescriptor folder(openFolder(parent, m_name.constData(), SpaceAnalysisFileStatus::folderOpenFlags));
    // The parent's descriptor is only needed for this open; the last subfolder to open it closes it.
    m_parent.reset();
    // The name served only the open above; a second list() would have nothing left to open.
    m_name = QByteArray();
    if (!folder.isValid())
        return;
    try {
        if (m_contents == Contents::package)
            readPackageEntries(folder.get(), cancellation);
        else
            readEntries(folder.get(), trashFolders, cancellation);
    } catch (const std::bad_alloc &) {
        // Out of memory while reading: the folder counts as unreadable rather than half read.
        m_readable = false;
    }
    // A listing that breaks off part-way is a failed listing: nothing of it is kept.
    if (!m_readable) {
        m_entries = {};
        m_hardLinks = {};
        m_names = {};
        // Built as a fresh vector because `= {}` would pick the initializer-list assignment, which
        // copies elements, and a unique_ptr cannot be copied.
        m_subfolders = decltype(m_subfolders)();
        m_packages = decltype(m_packages)();
        m_packageBytes = 0;
        return;
    }
    const auto listable = [](const std::unique_ptr<SpaceAnalysisDirectoryListing> &below) {
        return below->isListable();
    };
    // With no child left to open, the descriptor closes on return instead of being shared. A
    // folder at depth 64 ends here at the latest, as its children lie at 65.
    if (std::none_of(m_subfolders.begin(), m_subfolders.end(), listable) &&
        std::none_of(m_packages.begin(), m_packages.end(), listable))
        return;
    if (openDescriptors)
        openDescriptors->fetch_add(1, std::memory_order_relaxed);
    const std::shared_ptr<UniqueFileDescriptor> shared(new UniqueFileDescriptor(std::move(folder)),
                                                       [openDescriptors](UniqueFileDescriptor *descriptor) {
                                                           // Runs on whichever thread drops the last share, so
                                                           // the counter must outlive the children's shares.
                                                           delete descriptor;
                                                           if (openDescriptors)
                                                               openDescriptors->fetch_sub(1, std::memory_order_relaxed);
                                                       });
    for (auto *belowList : {&m_subfolders, &m_packages}) {
        for (const std::unique_ptr<SpaceAnalysisDirectoryListing> &below : *belowList) {
            // A child too deep to be opened gets no share; it would hold the descriptor until it
            // was destroyed.
            if (below->isListable())
                below->m_parent = shared;
        }
    }
}

// Children are made here without a parent descriptor; list() hands it out only after the whole
// read has succeeded.
void SpaceAnalysisDirectoryListing::readEntries(int folder, const TrashFolderRule &trashFolders,
                                                const CancellationToken &cancellation)
{
    DirectoryEntryReader reader(folder);
    while (true) {
        // Each pass adds exactly one entry, so the size serves as the counter: the looks come at
        // 0, 1024, 2048 and so on.
        if (m_entries.size() % SpaceAnalysisFileStatus::entriesBetweenCancellationLooks == 0 &&
            cancellation.isCancelled()) {
            m_cutShort = true;
            break;
        }
        const std::optional<DirectoryEntryReader::Name> name = reader.next();
        if (!name)
            break;
        // Added before the status is read, so an entry whose status fails stays in the list with
        // its name and unknownStatus.
        Entry &entry = m_entries.emplace_back();
        // Names lie end to end without separators: "a.txt" then "src" gives "a.txtsrc", with
        // offsets 0 and 5 and lengths 5 and 3.
        entry.nameOffset = std::uint32_t(m_names.size());
        entry.nameLength = std::uint16_t(std::min<std::size_t>(name->length, UINT16_MAX));
        m_names.append(name->bytes, entry.nameLength);
        struct stat status;
        if (::fstatat(folder, name->bytes, &status, SpaceAnalysisFileStatus::statusFlags) != 0)
            continue;
        entry.kind = spaceListedKind(status, name->view());
        entry.allocatedBytes = SpaceAnalysisFileStatus::allocatedBytes(status);
        entry.logicalBytes = qint64(status.st_size);
        entry.modifiedSeconds = qint64(status.st_mtim.tv_sec);
        // Flag and key are set together, so the nth flagged entry belongs to the nth key.
        if (entry.kind == Entry::Kind::regularFile && status.st_nlink >= 2) {
            entry.isHardLinked = true;
            m_hardLinks.push_back({std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)});
        } else if (entry.kind == Entry::Kind::directory) {
            entry.isTrashFolder = trashFolders.isTrashFolder(folder, name->view(), status);
            m_subfolders.push_back(
                std::make_unique<SpaceAnalysisDirectoryListing>(name->view(), m_depth + 1, Contents::folder));
        } else if (entry.kind == Entry::Kind::package) {
            m_packages.push_back(
                std::make_unique<SpaceAnalysisDirectoryListing>(name->view(), m_depth + 1, Contents::package));
        }
    }
    // The loop ends alike at the folder's end and on a read error; the error code tells them
    // apart, and an error makes list() drop everything.
    m_readable = reader.errorCode() == 0;
}

// Sums only what lies directly in this folder; each subfolder keeps its own sum. A file of 8
// blocks, a link and a folder give 4096 bytes and one child listing.
void SpaceAnalysisDirectoryListing::readPackageEntries(int folder, const CancellationToken &cancellation)
{
    DirectoryEntryReader reader(folder);
    // No entries are recorded here, so the passes are counted separately, skipped items included.
    for (std::size_t read = 0;; ++read) {
        if (read % SpaceAnalysisFileStatus::entriesBetweenCancellationLooks == 0 && cancellation.isCancelled()) {
            m_cutShort = true;
            break;
        }
        const std::optional<DirectoryEntryReader::Name> name = reader.next();
        if (!name)
            break;
        struct stat status;
        if (::fstatat(folder, name->bytes, &status, SpaceAnalysisFileStatus::statusFlags) != 0 ||
            S_ISLNK(status.st_mode))
            continue;
        if (S_ISDIR(status.st_mode)) {
            m_subfolders.push_back(
                std::make_unique<SpaceAnalysisDirectoryListing>(name->view(), m_depth + 1, Contents::package));
        } else {
            m_packageBytes = SaturatingSum::add(m_packageBytes, SpaceAnalysisFileStatus::allocatedBytes(status));
        }
    }
    m_readable = reader.errorCode() == 0;
}
