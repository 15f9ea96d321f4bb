#include "SpaceAnalysisTrashCandidateFactory.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace SpaceAnalysisTrashCandidateFactory {

std::expected<SpaceAnalysisTrashPlanItem, SpaceAnalysisTrashPlanError>
planItem(const SpaceAnalysisEntry &entry)
{
    // The text of an inexact path holds replacement characters: looking it up could reach another
    // file, so it is refused as a path that cannot be read.
    if (!entry.pathIsExact)
        return std::unexpected(SpaceAnalysisTrashPlanError::pathLookupFailed(entry.path, EILSEQ));
    struct stat status = {};
    if (::lstat(QFile::encodeName(entry.path).constData(), &status) != 0)
        return std::unexpected(SpaceAnalysisTrashPlanError::pathLookupFailed(entry.path, errno));
    if (!S_ISREG(status.st_mode))
        return std::unexpected(SpaceAnalysisTrashPlanError::notARegularFile(entry.path));

    SpaceAnalysisTrashPlanItem item;
    item.path = entry.path;
    item.displayName = entry.displayName;
    item.rootPath = entry.rootPath;
    item.allocatedBytes = entry.allocatedBytes;
    item.logicalBytes = qint64(status.st_size);
    item.deviceID = quint64(status.st_dev);
    item.inode = quint64(status.st_ino);
    item.modifiedSeconds = qint64(status.st_mtim.tv_sec);
    item.modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    item.sharesPhysicalFile = entry.linkGroupID.has_value();
    item.isDatalessPlaceholder = entry.isDatalessPlaceholder;
    return item;
}

} // namespace SpaceAnalysisTrashCandidateFactory
