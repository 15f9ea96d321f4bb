/*
 * Fills a candidate of either kind from one lstat of its path. Sizes, times, device and inode come
 * from that single status, so the fields of one candidate agree with each other; paths, location
 * and kind are taken from the arguments unchecked.
 */
#include "RecordedCandidates.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace RecordedCandidates {

namespace {

struct stat statusOf(const QString &path)
{
    // Zeroed because EXPECT_EQ records a failed lstat without stopping: the caller still goes on
    // to read the fields.
    struct stat status
    {
    };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

} // namespace

CleanupFileCandidate cleanupFile(const QString &rootPath, const QString &path, const QString &locationID)
{
    const struct stat status = statusOf(path);
    CleanupFileCandidate candidate;
    // Joins location, device, inode and path, so a file replaced at the same path under another
    // inode gets another id.
    candidate.setId(locationID + u'|' + QString::number(status.st_dev) + u'|' +
                    QString::number(status.st_ino) + u'|' + path);
    candidate.setLocationID(locationID);
    candidate.setRootPath(rootPath);
    candidate.setPath(path);
    // Blocks are units of 512 bytes: 8 blocks give 4096. A file without blocks falls back to its
    // length here, whereas uninstallItem() records 0 for it.
    candidate.setAllocatedBytes(status.st_blocks > 0 ? qint64(status.st_blocks) * 512
                                                     : qint64(status.st_size));
    candidate.setLogicalBytes(status.st_size);
    candidate.setModifiedAt(QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec, Qt::UTC));
    candidate.setModifiedSeconds(status.st_mtim.tv_sec);
    candidate.setModifiedNanoseconds(status.st_mtim.tv_nsec);
    candidate.setDeviceID(status.st_dev);
    candidate.setInode(status.st_ino);
    CandidateEvidenceOrigin origin;
    origin.scopeID = locationID;
    candidate.setEvidenceOrigin(origin);
    return candidate;
}

UninstallItemCandidate uninstallItem(UninstallItemKind kind, const QString &bundleIdentifier,
                                     const QString &rootPath, const QString &path)
{
    const struct stat status = statusOf(path);
    UninstallItemCandidate item;
    item.id = path;
    item.applicationName = path.section(u'/', -1);
    item.bundleIdentifier = bundleIdentifier;
    item.kind = kind;
    item.path = path;
    item.rootPath = rootPath;
    item.allocatedBytes = qint64(status.st_blocks) * 512;
    item.logicalBytes = status.st_size;
    item.modifiedSeconds = status.st_mtim.tv_sec;
    item.modifiedNanoseconds = status.st_mtim.tv_nsec;
    item.deviceID = status.st_dev;
    item.inode = status.st_ino;
    return item;
}

} // namespace RecordedCandidates
