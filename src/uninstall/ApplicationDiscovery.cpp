#include "ApplicationDiscovery.h"

#include "EntryName.h"
#include "PathExtension.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ApplicationDiscovery {

namespace {

struct DiscoveryFolder
{
    DIR *stream;
    QString prefix;
    int depth;

    QString path() const { return prefix.size() > 1 ? prefix.chopped(1) : prefix; }
};

class DiscoveryWalker
{
public:
    DiscoveryWalker(QList<DiscoveredApplication> &discovered, ScanObservation &observation,
                    const Settings &settings, QString rootPath)
        : m_discovered(discovered), m_observation(observation), m_settings(settings),
          m_rootPath(std::move(rootPath))
    {
    }

    ~DiscoveryWalker()
    {
        for (const DiscoveryFolder &folder : m_folders)
            ::closedir(folder.stream);
    }

    bool run(int rootDescriptor)
    {
        enter(rootDescriptor, m_rootPath, 0);
        while (!m_folders.empty()) {
            DiscoveryFolder &folder = m_folders.back();
            errno = 0;
            const dirent *entry = ::readdir(folder.stream);
            if (!entry) {
                if (errno != 0)
                    m_observation.recordPOSIX(folder.path(), errno, false, std::nullopt, true);
                ::closedir(folder.stream);
                m_folders.pop_back();
                continue;
            }
            if (m_settings.cancellation.isCancelled())
                return false;
            // ".", ".." and every hidden entry.
            if (entry->d_name[0] == '.')
                continue;
            visit(entry->d_name);
        }
        return true;
    }

private:
    void enter(int descriptor, const QString &path, int depth)
    {
        DIR *stream = ::fdopendir(descriptor);
        if (!stream) {
            const int code = errno;
            ::close(descriptor);
            m_observation.recordPOSIX(path, code, path == m_observation.scope.rootPath, std::nullopt, true);
            return;
        }
        m_folders.push_back({stream, path.endsWith(u'/') ? path : path + u'/', depth});
    }

    void visit(const char *name)
    {
        const DiscoveryFolder &folder = m_folders.back();
        const int directory = ::dirfd(folder.stream);
        const QByteArrayView nameBytes(name, qsizetype(std::strlen(name)));
        const std::optional<QString> text = EntryName::decoded(nameBytes);
        const QString path = folder.prefix + text.value_or(EntryName::shown(nameBytes));
        struct stat status;
        if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
            m_observation.recordPOSIX(path, errno, false, std::nullopt, true);
            return;
        }
        if (S_ISLNK(status.st_mode)) {
            m_observation.recordSkip(
                path, ScanIssueKind::safetySkip, RestrictionReason::symbolicLink,
                QCoreApplication::translate("ApplicationDiscovery", "应用发现不跟随符号链接"), true);
            return;
        }
        if (!S_ISDIR(status.st_mode))
            return;
        if (!text) {
            m_observation.recordSkip(path, ScanIssueKind::safetySkip, std::nullopt,
                                     EntryName::notUtf8Message(), true);
            return;
        }
        if (PathExtension::of(*text).toLower() == u"app") {
            m_discovered.append({path, m_rootPath, quint64(status.st_dev), quint64(status.st_ino),
                                 qint64(status.st_size), qint64(status.st_mtim.tv_sec),
                                 qint64(status.st_mtim.tv_nsec)});
            if (m_discovered.size() % 10 == 0 && m_settings.tenthDiscovered)
                m_settings.tenthDiscovered(m_discovered.back(), m_discovered.size());
            return;
        }
        if (folder.depth >= m_settings.maximumDepth) {
            m_observation.recordSkip(
                path, ScanIssueKind::policySkip, RestrictionReason::depthLimit,
                QCoreApplication::translate("ApplicationDiscovery", "已到本轮应用发现深度边界"), false);
            return;
        }
        const int depth = folder.depth + 1;
        const DirectoryOpenResult opened =
            TimedDirectoryOpen::open(directory, nameBytes.toByteArray(), m_settings.directoryOpenTimeout,
                                     m_settings.directoryOpenCall);
        if (opened.descriptor < 0) {
            m_observation.recordPOSIX(path, opened.errorCode, false, std::nullopt, true);
            return;
        }
        enter(opened.descriptor, path, depth);
    }

    QList<DiscoveredApplication> &m_discovered;
    ScanObservation &m_observation;
    const Settings &m_settings;
    QString m_rootPath;
    std::vector<DiscoveryFolder> m_folders;
};

} // namespace

bool walk(int rootDescriptor, const QString &rootPath, QList<DiscoveredApplication> &discovered,
          ScanObservation &observation, const Settings &settings)
{
    return DiscoveryWalker(discovered, observation, settings, rootPath).run(rootDescriptor);
}

} // namespace ApplicationDiscovery
