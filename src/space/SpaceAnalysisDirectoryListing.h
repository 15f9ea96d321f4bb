#pragma once

#include "CancellationToken.h"
#include "SpaceAnalysisOutcomeStorage.h"
#include "TimedDirectoryOpen.h"
#include "TrashFolderRule.h"
#include "UniqueFileDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// One folder of a space-analysis scope as a worker read it: the status of every entry in listing
// order, and a listing still to be read for every subfolder and for every package. The folder is
// opened relative to its parent's descriptor (a scope root by its absolute path) without following a
// link, so a folder replaced by a link, or a root that has vanished, is unreadable and nothing behind
// it is read. A folder deeper than `deepestListedDepth` below the scope root, inside a package or
// not, is never opened.
//
// A package's folders are read the same way, as the contents of one item: only the allocated bytes of
// what is neither a folder nor a link are summed (every path counted, nested packages plain folders)
// and a listing is kept for every subfolder; statuses that cannot be read are passed over.
//
// Made by its parent's listing (or by the scope walk for a root), read once by one thread, then
// handed to the scope walk (a package's folders to SpaceAnalysisPackageMeasure), which merges it into
// the outcome. Scheduling state is kept by SpaceAnalysisListingPool under its lock.
class SpaceAnalysisDirectoryListing
{
public:
    // Folders below this many levels under the scope root are not listed.
    static constexpr int deepestListedDepth = 64;

    struct Entry
    {
        enum class Kind : std::uint8_t {
            // The status could not be read: the entry leaves no trace but a count.
            unknownStatus,
            regularFile,
            directory,
            package,
            symbolicLink,
            other,
        };

        qint64 allocatedBytes = 0;
        qint64 logicalBytes = 0;
        qint64 modifiedSeconds = 0;
        std::uint32_t nameOffset = 0;
        std::uint16_t nameLength = 0;
        Kind kind = Kind::unknownStatus;
        // A regular file with two or more links: its key is the next in hardLinks().
        bool isHardLinked : 1 = false;
        // A folder that is a Trash folder (TrashFolderRule).
        bool isTrashFolder : 1 = false;
    };
    // Read-ahead listings hold many entries: they stay small.
    static_assert(sizeof(Entry) <= 32);

    enum class State : std::uint8_t { waiting, queued, listing, listed };

    // What a listing reads.
    enum class Contents : std::uint8_t {
        // The entries of a folder of the scope.
        folder,
        // The sum of a package's folder (the package itself or a folder inside it).
        package,
    };

    // A scope root.
    explicit SpaceAnalysisDirectoryListing(QByteArray absolutePath);
    // A subfolder or a package, one level below its parent, named as in the parent's listing.
    SpaceAnalysisDirectoryListing(QByteArrayView name, int depth, Contents contents);

    int depth() const { return m_depth; }
    bool isListable() const { return m_depth <= deepestListedDepth; }

    // Opens and reads the folder. A cancellation, looked at before the folder is opened, before its
    // first entry and every SpaceAnalysisFileStatus::entriesBetweenCancellationLooks entries, cuts the
    // listing short: the entries (or the bytes) read until then stand. The folder's descriptor stays
    // open for its subfolders and packages until the last of them has opened its own;
    // `openDescriptors`, when given, counts the descriptors kept open that way.
    // Each subfolder is told apart as a Trash folder or not by `trashFolders`.
    void list(const DirectoryOpenCall &openFolder, const TrashFolderRule &trashFolders,
              const CancellationToken &cancellation, std::atomic<int> *openDescriptors = nullptr);

    bool isReadable() const { return m_readable; }
    // A cancellation stopped the listing before the folder's end.
    bool isCutShort() const { return m_cutShort; }
    const std::vector<Entry> &entries() const { return m_entries; }
    // The keys of the hard-linked entries, in listing order.
    const std::vector<SpaceAnalysisHardLinkKey> &hardLinks() const { return m_hardLinks; }
    QByteArrayView name(const Entry &entry) const
    {
        return QByteArrayView(m_names.data() + entry.nameOffset, qsizetype(entry.nameLength));
    }
    // The listings of the `directory` entries (of every folder inside a package), in listing order.
    std::vector<std::unique_ptr<SpaceAnalysisDirectoryListing>> &subfolders() { return m_subfolders; }
    // The listings of the `package` entries, in listing order.
    std::vector<std::unique_ptr<SpaceAnalysisDirectoryListing>> &packages() { return m_packages; }
    // Inside a package: the allocated bytes of what the folder holds that is neither a folder nor a link.
    qint64 packageBytes() const { return m_packageBytes; }

    // Guarded by the pool's lock.
    State state = State::waiting;
    // Neighbours in the pool's list of folders queued or being read, in the walk's order.
    SpaceAnalysisDirectoryListing *previousQueued = nullptr;
    SpaceAnalysisDirectoryListing *nextQueued = nullptr;

private:
    void readEntries(int folder, const TrashFolderRule &trashFolders, const CancellationToken &cancellation);
    void readPackageEntries(int folder, const CancellationToken &cancellation);

    std::shared_ptr<UniqueFileDescriptor> m_parent;
    QByteArray m_name;
    int m_depth = 0;
    Contents m_contents = Contents::folder;
    bool m_readable = false;
    bool m_cutShort = false;
    std::vector<Entry> m_entries;
    std::vector<SpaceAnalysisHardLinkKey> m_hardLinks;
    std::string m_names;
    std::vector<std::unique_ptr<SpaceAnalysisDirectoryListing>> m_subfolders;
    std::vector<std::unique_ptr<SpaceAnalysisDirectoryListing>> m_packages;
    qint64 m_packageBytes = 0;
};
