#include "DiskScanWalk.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Opens of the next folders of a directory that the walk starts before it reaches them, so that
// the hop to the opening worker overlaps with the walk's own work: a few per directory, and a cap on
// the descriptors all directories hold this way.
constexpr std::size_t lookaheadOpensPerDirectory = 8;
constexpr int lookaheadOpensInAll = 64;

// One open directory of the walk: its stream, the text that prefixes its entries' paths and its
// entries, read in full when the walk enters it (names as bytes, NUL-terminated, in one buffer).
struct Level
{
    struct Entry
    {
        qsizetype nameOffset;
        unsigned char type;
    };

    DIR *stream;
    QString prefix;
    // The same prefix as UTF-8, which candidates' identifiers are made of.
    QByteArray prefixBytes;
    QByteArray names;
    std::vector<Entry> entries;
    // The next entry to visit, and the next one to consider for an early open.
    std::size_t next = 0;
    std::size_t lookahead = 0;
    // The early opens under way, by entry index in ascending order.
    std::deque<std::pair<std::size_t, PendingDirectoryOpen>> opens;
    // errno of a failed read, recorded once the entries read before it have been visited.
    int readError = 0;

    const char *name(const Entry &entry) const { return names.constData() + entry.nameOffset; }
    QString path() const { return prefix.size() > 1 ? prefix.chopped(1) : prefix; }
};

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The name as text, or nothing when it is not valid UTF-8.
std::optional<QString> decodedName(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The name as it is shown in an issue: invalid UTF-8 becomes replacement characters.
QString shownName(QByteArrayView bytes)
{
    if (std::optional<QString> text = decodedName(bytes))
        return *std::move(text);
    return QString::fromUtf8(bytes);
}

// The file-name extension, lower-cased: the text after the last dot, when that dot is neither the
// first nor the last character of the name.
QString lowerCasedExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.sliced(dot + 1).toString().toLower();
}

bool isPackage(QStringView name)
{
    return DiskScanWalk::packageExtensions().contains(lowerCasedExtension(name));
}

// A number in decimal, formatted in place: a candidate's identifier needs two of them, and the
// scan makes up to millions of identifiers.
class DecimalText
{
public:
    explicit DecimalText(quint64 value)
    {
        do {
            m_digits[--m_start] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
    }
    QByteArrayView view() const
    {
        return QByteArrayView(m_digits.data() + m_start, qsizetype(m_digits.size() - m_start));
    }

private:
    std::array<char, 20> m_digits;
    std::size_t m_start = 20;
};

// Space taken on disk: the block count when the file system reports one, else the logical size.
qint64 allocatedBytes(const struct stat &status)
{
    const qint64 bytes = status.st_blocks >= 1 ? qint64(status.st_blocks) * 512 : qint64(status.st_size);
    return std::max<qint64>(bytes, 0);
}

// A large location's candidate list is one block of memory, filled once from start to end. Asking
// the kernel to back it with large pages spares a page fault for every 4 KiB of it, which costs the
// scan more than filling the page does. Only advice: where it is not followed nothing changes.
template <typename T> void preferLargePages(const T *begin, std::size_t count)
{
    constexpr std::uintptr_t largePage = std::uintptr_t(2) << 20;
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(begin + count) & ~(largePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

class Walker
{
public:
    Walker(const DiskScanWalk::Settings &settings, ScanAccumulator &accumulator)
        : m_settings(settings), m_accumulator(accumulator), m_observation(accumulator.observation),
          m_locationIDBytes(settings.location.id.toUtf8())
    {
    }

    // Early opens still pending are abandoned (their descriptors closed) with their levels.
    ~Walker()
    {
        for (const Level &level : m_levels)
            ::closedir(level.stream);
    }

    bool run(int rootDescriptor)
    {
        if (!enter(rootDescriptor, m_settings.location.rootPath))
            return true;
        while (!m_levels.empty()) {
            Level &level = m_levels.back();
            if (level.next == level.entries.size()) {
                if (level.readError != 0)
                    m_observation.recordPOSIX(level.path(), level.readError, false, std::nullopt, true);
                ::closedir(level.stream);
                m_levels.pop_back();
                continue;
            }
            if (m_settings.cancellation.isCancelled())
                return false;
            startLookahead(level);
            const std::size_t index = level.next++;
            std::optional<PendingDirectoryOpen> open;
            if (!level.opens.empty() && level.opens.front().first == index) {
                open = std::move(level.opens.front().second);
                level.opens.pop_front();
                --m_opensInFlight;
            }
            visit(level.name(level.entries[index]), std::move(open));
        }
        return true;
    }

private:
    // Makes a stream of an open directory, reads its entries and descends into it; a descriptor
    // that cannot become a stream is closed at once.
    bool enter(int descriptor, const QString &path)
    {
        DIR *stream = ::fdopendir(descriptor);
        if (!stream) {
            const int code = errno;
            ::close(descriptor);
            m_observation.recordPOSIX(path, code, m_levels.empty(), std::nullopt, true);
            return false;
        }
        QString prefix = path.endsWith(u'/') ? path : path + u'/';
        QByteArray prefixBytes = prefix.toUtf8();
        Level level{stream, std::move(prefix), std::move(prefixBytes), {}, {}, 0, 0, {}, 0};
        errno = 0;
        while (const dirent *entry = ::readdir(stream)) {
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
                level.entries.push_back({level.names.size(), entry->d_type});
                level.names.append(name, qsizetype(std::strlen(name)) + 1);
            }
            errno = 0;
        }
        level.readError = errno;
        m_levels.push_back(std::move(level));
        return true;
    }

    // Starts the opens of the next folders of this directory, as far as the budget allows. Only
    // entries that the listing marks as folders qualify; the walk still takes each one's status
    // before it uses the open, and abandons an open it does not need.
    void startLookahead(Level &level)
    {
        level.lookahead = std::max(level.lookahead, level.next);
        while (level.opens.size() < lookaheadOpensPerDirectory && m_opensInFlight < lookaheadOpensInAll &&
               level.lookahead < level.entries.size()) {
            const std::size_t index = level.lookahead++;
            const Level::Entry &entry = level.entries[index];
            if (entry.type != DT_DIR)
                continue;
            const QByteArrayView name(level.name(entry));
            const std::optional<QString> text = decodedName(name);
            if (!text || isPackage(*text))
                continue;
            level.opens.emplace_back(index,
                                     TimedDirectoryOpen::start(::dirfd(level.stream), name.toByteArray(),
                                                               m_settings.directoryOpenTimeout,
                                                               m_settings.directoryOpenCall));
            ++m_opensInFlight;
        }
    }

    void visit(const char *name, std::optional<PendingDirectoryOpen> open)
    {
        const QByteArrayView nameBytes(name, qsizetype(std::strlen(name)));
        const int directory = ::dirfd(m_levels.back().stream);
        struct stat status;
        if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
            const int code = errno;
            m_observation.recordPOSIX(entryPath(shownName(nameBytes)), code, false, std::nullopt, true);
        } else if (S_ISDIR(status.st_mode)) {
            visitDirectory(directory, nameBytes, status, std::move(open));
        } else if (S_ISREG(status.st_mode)) {
            visitFile(status, nameBytes);
        } else {
            recordSkip(entryPath(shownName(nameBytes)), ScanIssueKind::safetySkip,
                       S_ISLNK(status.st_mode) ? RestrictionReason::symbolicLink
                                               : RestrictionReason::unsupportedType,
                       QCoreApplication::translate("DiskScanner", "不是普通文件，按现有类型规则跳过"), true);
        }
    }

    QString entryPath(const QString &name) const { return m_levels.back().prefix + name; }

    void visitDirectory(int parent, QByteArrayView name, const struct stat &status,
                        std::optional<PendingDirectoryOpen> open)
    {
        const std::optional<QString> text = decodedName(name);
        const QString shown = text.value_or(QString::fromUtf8(name));
        const QString path = entryPath(shown);
        if (isPackage(shown)) {
            recordSkip(path, ScanIssueKind::policySkip, RestrictionReason::packageBoundary,
                       QCoreApplication::translate("DiskScanner", "按固定包目录边界停止下探"), false);
            return;
        }
        if (m_settings.trashFolders.isTrashFolder(parent, name, status)) {
            m_observation.recordIssue(skipIssue(
                path, ScanIssueKind::policySkip,
                QCoreApplication::translate("DiskScanner", "废纸篓文件夹中的项目不作为清理候选，已停止下探"),
                false));
            return;
        }
        if (!text) {
            recordUnreadableName(path);
            return;
        }
        const DirectoryOpenResult opened =
            open ? open->result()
                 : TimedDirectoryOpen::open(parent, name.toByteArray(), m_settings.directoryOpenTimeout,
                                            m_settings.directoryOpenCall);
        if (opened.descriptor < 0) {
            m_observation.recordPOSIX(path, opened.errorCode, false, std::nullopt, true);
            return;
        }
        enter(opened.descriptor, path);
    }

    // Most names are ASCII and every file of most locations is a candidate, so a file's name is
    // turned into text only where a rule or an issue needs it; its bytes, once known to be UTF-8,
    // go straight into the candidate's identifier.
    void visitFile(const struct stat &status, QByteArrayView name)
    {
        ++m_accumulator.inspectedFileCount;
        const ScanMatchRule &rule = m_settings.location.matchRule;
        if (rule.isAllRegularFiles() || rule.matches(lowerCasedExtension(shownName(name)))) {
            if (isAscii(name) || decodedName(name))
                addCandidate(status, name);
            else
                recordUnreadableName(entryPath(QString::fromUtf8(name)));
        }
        const qint64 batch = m_settings.progressBatchSize;
        if (batch > 0 && m_accumulator.inspectedFileCount % batch == 0 && m_settings.batchReached)
            m_settings.batchReached(m_accumulator);
    }

    // The identifier is made here, once, at its final size; the path is its tail.
    void addCandidate(const struct stat &status, QByteArrayView name)
    {
        const qint64 bytes = allocatedBytes(status);
        const DecimalText device{quint64(status.st_dev)};
        const DecimalText inode{quint64(status.st_ino)};
        const QByteArray &prefix = m_levels.back().prefixBytes;
        const qsizetype pathStart = m_locationIDBytes.size() + device.view().size() + inode.view().size() + 3;
        QList<CleanupFileCandidate> &found = m_accumulator.found;
        CleanupFileCandidate &candidate = found.emplace_back(
            m_settings.candidateLocation,
            CleanupCandidateText::ofIdentifier(
                {m_locationIDBytes, "|", device.view(), "|", inode.view(), "|", prefix, name}, pathStart));
        if (found.capacity() != m_foundCapacity) {
            m_foundCapacity = found.capacity();
            preferLargePages(found.constData(), std::size_t(m_foundCapacity));
        }
        candidate.setAllocatedBytes(bytes);
        candidate.setLogicalBytes(status.st_size);
        candidate.setModifiedAt(QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec, Qt::UTC));
        candidate.setModifiedSeconds(status.st_mtim.tv_sec);
        candidate.setModifiedNanoseconds(status.st_mtim.tv_nsec);
        candidate.setDeviceID(quint64(status.st_dev));
        candidate.setInode(quint64(status.st_ino));
        ++m_accumulator.candidateFileCount;
        m_accumulator.candidateBytes += bytes;
    }

    // A name that is not UTF-8 cannot be shown, matched or planned exactly, so the entry is left
    // out, and the location is marked incomplete.
    void recordUnreadableName(const QString &path)
    {
        m_observation.recordIssue(
            skipIssue(path, ScanIssueKind::safetySkip,
                      QCoreApplication::translate("DiskScanner", "名称不是有效的 UTF-8 文本，已跳过"), true));
    }

    void recordSkip(const QString &path, ScanIssueKind kind, RestrictionReason reason, const QString &message,
                    bool affectsCompleteness)
    {
        ScanIssue issue = skipIssue(path, kind, message, affectsCompleteness);
        issue.restrictionReason = reason;
        m_observation.recordIssue(issue);
    }

    ScanIssue skipIssue(const QString &path, ScanIssueKind kind, const QString &message,
                        bool affectsCompleteness) const
    {
        ScanIssue issue;
        issue.scopeID = m_observation.scope.id;
        issue.path = path;
        issue.phase = m_observation.scope.phase;
        issue.kind = kind;
        issue.message = message;
        issue.affectsCompleteness = affectsCompleteness;
        issue.projectsToLegacyAccessIssues = false;
        return issue;
    }

    const DiskScanWalk::Settings &m_settings;
    ScanAccumulator &m_accumulator;
    ScanObservation &m_observation;
    // A deque, so that a level stays where it is while deeper ones are added.
    std::deque<Level> m_levels;
    int m_opensInFlight = 0;
    const QByteArray m_locationIDBytes;
    qsizetype m_foundCapacity = 0;
};

} // namespace

const QSet<QString> &DiskScanWalk::packageExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("app"),         QStringLiteral("appex"),  QStringLiteral("bundle"),
        QStringLiteral("framework"),   QStringLiteral("plugin"), QStringLiteral("prefpane"),
        QStringLiteral("qlgenerator"),
    };
    return extensions;
}

bool DiskScanWalk::walk(int rootDescriptor, const Settings &settings, ScanAccumulator &accumulator)
{
    return Walker(settings, accumulator).run(rootDescriptor);
}

QList<CleanupFileCandidate> DiskScanWalk::candidatesLargestFirst(QList<CleanupFileCandidate> found)
{
    // Sorting small keys and then moving each candidate once is cheaper than sorting the candidates
    // themselves, and needs no second list; the position breaks ties, which keeps equal sizes in
    // walk order.
    struct Key
    {
        qint64 allocatedBytes;
        std::size_t position;
    };
    const std::size_t count = std::size_t(found.size());
    std::vector<Key> order;
    order.reserve(count);
    for (std::size_t position = 0; position < count; ++position)
        order.push_back({found[qsizetype(position)].allocatedBytes(), position});
    std::sort(order.begin(), order.end(), [](const Key &a, const Key &b) {
        return a.allocatedBytes != b.allocatedBytes ? a.allocatedBytes > b.allocatedBytes
                                                    : a.position < b.position;
    });

    // Place i takes the candidate at order[i].position. Each cycle of that permutation is followed
    // once, and a placed slot is marked by pointing at itself.
    CleanupFileCandidate *candidates = found.data();
    for (std::size_t start = 0; start < count; ++start) {
        if (order[start].position == start)
            continue;
        CleanupFileCandidate held = std::move(candidates[start]);
        std::size_t place = start;
        while (order[place].position != start) {
            const std::size_t from = order[place].position;
            candidates[place] = std::move(candidates[from]);
            order[place].position = place;
            place = from;
        }
        candidates[place] = std::move(held);
        order[place].position = place;
    }
    return found;
}
