#include "TreeMeasurement.h"

#include "AllocatedSize.h"
#include "EntryName.h"
#include "SaturatingSum.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace TreeMeasurement {

namespace {

// One open folder of the walk: its stream and the text that prefixes its entries' paths.
struct MeasuredFolder
{
    DIR *stream;
    QString prefix;

    QString path() const { return prefix.size() > 1 ? prefix.chopped(1) : prefix; }
};

class TreeMeasurementWalker
{
public:
    TreeMeasurementWalker(ScanObservation &observation, const Settings &settings)
        : m_observation(observation), m_settings(settings)
    {
    }

    ~TreeMeasurementWalker()
    {
        for (const MeasuredFolder &folder : m_folders)
            ::closedir(folder.stream);
    }

    void run(int rootDescriptor, const QString &rootPath)
    {
        enter(rootDescriptor, rootPath);
        while (!m_folders.empty()) {
            MeasuredFolder &folder = m_folders.back();
            errno = 0;
            const dirent *entry = ::readdir(folder.stream);
            if (!entry) {
                if (errno != 0)
                    m_observation.recordPOSIX(folder.path(), errno, false, std::nullopt, true);
                ::closedir(folder.stream);
                m_folders.pop_back();
                continue;
            }
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (m_settings.cancellation.isCancelled())
                return;
            visit(name);
        }
    }

    qint64 bytes() const { return m_bytes; }

private:
    void enter(int descriptor, const QString &path)
    {
        DIR *stream = ::fdopendir(descriptor);
        if (!stream) {
            const int code = errno;
            ::close(descriptor);
            m_observation.recordPOSIX(path, code, m_folders.empty(), std::nullopt, true);
            return;
        }
        m_folders.push_back({stream, path.endsWith(u'/') ? path : path + u'/'});
    }

    void visit(const char *name)
    {
        const int directory = ::dirfd(m_folders.back().stream);
        struct stat status;
        if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
            const int code = errno;
            m_observation.recordPOSIX(entryPath(name), code, false, std::nullopt, true);
        } else if (S_ISREG(status.st_mode)) {
            m_bytes = SaturatingSum::add(m_bytes, AllocatedSize::of(status));
        } else if (S_ISDIR(status.st_mode)) {
            const QString path = entryPath(name);
            const DirectoryOpenResult opened = TimedDirectoryOpen::open(
                directory, QByteArray(name), m_settings.directoryOpenTimeout, m_settings.directoryOpenCall);
            if (opened.descriptor < 0)
                m_observation.recordPOSIX(path, opened.errorCode, false, std::nullopt, true);
            else
                enter(opened.descriptor, path);
        } else {
            m_observation.recordSkip(entryPath(name), ScanIssueKind::safetySkip,
                                     S_ISLNK(status.st_mode) ? RestrictionReason::symbolicLink
                                                             : RestrictionReason::unsupportedType,
                                     unsupportedEntryMessage(), true);
        }
    }

    QString entryPath(const char *name) const
    {
        return m_folders.back().prefix + EntryName::shown(QByteArrayView(name, qsizetype(std::strlen(name))));
    }

    ScanObservation &m_observation;
    const Settings &m_settings;
    std::vector<MeasuredFolder> m_folders;
    qint64 m_bytes = 0;
};

} // namespace

QString unsupportedEntryMessage()
{
    return QCoreApplication::translate("TreeMeasurement", "容量测量仅累计普通文件并下探目录");
}

qint64 measure(const QString &path, ScanObservation &observation, const Settings &settings)
{
    observation.begin();
    const DirectoryOpenResult opened = TimedDirectoryOpen::open(
        AT_FDCWD, QFile::encodeName(path), settings.directoryOpenTimeout, settings.directoryOpenCall);
    if (opened.descriptor < 0) {
        observation.recordPOSIX(path, opened.errorCode, true, std::nullopt, true);
        return 0;
    }
    TreeMeasurementWalker walker(observation, settings);
    walker.run(opened.descriptor, path);
    if (observation.status == CoverageStatus::inProgress)
        observation.finish(settings.cancellation.isCancelled() ? std::optional(CoverageStatus::cancelled)
                                                               : std::nullopt);
    return walker.bytes();
}

} // namespace TreeMeasurement
