#include "FolderWalkStack.h"

#include "EntryName.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

FolderWalkStack::~FolderWalkStack()
{
    for (const Level &level : m_levels)
        ::closedir(level.stream);
}

void FolderWalkStack::enter(int descriptor, const QString &path, int depth)
{
    DIR *stream = ::fdopendir(descriptor);
    if (!stream) {
        const int code = errno;
        ::close(descriptor);
        m_observation.recordPOSIX(path, code, path == m_observation.scope.rootPath, std::nullopt, true);
        return;
    }
    m_levels.push_back({stream, path.endsWith(u'/') ? path : path + u'/', depth});
}

const char *FolderWalkStack::next()
{
    while (!m_levels.empty()) {
        Level &level = m_levels.back();
        errno = 0;
        if (const dirent *entry = ::readdir(level.stream)) {
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                return name;
            continue;
        }
        if (errno != 0) {
            const int code = errno;
            const QString &prefix = level.prefix;
            m_observation.recordPOSIX(prefix.size() > 1 ? prefix.chopped(1) : prefix, code, false,
                                      std::nullopt, true);
        }
        ::closedir(level.stream);
        m_levels.pop_back();
    }
    return nullptr;
}

QString FolderWalkStack::entryPath(const char *name) const
{
    return m_levels.back().prefix + EntryName::shown(QByteArrayView(name, qsizetype(std::strlen(name))));
}
