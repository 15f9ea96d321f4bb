#include "SpaceAnalysisDirectoryListing.h"

#include "DirectoryEntryReader.h"
#include "SpaceAnalysisFileStatus.h"
#include "SpaceAnalysisPackageMeasure.h"
#include "SpaceAnalysisPackageRule.h"

#include <algorithm>
#include <new>

using ListedEntry = SpaceAnalysisDirectoryListing::Entry;

namespace {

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

SpaceAnalysisDirectoryListing::SpaceAnalysisDirectoryListing(QByteArray absolutePath)
    : m_name(std::move(absolutePath))
{
}

SpaceAnalysisDirectoryListing::SpaceAnalysisDirectoryListing(std::shared_ptr<UniqueFileDescriptor> parent,
                                                             QByteArrayView name, int depth)
    : m_parent(std::move(parent)), m_name(name.toByteArray()), m_depth(depth)
{
}

void SpaceAnalysisDirectoryListing::list(const DirectoryOpenCall &openFolder,
                                         const TrashFolderRule &trashFolders,
                                         const CancellationToken &cancellation,
                                         std::atomic<int> *openDescriptors)
{
    const int parent = m_parent ? m_parent->get() : AT_FDCWD;
    UniqueFileDescriptor folder(openFolder(parent, m_name.constData(), SpaceAnalysisFileStatus::folderOpenFlags));
    // The parent's descriptor is only needed for this open; the last subfolder to open it closes it.
    m_parent.reset();
    m_name = QByteArray();
    if (!folder.isValid())
        return;
    try {
        readEntries(folder.get(), openFolder, trashFolders, cancellation);
    } catch (const std::bad_alloc &) {
        // Out of memory while reading: the folder counts as unreadable rather than half read.
        m_readable = false;
    }
    // A listing that breaks off part-way is a failed listing: nothing of it is kept.
    if (!m_readable) {
        m_entries = {};
        m_hardLinks = {};
        m_names = {};
        m_subfolders = decltype(m_subfolders)();
        return;
    }
    const bool hasListableSubfolder =
        std::any_of(m_subfolders.begin(), m_subfolders.end(),
                    [](const std::unique_ptr<SpaceAnalysisDirectoryListing> &subfolder) { return subfolder->isListable(); });
    if (!hasListableSubfolder)
        return;
    if (openDescriptors)
        openDescriptors->fetch_add(1, std::memory_order_relaxed);
    const std::shared_ptr<UniqueFileDescriptor> shared(new UniqueFileDescriptor(std::move(folder)),
                                                       [openDescriptors](UniqueFileDescriptor *descriptor) {
                                                           delete descriptor;
                                                           if (openDescriptors)
                                                               openDescriptors->fetch_sub(1, std::memory_order_relaxed);
                                                       });
    for (const std::unique_ptr<SpaceAnalysisDirectoryListing> &subfolder : m_subfolders) {
        if (subfolder->isListable())
            subfolder->m_parent = shared;
    }
}

void SpaceAnalysisDirectoryListing::readEntries(int folder, const DirectoryOpenCall &openFolder,
                                                const TrashFolderRule &trashFolders,
                                                const CancellationToken &cancellation)
{
    DirectoryEntryReader reader(folder);
    while (true) {
        if (m_entries.size() % SpaceAnalysisFileStatus::entriesBetweenCancellationLooks == 0 &&
            cancellation.isCancelled()) {
            m_cutShort = true;
            break;
        }
        const std::optional<DirectoryEntryReader::Name> name = reader.next();
        if (!name)
            break;
        Entry &entry = m_entries.emplace_back();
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
        if (entry.kind == Entry::Kind::regularFile && status.st_nlink >= 2) {
            entry.isHardLinked = true;
            m_hardLinks.push_back({std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)});
        } else if (entry.kind == Entry::Kind::directory) {
            entry.isTrashFolder = trashFolders.isTrashFolder(folder, name->view(), status);
            m_subfolders.push_back(std::make_unique<SpaceAnalysisDirectoryListing>(nullptr, name->view(), m_depth + 1));
        } else if (entry.kind == Entry::Kind::package) {
            const SpaceAnalysisPackageMeasure::Size size =
                SpaceAnalysisPackageMeasure::measure(folder, name->bytes, openFolder, cancellation);
            entry.allocatedBytes = size.allocatedBytes;
            entry.logicalBytes = size.allocatedBytes;
            entry.isCutShort = size.cutShort;
        }
    }
    m_readable = reader.errorCode() == 0;
}
