/*
 * Runs a depth-first folder walk on an explicit stack of open directory streams. Entering a folder
 * lists it in full; next() then hands out names from the deepest level and closes levels as they
 * run out. A caller opens the entry just returned with openEntry() and enters the descriptor
 * before asking for another name. Early opens wait in their level's queue, while one counter
 * shared by the levels keeps their total within the limit.
 */
#include "FolderWalkStack.h"

#include "EntryName.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

FolderWalkStack::FolderWalkStack(ScanObservation &observation, Opening opening)
    : m_observation(observation), m_opening(std::move(opening))
{
}

FolderWalkStack::~FolderWalkStack()
{
    // Early opens still pending are abandoned with their levels, before the streams close.
    for (Level &level : m_levels) {
        level.opens.clear();
        ::closedir(level.stream);
    }
}

void FolderWalkStack::enter(int descriptor, const QString &path, int depth)
{
    DIR *stream = ::fdopendir(descriptor);
    if (!stream) {
        // Saved first, because close() may change errno. A failed fdopendir leaves the descriptor
        // with the caller, hence the close here.
        const int code = errno;
        ::close(descriptor);
        m_observation.recordPOSIX(path, code, path == m_observation.scope.rootPath, std::nullopt, true);
        return;
    }
    Level &level = m_levels.emplace_back();
    level.stream = stream;
    level.prefix = path.endsWith(u'/') ? path : path + u'/';
    level.depth = depth;
    // readdir returns null both at the end and on an error; only an errno cleared before the call
    // tells them apart.
    errno = 0;
    while (const dirent *entry = ::readdir(stream)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
            // Stores an offset, not a pointer, since the buffer can move as it grows.
            level.entries.emplace_back(level.names.size(), entry->d_type);
            level.names.append(name, qsizetype(std::strlen(name)) + 1);
        }
        errno = 0;
    }
    level.readError = errno;
}

const char *FolderWalkStack::next()
{
    while (!m_levels.empty()) {
        Level &level = m_levels.back();
        if (level.next < level.entries.size()) {
            // Runs before `next` advances, so the entry about to be returned can itself be opened
            // early.
            startLookahead(level);
            return level.names.constData() + level.entries[level.next++].first;
        }
        if (level.readError != 0) {
            const QString &prefix = level.prefix;
            // Drops the closing slash for the report, except for "/" itself, which would become
            // empty.
            m_observation.recordPOSIX(prefix.size() > 1 ? prefix.chopped(1) : prefix, level.readError, false,
                                      std::nullopt, true);
        }
        // Has to precede the clear, or the abandoned opens would go on counting against the
        // overall limit.
        m_opensInFlight -= level.opens.size();
        level.opens.clear();
        ::closedir(level.stream);
        m_levels.pop_back();
    }
    return nullptr;
}

void FolderWalkStack::startLookahead(Level &level)
{
    // Early opens of entries the walk has passed are given up.
    while (!level.opens.empty() && level.opens.front().first < level.next) {
        level.opens.pop_front();
        --m_opensInFlight;
    }
    level.lookahead = std::max(level.lookahead, level.next);
    while (level.opens.size() < m_opening.lookaheadPerFolder && m_opensInFlight < m_opening.lookaheadInAll &&
           level.lookahead < level.entries.size()) {
        const std::size_t index = level.lookahead++;
        // An entry whose type the file system does not report gets no early open; openEntry() can
        // still open it.
        if (level.entries[index].second != DT_DIR)
            continue;
        const QByteArray name(level.names.constData() + level.entries[index].first);
        if (m_opening.opensEarly && !m_opening.opensEarly(name))
            continue;
        level.opens.emplace_back(
            index, TimedDirectoryOpen::start(::dirfd(level.stream), name, m_opening.timeout, m_opening.call));
        ++m_opensInFlight;
    }
}

DirectoryOpenResult FolderWalkStack::openEntry()
{
    Level &level = m_levels.back();
    // next() has already moved past the entry, so the one it returned lies one back. This needs a
    // next() call on this level first.
    const std::size_t index = level.next - 1;
    if (!level.opens.empty() && level.opens.front().first == index) {
        PendingDirectoryOpen open = std::move(level.opens.front().second);
        level.opens.pop_front();
        --m_opensInFlight;
        return open.result();
    }
    const QByteArray name(level.names.constData() + level.entries[index].first);
    return TimedDirectoryOpen::open(::dirfd(level.stream), name, m_opening.timeout, m_opening.call);
}

const QByteArray &FolderWalkStack::prefixBytes() const
{
    const Level &level = m_levels.back();
    if (level.prefixBytes.isEmpty())
        level.prefixBytes = level.prefix.toUtf8();
    return level.prefixBytes;
}

QString FolderWalkStack::entryPath(const char *name) const
{
    return m_levels.back().prefix + EntryName::shown(QByteArrayView(name, qsizetype(std::strlen(name))));
}
