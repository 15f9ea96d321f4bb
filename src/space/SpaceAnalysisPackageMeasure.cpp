#include "SpaceAnalysisPackageMeasure.h"

#include "DirectoryEntryReader.h"
#include "SaturatingSum.h"
#include "SpaceAnalysisFileStatus.h"
#include "UniqueFileDescriptor.h"

#include <string>
#include <vector>

namespace {

constexpr qint64 spacePackageCancellationSpacing = 128;

// One open folder of the package, with the names of its subfolders still to enter.
struct SpacePackageLevel
{
    UniqueFileDescriptor folder;
    // NUL-separated.
    std::string subfolders;
    std::size_t next = 0;
};

} // namespace

namespace SpaceAnalysisPackageMeasure {

Size measure(int parentDescriptor, const char *name, const DirectoryOpenCall &openFolder,
             const CancellationToken &cancellation)
{
    qint64 total = 0;
    qint64 listedFolders = 0;
    std::vector<SpacePackageLevel> levels;
    // Lists the folder, adds what it holds and keeps its subfolders' names; true unless the scan has
    // been cancelled and the folder was the 128th, 256th, … listed, or its listing met the
    // cancellation (looked at as the scan's listings do) and stopped part-way. A folder that cannot
    // be opened adds nothing.
    const auto enter = [&](int parent, const char *folderName) {
        UniqueFileDescriptor folder(openFolder(parent, folderName, SpaceAnalysisFileStatus::folderOpenFlags));
        if (!folder.isValid())
            return true;
        SpacePackageLevel level{std::move(folder), {}, 0};
        DirectoryEntryReader reader(level.folder.get());
        for (std::size_t read = 0;; ++read) {
            if (read % SpaceAnalysisFileStatus::entriesBetweenCancellationLooks == 0 && cancellation.isCancelled())
                return false;
            const std::optional<DirectoryEntryReader::Name> entry = reader.next();
            if (!entry)
                break;
            struct stat status;
            if (::fstatat(level.folder.get(), entry->bytes, &status, SpaceAnalysisFileStatus::statusFlags) != 0 ||
                S_ISLNK(status.st_mode))
                continue;
            if (S_ISDIR(status.st_mode))
                level.subfolders.append(entry->bytes, entry->length + 1);
            else
                total = SaturatingSum::add(total, SpaceAnalysisFileStatus::allocatedBytes(status));
        }
        levels.push_back(std::move(level));
        return ++listedFolders % spacePackageCancellationSpacing != 0 || !cancellation.isCancelled();
    };

    if (!enter(parentDescriptor, name))
        return {total, true};
    while (!levels.empty()) {
        SpacePackageLevel &level = levels.back();
        if (level.next >= level.subfolders.size()) {
            levels.pop_back();
            continue;
        }
        const char *subfolder = level.subfolders.data() + level.next;
        level.next += std::char_traits<char>::length(subfolder) + 1;
        if (!enter(level.folder.get(), subfolder))
            return {total, true};
    }
    return {total, false};
}

} // namespace SpaceAnalysisPackageMeasure
