/*
 * Adds up a folder tree: tally() opens the top folder and hands its descriptor to a walker, whose
 * loop draws names from the folder stack and lets visit() count each entry or enter it as the next
 * folder. Trouble below the top is recorded on the observation and the walk goes on, so the result
 * is the sum of what could be reached.
 */
#include "TreeMeasurement.h"

#include "AllocatedSize.h"
#include "FolderWalkStack.h"
#include "SaturatingSum.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace TreeMeasurement {

namespace {

class TreeMeasurementWalker
{
public:
    TreeMeasurementWalker(ScanObservation &observation, const Settings &settings)
        : m_observation(observation), m_settings(settings),
          m_folders(observation, {settings.directoryOpenTimeout, settings.directoryOpenCall, 8, 64, {}})
    {
    }

    void run(int rootDescriptor, const QString &rootPath)
    {
        m_folders.enter(rootDescriptor, rootPath);
        while (const char *name = m_folders.next()) {
            // The name just drawn is dropped uncounted, and the tally keeps what was added before
            // it.
            if (m_settings.cancellation.isCancelled())
                return;
            visit(name);
        }
    }

    const FolderTreeTally &counted() const { return m_tally; }

private:
    void visit(const char *name)
    {
        // Asked for again at each entry, because entering a folder changes which one is current.
        const int directory = m_folders.directory();
        struct stat status;
        if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
            // Saved first, because building the path for the record could overwrite errno.
            const int code = errno;
            m_observation.recordPOSIX(m_folders.entryPath(name), code, false, std::nullopt, true);
        } else if (S_ISREG(status.st_mode)) {
            m_tally.allocatedBytes = SaturatingSum::add(m_tally.allocatedBytes, AllocatedSize::of(status));
            ++m_tally.regularFiles;
        } else if (S_ISDIR(status.st_mode)) {
            // Counted before the open, so a folder that cannot be opened is in the folder count
            // while its contents are missing from the sum.
            ++m_tally.folders;
            // Built while the parent is still the current folder; after enter() the following
            // names belong to the child.
            const QString path = m_folders.entryPath(name);
            const DirectoryOpenResult opened = m_folders.openEntry();
            if (opened.descriptor < 0)
                m_observation.recordPOSIX(path, opened.errorCode, false, std::nullopt, true);
            else
                m_folders.enter(opened.descriptor, path);
        } else {
            // The conditional yields the counter itself, not a copy, so the increment reaches the
            // chosen field.
            ++(S_ISLNK(status.st_mode) ? m_tally.symbolicLinks : m_tally.otherEntries);
            m_observation.recordSkip(m_folders.entryPath(name), ScanIssueKind::safetySkip,
                                     S_ISLNK(status.st_mode) ? RestrictionReason::symbolicLink
                                                             : RestrictionReason::unsupportedType,
                                     unsupportedEntryMessage(), true);
        }
    }

    ScanObservation &m_observation;
    const Settings &m_settings;
    FolderWalkStack m_folders;
    FolderTreeTally m_tally;
};

} // namespace

QString unsupportedEntryMessage()
{
    return QCoreApplication::translate("TreeMeasurement", "容量测量仅累计普通文件并下探目录");
}

qint64 measure(const QString &path, ScanObservation &observation, const Settings &settings)
{
    return tally(AT_FDCWD, QFile::encodeName(path), path, observation, settings).allocatedBytes;
}

FolderTreeTally tally(int parentDirectory, const QByteArray &name, const QString &path,
                      ScanObservation &observation, const Settings &settings)
{
    observation.begin();
    const DirectoryOpenResult opened =
        TimedDirectoryOpen::open(parentDirectory, name, settings.directoryOpenTimeout, settings.directoryOpenCall);
    if (opened.descriptor < 0) {
        observation.recordPOSIX(path, opened.errorCode, true, std::nullopt, true);
        return {};
    }
    TreeMeasurementWalker walker(observation, settings);
    walker.run(opened.descriptor, path);
    // A status already settled is left alone. The token is asked again after the walk, so a
    // cancellation that arrives after the last entry also ends as `cancelled`.
    if (observation.status == CoverageStatus::inProgress)
        observation.finish(settings.cancellation.isCancelled() ? std::optional(CoverageStatus::cancelled)
                                                               : std::nullopt);
    return walker.counted();
}

} // namespace TreeMeasurement
