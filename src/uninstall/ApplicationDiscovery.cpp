/*
 * Finds application bundles below one root folder by reading entries one at a time from a stack of
 * open folders. visit() classifies each entry and appends a bundle, records a skip or failure on
 * the observation, ignores the entry, or pushes the subfolder so that its entries come next. The
 * list and the observation belong to the caller, so results found before a cancellation stay in
 * them.
 */
#include "ApplicationDiscovery.h"

#include "EntryName.h"
#include "FolderWalkStack.h"
#include "PathExtension.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ApplicationDiscovery {

namespace {

class DiscoveryWalker
{
public:
    DiscoveryWalker(QList<DiscoveredApplication> &discovered, ScanObservation &observation,
                    const Settings &settings, QString rootPath)
        : m_discovered(discovered), m_observation(observation), m_settings(settings),
          m_rootPath(std::move(rootPath)),
          m_folders(observation, {settings.directoryOpenTimeout, settings.directoryOpenCall, 0, 0, {}})
    {
    }

    bool run(int rootDescriptor)
    {
        m_folders.enter(rootDescriptor, m_rootPath);
        while (const char *name = m_folders.next()) {
            if (m_settings.cancellation.isCancelled())
                return false;
            // Hidden entries are left out without a word.
            if (name[0] != '.')
                visit(name);
        }
        return true;
    }

private:
    void visit(const char *name)
    {
        const int directory = m_folders.directory();
        const QByteArrayView nameBytes(name, qsizetype(std::strlen(name)));
        const std::optional<QString> text = EntryName::decoded(nameBytes);
        const QString path = m_folders.entryPath(name);
        struct stat status;
        // AT_SYMLINK_NOFOLLOW makes the status describe a link itself, without which the S_ISLNK
        // test below could not match; AT_NO_AUTOMOUNT keeps the lookup from mounting anything.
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
        // Checked after plain files were dropped, so an undecodable name is recorded for a folder
        // and stays silent for a file.
        if (!text) {
            m_observation.recordSkip(path, ScanIssueKind::safetySkip, std::nullopt,
                                     EntryName::notUtf8Message(), true);
            return;
        }
        // Tested before the depth limit, so with maximumDepth 3 a bundle listed by a folder at
        // depth 3 is still found, while a plain folder there is recorded as the boundary.
        if (PathExtension::of(*text).toLower() == u"app") {
            m_discovered.append({path, m_rootPath, quint64(status.st_dev), quint64(status.st_ino),
                                 qint64(status.st_size), qint64(status.st_mtim.tv_sec),
                                 qint64(status.st_mtim.tv_nsec)});
            // Counts the caller's whole list: if it arrives holding 7 bundles, the third one found
            // here is number 10 and triggers the call.
            if (m_discovered.size() % 10 == 0 && m_settings.tenthDiscovered)
                m_settings.tenthDiscovered(m_discovered.back(), m_discovered.size());
            return;
        }
        if (m_folders.depth() >= m_settings.maximumDepth) {
            m_observation.recordSkip(
                path, ScanIssueKind::policySkip, RestrictionReason::depthLimit,
                QCoreApplication::translate("ApplicationDiscovery", "已到本轮应用发现深度边界"), false);
            return;
        }
        const int depth = m_folders.depth() + 1;
        const DirectoryOpenResult opened = m_folders.openEntry();
        if (opened.descriptor < 0) {
            m_observation.recordPOSIX(path, opened.errorCode, false, std::nullopt, true);
            return;
        }
        m_folders.enter(opened.descriptor, path, depth);
    }

    QList<DiscoveredApplication> &m_discovered;
    ScanObservation &m_observation;
    const Settings &m_settings;
    QString m_rootPath;
    FolderWalkStack m_folders;
};

} // namespace

bool walk(int rootDescriptor, const QString &rootPath, QList<DiscoveredApplication> &discovered,
          ScanObservation &observation, const Settings &settings)
{
    return DiscoveryWalker(discovered, observation, settings, rootPath).run(rootDescriptor);
}

} // namespace ApplicationDiscovery
